#pragma once
// A failing ceiling lamp: its light hums around its intensity and now and
// then stutters out for a moment. The pattern comes from `seed`, so two
// lamps do not flicker in step and runs repeat.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class Light;

class LampFlicker : public Component
{
    HF_COMPONENT(LampFlicker)
public:
    Ref<Light> lamp;
    float baseIntensity = 1.5f;
    float seed = 0.0f;

    // Intensity factor at a time (0 .. about 1.1).
    static float factor(float time, float seed);

    void update() override;
};

} // namespace hf
