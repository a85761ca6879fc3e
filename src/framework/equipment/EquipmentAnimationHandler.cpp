/*
 * Applies one clip set to the item's animator at initialization and another to the arms at
 * selection, reached through the item that Initialize stores.
 */
#include "framework/equipment/EquipmentAnimationHandler.h"

#include "framework/equipment/EquipmentHandler.h"

namespace Travane
{

void EquipmentAnimationHandler::Initialize(EquipmentItem& equipmentItem)
{
    m_EItem = hf::Ref<EquipmentItem>(&equipmentItem);
    m_EquipmentClips.ApplyTo(equipmentItem.Animator());
}

void EquipmentAnimationHandler::OnSelected()
{
    if (m_EItem && m_EItem->EHandler)
        m_FPArmsClips.ApplyTo(m_EItem->EHandler->ArmsAnimator());
}

} // namespace Travane
