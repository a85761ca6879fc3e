/*
 * Keeps the model's mesh and materials in step with a skin number stored on the inventory item,
 * and writes the field of view into those materials. UpdateSkinIDProperty reads the number and
 * remembers where it came from; UpdateSkin moves to the next skin and writes the new number back
 * there. Without settings or skins, both leave the model alone.
 */
#include "framework/equipment/EquipmentModelHandler.h"

#include <algorithm>
#include <set>

namespace Travane
{

void EquipmentModelHandler::UpdateSkin()
{
    if (!HasSkins())
        return;
    const int count = int(m_FPModelSettings->Skins.size());
    // Wraps round: with three skins, index 2 goes to (2 + 1) % 3 = 0.
    m_CurrentSkinIndex = (m_CurrentSkinIndex + 1) % count;
    // The expiry test comes first because the raw property pointer is valid only while its item
    // lives.
    if (!m_AttachedItem.expired() && m_AttachedSkinProperty &&
        m_AttachedSkinProperty->Type() == ItemPropertyType::Integer)
        m_AttachedSkinProperty->SetInteger(m_CurrentSkinIndex);
    UpdateItemRenderer(m_FPModelSettings->Skins[std::size_t(m_CurrentSkinIndex)]);
}

void EquipmentModelHandler::UpdateSkinIDProperty(const ItemPtr& item)
{
    if (!HasSkins() || !item)
        return;
    ItemProperty* property = item->GetProperty(m_FPModelSettings->SkinIDProperty);
    if (!property)
        return;
    m_AttachedItem = item;
    m_AttachedSkinProperty = property;
    const int last = int(m_FPModelSettings->Skins.size()) - 1;
    // With three skins a stored 7 shows skin 2 and a stored -1 shows skin 0; the property keeps
    // its own value.
    m_CurrentSkinIndex = std::clamp(property->Integer(), 0, last);
    UpdateItemRenderer(m_FPModelSettings->Skins[std::size_t(m_CurrentSkinIndex)]);
}

void EquipmentModelHandler::UpdateItemRenderer(const EquipmentSkin& skin)
{
    if (!m_EquipmentModel)
        return;
    m_EquipmentModel->mesh = skin.SharedMesh;
    m_EquipmentModel->sharedMaterials = skin.SharedMaterials;
}

void EquipmentModelHandler::UpdateMaterialsFov() { UpdateMaterialsFOV(TargetFOV()); }

void EquipmentModelHandler::UpdateMaterialsFOV(float fov)
{
    if (!m_FPModelSettings)
        return;
    const std::string& property = m_FPModelSettings->FovProperty;
    if (HasSkins())
    {
        // Covers the skins not shown too, so UpdateSkin can switch without setting the angle
        // again. The set makes a material used by several skins be written once.
        std::set<hf::Material*> done;
        for (const EquipmentSkin& skin : m_FPModelSettings->Skins)
            for (const auto& material : skin.SharedMaterials)
                if (material && done.insert(material.get()).second)
                    material->setFloat(property, fov);
        return;
    }
    if (m_EquipmentModel)
        for (const auto& material : m_EquipmentModel->sharedMaterials)
            if (material)
                material->setFloat(property, fov);
}

float EquipmentModelHandler::GetMaterialFOV() const
{
    if (!m_FPModelSettings || !m_EquipmentModel || !m_EquipmentModel->sharedMaterial())
        return 0.0f;
    return m_EquipmentModel->sharedMaterial()->getFloat(m_FPModelSettings->FovProperty);
}

} // namespace Travane
