#pragma once
// A level or a room drawn as a grid of characters in a text file
// (assets/levels/). This is the one description of the format; the files
// under assets/levels/ repeat the legend for the designer.
//
//   # comment                 anywhere outside the map; blank lines are ignored
//   name Tutorial             kept for tools and logs
//   cell 2                    side of one grid cell in metres (0.5 .. 10)
//   height 3                  wall height in metres (2 .. 10)
//   facing north              the player's start view: north, east, south, west
//   room                      the layout is a room template of the maze:
//                             no player start, no documents needed, its
//                             edges are the room's four sides
//   map                       the grid follows, first row the northern edge,
//   ...                       columns going east; rows may differ in length
//   end
//
// Grid characters:
//   #  wall                          .  floor
//      (space) nothing               P  player start (exactly one in a level)
//   D  document (a level needs one)  C  coin
//   N  enemy patrol point            S  speed-up pick-up
//   X  deadly obstacle               A  prop anchor (a free place for a prop)
//   L  flickering ceiling lamp       l  steady ceiling lamp
//   r  dim red emergency lamp under the ceiling
//   ~  shallow water over the floor (walkable)
//   I  pipe from floor to ceiling    -  pipe under the ceiling, east-west
//   |  pipe under the ceiling, north-south
//   =  door in an east-west wall (the passage runs north-south)
//   ]  door in a north-south wall (the passage runs east-west)
//   +  door slot on a room's edge: a door when that side opens, a wall otherwise
// Every cell but '#' and ' ' has floor and ceiling. A map holds at most
// kMaxLayoutSide rows and as many columns.
//
// Numbers must be finite; every error is "file:line: reason".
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
    Lamp,          // 'L' flickering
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
};

// Rows and columns a map may have: a 200 × 200 level already takes seconds
// to build and bake.
inline constexpr int kMaxLayoutSide = 200;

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
