/*
 * Builds the maze in one pass from awake: check the grid, walk it, make the rooms, bake the
 * navigation mesh. The walk writes visited flags and open sides into board; room building reads
 * them and records what it made in built_. The order matters, because a room is given its doors
 * once, from the finished walk, and the bake needs the rooms to be there.
 */
#include "generation/DungeonGenerator.h"

#include "generation/GenerationDump.h"
#include "generation/RoomBehaviour.h"
#include "generation/SpawnNPCManager.h"
#include "level/GameplayWaveSimulator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSurface.h"

#include <string>

namespace hf
{

int DungeonGenerator::Rule::ProbabilityOfSpawning(int x, int y) const
{
    const bool inside = x >= minPosition.x && x <= maxPosition.x && y >= minPosition.y && y <= maxPosition.y;
    if (!inside)
        return 0;
    return obligatory ? 2 : 1;
}

void DungeonGenerator::awake()
{
    installGenerationDump(runtime());
    // The static maze size replaces whatever size the component held, so this has to come before
    // the grid check and everything that computes cell indices.
    size = {GameplayWaveSimulator::mazeSize, GameplayWaveSimulator::mazeSize};
    if (!gridUsable())
        return;
    MazeGenerator();
    if (NavMeshSurface* surface = mazeNavigationPath.get())
        surface->buildNavMesh();
    else
        Log::warning("DungeonGenerator '" + gameObject().name() + "': no navigation surface to bake");
}

// Refuses a grid without cells and an empty rule list, since ChooseRule falls back to index 0 and
// buildRoom indexes rooms with it. A startPos outside the grid is repaired instead, as the walk
// can begin at any cell.
bool DungeonGenerator::gridUsable()
{
    if (size.x < 1 || size.y < 1)
    {
        Log::error("DungeonGenerator '" + gameObject().name() + "': maze size " + std::to_string(size.x) +
                   " builds no maze");
        return false;
    }
    if (rooms.empty())
    {
        Log::error("DungeonGenerator '" + gameObject().name() + "': no room rules");
        return false;
    }
    if (startPos < 0 || startPos >= cellCount())
    {
        Log::warning("DungeonGenerator '" + gameObject().name() + "': startPos " + std::to_string(startPos) +
                     " lies outside the grid, starting at cell 0");
        startPos = 0;
    }
    return true;
}

std::vector<int> DungeonGenerator::CheckNeighbors(int cell) const
{
    std::vector<int> out;
    const int cells = int(board.size());
    auto add = [&](int n) {
        if (!board[size_t(n)].visited)
            out.push_back(n);
    };
    if (cell - size.x >= 0)
        add(cell - size.x);
    if (cell + size.x < cells)
        add(cell + size.x);
    // Cells of neighbouring rows have consecutive indices, so the row's end must be tested. With
    // size.x 3, cell 2 gives (2 + 1) % 3 == 0 and gets no next-column neighbour; cell 3 already
    // belongs to the next row.
    if ((cell + 1) % size.x != 0)
        add(cell + 1);
    if (cell % size.x != 0)
        add(cell - 1);
    return out;
}

// Marks the shared side on both cells, so the two rooms agree on the door. The next-column test
// comes before the plain greater-than test because such a neighbour passes both. With size.x 3,
// going from 4 to 5 sets side 3 of cell 4 and side 2 of cell 5; going from 4 to 7 sets sides 0 and
// 1.
void DungeonGenerator::openSide(int current, int next)
{
    auto& from = board[size_t(current)].status;
    auto& to = board[size_t(next)].status;
    if (next == current + 1)
    {
        from[3] = true;
        to[2] = true;
    }
    else if (next > current)
    {
        from[0] = true;
        to[1] = true;
    }
    else if (next == current - 1)
    {
        from[2] = true;
        to[3] = true;
    }
    else
    {
        from[1] = true;
        to[0] = true;
    }
}

void DungeonGenerator::MazeGenerator()
{
    board.assign(size_t(cellCount()), Cell{});
    int current = startPos;
    std::vector<int> stack;
    for (int budget = kStepBudget; budget > 0; --budget)
    {
        board[size_t(current)].visited = true;
        if (current == lastCell())
            break;
        const std::vector<int> next = CheckNeighbors(current);
        if (next.empty())
        {
            if (stack.empty())
                break;
            // A dead end goes back one cell and uses up a step; the next turn looks at that cell's
            // remaining neighbours.
            current = stack.back();
            stack.pop_back();
        }
        else
        {
            // Pushed before moving on, so the walk can return here to try the other directions.
            stack.push_back(current);
            const int chosen = next[size_t(Random::range(0, int(next.size())))];
            openSide(current, chosen);
            current = chosen;
        }
    }
    // A walk cut short by the budget has just opened a door into `current`;
    // the cell it stands on is reached, so it gets its room rather than
    // leaving a door into nothing.
    board[size_t(current)].visited = true;
    GenerateDungeon();
}

// The first obligatory rule that covers the cell wins at once, without a random draw, so the order
// of rooms decides between several. When no rule covers the cell, rule 0 is used even though its
// box excludes it.
int DungeonGenerator::ChooseRule(int i, int j) const
{
    std::vector<int> candidates;
    for (int k = 0; k < int(rooms.size()); ++k)
    {
        const int p = rooms[size_t(k)].ProbabilityOfSpawning(i, j);
        if (p == 2)
            return k;
        if (p == 1)
            candidates.push_back(k);
    }
    if (candidates.empty())
        return 0;
    return candidates[size_t(Random::range(0, int(candidates.size())))];
}

void DungeonGenerator::GenerateDungeon()
{
    built_.clear();
    // Columns form the outer loop, so a fully visited 3 by 3 grid is built as cells 0, 3, 6, 1, 4,
    // 7, 2, 5, 8. This order also fixes the order of the random rule draws.
    for (int i = 0; i < size.x; ++i)
        for (int j = 0; j < size.y; ++j)
            if (board[size_t(i + j * size.x)].visited)
                buildRoom(i, j);
    if (!board.empty() && !board.back().visited)
        Log::warning("DungeonGenerator '" + gameObject().name() +
                     "': the walk ran out of steps before the last cell; the maze has no enemy");
}

void DungeonGenerator::buildRoom(int i, int j)
{
    const int index = i + j * size.x;
    const Cell& cell = board[size_t(index)];
    const Rule& rule = rooms[size_t(ChooseRule(i, j))];
    if (!rule.room)
    {
        Log::warning("DungeonGenerator '" + gameObject().name() + "': the rule for cell " + std::to_string(i) + "-" +
                     std::to_string(j) + " has no room template");
        return;
    }
    // Rows run towards negative Z: with an offset of 10 by 10, column 2 of row 1 stands at (20, 0,
    // -10).
    const Vec3 position{float(i) * offset.x, 0.0f, -float(j) * offset.y};
    GameObject& room = scene().instantiate(*rule.room, position, Quat::identity(), &transform());
    if (RoomBehaviour* behaviour = room.getComponent<RoomBehaviour>())
        behaviour->UpdateRoom(cell.status);
    else
        Log::warning("DungeonGenerator '" + gameObject().name() + "': room '" + room.name() + "' has no RoomBehaviour");
    room.setName(room.name() + " " + std::to_string(i) + "-" + std::to_string(j));
    built_.push_back({Ref<GameObject>(room), index, cell.status});
    // Comparing the row with size.x works because awake makes the grid square. With a size of 4
    // this is room 3-3, cell 3 + 3 * 4 = 15.
    if (i == size.x - 1 && j == size.x - 1)
    {
        if (SpawnNPCManager* spawner = spawnNpc.get())
            spawner->SpawnNpc(room);
        else
            Log::warning("DungeonGenerator '" + gameObject().name() + "': no enemy spawner");
    }
}

} // namespace hf
