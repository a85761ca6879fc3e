/*
 * Tests the maze from its text files up to a generated, walkable level. The first tests parse room
 * files and the rule table, including malformed ones with their exact messages. The later ones
 * build whole mazes through RealMaze from a size and a seed, then check doors, props, documents
 * and paths. Only the walking tests pass true as its last argument, and they require a nav mesh.
 * Loops over many mazes stop at the first one that fails.
 */
#include "MazeRoomsFixture.h"

#include "content/maze/MazeRoomData.h"
#include "content/maze/MazeRooms.h"
#include "generation/RoomBehaviour.h"
#include "generation/RoomsPropsGenerator.h"
#include "level/DocumentItemManager.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hf::test
{
namespace
{

std::string room(const std::string& map, const std::string& furniture, const std::string& extra = "")
{
    return "name R\nroom\ncell 2\n" + extra + "map\n" + map + "end\nfurniture\n" + furniture + "end\n";
}

// A valid 7 × 7 room with a door slot in the middle of each side; the malformed cases depart from
// it one fault at a time.
const std::string kMap = "###+###\n#DA.AC#\n#.....#\n+..N..+\n#.....#\n#.....#\n###+###\n";
const std::string kBare = ".......\n.......\n.......\n.......\n.......\n.......\n.......\n";

TEST(MazeRoomData, EveryRoomFileOfTheGameLoads)
{
    int rooms = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HF_TEST_ASSET_DIR) + "/rooms"))
    {
        // These two files sit among the rooms but are not rooms, so they must not reach the room
        // parser.
        const std::string name = entry.path().filename().string();
        if (name == "rules.txt" || name == "README.txt")
            continue;
        MazeRoomResult r = loadMazeRoom(entry.path().string());
        const LayoutError* e = std::get_if<LayoutError>(&r);
        EXPECT_FALSE(e) << e->message();
        ++rooms;
    }
    EXPECT_GE(rooms, 5) << "a start room, a corridor, a storage room, an office, a washroom";
    ASSERT_FALSE(realMazeData().rules.empty());
}

TEST(MazeRoomData, ReadsTheMazesOwnLines)
{
    // The player start is drawn in the furniture grid, because the map of a room may not contain
    // one.
    const std::string furniture = ".......\n.......\n.H.....\n.......\n.....T.\n.P.....\n.......\n";
    MazeRoomResult r = parseMazeRoom(room(kMap, furniture, "floor tiles\nwalls 6a7270\n"), "r.txt");
    ASSERT_FALSE(std::get_if<LayoutError>(&r)) << std::get<LayoutError>(r).message();
    const MazeRoomLook& l = std::get<MazeRoomLook>(r);
    EXPECT_EQ(l.floor, RoomFloor::Tiles);
    EXPECT_TRUE(l.tinted);
    EXPECT_EQ(l.furniture[2][1], Furniture::Shelf);
    EXPECT_EQ(l.furniture[4][5], Furniture::Table);
    ASSERT_TRUE(l.hasPlayerStart());
    // The P is in row 5, column 1, and the middle is row 3, column 3. That makes x = (1 - 3) × 2 =
    // -4 and z = (3 - 5) × 2 = -4, since rows further down lie further south.
    EXPECT_EQ(l.playerStart(), Vec3(-4, 0, -4));
    EXPECT_EQ(l.local(3, 3), Vec3(0, 0, 0)) << "the middle is the room's origin";
}

TEST(MazeRoomData, MalformedRoomsNameTheFileLineAndReason)
{
    struct Case
    {
        std::string text;
        int line;
        const char* reason;
    };
    // The shelf is in row 3, the row of the west and east door slots, so it stands in the way from
    // the west door to the middle.
    const std::string shelfInLane = ".......\n.......\n.......\n.H.....\n.......\n.......\n.......\n";
    const std::string onCoin = ".......\n.....H.\n.......\n.......\n.......\n.......\n.......\n";
    // The two shelves close off the corner cell in row 1, column 1, whose other neighbours are
    // wall. The case uses a map with bare floor under both shelves, as kMap has a prop anchor
    // under the upper one and would fail for that instead.
    const std::string walledIn = ".......\n..H....\n.H.....\n.......\n.......\n.......\n.......\n";
    const Case cases[] = {
        {room(kMap, shelfInLane), 17, "the cell in column 2 blocks a door lane or the middle"},
        {room(kMap, onCoin), 15, "furniture in column 6 does not stand on bare floor '.'"},
        {room("###+###\n#D....#\n#.....#\n+..N..+\n#.....#\n#....C#\n###+###\n", walledIn), 15,
         "the cell in column 2 cannot be reached from the doors"},
        {room(kMap, ".......\n.......\n"), 13, "the furniture needs 7 rows, not 2"},
        {room(kMap, ".......\n..?....\n.......\n.......\n.......\n.......\n.......\n"), 15,
         "unknown furniture '?' in column 3"},
        {room(kMap, kBare, "floor marble\n"), 4, "floor needs concrete, tiles or wood, not \"marble\""},
        {room(kMap, kBare, "walls red\n"), 4, "walls needs a colour as six hex digits, not \"red\""},
        {room("###+###\n#.A.A.#\n#.....#\n+..N..+\n#.....#\n#....C#\n###+###\n", kBare), 4,
         "the room has no document 'D'"},
        {room("#######\n#DA.AC#\n#.....#\n+..N..+\n#.....#\n#.....#\n###+###\n", kBare), 5,
         "the room's edge is wall '#' with a door slot '+' in the middle of each side"},
        {"name R\nroom\ncell 2\nmap\n###+###\n#DA.AC#\nend\n" + std::string("furniture\n") + kBare + "end\n", 4,
         "a maze room is 7 × 7 cells"},
        {"name R\nroom\nmap\n" + kMap + "end\n", 11, "no furniture: the grid must follow a line \"furniture\""},
        {"name R\nroom\nmap\n" + kMap + "end\nfurniture\n" + kBare, 19,
         "the furniture is not closed by a line \"end\""},
    };
    for (const Case& c : cases)
    {
        MazeRoomResult r = parseMazeRoom(c.text, "r.txt");
        const LayoutError* e = std::get_if<LayoutError>(&r);
        ASSERT_TRUE(e) << c.reason;
        EXPECT_EQ(e->message(), "r.txt:" + std::to_string(c.line) + ": " + c.reason);
    }
}

TEST(MazeRoomData, RuleTable)
{
    // The comment line is skipped and the rules keep the order of the file, so "start" is the
    // second entry.
    RoomRulesResult ok = parseRoomRules("# rooms\nrule a 0 0 49 49\nrule start 0 0 0 0 obligatory\n", "rules.txt");
    ASSERT_FALSE(std::get_if<LayoutError>(&ok));
    const auto& rules = std::get<std::vector<RoomRuleLine>>(ok);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[1].room, "start");
    EXPECT_TRUE(rules[1].obligatory);
    EXPECT_EQ(rules[0].maxY, 49);
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case bad[] = {
        {"rule a 0 0 1\n", "rules.txt:1: a rule reads \"rule ROOM MIN-X MIN-Y MAX-X MAX-Y [obligatory]\""},
        {"\nrule a 0 0 x 1\n", "rules.txt:2: the bounds of a rule are whole numbers"},
        {"rule a 0 0 1 1 always\n", "rules.txt:1: a rule reads \"rule ROOM MIN-X MIN-Y MAX-X MAX-Y [obligatory]\""},
        {"# nothing\n", "rules.txt:0: no rules: the maze needs at least one room"},
    };
    for (const Case& c : bad)
    {
        RoomRulesResult r = parseRoomRules(c.text, "rules.txt");
        ASSERT_TRUE(std::get_if<LayoutError>(&r)) << c.text;
        EXPECT_EQ(std::get<LayoutError>(r).message(), c.message);
    }
}

TEST(MazeRooms, RoomsCarryTheirSidesPropsAndPlaces)
{
    // Size 3 and seed 4; no nav mesh is needed, as nothing walks here.
    RealMaze m(3, 4, false);
    ASSERT_FALSE(m.maze.generator->builtRooms().empty());
    for (const auto& built : m.maze.generator->builtRooms())
    {
        GameObject& room = *built.object;
        SCOPED_TRACE(room.name());
        auto* behaviour = room.getComponent<RoomBehaviour>();
        ASSERT_NE(behaviour, nullptr);
        ASSERT_EQ(behaviour->walls.size(), 4u);
        ASSERT_EQ(behaviour->doors.size(), 4u);
        // Walls, doors and open flags share one order of sides. On each side exactly one of the
        // two shows: the door if the side is open, else the wall.
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(behaviour->doors[k]->activeSelf(), built.open[k]);
            EXPECT_EQ(behaviour->walls[k]->activeSelf(), !built.open[k]);
        }
        auto* props = room.getComponent<RoomsPropsGenerator>();
        ASSERT_NE(props, nullptr);
        EXPECT_FALSE(props->ranOutOfAnchors()) << "three passes fit every room look";
        for (const Ref<GameObject>& p : props->placed())
        {
            ASSERT_TRUE(p);
            EXPECT_NE(p->getComponent<Rigidbody>(), nullptr) << p->name() << " is a physics object";
            // The prop may hang below some object inside the room, so its parent is tested for
            // belonging to the room and not for being the room.
            EXPECT_TRUE(p->transform().parent()->isChildOf(room.transform()));
        }
    }
    // The start room stands on cell 0, at the origin, and holds the start.
    GameObject& start = *m.maze.generator->builtRooms().front().object;
    EXPECT_EQ(start.name(), "Start 0-0");
    EXPECT_NE(start.transform().find("PlayerStart"), nullptr);
    // Both are world positions. They can agree because the start room stands at the origin, where
    // local and world coordinates are the same.
    EXPECT_EQ(realMazeData().playerStart, start.transform().find("PlayerStart")->position());
}

// Generation only: cheap enough for many seeds.
TEST(MazeLevel, EveryMazeHoldsADocumentInARoomItReached)
{
    for (uint64_t seed = 1; seed <= 200; ++seed)
    {
        // Cycles through sizes 1 to 6 as the seed grows: seed 1 gives size 2, seed 5 gives 6 and
        // seed 6 gives 1.
        const int size = 1 + int(seed % 6);
        RealMaze m(size, seed, false);
        SCOPED_TRACE("size " + std::to_string(size) + " seed " + std::to_string(seed));
        const auto& docs = m.maze.collectibles->documents();
        const int rooms = int(m.maze.generator->builtRooms().size());
        // The expected number follows from the rooms actually built, so it can differ from one
        // seed to the next.
        ASSERT_EQ(int(docs.size()), MazeCollectibles::documentCount(rooms, 6));
        // Counting by tag finds documents left anywhere in the scene, so one that was not chosen
        // but still exists would make the counts differ.
        EXPECT_EQ(int(m.scene->findGameObjectsWithTag("Doc").size()), int(docs.size()))
            << "the unchosen documents are gone";
        for (const Ref<GameObject>& d : docs)
        {
            bool inRoom = false;
            for (const auto& r : m.maze.generator->builtRooms())
                inRoom |= d->transform().isChildOf(r.object->transform());
            ASSERT_TRUE(inRoom);
        }
        // Ends the test at the first bad maze, so the output shows one size and seed to reproduce.
        if (HasFailure())
            return;
    }
}

TEST(MazeLevel, LargeMazesHoldADocumentToo)
{
    for (int size : {20, 50})
        for (uint64_t seed : {1u, 2u})
        {
            // Four mazes in all, sizes 20 and 50 with two seeds each, built without a nav mesh.
            RealMaze m(size, seed, false);
            EXPECT_GE(m.maze.collectibles->documents().size(), 1u) << size;
        }
}

// Every document and every room can be walked to from the player's start.
void expectWalkable(RealMaze& m, const std::string& what)
{
    // The trace adds size and seed to each failure below. A fatal assertion leaves only this
    // helper and not the calling test, which is why the loop that calls it asks HasFailure()
    // itself.
    SCOPED_TRACE(what);
    ASSERT_TRUE(m.scene->system<NavigationWorld>().hasNavMesh());
    const Vec3 start = realMazeData().playerStart;
    // A fatal assertion in here ends the lambda alone, so the remaining documents and rooms are
    // still tried.
    auto reach = [&](Vec3 to, const std::string& name) {
        NavMeshPath path;
        NavMesh::calculatePath(*m.scene, start, to, path);
        ASSERT_FALSE(path.corners.empty()) << name;
        // A path with corners is not proof enough, as it could stop short; its last corner has to
        // lie within 1 m of the target.
        EXPECT_LT(Vec3::distance(path.corners.back(), to), 1.0f) << name;
    };
    for (const Ref<GameObject>& d : m.maze.collectibles->documents())
        reach(d->transform().position(), d->name());
    for (const auto& r : m.maze.generator->builtRooms())
        reach(r.object->transform().position(), r.object->name());
}

TEST(MazeLevel, DocumentsAndRoomsAreWalkableFromTheStart)
{
    // Six sizes with six seeds each make 36 mazes, fewer than the 200 above because each of these
    // also has paths to find.
    for (int size = 1; size <= 6; ++size)
        for (uint64_t seed = 1; seed <= 6; ++seed)
        {
            RealMaze m(size, seed, true);
            expectWalkable(m, "size " + std::to_string(size) + " seed " + std::to_string(seed));
            if (HasFailure())
                return;
        }
}

TEST(MazeLevel, LargeMazesAreWalkable)
{
    // One large maze with a fixed seed; no loop follows, so there is no failure check after it.
    RealMaze twenty(20, 3, true);
    expectWalkable(twenty, "size 20");
}

} // namespace
} // namespace hf::test
