#pragma once
// The held item's model: its skins and the field of view its materials
// render with (the hands are drawn with their own narrower angle).
#include "framework/items/Item.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace Travane
{

struct EquipmentSkin
{
    std::string Name;
    std::shared_ptr<hf::Mesh> SharedMesh;
    std::vector<std::shared_ptr<hf::Material>> SharedMaterials;
};

struct EquipmentModelInfo
{
    std::string FovProperty = "_FOV";
    float TargetFOV = 45.0f;
    std::string SkinIDProperty = "Skin ID";
    std::vector<EquipmentSkin> Skins;

    bool HasSkins() const { return !Skins.empty(); }
};

class EquipmentModelHandler
{
public:
    hf::Ref<hf::MeshRenderer> m_EquipmentModel;
    std::shared_ptr<const EquipmentModelInfo> m_FPModelSettings;

    // 0 without settings.
    float TargetFOV() const { return m_FPModelSettings ? m_FPModelSettings->TargetFOV : 0.0f; }
    bool HasSkins() const { return m_FPModelSettings && m_FPModelSettings->HasSkins(); }

    void UpdateSkin();
    // Shows the skin the item's skin property names, clamped to the skins.
    void UpdateSkinIDProperty(const ItemPtr& item);
    void UpdateItemRenderer(const EquipmentSkin& skin);
    void UpdateMaterialsFov();
    void UpdateMaterialsFOV(float fov);
    float GetMaterialFOV() const;
    int CurrentSkinIndex() const { return m_CurrentSkinIndex; }

private:
    // Properties live as long as their item; the item is held by the hands
    // while this remembers one of its properties.
    std::weak_ptr<Item> m_AttachedItem;
    ItemProperty* m_AttachedSkinProperty = nullptr;
    int m_CurrentSkinIndex = 0;
};

} // namespace Travane
