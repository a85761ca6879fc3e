/*
 * Swaps the material lists of the renderers below an object. On awake each renderer gets an id
 * computed from its materials, and the shared map gets a set of originals and copies for each id
 * it lacks. Later switches look the id up and assign one of the two lists, so they clone nothing.
 */
#include "framework/player/MaterialChanger.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <functional>

namespace Travane
{

namespace
{
// Shared by every changer for the life of the process, as the copies are.
std::unordered_map<int, MaterialChanger::MaterialSetup>& SharedMap()
{
    // Built on first use, so it is ready whichever caller comes first.
    static std::unordered_map<int, MaterialChanger::MaterialSetup> map;
    return map;
}

// A material's identity: its address. The shared map keeps every material
// it was computed for alive, so no other material can take the address.
uint32_t IdentityHash(const hf::Material* material)
{
    // The mask keeps 31 bits, so the cast to int32_t in CalculateRendererId cannot turn negative.
    return uint32_t(std::hash<const void*>{}(material) & 0x7fffffffu);
}
} // namespace

// The setup comes first because SetMaterials walks the renderer list that it fills.
void MaterialChanger::awake()
{
    SetupMaterials();
    SetDefaultMaterial();
}

int MaterialChanger::CalculateRendererId(const hf::MeshRenderer& renderer)
{
    // Unsigned, so that a large sum wraps instead of overflowing. Empty slots add nothing, and a
    // renderer without materials gets 0.
    uint32_t sum = 0;
    for (const auto& material : renderer.sharedMaterials)
        if (material)
            sum += uint32_t(int32_t(IdentityHash(material.get())) / 2);
    return int32_t(sum);
}

MaterialChanger::MaterialSetup MaterialChanger::MakeSetup(const hf::MeshRenderer& renderer) const
{
    MaterialSetup setup;
    // These shared pointers are what keeps the originals, and so their addresses, alive.
    setup.DefaultMaterials = renderer.sharedMaterials;
    const bool effects = m_EnableOutline || m_EnableHighlight;
    for (const auto& material : renderer.sharedMaterials)
    {
        if (!effects || !material)
        {
            // An empty slot stays in the list, and with no effects the original stands in for its
            // copy, so both lists keep the same length and order.
            setup.MaterialsWithEffects.push_back(material);
            continue;
        }
        std::shared_ptr<hf::Material> copy = material->clone(material->name + "_WithEffects");
        // One copy serves both effects, so the one that is off is written as 0.
        copy->setFloat(m_OutlineWidthProperty, m_EnableOutline ? m_OutlineWidth : 0.0f);
        copy->setFloat(m_HighlightStrengthProperty, m_EnableHighlight ? 1.0f : 0.0f);
        setup.MaterialsWithEffects.push_back(std::move(copy));
    }
    return setup;
}

void MaterialChanger::SetupMaterials()
{
    const std::vector<hf::MeshRenderer*> renderers = gameObject().getComponentsInChildren<hf::MeshRenderer>(true);
    for (hf::MeshRenderer* renderer : renderers)
    {
        // Taken while the renderer still holds its own materials and then stored, since the copies
        // have other addresses.
        const int id = CalculateRendererId(*renderer);
        if (!SharedMap().contains(id))
            SharedMap().emplace(id, MakeSetup(*renderer));
        m_Renderers.push_back({hf::Ref<hf::MeshRenderer>(renderer), id});
    }
}

void MaterialChanger::SetMaterials(bool withEffects)
{
    m_ShowingEffects = withEffects;
    for (const RendererSetup& setup : m_Renderers)
    {
        hf::MeshRenderer* renderer = setup.Renderer.get();
        const auto entry = SharedMap().find(setup.Id);
        // A renderer that is gone, or whose set was cleared, is skipped and keeps what it has.
        if (!renderer || entry == SharedMap().end())
            continue;
        renderer->sharedMaterials = withEffects ? entry->second.MaterialsWithEffects : entry->second.DefaultMaterials;
    }
}

void MaterialChanger::SetDefaultMaterial() { SetMaterials(false); }
void MaterialChanger::SetMaterialWithEffects() { SetMaterials(true); }

const MaterialChanger::MaterialSetup* MaterialChanger::SharedMaterials(int rendererId)
{
    // The pointer survives later additions to the map but not ClearSharedMaterials.
    const auto entry = SharedMap().find(rendererId);
    return entry == SharedMap().end() ? nullptr : &entry->second;
}

void MaterialChanger::ClearSharedMaterials() { SharedMap().clear(); }

} // namespace Travane
