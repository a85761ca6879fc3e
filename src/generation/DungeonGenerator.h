#pragma once
// Lays out the maze level when its scene loads, all in its creation step:
// a grid of mazeSize × mazeSize cells, a randomised depth-first walk from
// startPos that ends when it reaches the last cell (or its step budget runs
// out), one room per cell the walk reached with a door on every side the
// walk passed through, the enemy in the last cell's room, then the
// navigation mesh baked over the finished rooms.
//
// Cell index = column + row × size.x. Sides, as indices into Cell::status
// and a room's walls and doors:
//   0  next row (index + size.x)      -Z
//   1  previous row (index - size.x)  +Z
//   2  previous column (index - 1)    -X
//   3  next column (index + 1)        +X
// Room (i, j) stands at world (i × offset.x, 0, -j × offset.y).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <array>
#include <vector>

namespace hf
{

class NavMeshSurface;
class SpawnNPCManager;

struct Vec2Int
{
    int x = 0;
    int y = 0;
    constexpr bool operator==(const Vec2Int&) const = default;
};

class DungeonGenerator : public Component
{
    HF_COMPONENT(DungeonGenerator)
public:
    class Cell
    {
    public:
        bool visited = false;
        std::array<bool, 4> status{};
    };

    class Rule
    {
    public:
        TemplateRef room;
        Vec2Int minPosition;
        Vec2Int maxPosition; // inclusive
        bool obligatory = false;

        // 0 outside the box, 2 inside when obligatory, 1 inside otherwise.
        int ProbabilityOfSpawning(int x, int y) const;
    };

    // The walk's step budget; forward steps and back-steps both count.
    static constexpr int kStepBudget = 1000;

    Vec2Int size;
    int startPos = 0;
    std::vector<Rule> rooms;
    Vec2 offset{10.0f, 10.0f};
    Ref<NavMeshSurface> mazeNavigationPath;
    Ref<SpawnNPCManager> spawnNpc;
    std::vector<Cell> board;

    void awake() override;

    void MazeGenerator();
    void GenerateDungeon();
    std::vector<int> CheckNeighbors(int cell) const;

    // Index into `rooms` for the room of column i, row j (a random pick
    // among the non-obligatory candidates draws once).
    int ChooseRule(int i, int j) const;

    struct BuiltRoom
    {
        Ref<GameObject> object;
        int cell = 0;
        std::array<bool, 4> open{};
    };
    // Every room built by the last GenerateDungeon, in build order.
    const std::vector<BuiltRoom>& builtRooms() const { return built_; }
    int cellCount() const { return size.x * size.y; }
    int lastCell() const { return cellCount() - 1; }

private:
    void openSide(int current, int next);
    void buildRoom(int i, int j);
    bool gridUsable();

    std::vector<BuiltRoom> built_;
};

} // namespace hf
