/*
 * Poses the tour's shots over rooms the generator has already built, so it must run after
 * generation. Without a generator or rooms it logs a warning and moves nothing.
 */
#include "content/maze/MazeTour.h"

#include "generation/DungeonGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace hf
{

namespace
{

// From the room's north-western corner under the ceiling across to its south-east.
constexpr Vec3 kEye{-4.0f, 2.5f, 4.0f};
// Offsets from the room's middle. With 2 m cells, the eye at -4 and 4 is over the centre of a
// corner cell just inside the walls.
constexpr Vec3 kLook{3.0f, 0.6f, -3.0f};

// Null when the walk never built that cell or its room has no object; awake then falls back to the
// first or last room built.
const DungeonGenerator::BuiltRoom* roomAt(const DungeonGenerator& g, int cell)
{
    for (const auto& r : g.builtRooms())
        if (r.cell == cell && r.object)
            return &r;
    return nullptr;
}

} // namespace

void MazeTour::awake()
{
    const DungeonGenerator* g = generator.get();
    if (!g || g->builtRooms().empty())
    {
        Log::warning("MazeTour '" + gameObject().name() + "': no maze to show");
        return;
    }
    const auto& rooms = g->builtRooms();
    const DungeonGenerator::BuiltRoom* first = roomAt(*g, g->startPos);
    const DungeonGenerator::BuiltRoom* last = roomAt(*g, g->lastCell());
    if (!first)
        first = &rooms.front();
    if (!last)
        last = &rooms.back();
    const int n = int(shots.size());
    for (int k = 0; k < n; ++k)
    {
        Transform* shot = shots[size_t(k)].get();
        if (!shot)
            continue;
        // A single shot takes the start room, as k == 0 is tested first. The others spread over
        // the build order: with 10 rooms and 4 shots, shots 1 and 2 take rooms 2 and 5. With few
        // rooms, one can repeat.
        const DungeonGenerator::BuiltRoom* room = k == 0       ? first
                                                  : k == n - 1 ? last
                                                               : &rooms[rooms.size() * size_t(k) / size_t(n)];
        const Vec3 origin = room->object->transform().position();
        // Moved before it is turned, since the direction depends on where it stands.
        shot->setPosition(origin + kEye);
        shot->lookAt(origin + kLook);
        if (Transform* camera = tourCamera.get(); camera && k == 0)
            camera->setPositionAndRotation(shot->position(), shot->rotation());
    }
}

} // namespace hf
