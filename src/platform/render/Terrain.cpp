/*
 * Turns a terrain's heights and layers into a mesh and a blended material, and answers height,
 * normal and layer queries at world positions. awake() and refresh() lead to the same path: check
 * the data, build the mesh, build the material, then hand both to the object's MeshRenderer.
 * Queries shift the point by the object's position and ask the data directly, so they see changed
 * data at once, while the drawn terrain changes only on refresh().
 */
#include "platform/render/Terrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace hf
{

Image splatImage(const TerrainData& d)
{
    // Without alpha maps this is a single texel with all weights 0, since alphaAt() returns 0
    // outside the maps.
    Image img(std::max(d.alphamapWidth(), 1), std::max(d.alphamapHeight(), 1));
    for (int z = 0; z < img.h; ++z)
        for (int x = 0; x < img.w; ++x)
        {
            uint8_t* p = img.pixel(x, z);
            // Layers beyond the existing ones also read 0, so all four channels are written. A
            // weight of 0.5 gives 127.5, rounded to 128.
            for (int l = 0; l < Terrain::kMaxBlendedLayers; ++l)
                p[l] = uint8_t(std::lround(Mathf::clamp01(d.alphaAt(x, z, l)) * 255.0f));
        }
    return img;
}

void Terrain::awake() { refresh(); }

Vec3 Terrain::position() const { return transform().position(); }

float Terrain::heightAt(float x, float z) const
{
    Vec3 o = position();
    // The offset goes both ways: x and z become local for the lookup, then the object's own height
    // is added to the result.
    return data ? o.y + data->heightAt(x - o.x, z - o.z) : o.y;
}

Vec3 Terrain::normalAt(float x, float z) const
{
    Vec3 o = position();
    return data ? data->normalAt(x - o.x, z - o.z) : Vec3::up();
}

LayerWeights Terrain::dominantLayerAt(Vec3 worldPos) const
{
    Vec3 o = position();
    return data ? data->dominantLayerAt(worldPos.x - o.x, worldPos.z - o.z) : LayerWeights{};
}

void Terrain::refresh()
{
    // Checking countX is enough, because setHeights() stores both counts together and only when
    // each is at least 2.
    if (!data || data->countX() < 2)
    {
        Log::warning("Terrain on '" + gameObject().name() + "' has no heights; nothing is drawn");
        return;
    }
    if (int(data->layers.size()) > kMaxBlendedLayers)
        Log::warning("Terrain on '" + gameObject().name() + "' has " + std::to_string(data->layers.size()) +
                     " layers; only the first " + std::to_string(kMaxBlendedLayers) + " are drawn");
    buildMesh();
    buildMaterial();
    auto* r = gameObject().getComponent<MeshRenderer>();
    if (!r)
        r = &gameObject().addComponent<MeshRenderer>();
    r->mesh = mesh_;
    r->setSharedMaterial(material_);
}

void Terrain::buildMesh()
{
    const TerrainData& d = *data;
    // The mesh is created once and refilled afterwards, so whoever holds mesh() keeps seeing the
    // current shape.
    if (!mesh_)
        mesh_ = std::make_shared<Mesh>();
    Mesh& m = *mesh_;
    m.name = "Terrain";
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.indices.clear();
    int nx = d.countX(), nz = d.countZ();
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i)
        {
            // nx samples span nx - 1 cells: 33 samples over 32 metres stand 1 metre apart, and the
            // last lands exactly on the far edge.
            float x = d.size.x * float(i) / float(nx - 1), z = d.size.y * float(j) / float(nz - 1);
            m.positions.push_back({x, d.heightAt(x, z), z});
            m.normals.push_back(d.normalAt(x, z));
            // v runs against z so the splat picture's rows run along z.
            m.uvs.push_back({x / d.size.x, 1.0f - z / d.size.y});
        }
    auto id = [&](int i, int j) { return uint32_t(j * nx + i); };
    // Split like the collider's cells, so what is seen is what is walked on.
    for (int j = 0; j + 1 < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i)
        {
            // With nx = 3 the first cell gives 0, 3, 1 and 1, 3, 4: both triangles share the
            // diagonal from vertex 3 to vertex 1.
            m.indices.insert(m.indices.end(), {id(i, j), id(i, j + 1), id(i + 1, j)});
            m.indices.insert(m.indices.end(), {id(i + 1, j), id(i, j + 1), id(i + 1, j + 1)});
        }
    m.markChanged();
}

void Terrain::buildMaterial()
{
    const TerrainData& d = *data;
    if (!material_)
        material_ = Material::create("Terrain");
    Material& m = *material_;
    if (!splat_)
    {
        splat_ = std::make_shared<Texture>(splatImage(d), "TerrainSplat");
        // Clamped because the opposite edges of a terrain are unrelated; repeating would blend
        // them at the border.
        splat_->wrap = TextureWrap::Clamp;
        splat_->mipmaps = false;
    }
    else
        splat_->setImage(splatImage(d));
    m.setTexture("_SplatMap", splat_);
    int blended = std::min(int(d.layers.size()), kMaxBlendedLayers);
    m.setFloat("_SplatLayers", float(blended));
    for (int l = 0; l < blended; ++l)
    {
        const TerrainLayer& layer = d.layers[size_t(l)];
        std::string slot = "_Layer" + std::to_string(l);
        m.setTexture(slot, layer.texture);
        // The lower bound keeps the division finite for a zero tile size. A 32 metre terrain with
        // 4 metre tiles gets 8 copies.
        Vec2 tile{std::max(layer.tileSize.x, 1e-3f), std::max(layer.tileSize.y, 1e-3f)};
        m.setTextureScale(slot, {d.size.x / tile.x, d.size.y / tile.y});
    }
    // Without layers it shows the first picture, or plain white.
    m.setMainTexture(blended > 0 ? d.layers[0].texture : nullptr);
}

} // namespace hf
