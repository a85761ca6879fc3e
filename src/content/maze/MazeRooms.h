#pragma once
// Room templates of the maze level, one per room look: the look's layout
// built by the content kit under the room's root (its middle at the root),
// its four walls and doors handed to a RoomBehaviour in the maze's side
// order, the furniture, a marker "PlayerStart" where the look has one, and a
// RoomsPropsGenerator holding the props and the layout's prop anchors.
#include "platform/core/ObjectTemplate.h"

#include <memory>
#include <vector>

namespace hf
{

struct MazeLooks;
struct MazeRoomLook;

// Room spacing of the maze: 7 cells of 2 m.
inline constexpr float kMazeRoomSide = 14.0f;

// `props` in the props generator's order (see MazeProps.h).
TemplateRef makeMazeRoomTemplate(const MazeRoomLook& look, std::shared_ptr<const MazeLooks> looks,
                                 std::vector<TemplateRef> props);

} // namespace hf
