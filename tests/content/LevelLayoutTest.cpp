#include "content/LevelLayout.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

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
    ASSERT_FALSE(errorOf(r)) << errorOf(r)->message();
    const LevelLayout& l = std::get<LevelLayout>(r);
    EXPECT_EQ(l.name, "Cellar");
    EXPECT_FLOAT_EQ(l.cell, 2.5f);
    EXPECT_FLOAT_EQ(l.height, 4.0f);
    EXPECT_FLOAT_EQ(l.facingDegrees, 90.0f);
    EXPECT_EQ(l.rowCount(), 5);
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
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        LayoutResult r = parseLevelLayout(c.text, "levels/bad.txt");
        const LayoutError* e = errorOf(r);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->line, c.line);
        EXPECT_NE(e->reason.find(c.reason), std::string::npos) << e->reason;
        EXPECT_EQ(e->message().rfind("levels/bad.txt:" + std::to_string(c.line) + ": ", 0), 0u) << e->message();
    }
}

TEST(LevelLayout, AMissingFileIsAnError)
{
    LayoutResult r = loadLevelLayout("/nonexistent/level.txt");
    ASSERT_TRUE(errorOf(r));
    EXPECT_EQ(errorOf(r)->message(), "/nonexistent/level.txt:0: cannot read the file");
}

} // namespace
} // namespace hf::test
