#pragma once
// Settings of the bare hands: the melee settings of the punches and how the
// fists are raised and lowered.
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/MeleeWeaponInfo.h"

namespace Travane
{

struct UnarmedInfo : MeleeWeaponInfo
{
    struct UnarmedSettingsInfo
    {
        bool AlwaysShowArms = false;
        // Seconds the fists stay up after the last press.
        float ArmsShowDuration = 3.0f;
        DelayedSound ShowArmsAudio;
        float RunAnimSpeed = 1.0f;
        float RunAnimStartTime = 0.5f;
    };

    UnarmedSettingsInfo UnarmedSettings;
};

} // namespace Travane
