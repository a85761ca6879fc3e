/*
 * Adds a centred, unrotated "Pivot" child unless one already exists at some depth below, so a
 * repeated call creates no second one.
 */
#include "framework/equipment/EquipmentPhysics.h"

#include "platform/core/Extensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Travane
{

void EquipmentPhysics::Initialize(EquipmentItem&)
{
    if (hf::FindDeepChild(transform(), "Pivot"))
        return;
    hf::GameObject& pivot = scene().createObject("Pivot", &transform());
    pivot.transform().setLocalPositionAndRotation({}, hf::Quat::identity());
}

} // namespace Travane
