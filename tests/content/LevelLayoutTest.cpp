/*
 * Feeds level and room texts to the layout parser and checks the resulting grid, settings and
 * helper queries, or the error for text it must refuse. A parse gives either a layout or an error
 * with a line and a reason, and errorOf() tells the two apart before a test reads the layout. Rows
 * and columns count from zero in the queries, while the messages count lines and columns from 1.
 * Tables of cases hold the exact wording, so a changed message or limit has to be changed here as
 * well.
 */
#include "content/kit/LevelLayout.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hf::test
{
namespace
{

// Null when the parse succeeded. The pointer leads into the result passed in, so it must not
// outlive it.
const LayoutError* errorOf(const LayoutResult& r) { return std::get_if<LayoutError>(&r); }

TEST(LevelLayout, ReadsSettingsAndTheGrid)
{
    const std::string text = "# a comment\n"
                             "name Cellar\n"
                             "cell 2.5   # metres\n"
                             "height 4\n"
                             "facing east\n"
                             "\n"
                             "map\n"
                             "#####\n"
                             "#P.D#\n"
                             "#C=L]\n"
                             "#N SX\n"
                             "###\n"
                             "end\n";
    LayoutResult r = parseLevelLayout(text, "cellar.txt");
    // The streamed message is evaluated only when the assertion fails, and then the pointer is not
    // null.
    ASSERT_FALSE(errorOf(r)) << errorOf(r)->message();
    const LevelLayout& l = std::get<LevelLayout>(r);
    EXPECT_EQ(l.name, "Cellar");
    EXPECT_FLOAT_EQ(l.cell, 2.5f);
    EXPECT_FLOAT_EQ(l.height, 4.0f);
    EXPECT_FLOAT_EQ(l.facingDegrees, 90.0f);
    EXPECT_EQ(l.rowCount(), 5);
    // The widest row sets the column count: the last row has three characters, yet the grid is
    // five wide.
    EXPECT_EQ(l.columnCount(), 5);
    EXPECT_EQ(l.at(1, 1), CellKind::PlayerStart);
    EXPECT_EQ(l.at(2, 2), CellKind::DoorNorthSouth);
    EXPECT_EQ(l.at(2, 4), CellKind::DoorEastWest);
    EXPECT_EQ(l.at(3, 2), CellKind::Void);
    // Past a short row's end: nothing.
    EXPECT_EQ(l.at(4, 4), CellKind::Void);
    EXPECT_FALSE(l.walkable(0, 0));
    EXPECT_TRUE(l.walkable(3, 4));
    // North is +z: the first row lies furthest north.
    EXPECT_EQ(l.centre(0, 0), Vec3(0, 0, 10.0f));
    // Column 2 × 2.5 m gives x = 5, and the last row lies at z = 0. For the first of the five
    // rows, z is (5 - 1 - 0) × 2.5 = 10.
    EXPECT_EQ(l.centre(4, 2), Vec3(5.0f, 0, 0));
    EXPECT_EQ(l.count(CellKind::Document), 1);
}

TEST(LevelLayout, MalformedTextNamesTheFileLineAndReason)
{
    struct Case
    {
        const char* text;
        int line;
        const char* reason;
    };
    // A fault in one line is reported at that line and comes before faults of the whole map, so
    // several texts can lack a document and still give the error listed. Faults of the finished
    // map, such as a missing player start, point at the "map" line. An unclosed map points at the
    // last line read.
    const Case cases[] = {
        {"map\n#P#\n#?#\nend\n", 3, "unknown map character '?' in column 2"},
        {"name X\n", 1, "no map"},
        {"map\n#P#\n", 2, "the map is not closed"},
        {"map\nP.P\nend\n", 2, "a second player start 'P' in column 3"},
        {"map\n...\nend\n", 1, "no player start"},
        {"cell wide\nmap\nP\nend\n", 1, "cell needs a number of metres from 0.5 to 10, not \"wide\""},
        {"height 40\nmap\nP\nend\n", 1, "height needs a number"},
        {"facing up\nmap\nP\nend\n", 1, "facing needs north, east, south or west"},
        {"colour red\nmap\nP\nend\n", 1, "unknown directive \"colour\""},
        {"map\nP\nend\nmap\n", 4, "a second map"},
        {"map\nP\nend\nlamp 3\n", 4, "text after the map"},
        {"map\nend\n", 1, "the map has no rows"},
        // A comparison with NaN is false, so NaN passed a range check once.
        {"cell nan\nmap\nPD\nend\n", 1, "cell needs a number of metres from 0.5 to 10, not \"nan\""},
        {"height nan\nmap\nPD\nend\n", 1, "height needs a number"},
        {"height inf\nmap\nPD\nend\n", 1, "height needs a number"},
        {"cell -inf\nmap\nPD\nend\n", 1, "cell needs a number"},
        // Nothing to pick up would win on the first frame.
        {"name Empty\nmap\n#P.#\nend\n", 2, "the map has no document 'D'"},
        {"map\nPD+\nend\n", 1, "a door slot '+' belongs to a room's edge"},
        {"room\nmap\n###\n#P#\n###\nend\n", 2, "a room has no player start"},
        {"room\nmap\n###\n#+#\n###\nend\n", 4, "the door slot '+' in column 2 is not on one side"},
        {"room\nmap\n+##\n#.#\n###\nend\n", 3, "the door slot '+' in column 1 is not on one side"},
        {"ambient 0.1 0.1\nmap\nPD\nend\n", 1, "ambient needs three numbers from 0 to 1"},
        {"ambient 0.1 0.1 0.1 0.1\nmap\nPD\nend\n", 1, "ambient needs three numbers"},
        {"fogcolor 0 0 1.5\nmap\nPD\nend\n", 1, "fogcolor needs three numbers from 0 to 1"},
        {"fogcolor 0 nan 0\nmap\nPD\nend\n", 1, "fogcolor needs three numbers"},
        {"fog thick\nmap\nPD\nend\n", 1, "fog needs \"none\""},
        {"fog\nmap\nPD\nend\n", 1, "fog needs"},
        {"fog exp2\nmap\nPD\nend\n", 1, "fog needs"},
        {"fog exp 0\nmap\nPD\nend\n", 1, "fog needs"},
        {"fog exp2 inf\nmap\nPD\nend\n", 1, "fog needs"},
        {"fog linear 30 10\nmap\nPD\nend\n", 1, "start before end"},
        {"fog linear 5\nmap\nPD\nend\n", 1, "fog needs"},
        {"fog none 3\nmap\nPD\nend\n", 1, "fog needs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        LayoutResult r = parseLevelLayout(c.text, "levels/bad.txt");
        const LayoutError* e = errorOf(r);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->line, c.line);
        // The reason is matched as a part of the text, so a case may list only its telling words.
        EXPECT_NE(e->reason.find(c.reason), std::string::npos) << e->reason;
        // With a start position of 0, rfind can match only at the beginning, so this checks that
        // the message opens with file, line and colon.
        EXPECT_EQ(e->message().rfind("levels/bad.txt:" + std::to_string(c.line) + ": ", 0), 0u) << e->message();
    }
}

TEST(LevelLayout, AMapPastTheSizeLimitIsRefusedAtTheFirstRowTooMany)
{
    // This row is exactly as wide as the limit: "PD" in front of it makes the 202 columns of the
    // first case, and on its own it is the widest row accepted.
    const std::string wide(size_t(kMaxLayoutSide), '.');
    struct Case
    {
        std::string map;
        int line;
        const char* reason;
    };
    std::string tall = "P.D\n";
    for (int i = 0; i < kMaxLayoutSide; ++i)
        tall += "..D\n";
    // The reasons spell out 200, so they must change along with kMaxLayoutSide.
    const Case cases[] = {
        {"PD" + wide + "\n", 2, "the row has 202 columns, more than 200"},
        {tall, 2 + kMaxLayoutSide, "the map has more than 200 rows"},
    };
    for (const Case& c : cases)
    {
        LayoutResult r = parseLevelLayout("map\n" + c.map + "end\n", "big.txt");
        const LayoutError* e = errorOf(r);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->line, c.line);
        EXPECT_NE(e->reason.find(c.reason), std::string::npos) << e->reason;
    }
    // The limit itself is fine.
    EXPECT_FALSE(errorOf(parseLevelLayout("map\nPD\n" + wide + "\nend\n", "edge.txt")));
}

TEST(LevelLayout, ARoomReadsItsSidesAndTheNewCells)
{
    // A room is accepted with neither a player start nor a document, both of which a level must
    // have.
    const std::string text = "room\n"
                             "map\n"
                             "##+##\n"
                             "#A~l#\n"
                             "+I-|+\n"
                             "#rN.#\n"
                             "#####\n"
                             "end\n";
    LayoutResult r = parseLevelLayout(text, "room.txt");
    ASSERT_FALSE(errorOf(r)) << errorOf(r)->message();
    const LevelLayout& l = std::get<LevelLayout>(r);
    EXPECT_TRUE(l.room);
    const std::pair<std::pair<int, int>, CellKind> cells[] = {
        {{1, 1}, CellKind::PropAnchor},    {{1, 2}, CellKind::Water},        {{1, 3}, CellKind::SteadyLamp},
        {{2, 1}, CellKind::PipeUpright},   {{2, 2}, CellKind::PipeEastWest}, {{2, 3}, CellKind::PipeNorthSouth},
        {{3, 1}, CellKind::EmergencyLamp}, {{0, 2}, CellKind::DoorSlot},
    };
    for (auto [at, kind] : cells)
        EXPECT_EQ(l.at(at.first, at.second), kind) << at.first << "," << at.second;
    struct Side
    {
        int row, column;
        bool onSide;
        RoomSide side;
    };
    // sideOf goes by position and not by what is drawn: row 4, column 1 is plain wall and still
    // counts as south. A corner belongs to no single side and an inner cell to none, so both give
    // false.
    for (Side c :
         {Side{0, 2, true, RoomSide::North}, Side{4, 1, true, RoomSide::South}, Side{2, 0, true, RoomSide::West},
          Side{2, 4, true, RoomSide::East}, Side{0, 0, false, {}}, Side{2, 2, false, {}}})
    {
        // Compared only when sideOf returns true; for the other cells its value means nothing
        // here.
        RoomSide side{};
        EXPECT_EQ(l.sideOf(c.row, c.column, side), c.onSide) << c.row << "," << c.column;
        if (c.onSide)
            EXPECT_EQ(side, c.side);
    }
    // Without a "cell" line a cell is 2 m, so the middle of five cells is at 2 × 2 = 4 m on both
    // axes.
    EXPECT_EQ(l.middle(), Vec3(4.0f, 0, 4.0f));
    EXPECT_FALSE(l.walkable(2, 1)) << "an upright pipe blocks its cell";
    EXPECT_TRUE(l.walkable(1, 2)) << "water is waded through";
}

TEST(LevelLayout, ReadsTheLevelsAirAndItsProps)
{
    const std::string text = "ambient 0.2 0.1 0\n"
                             "fog linear 4 26\n"
                             "fogcolor 0.03 0.025 1\n"
                             "map\n"
                             "PDg_\n"
                             "HHBH\n"
                             "end\n";
    LayoutResult r = parseLevelLayout(text, "cellar.txt");
    ASSERT_FALSE(errorOf(r)) << errorOf(r)->message();
    const LevelLayout& l = std::get<LevelLayout>(r);
    // The ends of the range are allowed: 0 here and 1 in the fog colour both pass, while 1.5 is
    // refused in the table of malformed texts.
    EXPECT_EQ(l.look.ambient, Color(0.2f, 0.1f, 0.0f));
    EXPECT_EQ(l.look.fog, LayoutFog::Linear);
    EXPECT_FLOAT_EQ(l.look.fogStart, 4.0f);
    EXPECT_FLOAT_EQ(l.look.fogEnd, 26.0f);
    EXPECT_EQ(l.look.fogColor, Color(0.03f, 0.025f, 1.0f));
    EXPECT_EQ(l.at(0, 2), CellKind::Grate);
    EXPECT_EQ(l.at(0, 3), CellKind::Walkway);
    EXPECT_EQ(l.at(1, 0), CellKind::Shelf);
    EXPECT_EQ(l.at(1, 2), CellKind::Boiler);
    EXPECT_TRUE(l.walkable(0, 2)) << "a grate is walked on";
    EXPECT_TRUE(l.walkable(0, 3)) << "a walkway is walked on";
    EXPECT_FALSE(l.walkable(1, 0)) << "shelves block their cell";
    EXPECT_FALSE(l.walkable(1, 2)) << "the boiler blocks its cell";

    struct Fog
    {
        const char* line;
        LayoutFog mode;
        float density;
    };
    // "fog none" gives no density, so the layout keeps 0.045. A density of 1 is accepted, though 0
    // and infinity are not.
    for (const Fog& f : {Fog{"fog none", LayoutFog::None, 0.045f}, Fog{"fog exp 0.2", LayoutFog::Exponential, 0.2f},
                         Fog{"fog exp2 1", LayoutFog::ExponentialSquared, 1.0f}})
    {
        LayoutResult fr = parseLevelLayout(std::string(f.line) + "\nmap\nPD\nend\n", "fog.txt");
        ASSERT_FALSE(errorOf(fr)) << f.line << ": " << errorOf(fr)->message();
        EXPECT_EQ(std::get<LevelLayout>(fr).look.fog, f.mode) << f.line;
        EXPECT_FLOAT_EQ(std::get<LevelLayout>(fr).look.fogDensity, f.density) << f.line;
    }
}

TEST(LevelLayout, AFileThatCannotBeReadSaysWhatItIs)
{
    // A directory that carries a file's name, so the path exists and ends in .txt but cannot be
    // read as a layout. Creating it again is no error if it is already there.
    const auto dir = std::filesystem::temp_directory_path() / "hf-layout-dir-test.txt";
    std::filesystem::create_directories(dir);
    struct Case
    {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"/nonexistent/level.txt", "/nonexistent/level.txt:0: cannot read the file"},
        {dir.string(), dir.string() + ":0: is a directory, not a layout file"},
    };
    for (const Case& c : cases)
    {
        LayoutResult r = loadLevelLayout(c.path);
        ASSERT_TRUE(errorOf(r));
        EXPECT_EQ(errorOf(r)->message(), c.message);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace hf::test
