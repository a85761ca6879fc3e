/*
 * Merges static renderers into world-space meshes, one for each opaque material, shadow setting
 * and square of ground, and reuses them from frame to frame. update() compares the renderers with
 * the sources recorded at the last merge and rebuilds all chunks when anything differs. Callers
 * must leave out renderers without a mesh, because the mesh is read unchecked.
 */
#include "platform/render/StaticBatches.h"

#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace hf
{

namespace
{

// Negative when the pose mirrors, as with a scale of -1 on one axis; -1 on two axes cancels out.
float determinant3(const Mat4& m)
{
    const Vec3 x{m.m[0][0], m.m[0][1], m.m[0][2]}, y{m.m[1][0], m.m[1][1], m.m[1][2]},
        z{m.m[2][0], m.m[2][1], m.m[2][2]};
    return Vec3::dot(Vec3::cross(x, y), z);
}

// Appends a mesh moved into the world; a mirroring pose flips the winding
// back so the faces still face out.
void appendWorld(Mesh& into, const Mesh& piece, const Mat4& model)
{
    // Only the indices from here on belong to this piece, so the winding of earlier pieces is left
    // alone.
    const size_t firstIndex = into.indices.size();
    into.append(piece, model);
    if (determinant3(model) < 0.0f)
        for (size_t i = firstIndex; i + 2 < into.indices.size(); i += 3)
            std::swap(into.indices[i + 1], into.indices[i + 2]);
}

// Rounds down because a plain cast would put -5 and 5 both in chunk 0; here -5 falls in chunk -1.
int chunkOf(float coordinate) { return int(std::floor(coordinate / StaticBatches::kChunkSize)); }

std::vector<const Material*> materialsOf(const MeshRenderer& r)
{
    std::vector<const Material*> out;
    out.reserve(r.sharedMaterials.size());
    for (const auto& m : r.sharedMaterials)
        out.push_back(m.get());
    return out;
}

} // namespace

bool isStaticBatchMaterial(const Material& material) { return !material.transparent && !material.additive; }

bool StaticBatches::unchanged(const std::vector<MeshRenderer*>& renderers) const
{
    if (renderers.size() != sources_.size())
        return false;
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        const MeshRenderer& r = *renderers[i];
        const Source& s = sources_[i];
        // Compared position by position, so the same renderers in another order also count as a
        // change.
        if (s.renderer.get() != &r || s.mesh != r.mesh.get() || s.meshVersion != r.mesh->version() ||
            s.poseChanges != r.transform().changeCount() || s.castShadows != r.castShadows ||
            s.materials.size() != r.sharedMaterials.size())
            return false;
        for (size_t m = 0; m < s.materials.size(); ++m)
            if (s.materials[m] != r.sharedMaterials[m].get())
                return false;
    }
    return true;
}

const std::vector<StaticBatches::Batch>& StaticBatches::update(const std::vector<MeshRenderer*>& renderers)
{
    if (!unchanged(renderers))
        merge(renderers);
    return list_;
}

void StaticBatches::merge(const std::vector<MeshRenderer*>& renderers)
{
    ++merges_;
    sources_.clear();
    // The meshes of chunks that stay are refilled in place: same identity, new
    // version, so the backend re-uploads instead of piling up buffers.
    for (auto& [key, batch] : byKey_)
    {
        Mesh& m = *batch.mesh;
        m.positions.clear();
        m.normals.clear();
        m.uvs.clear();
        m.indices.clear();
        batch.sources = 0;
    }
    for (MeshRenderer* r : renderers)
    {
        sources_.push_back({Ref<MeshRenderer>(r), r->mesh.get(), r->mesh->version(), r->transform().changeCount(),
                            r->castShadows, materialsOf(*r)});
        const Mat4& model = r->transform().localToWorldMatrix();
        const Vec3 centre = model.multiplyPoint3x4(r->mesh->bounds().center());
        for (const auto& material : r->sharedMaterials)
        {
            if (!material || !isStaticBatchMaterial(*material))
                continue;
            // A piece goes whole into the square that holds its centre, so a chunk's mesh can
            // reach over the edge. Height plays no part.
            Batch& b = byKey_[Key{material->serial(), r->castShadows, chunkOf(centre.x), chunkOf(centre.z)}];
            if (!b.mesh)
            {
                b.mesh = std::make_shared<Mesh>();
                b.mesh->name = "StaticBatch " + material->name;
            }
            b.material = material;
            b.castShadows = r->castShadows;
            appendWorld(*b.mesh, *r->mesh, model);
            ++b.sources;
        }
    }
    list_.clear();
    for (auto it = byKey_.begin(); it != byKey_.end();)
    {
        // No renderer contributed to this chunk in the current merge, so it is dropped.
        if (it->second.sources == 0)
        {
            it = byKey_.erase(it);
            continue;
        }
        // Marked once the mesh is complete, since its arrays were refilled in place.
        it->second.mesh->markChanged();
        list_.push_back(it->second);
        ++it;
    }
}

} // namespace hf
