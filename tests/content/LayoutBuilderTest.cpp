/*
 * Parses small text maps and builds them into a scene, then looks at the objects and records the
 * builder returns. A map goes through parsed() to become a layout, and Built loads a scene whose
 * builder turns that layout into objects. The checks cover placement under a parent, walls and
 * doors on a room's sides, the lists a level's wiring reads, colliders, and the walkway deck.
 * Object names such as Shelf_0_2 hold the row and column counted from zero, so changing a map here
 * means changing the names too.
 */
#include "content/kit/LayoutBuilder.h"
#include "content/kit/Materials.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace hf::test
{
namespace
{

// Gives the layout itself or throws with the parser's message, which GoogleTest reports as a
// failure of the calling test. A fatal ASSERT cannot be used here, since it needs a function that
// returns void.
LevelLayout parsed(const std::string& text)
{
    LayoutResult r = parseLevelLayout(text, "test.txt");
    if (auto* e = std::get_if<LayoutError>(&r))
        throw std::runtime_error(e->message());
    return std::get<LevelLayout>(r);
}

// A 5 × 5 room of 2 m cells: door slots on the north and east sides, a
// prop anchor in the middle and a patrol point east of it.
const char* kRoom = "room\n"
                    "cell 2\n"
                    "map\n"
                    "##+##\n"
                    "#...#\n"
                    "#.AN+\n"
                    "#...#\n"
                    "#####\n"
                    "end\n";

// Owns the runtime and the scene along with the builder's result. The result refers to objects in
// that scene, so keep the Built alive for as long as they are read.
struct Built
{
    LogCapture log;
    Runtime rt;
    BuiltLayout built;

    explicit Built(std::function<BuiltLayout(Scene&)> build)
    {
        // The registered builder keeps its own copy of the build function, because the parameter
        // ends with the constructor. The result goes into the member, which is filled when
        // loadSceneNow returns.
        rt.scenes().registerScene({"kit", -1, [&, build](Scene& s) { built = build(s); }});
        rt.scenes().loadSceneNow("kit");
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
};

TEST(LayoutBuilder, ARoomBuildsUnderItsParentAroundTheOriginWithItsSides)
{
    const LevelLayout room = parsed(kRoom);
    struct Case
    {
        const char* name;
        Vec3 parentAt;
        LayoutPlacement placement;
        Vec3 anchorAt; // world
    };
    // The anchor is the middle cell; centred, it lands on the origin.
    const Case cases[] = {
        {"centred under the parent", {30, 0, -10}, {.rootName = "", .origin = {}, .centred = true}, {30, 0, -10}},
        {"own root at an offset", {30, 0, -10}, {.rootName = "Room", .origin = {1, 0, 1}}, {35, 0, -5}},
        {"pieces offset under the parent",
         {0, 0, 0},
         {.rootName = "", .origin = {5, 0, 0}, .centred = true},
         {5, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform* parent = nullptr;
        // The build runs inside Built's constructor, so parent is set by the time the checks below
        // use it. The placement is copied because the case is const and its parent exists only
        // now.
        Built b([&](Scene& s) {
            GameObject& holder = s.createObject("Holder");
            holder.transform().setPosition(c.parentAt);
            parent = &holder.transform();
            LayoutPlacement placement = c.placement;
            placement.parent = parent;
            return buildLayout(s, room, kit::makeLevelMaterials(), placement);
        });
        const BuiltLayout& built = b.built;
        ASSERT_EQ(built.propAnchors.size(), 1u);
        // For the case that is not centred, the anchor in row 2, column 2 lies 2 × 2 = 4 m along x
        // and z. Adding the origin (1, 0, 1) and the parent (30, 0, -10) gives (35, 0, -5). The
        // patrol point is one 2 m cell further east.
        EXPECT_LT((built.propAnchors[0]->position() - c.anchorAt).length(), 1e-4f);
        ASSERT_EQ(built.patrolPoints.size(), 1u);
        EXPECT_LT((built.patrolPoints[0] - (c.anchorAt + Vec3{2, 0, 0})).length(), 1e-4f);
        ASSERT_TRUE(built.root);
        // An empty root name means no new object: the parent itself serves as the root, and as a
        // top-level object it has no parent of its own. With a name, a new root hangs under the
        // parent.
        EXPECT_EQ(&built.root->transform() == parent, c.placement.rootName.empty());
        EXPECT_EQ(built.root->transform().parent(), c.placement.rootName.empty() ? nullptr : parent);

        // Sides with a slot get a wall (shown) and a door (hidden); the others nothing.
        for (RoomSide side : {RoomSide::North, RoomSide::East})
        {
            // The side's enum value is the index into both arrays, so their order must follow
            // RoomSide.
            const int i = int(side);
            ASSERT_TRUE(built.sideWalls[i]) << roomSideName(side);
            ASSERT_TRUE(built.sideDoors[i]) << roomSideName(side);
            EXPECT_TRUE(built.sideWalls[i]->activeSelf());
            EXPECT_FALSE(built.sideDoors[i]->activeSelf());
            EXPECT_FALSE(built.sideDoors[i]->transform().children().empty());
        }
        for (RoomSide side : {RoomSide::South, RoomSide::West})
            EXPECT_FALSE(built.sideWalls[int(side)]) << roomSideName(side);
        EXPECT_FALSE(built.hasPlayerStart);
        EXPECT_EQ(b.log.errors(), 0);
    }
}

TEST(LayoutBuilder, ALevelRecordsWhatItsWiringNeedsInMapOrder)
{
    const LevelLayout level = parsed("cell 2\n"
                                     "facing south\n"
                                     "map\n"
                                     "#######\n"
                                     "#PNDC~#\n"
                                     "#L.lrN#\n"
                                     "#DSX|I#\n"
                                     "#######\n"
                                     "end\n");
    // The materials may be null: the objects are still built and no error is logged. Without a
    // placement the root is called "Level".
    Built b([&](Scene& s) { return buildLayout(s, level, nullptr); });
    const BuiltLayout& built = b.built;
    EXPECT_EQ(built.root->name(), "Level");
    EXPECT_TRUE(built.hasPlayerStart);
    EXPECT_EQ(built.playerStart, level.centre(1, 1));
    EXPECT_FLOAT_EQ(built.facingDegrees, 180.0f);
    // Map order is row by row from the top, then west to east: the N in row 1, column 2 comes
    // before the one in row 2, column 5.
    ASSERT_EQ(built.patrolPoints.size(), 2u);
    EXPECT_EQ(built.patrolPoints[0], level.centre(1, 2));
    EXPECT_EQ(built.patrolPoints[1], level.centre(2, 5));
    EXPECT_EQ(built.documents.size(), 2u);
    EXPECT_EQ(built.coins.size(), 1u);
    // The characters L, l and r each add a lamp to the same list, and the lamps are named by a
    // running number from 1 instead of by cell.
    EXPECT_EQ(built.lamps.size(), 3u);
    EXPECT_EQ(built.speedUps.size(), 1u);
    EXPECT_EQ(built.obstacles.size(), 1u);
    EXPECT_EQ(b.scene().findGameObjectsWithTag("Doc").size(), 2u);
    EXPECT_EQ(b.scene().findGameObjectsWithTag("npcpatrolpoint").size(), 2u);
    for (const char* name : {"Water_1_5", "Pipe_3_4", "Pipe_3_5", "Lamp_1", "Lamp_2", "Lamp_3"})
        EXPECT_TRUE(b.scene().find(name)) << name;
    EXPECT_EQ(b.log.errors(), 0);
}

// Shelves and the boiler stand in the way of the player and the enemy's
// navigation; grates and walkways lie underfoot and must not.
TEST(LayoutBuilder, PropsThatBlockACellCollideAndFloorPiecesDoNot)
{
    const LevelLayout level = parsed("cell 2\n"
                                     "map\n"
                                     "PDHHB\n"
                                     "g_H..\n"
                                     "..H..\n"
                                     "end\n");
    Built b([&](Scene& s) { return buildLayout(s, level, nullptr); });
    // Tells whether an object has a box that blocks movement; triggers do not count. A missing
    // object is recorded as a failure here, since returning false alone would let the EXPECT_FALSE
    // checks pass on a name that was never built.
    auto solid = [&](const char* name) {
        GameObject* o = b.scene().find(name);
        EXPECT_TRUE(o) << name;
        if (!o)
            return false;
        for (BoxCollider* box : o->getComponentsInChildren<BoxCollider>())
            if (!box->isTrigger)
                return true;
        return false;
    };
    for (const char* name : {"Shelf_0_2", "Shelf_0_3", "Shelf_1_2", "Boiler_0_4"})
        EXPECT_TRUE(solid(name)) << name;
    for (const char* name : {"Grate_1_0", "Walkway_1_1"})
        EXPECT_FALSE(solid(name)) << name;

    // A shelf runs along its line: east-west in the top row, north-south
    // down the third column below it.
    struct Run
    {
        const char* name;
        float yaw;
    };
    // Shelf_0_2 has one shelf to its east and another to its south, and the east-west line wins.
    // Shelf_2_2 has a neighbour only to its north, which is enough to turn it by 90 degrees.
    for (Run r : {Run{"Shelf_0_2", 0.0f}, Run{"Shelf_0_3", 0.0f}, Run{"Shelf_1_2", 90.0f}, Run{"Shelf_2_2", 90.0f}})
    {
        GameObject* o = b.scene().find(r.name);
        ASSERT_TRUE(o) << r.name;
        EXPECT_NEAR(o->transform().localRotation().eulerAngles().y, r.yaw, 0.01f) << r.name;
    }
    EXPECT_EQ(b.log.errors(), 0);
}

// A lamp or a pick-up drawn in a line of walkway keeps the deck under it.
TEST(LayoutBuilder, AWalkwayRunsOnUnderWhatStandsInItsLine)
{
    const LevelLayout level = parsed("map\n"
                                     "P_L_\n"
                                     "_.D.\n"
                                     "C...\n"
                                     "_...\n"
                                     "end\n");
    Built b([&](Scene& s) { return buildLayout(s, level, nullptr); });
    struct Cell
    {
        const char* deck;
        bool built;
    };
    // The lamp at 0,2 has walkway on its west and east, and the coin at 2,0 has it on its north
    // and south, so both get a deck. The start at 0,0 touches walkway on the east and south, which
    // are not opposite sides, and gets none. The document at 1,2 has no drawn walkway beside it.
    for (Cell c : {Cell{"Walkway_0_2", true}, Cell{"Walkway_2_0", true}, Cell{"Walkway_0_0", false},
                   Cell{"Walkway_1_2", false}, Cell{"Walkway_0_3", true}})
        EXPECT_EQ(b.scene().find(c.deck) != nullptr, c.built) << c.deck;

    EXPECT_EQ(b.log.errors(), 0);
}

} // namespace
} // namespace hf::test
