#pragma once
// Coin magnet. Collectibles drift to the player from within pickDistance:
// 1 m normally, 8.5 m for 15 s after a magnet card. A use sets the distance
// at once; the 15 s and the icon start at this component's next frame.
#include "cards/AbilityTimer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{

class MagnetAbility : public Component
{
    HF_COMPONENT(MagnetAbility)
public:
    static constexpr float normalDistance = 1.0f;
    static constexpr float magnetDistance = 8.5f;
    static constexpr float magnetSeconds = 15.0f;

    // Metres within which collectibles drift to the player: 1 normally, 8.5
    // while a magnet runs; 0 until a level's magnet first starts.
    static inline float pickDistance = 0.0f;
    // A magnet start is pending.
    static inline bool isMagnet = false;

    // HUD icon shown while the magnet runs.
    Ref<GameObject> magnetIcon;

    static void UseMagnetAbility();
    // The magnet counts as running whenever the distance is not the normal one.
    static bool running() { return pickDistance != normalDistance; }
    // Seconds until the distance returns to 1 (the whole 15 s while a start
    // is pending, 0 when not running).
    float secondsLeft() const;

    void awake() override;
    void start() override;
    void update() override;

private:
    Sequence RestMagnet();
    AbilityTimer timer_;
};

} // namespace hf
