#pragma once
// Switches every renderer of its object between the normal materials and
// copies with the outline and highlight turned on (an item lying in reach,
// something to interact with). Objects with the same materials share one set
// of copies for the whole process, made by the first changer that meets them.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace hf
{
class Material;
class MeshRenderer;
} // namespace hf

namespace Travane
{

class MaterialChanger : public hf::Component
{
    HF_COMPONENT(MaterialChanger)

public:
    struct RendererSetup
    {
        hf::Ref<hf::MeshRenderer> Renderer;
        int Id = 0;
    };

    struct MaterialSetup
    {
        std::vector<std::shared_ptr<hf::Material>> DefaultMaterials;
        std::vector<std::shared_ptr<hf::Material>> MaterialsWithEffects;
    };

    // Set in the scene.
    bool m_EnableOutline = false;
    bool m_EnableHighlight = false;
    std::string m_OutlineWidthProperty = "_ASEOutlineWidth";
    float m_OutlineWidth = 0.0065f;
    std::string m_HighlightStrengthProperty = "_LineTransparency";

    void awake() override;

    void SetDefaultMaterial();
    void SetMaterialWithEffects();
    void SetMaterials(bool withEffects);
    static int CalculateRendererId(const hf::MeshRenderer& renderer);

    bool ShowingEffects() const { return m_ShowingEffects; }
    const std::vector<RendererSetup>& Renderers() const { return m_Renderers; }
    static const MaterialSetup* SharedMaterials(int rendererId);
    // Forgets every shared set (a fresh process).
    static void ClearSharedMaterials();

private:
    void SetupMaterials();
    MaterialSetup MakeSetup(const hf::MeshRenderer& renderer) const;

    std::vector<RendererSetup> m_Renderers;
    bool m_ShowingEffects = false;
};

} // namespace Travane
