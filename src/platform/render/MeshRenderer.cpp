/*
 * Gives a renderer private copies of its materials only when they are asked for. owned_ runs
 * parallel to sharedMaterials and marks the slots already cloned, so repeated calls return the
 * same copy. The setters clear the marks, because a newly assigned material may be in use
 * elsewhere.
 */
#include "platform/render/MeshRenderer.h"

namespace hf
{

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m)
{
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    // Without this, material() would take the new shared material for a private copy and edits
    // would reach its other users.
    if (!owned_.empty())
        owned_[0] = false;
}

std::shared_ptr<Material> MeshRenderer::material()
{
    if (sharedMaterials.empty())
        sharedMaterials.push_back(Material::create("Default"));
    // sharedMaterials is public and may have changed length since the last call; added slots start
    // as not owned.
    owned_.resize(sharedMaterials.size(), false);
    if (!owned_[0])
    {
        auto& m = sharedMaterials[0];
        m = m ? m->clone(m->name + " (Instance)") : Material::create("Default");
        owned_[0] = true;
    }
    return sharedMaterials[0];
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials()
{
    owned_.resize(sharedMaterials.size(), false);
    // Null slots are left null and unowned, whereas material() fills an empty first slot with a
    // default.
    for (size_t i = 0; i < sharedMaterials.size(); ++i)
        if (!owned_[i] && sharedMaterials[i])
        {
            sharedMaterials[i] = sharedMaterials[i]->clone(sharedMaterials[i]->name + " (Instance)");
            owned_[i] = true;
        }
    return sharedMaterials;
}

void MeshRenderer::setMaterials(std::vector<std::shared_ptr<Material>> list)
{
    sharedMaterials = std::move(list);
    owned_.assign(sharedMaterials.size(), false);
}

} // namespace hf
