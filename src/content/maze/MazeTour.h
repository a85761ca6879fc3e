#pragma once
// Puts the intro tour's cameras into the generated maze: the first over the
// start room, the last over the enemy's room (the last cell's, or the room
// the walk built last when it never got there), the others over rooms in
// between, each from a corner under the ceiling looking across the room.
// Sits after DungeonGenerator on the generator's object.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{

class DungeonGenerator;

class MazeTour : public Component
{
    HF_COMPONENT(MazeTour)
public:
    Ref<DungeonGenerator> generator;
    std::vector<Ref<Transform>> shots;
    Ref<Transform> tourCamera; // put on the first shot, where the tour opens

    void awake() override;
};

} // namespace hf
