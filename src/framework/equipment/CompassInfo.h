#pragma once
// Settings of a compass: the axis its rose turns about, in the rose's space.
#include "framework/equipment/EquipmentItemInfo.h"
#include "platform/core/Math.h"

namespace Travane
{

struct CompassInfo : EquipmentItemInfo
{
    struct CompassSettingsInfo
    {
        hf::Vec3 CompassRoseRotationAxis{0.0f, 0.0f, 1.0f};
    };

    CompassSettingsInfo CompassSettings;
};

} // namespace Travane
