/*
 * Tests the maze generator by building whole mazes from options and seeds and inspecting the
 * rooms, doors, enemy and navigation mesh that result. MazeScene runs the generation and offers
 * the rooms by cell; checkDoorTree() turns their door flags into a graph and verifies it. Many
 * tests run over a range of seeds, because the walk is random but repeatable for one seed.
 * Neighbour and rule choice are also called directly on a generator whose fields the test has
 * replaced.
 */
#include "GenerationFixture.h"

#include "platform/core/Log.h"
#include "platform/navigation/NavigationWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>

using namespace hf;
using namespace hf::test;

namespace
{

// The neighbour across side k of `cell`, on an n-wide grid.
int across(int cell, int k, int n)
{
    // Side 0 leads to the next row, 1 to the previous row, 2 to the left and 3 to the right. On a
    // grid 3 wide, cell 4 gives 7, 1, 3 and 5.
    static const int dx[4] = {0, 0, -1, 1}, dy[4] = {1, -1, 0, 0};
    const int x = cell % n + dx[k], y = cell / n + dy[k];
    // Column and row are tested before they are joined to an index. On a grid 3 wide, stepping
    // right from cell 2 would otherwise give 3, a real cell at the start of the next row.
    if (x < 0 || y < 0 || x >= n || y >= n)
        return -1;
    return x + y * n;
}

// Indexed by side: a door on side 0 meets side 1 of the next room, and one on side 2 meets side 3.
constexpr int kOpposite[4] = {1, 0, 3, 2};

// Checks the built rooms form a tree whose doors always come in pairs; returns
// the rooms reached from cell `from` through doors.
std::set<int> checkDoorTree(const MazeScene& m, int n, int from)
{
    // Keyed by cell so that the room behind a door can be looked up directly.
    std::map<int, std::array<bool, 4>> open;
    for (const auto& r : m.rooms())
        open[r.cell] = r.open;
    int doors = 0;
    for (const auto& [cell, sides] : open)
        for (int k = 0; k < 4; ++k)
            if (sides[size_t(k)])
            {
                // Counts open sides, so a passage between two rooms is counted twice, once from
                // each room.
                ++doors;
                const int other = across(cell, k, n);
                EXPECT_GE(other, 0) << "door out of the grid at cell " << cell << " side " << k;
                if (other < 0)
                    continue;
                // Asked before the [] below, which would add a missing cell to the map and make it
                // look like a closed room.
                EXPECT_TRUE(open.count(other)) << "door of cell " << cell << " leads to no room";
                EXPECT_TRUE(open[other][size_t(kOpposite[k])]) << "cells " << cell << " and " << other;
            }
    // Three rooms need two passages, so four open sides. With this count, a loop is possible only
    // if some room is cut off, and the caller finds that by comparing the returned size with the
    // number of rooms.
    EXPECT_EQ(doors, 2 * (int(open.size()) - 1)) << "a tree has one door pair per room but one";
    std::set<int> seen{from};
    std::queue<int> todo;
    todo.push(from);
    while (!todo.empty())
    {
        int c = todo.front();
        todo.pop();
        // insert().second is true only on a cell's first visit, so each reached cell is queued
        // once and the search ends even if the doors form a loop.
        for (int k = 0; k < 4; ++k)
            if (open[c][size_t(k)])
                if (int o = across(c, k, n); o >= 0 && seen.insert(o).second)
                    todo.push(o);
    }
    return seen;
}

} // namespace

TEST(DungeonGenerator, SingleCellIsOneClosedRoomAtTheOriginHoldingTheEnemy)
{
    MazeScene m({.mazeSize = 1});
    ASSERT_EQ(m.rooms().size(), 1u);
    GameObject& room = *m.rooms()[0].object;
    EXPECT_EQ(room.name(), "Room 0-0");
    EXPECT_EQ(room.transform().position(), Vec3(0, 0, 0));
    auto* behaviour = room.getComponent<RoomBehaviour>();
    for (int k = 0; k < 4; ++k)
    {
        // A closed side shows its wall and hides its door; both are checked, since they are
        // separate objects.
        EXPECT_TRUE(behaviour->walls[size_t(k)]->activeSelf()) << k;
        EXPECT_FALSE(behaviour->doors[size_t(k)]->activeSelf()) << k;
    }
    GameObject* enemy = m.spawner->spawned().get();
    ASSERT_NE(enemy, nullptr);
    // The enemy hangs under the last cell's room, which in a maze of one cell is also the first.
    EXPECT_EQ(enemy->transform().parent(), &room.transform());
    EXPECT_EQ(enemy->transform().position(), Vec3(0, 0, 0));
}

TEST(DungeonGenerator, StartingAtTheLastCellBuildsOnlyThatRoom)
{
    MazeScene m({.mazeSize = 4, .startPos = 15});
    ASSERT_EQ(m.rooms().size(), 1u);
    EXPECT_EQ(m.rooms()[0].object->name(), "Room 3-3");
    // Cell 15 on a grid 4 wide is column 3, row 3. Rooms stand 10 apart and rows run toward
    // negative z, hence 30 and -30.
    EXPECT_EQ(m.rooms()[0].object->transform().position(), Vec3(30, 0, -30));
    EXPECT_TRUE(m.spawner->spawned());
}

TEST(DungeonGenerator, TwoByTwoAlwaysEndsAfterThreeRooms)
{
    std::set<int> emptyCells;
    for (uint64_t seed = 1; seed <= 40; ++seed)
    {
        MazeScene m({.mazeSize = 2, .seed = seed});
        ASSERT_EQ(m.rooms().size(), 3u) << "seed " << seed;
        // Both corners are present, so the one cell left out is either 1 or 2.
        EXPECT_TRUE(m.roomAt(0) && m.roomAt(3)) << "seed " << seed;
        // If room 1 exists the walk went through it and cell 2 is empty, otherwise the reverse.
        emptyCells.insert(m.roomAt(1) ? 2 : 1);
    }
    EXPECT_EQ(emptyCells, (std::set<int>{1, 2})) << "the walk takes both ways over the seeds";
}

TEST(DungeonGenerator, RoomsStandOnTheirCellsAndAreNamedAfterThem)
{
    MazeScene m({.mazeSize = 5, .seed = 7});
    ASSERT_FALSE(m.rooms().empty());
    int previousColumn = -1;
    for (const auto& r : m.rooms())
    {
        // Cell 7 on this grid is column 2, row 1: it is named Room 2-1 and stands at 2 and -1
        // times kRoom.
        const int i = r.cell % 5, j = r.cell / 5;
        EXPECT_EQ(r.object->name(), "Room " + std::to_string(i) + "-" + std::to_string(j));
        EXPECT_EQ(r.object->transform().position(), Vec3(float(i) * kRoom, 0, -float(j) * kRoom));
        EXPECT_EQ(r.object->transform().parent(), &m.generator->transform());
        // Equal columns are allowed, as one column can hold several rooms; the start value of -1
        // lets the first room pass.
        EXPECT_GE(i, previousColumn) << "rooms are built column by column";
        previousColumn = i;
        // The room's own walls and doors must match the flags that the other tests rely on.
        EXPECT_EQ(r.object->getComponent<RoomBehaviour>()->openSides(), r.open);
    }
}

TEST(DungeonGenerator, DoorsPairUpAndEveryRoomReachesEveryOther)
{
    // Generation only, so many seeds stay cheap.
    for (int n = 1; n <= 6; ++n)
        for (uint64_t seed = 1; seed <= 200; ++seed)
        {
            MazeScene m({.mazeSize = n, .seed = seed});
            SCOPED_TRACE("size " + std::to_string(n) + " seed " + std::to_string(seed));
            ASSERT_TRUE(m.roomAt(0) && m.roomAt(n * n - 1));
            // Doors come in pairs, so whatever cell 0 reaches can also reach cell 0. Reaching all
            // rooms from there thus connects each with every other.
            EXPECT_EQ(checkDoorTree(m, n, 0).size(), m.rooms().size());
            // Stops at the first bad maze, so a failure names one size and seed instead of
            // repeating over up to 1200 mazes.
            if (HasFailure())
                return;
        }
}

TEST(DungeonGenerator, OpeningTowardTheNextColumnOpensTheOppositeSideThere)
{
    // From cell 0 of a 2 × 2 grid the walk goes to 1 or 2; both pairs are checked.
    for (uint64_t seed = 1; seed <= 10; ++seed)
    {
        MazeScene m({.mazeSize = 2, .seed = seed});
        const auto* first = m.roomAt(0);
        if (const auto* right = m.roomAt(1))
        {
            // The walk 0, 1, 3 opens cell 0 to the right, cell 1 to the left and to the next row,
            // and cell 3 to the previous row.
            EXPECT_TRUE(first->open[3] && right->open[2] && right->open[0]);
            EXPECT_TRUE(m.roomAt(3)->open[1]);
        }
        else
        {
            const auto* below = m.roomAt(2);
            // The other walk is 0, 2, 3: out of cell 0 into the next row, then from cell 2 to the
            // right.
            EXPECT_TRUE(first->open[0] && below->open[1] && below->open[3]);
            EXPECT_TRUE(m.roomAt(3)->open[2]);
        }
    }
}

TEST(DungeonGenerator, NeighboursComeUpDownRightLeft)
{
    MazeScene m({.mazeSize = 1});
    DungeonGenerator& g = *m.generator;
    // The finished one-cell maze only supplies a generator. Size and board are replaced together,
    // because the nine board entries must match the 3 by 3 grid.
    g.size = {3, 3};
    g.board.assign(9, {});
    // The order is previous row, next row, right, left, which is not the order of the door sides.
    EXPECT_EQ(g.CheckNeighbors(4), (std::vector<int>{1, 7, 5, 3}));
    EXPECT_EQ(g.CheckNeighbors(0), (std::vector<int>{3, 1}));
    EXPECT_EQ(g.CheckNeighbors(8), (std::vector<int>{5, 7}));
    EXPECT_EQ(g.CheckNeighbors(2), (std::vector<int>{5, 1})) << "no wrap to the next row";
    EXPECT_EQ(g.CheckNeighbors(3), (std::vector<int>{0, 6, 4})) << "no wrap to the previous row";
    // Visited cells drop out and the rest keep their order, so {1, 7, 5, 3} becomes {7, 3}.
    g.board[1].visited = g.board[5].visited = true;
    EXPECT_EQ(g.CheckNeighbors(4), (std::vector<int>{7, 3}));
}

TEST(DungeonGenerator, RuleChoice)
{
    // The templates only make the rules valid; ChooseRule() answers with a rule's index, and that
    // is what is compared.
    auto a = roomTemplate("A"), b = roomTemplate("B"), c = roomTemplate("C");
    using R = std::vector<DungeonGenerator::Rule>;
    struct Case
    {
        const char* what;
        R rules;
        Vec2Int cell;
        // The exact set of indices that the repeated draws must produce, neither more nor fewer.
        std::set<int> allowed;
    };
    const Case cases[] = {
        {"first obligatory wins", {rule(a), rule(b, {0, 0}, {2, 2}, true), rule(c, {0, 0}, {2, 2}, true)}, {1, 1}, {1}},
        {"obligatory beats earlier candidates", {rule(a), rule(b), rule(c, {1, 1}, {1, 1}, true)}, {1, 1}, {2}},
        {"obligatory only inside its box", {rule(a), rule(b, {0, 0}, {0, 0}, true)}, {1, 0}, {0}},
        {"uncovered cell takes rule 0", {rule(a, {5, 5}, {6, 6}), rule(b, {5, 5}, {6, 6})}, {1, 1}, {0}},
        {"inverted box never matches", {rule(a, {0, 0}, {0, 0}), rule(b, {3, 0}, {1, 9}, true)}, {2, 2}, {0}},
        {"inverted in y only", {rule(a, {0, 0}, {0, 0}), rule(b, {0, 3}, {9, 1}, true)}, {2, 2}, {0}},
        {"bounds are inclusive", {rule(a, {9, 9}, {9, 9}), rule(b, {1, 2}, {1, 2}, true)}, {1, 2}, {1}},
        {"random among candidates", {rule(a), rule(b), rule(c, {4, 4}, {4, 4})}, {1, 1}, {0, 1}},
    };
    MazeScene m({.mazeSize = 1});
    for (const Case& k : cases)
    {
        // One generator serves all cases, since the choice depends on the rules and the cell
        // passed in here.
        m.generator->rooms = k.rules;
        std::set<int> seen;
        // A single draw could hide a second candidate. Forty make it very likely that both turn up
        // in the random case, and also show that the other cases never vary.
        for (int draw = 0; draw < 40; ++draw)
            seen.insert(m.generator->ChooseRule(k.cell.x, k.cell.y));
        EXPECT_EQ(seen, k.allowed) << k.what;
    }
}

TEST(DungeonGenerator, ProbabilityOfSpawning)
{
    // The box runs from column 1 to 3 and row 2 to 4, both ends included. Outside gives 0, inside
    // 1, and inside an obligatory rule 2.
    auto r = rule(roomTemplate("A"), {1, 2}, {3, 4});
    EXPECT_EQ(r.ProbabilityOfSpawning(1, 2), 1);
    EXPECT_EQ(r.ProbabilityOfSpawning(3, 4), 1);
    EXPECT_EQ(r.ProbabilityOfSpawning(0, 3), 0);
    EXPECT_EQ(r.ProbabilityOfSpawning(2, 5), 0);
    r.obligatory = true;
    EXPECT_EQ(r.ProbabilityOfSpawning(2, 3), 2);
    // Column 4 lies past the box, so being obligatory does not carry a rule beyond its bounds.
    EXPECT_EQ(r.ProbabilityOfSpawning(4, 3), 0);
}

TEST(DungeonGenerator, ObligatoryStartRoomStandsAtCellZero)
{
    auto start = roomTemplate("Start"), plain = roomTemplate("Plain");
    for (uint64_t seed = 1; seed <= 5; ++seed)
    {
        // The plain rule comes first and also covers cell 0, so the start room gets there only
        // because it is obligatory.
        MazeScene m({.mazeSize = 4, .seed = seed, .rules = {rule(plain), rule(start, {0, 0}, {0, 0}, true)}});
        // Compares two yes-or-no answers, so it fails both for a start room elsewhere and for a
        // plain room at cell 0. The rfind at position 0 is a test for a prefix.
        for (const auto& r : m.rooms())
            EXPECT_EQ(r.object->name().rfind("Start", 0) == 0, r.cell == 0) << r.object->name();
    }
}

TEST(DungeonGenerator, NoEnemyWhenNoneIsChosen)
{
    LogCapture log;
    MazeScene m({.mazeSize = 3, .npcIndex = -1});
    EXPECT_FALSE(m.spawner->spawned());
    EXPECT_TRUE(m.scene->findGameObjectsWithTag("Enemy").empty());
    // Having no enemy is a valid choice here, so the spawner must stay silent about it.
    EXPECT_FALSE(log.contains("SpawnNPCManager"));
}

TEST(DungeonGenerator, EnemyStandsOnTheLastRoomsOrigin)
{
    MazeScene m({.mazeSize = 4, .seed = 3});
    GameObject* enemy = m.spawner->spawned().get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->transform().parent(), &m.roomAt(15)->object->transform());
    EXPECT_EQ(enemy->transform().position(), Vec3(30, 0, -30));
    // Counts by tag over the whole scene, which would also find an enemy placed in another room.
    EXPECT_EQ(m.scene->findGameObjectsWithTag("Enemy").size(), 1u);
}

TEST(DungeonGenerator, BudgetCanEndLargeWalksBeforeTheLastCell)
{
    // Seeds whose walk runs dry of steps: no last room, no enemy, one warning.
    int cutShort = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed)
    {
        LogCapture log;
        MazeScene m({.mazeSize = 50, .seed = seed});
        // The last cell of a 50 by 50 grid is 2500 - 1 = 2499; the enemy and the warning below
        // both depend on whether it was built.
        const bool reached = m.roomAt(2499) != nullptr;
        EXPECT_EQ(bool(m.spawner->spawned()), reached);
        EXPECT_EQ(log.contains("the walk ran out of steps"), !reached);
        // The walk has a limited number of steps, so even this grid of 2500 cells never gets more
        // than 1000 rooms.
        EXPECT_LE(m.rooms().size(), 1000u);
        cutShort += !reached;
        // A walk that was cut short must still leave a connected tree, with no door into an
        // unbuilt cell.
        EXPECT_EQ(checkDoorTree(m, 50, 0).size(), m.rooms().size());
    }
    // Without one short walk among the seeds, the warning would never have been tested.
    EXPECT_GT(cutShort, 0);
}

TEST(DungeonGenerator, SameSeedSameMaze)
{
    // Reduces a maze to strings of room name and door flags in build order. They outlive the
    // scene, and with two templates they also reveal a different choice of rule.
    auto layout = [](uint64_t seed) {
        MazeScene m({.mazeSize = 8, .seed = seed, .rules = {rule(roomTemplate("A")), rule(roomTemplate("B"))}});
        std::vector<std::string> out;
        for (const auto& r : m.rooms())
            out.push_back(r.object->name() + std::to_string(r.open[0]) + std::to_string(r.open[1]) +
                          std::to_string(r.open[2]) + std::to_string(r.open[3]));
        return out;
    };
    EXPECT_EQ(layout(11), layout(11));
    EXPECT_NE(layout(11), layout(12));
}

TEST(DungeonGenerator, MisconfigurationIsLoggedNotFatal)
{
    struct Case
    {
        const char* what;
        MazeOptions options;
        size_t rooms;
    };
    std::vector<Case> cases;
    // Cells run from 0 to 3, so 9 is no cell; the usual three rooms of a two-by-two maze are still
    // expected, along with a message.
    cases.push_back({"start outside the grid", {.mazeSize = 2, .startPos = 9}, 3});
    cases.push_back({"no size", {.mazeSize = -1}, 0});
    // A default rule has no room template, so there is nothing to build from.
    DungeonGenerator::Rule empty;
    cases.push_back({"rule without a room", {.mazeSize = 2, .rules = {empty}}, 0});
    for (const Case& c : cases)
    {
        // Must exist before the maze, because the messages come while MazeScene is being
        // constructed.
        LogCapture log;
        MazeScene m(c.options);
        EXPECT_EQ(m.rooms().size(), c.rooms) << c.what;
        // Warnings and errors are added up, so the test asks for a message but leaves its severity
        // open.
        EXPECT_GE(log.warnings() + log.errors(), 1) << c.what;
    }
}

TEST(DungeonGenerator, BakesTheNavigationMeshOverEveryRoom)
{
    for (uint64_t seed : {1u, 2u, 3u})
    {
        // Unlike the other tests, this one asks for solid rooms and a bake, which the path queries
        // below need.
        MazeScene m({.mazeSize = 4, .seed = seed, .solid = true, .bake = true});
        ASSERT_TRUE(m.scene->system<NavigationWorld>().hasNavMesh());
        // The centre of cell 0, where the walk begins by default.
        const Vec3 start{0, 0, 0};
        for (const auto& r : m.rooms())
        {
            NavMeshPath path;
            const Vec3 centre = r.object->transform().position();
            ASSERT_TRUE(NavMesh::calculatePath(*m.scene, start, centre, path));
            // The call's success alone is not enough: the status must say that the path reaches
            // the room's centre, through all the doors on the way.
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << r.object->name() << " seed " << seed;
        }
    }
}
