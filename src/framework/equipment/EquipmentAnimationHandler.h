#pragma once
// Puts an equipment item's own clips into its animator once, and the arms'
// clips into the arms' animator whenever the item is selected.
#include "framework/equipment/EquipmentAnimationInfo.h"
#include "framework/equipment/IEquipmentComponent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Travane
{

class EquipmentAnimationHandler : public hf::Component, public IEquipmentComponent
{
    HF_COMPONENT(EquipmentAnimationHandler)

public:
    // Set in the scene.
    AnimationOverrideClips m_EquipmentClips;
    AnimationOverrideClips m_FPArmsClips;

    void Initialize(EquipmentItem& equipmentItem) override;
    void OnSelected() override;

private:
    hf::Ref<EquipmentItem> m_EItem;
};

} // namespace Travane
