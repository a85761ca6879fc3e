#pragma once
// A level drawn as a grid of characters in a text file (assets/levels/).
// The file's own header documents the format; in short:
//
//   # comment                 anywhere; blank lines are ignored outside the map
//   name Tutorial             shown nowhere yet, kept for tools
//   cell 2                    side of one grid cell in metres (0.5 .. 10)
//   height 3                  wall height in metres (2 .. 10)
//   facing north              the player's start view: north, east, south, west
//   map                       the grid follows, first row the northern edge,
//   ...                       columns going east; rows may differ in length
//   end
//
// Grid characters: '#' wall, '.' floor, ' ' nothing, 'P' player start,
// 'D' document, 'C' coin, 'L' lamp in the ceiling, 'N' patrol point,
// 'S' speed-up pick-up, 'X' deadly obstacle, '=' door in an east-west wall
// (walked through north-south), ']' door in a north-south wall. Every cell
// but '#' and ' ' has floor and ceiling. Exactly one 'P'.
#include "platform/core/Math.h"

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
    Lamp,
    PatrolPoint,
    SpeedUp,
    Obstacle,
    DoorNorthSouth, // '=': the passage runs north-south
    DoorEastWest,   // ']': the passage runs east-west
};

struct LevelLayout
{
    std::string name;
    float cell = 2.0f;
    float height = 3.0f;
    float facingDegrees = 0.0f; // yaw of the player's start; 0 looks north (+z)
    // rows[r][c]; row 0 is the northern edge.
    std::vector<std::vector<CellKind>> rows;

    int rowCount() const { return int(rows.size()); }
    int columnCount() const;
    CellKind at(int row, int column) const;
    bool walkable(int row, int column) const;
    // Centre of a cell on the floor (y = 0); north is +z, east +x.
    Vec3 centre(int row, int column) const;
    int count(CellKind kind) const;
};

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

} // namespace hf
