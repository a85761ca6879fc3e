#pragma once
// Draws a mesh with one or more materials at its object's pose. Shared
// materials may be used by many renderers; material() gives this renderer
// its own copy the first time it is asked for (later edits touch only it).
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <vector>

namespace hf
{

class MeshRenderer : public Component
{
    HF_COMPONENT(MeshRenderer)
public:
    std::shared_ptr<Mesh> mesh;
    // Each material draws the whole mesh, in order (a second material draws
    // over the first: decals, highlight shells).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = true;
    // Drawn over the world (first-person arms, held items), so a wall the
    // camera stands against never hides it. Opaque materials only.
    bool inFront = false;
    // Never moves, changes or goes away while active: merged with the other
    // static pieces of its material nearby (see StaticBatches.h).
    bool isStatic = false;

    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material, made on first use.
    std::shared_ptr<Material> material();
    // Own copies of every material, made on first use.
    const std::vector<std::shared_ptr<Material>>& materials();
    void setMaterials(std::vector<std::shared_ptr<Material>> list);

private:
    std::vector<bool> owned_;
};

} // namespace hf
