#pragma once
// A level or a room drawn as a grid of characters in a text file under
// assets/levels/. The format (settings, cells, rooms, limits) is described
// in one place, assets/levels/README.md; CellKind names each character.
// Every error is "file:line: reason".
#include "platform/core/Math.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace hf
{

enum class CellKind
{
    Void,
    Wall,
    Floor,
    PlayerStart,
    Document,
    Coin,
    Lamp, // 'L' flickering
    PatrolPoint,
    SpeedUp,
    Obstacle,
    DoorNorthSouth, // '=': the passage runs north-south
    DoorEastWest,   // ']': the passage runs east-west
    SteadyLamp,     // 'l'
    EmergencyLamp,  // 'r'
    PropAnchor,     // 'A'
    Water,          // '~'
    PipeUpright,    // 'I'
    PipeEastWest,   // '-'
    PipeNorthSouth, // '|'
    DoorSlot,       // '+'
    FlowingWater,   // 'w': a channel's current
    Crate,          // 'c' (blocks the cell)
    Grate,          // 'g': an iron grate over a drain, walked on
    Walkway,        // '_': a raised deck of plates beside water, walked on
    Shelf,          // 'H': a rack of shelves (blocks the cell)
    Boiler,         // 'B': the boiler (blocks the cell)
};

// The level's air: how far one sees and how dark the unlit corners are.
enum class LayoutFog
{
    None,
    Linear,
    Exponential,
    ExponentialSquared,
};

struct LevelLook
{
    Color ambient{0.09f, 0.09f, 0.11f}; // sRGB
    LayoutFog fog = LayoutFog::ExponentialSquared;
    Color fogColor{0.01f, 0.01f, 0.014f}; // sRGB
    float fogDensity = 0.045f;            // exp and exp2
    float fogStart = 5.0f, fogEnd = 40.0f; // linear, in metres
};

// Rows and columns a map may have: a 200 × 200 level already takes seconds
// to build and bake.
inline constexpr int kMaxLayoutSide = 200;
// Longest line a layout file may have: past it the file is not a layout
// (a binary file, a map pasted without line breaks).
inline constexpr int kMaxLayoutLine = 1024;

// A room's sides, in the maze generator's order (0 -Z, 1 +Z, 2 -X, 3 +X).
enum class RoomSide
{
    South,
    North,
    West,
    East,
};
inline constexpr int kRoomSideCount = 4;
const char* roomSideName(RoomSide side);

struct LevelLayout
{
    std::string name;
    float cell = 2.0f;
    float height = 3.0f;
    float facingDegrees = 0.0f; // yaw of the player's start; 0 looks north (+z)
    bool room = false;
    LevelLook look;
    int mapLine = 0; // the line "map", for errors about the grid as a whole
    // rows[r][c]; row 0 is the northern edge.
    std::vector<std::vector<CellKind>> rows;

    int rowCount() const { return int(rows.size()); }
    int columnCount() const;
    CellKind at(int row, int column) const;
    bool walkable(int row, int column) const;
    // Centre of a cell on the floor (y = 0) relative to the layout's origin,
    // the centre of the south-western cell; north is +z, east +x.
    Vec3 centre(int row, int column) const;
    // Centre of the whole grid on the floor, in the same frame.
    Vec3 middle() const;
    int count(CellKind kind) const;
    // The side of the room a cell on its edge belongs to; none inside.
    bool sideOf(int row, int column, RoomSide& side) const;
};

bool isLamp(CellKind kind);
bool isDoor(CellKind kind);
bool isPipe(CellKind kind);
// Cells a body cannot enter: walls, upright pipes and the standing props.
bool blocksCell(CellKind kind);

struct LayoutError
{
    std::string file;
    int line = 0;
    std::string reason;
    // "file:line: reason"
    std::string message() const;
};

using LayoutResult = std::variant<LevelLayout, LayoutError>;

// Parses layout text; `file` names it in errors.
LayoutResult parseLevelLayout(const std::string& text, const std::string& file);
LayoutResult loadLevelLayout(const std::string& path);
// A level to play: one that parses and gives its enemy a patrol point.
LayoutResult loadPlayableLevel(const std::string& path);

} // namespace hf
