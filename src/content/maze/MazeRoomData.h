#pragma once
// The maze level's data (assets/rooms/): one file per room look and the rule
// table (rules.txt). A room file is a room layout of the content kit (its
// `room`, `cell`, `height` and `map`) plus the maze's own lines, which the
// kit's parser never sees:
//
//   floor tiles              the floor's look: concrete, tiles or wood
//   walls 6a7270             the walls' tint, six hex digits
//   furniture                a second grid the size of the map, laid over it,
//   ..H....                  then "end": H shelf, T table, S sink counter,
//   end                      W stall partition, P the player's start (start
//                            room), '.' nothing
//
// Checked here, beyond the kit's own checks: the room is 7 × 7 cells (its
// edges the four sides, a door slot in the middle of each); the door lanes
// (the cross from each door to the middle) and the middle, where the enemy
// stands, hold only floor, lamps and patrol points; furniture stands on bare
// floor; everything not static can be reached from the doors; a room has at
// least one document and one coin. Errors are "file:line: reason".
#include "content/kit/LevelLayout.h"

#include <array>
#include <string>
#include <variant>
#include <vector>

namespace hf
{

enum class Furniture
{
    None,
    Shelf,
    Table,
    Sink,
    Partition,
    PlayerStart,
};

enum class RoomFloor
{
    Concrete,
    Tiles,
    Wood,
};

struct MazeRoomLook
{
    static constexpr int kSide = 7; // cells

    LevelLayout layout;
    RoomFloor floor = RoomFloor::Concrete;
    bool tinted = false;
    Color wallTint = Color::white();
    std::array<std::array<Furniture, kSide>, kSide> furniture{};

    // A cell's centre on the floor relative to the room's middle.
    Vec3 local(int row, int column) const { return layout.centre(row, column) - layout.middle(); }
    bool hasPlayerStart() const;
    Vec3 playerStart() const; // local; the middle when there is none
};

struct RoomRuleLine
{
    std::string room; // a room file of the folder, without ".txt"
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool obligatory = false;
};

using MazeRoomResult = std::variant<MazeRoomLook, LayoutError>;
using RoomRulesResult = std::variant<std::vector<RoomRuleLine>, LayoutError>;

MazeRoomResult parseMazeRoom(const std::string& text, const std::string& file);
MazeRoomResult loadMazeRoom(const std::string& path);
RoomRulesResult parseRoomRules(const std::string& text, const std::string& file);
RoomRulesResult loadRoomRules(const std::string& path);

} // namespace hf
