#pragma once
// A room of the generated maze: one wall and one door object per side, in
// the side order of DungeonGenerator (0 -Z, 1 +Z, 2 -X, 3 +X).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <vector>

namespace hf
{

class RoomBehaviour : public Component
{
    HF_COMPONENT(RoomBehaviour)
public:
    std::vector<Ref<GameObject>> walls;
    std::vector<Ref<GameObject>> doors;

    // Side k shows its door when status[k] is true, its wall otherwise.
    void UpdateRoom(const std::array<bool, 4>& status);

    // The sides last set by UpdateRoom.
    const std::array<bool, 4>& openSides() const { return open_; }

private:
    std::array<bool, 4> open_{};
};

} // namespace hf
