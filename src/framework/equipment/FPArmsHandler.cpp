/*
 * Keeps the arms in the same field of view as the held item by writing its target value into the
 * arm materials whenever the handler reports an item change. Separately, UpdateArms swaps meshes
 * and materials for the next set.
 */
#include "framework/equipment/FPArmsHandler.h"

#include "framework/equipment/EquipmentHandler.h"

namespace Travane
{

void FPArmsHandler::start()
{
    if (m_EquipmentHandler)
        m_EquipmentHandler->OnChangeItem.AddListener({this, &FPArmsHandler::OnChangeItem});
}

void FPArmsHandler::onDestroy()
{
    if (m_EquipmentHandler)
        m_EquipmentHandler->OnChangeItem.RemoveListener({this, &FPArmsHandler::OnChangeItem});
}

void FPArmsHandler::OnChangeItem()
{
    // With no item held, the arms keep the last value written.
    EquipmentItem* eItem = m_EquipmentHandler ? m_EquipmentHandler->EquipmentItem() : nullptr;
    if (!eItem)
        return;
    const float fov = eItem->EModel().TargetFOV();
    SetFov(m_LeftArm.get(), fov);
    SetFov(m_RightArm.get(), fov);
}

void FPArmsHandler::SetFov(hf::MeshRenderer* arm, float fov) const
{
    if (!arm)
        return;
    // These are shared materials, so the value reaches every renderer that uses them.
    for (const auto& material : arm->sharedMaterials)
        if (material)
            material->setFloat(m_FovProperty, fov);
}

void FPArmsHandler::UpdateArms()
{
    if (m_FPArms.empty())
        return;
    // The index starts at -1, so the first call applies set 0; with two sets the calls give 0, 1,
    // 0.
    m_CurrentArms = (m_CurrentArms + 1) % int(m_FPArms.size());
    const FPArmsInfo& arms = m_FPArms[std::size_t(m_CurrentArms)];
    const auto apply = [](hf::MeshRenderer* renderer, const ArmRenderer& set) {
        if (!renderer)
            return;
        renderer->mesh = set.Mesh;
        renderer->sharedMaterials = set.Materials;
    };
    apply(m_LeftArm.get(), arms.LeftArm);
    apply(m_RightArm.get(), arms.RightArm);
}

} // namespace Travane
