/*
 * Applies the maze's open sides to a room by switching its door and wall objects, and keeps the
 * sides for later queries.
 */
#include "generation/RoomBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hf
{

namespace
{

void show(std::vector<Ref<GameObject>>& parts, size_t side, bool active)
{
    if (side < parts.size())
        if (GameObject* part = parts[side].get())
            part->setActive(active);
}

} // namespace

void RoomBehaviour::UpdateRoom(const std::array<bool, 4>& status)
{
    // Short lists only cause a warning; show skips the missing entries and the remaining sides are
    // still set.
    if (walls.size() < status.size() || doors.size() < status.size())
        Log::warning("RoomBehaviour '" + gameObject().name() + "' needs four walls and four doors");
    for (size_t k = 0; k < status.size(); ++k)
    {
        show(doors, k, status[k]);
        show(walls, k, !status[k]);
    }
    open_ = status;
}

} // namespace hf
