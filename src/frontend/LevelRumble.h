#pragma once
// Shakes a game controller when the vibration setting is on: briefly for
// each document or coin picked up, long and hard when the enemy catches the
// player. Nothing happens where there is no controller.
#include "platform/core/Component.h"

namespace hf
{

class LevelRumble : public Component
{
    HF_COMPONENT(LevelRumble)
public:
    struct Pulse
    {
        float low, high;
        int milliseconds;
    };
    static constexpr Pulse kPickUp{0.25f, 0.45f, 90};
    static constexpr Pulse kCatch{1.0f, 0.8f, 700};

    void start() override;
    void update() override;

    // Pulses asked for so far, whether or not a controller took them.
    int pulses() const { return pulses_; }

private:
    int pickedSoFar() const;
    void pulse(const Pulse& p);
    int picked_ = 0;
    bool caught_ = false;
    int pulses_ = 0;
};

} // namespace hf
