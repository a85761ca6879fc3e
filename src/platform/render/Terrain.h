#pragma once
// A heightfield terrain placed at its object's position (its corner; terrains
// are neither rotated nor scaled). It draws through a MeshRenderer on the same
// object, added if missing, with a material that blends up to four layers by
// the alpha maps; lit and shadowed like any mesh. A collider for it is a
// HeightfieldCollider fed with data->heightsInMetres().
//
// Material names the lit shader reads for the blend:
//   "_SplatMap"        texture, the first four layers' weights in r, g, b, a
//   "_SplatLayers"     float, how many layers are blended (0: not a terrain)
//   "_Layer0".."_Layer3" textures; their scale is the copies across the terrain
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/TerrainData.h"

#include <memory>

namespace hf
{

class Terrain : public Component
{
    HF_COMPONENT(Terrain)
public:
    static constexpr int kMaxBlendedLayers = 4;

    std::shared_ptr<TerrainData> data;

    // Rebuilds the drawn mesh and material after data changed.
    void refresh();

    // World-space queries; points off the terrain read its nearest edge.
    float heightAt(float x, float z) const;
    Vec3 normalAt(float x, float z) const;
    LayerWeights dominantLayerAt(Vec3 worldPos) const;
    Vec3 position() const;

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    const std::shared_ptr<Material>& material() const { return material_; }

    void awake() override;

private:
    void buildMesh();
    void buildMaterial();

    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    std::shared_ptr<Texture> splat_;
};

// The splat picture of a terrain: per alpha-map texel, the first four layers'
// weights as bytes in r, g, b, a, the picture's rows running along z.
Image splatImage(const TerrainData& data);

} // namespace hf
