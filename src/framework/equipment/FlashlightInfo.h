#pragma once
// Settings of a flashlight: how long a switch takes, its sounds and kick, and
// how long a full battery keeps the light on.
#include "framework/equipment/EquipmentItemInfo.h"

namespace Travane
{

struct FlashlightInfo : EquipmentItemInfo
{
    struct FlashlightSettingsInfo
    {
        // Seconds from the press to the light's change, and between presses.
        float SwitchDuration = 0.5f;
        float AnimSwitchSpeed = 1.0f;
        DelayedSound SwitchOnClip;
        DelayedSound SwitchOffClip;
        DelayedCameraForce SwitchPressCamForce;
        // Seconds of light from a full battery; 0 or less never runs down.
        float BatteryDuration = 0.0f;
    };

    FlashlightSettingsInfo FlashlightSettings;
};

} // namespace Travane
