#pragma once
// Settings of a healing item: how much it heals, and when within its use.
#include "framework/equipment/EquipmentItemInfo.h"
#include "platform/core/Math.h"

#include <vector>

namespace Travane
{

struct HealingItemInfo : EquipmentItemInfo
{
    struct HealingSettingsInfo
    {
        float HealTime = 2.0f;
        // Seconds of the whole use at animation speed 1.
        float UpdateHealthDelay = 1.0f;
        // Drawn uniformly between the two.
        hf::Vec2 HealAmount{40.0f, 50.0f};
        // The heal lands UpdateHealthDelay / HealAnimSpeed into the use.
        float HealAnimSpeed = 1.0f;
        std::vector<DelayedSound> HealingAudio;
        std::vector<DelayedCameraForce> HealingCameraForces;
    };

    HealingSettingsInfo HealingSettings;
};

} // namespace Travane
