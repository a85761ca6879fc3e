#pragma once
// The maze rooms' static furniture, one piece per 2 m cell: a shelf rack, a
// table, a sink counter, a stall partition. Each is solid and never moves,
// so the navigation bake walks around it.
#include "content/maze/MazeRoomData.h"
#include "platform/core/Math.h"

namespace hf
{

class Transform;
struct MazeLooks;

// Places `kind` standing on `localAt` under `room`; nothing for None and
// PlayerStart.
void placeFurniture(Transform& room, Furniture kind, Vec3 localAt, const MazeLooks& looks);

} // namespace hf
