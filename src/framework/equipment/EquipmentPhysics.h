#pragma once
// Makes sure an equipment item has the "Pivot" child its rig turns it about,
// found by name or created at the item's origin.
#include "framework/equipment/EquipmentPhysicsInfo.h"
#include "framework/equipment/IEquipmentComponent.h"
#include "platform/core/Component.h"

#include <memory>

namespace Travane
{

class EquipmentPhysics : public hf::Component, public IEquipmentComponent
{
    HF_COMPONENT(EquipmentPhysics)

public:
    std::shared_ptr<const EquipmentPhysicsInfo> m_EquipmentPhysicsInfo;

    void Initialize(EquipmentItem& equipmentItem) override;
    void OnSelected() override {}
};

} // namespace Travane
