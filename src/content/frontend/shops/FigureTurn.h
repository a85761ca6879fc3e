#pragma once
// Turns a flat figure about its upright axis: its width follows the cosine
// of the angle, and its face shows only while it faces the player.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class FigureTurn : public Component
{
    HF_COMPONENT(FigureTurn)
public:
    float degreesPerSecond = 60.0f;
    Ref<GameObject> face;

    void onEnable() override;
    void update() override;

private:
    void apply();
    float angle_ = 0.0f;
};

} // namespace hf
