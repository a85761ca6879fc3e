#pragma once
// A terrain's shape and paint: a grid of heights over a size in metres, and
// layers (a picture tiled every so many metres) mixed by alpha maps, which
// hold one weight per layer at each alpha-map texel. Coordinates are local to
// the terrain: (0, 0) is its corner, (size.x, size.y) the far one.
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace hf
{

struct TerrainLayer
{
    std::string name;
    std::shared_ptr<Texture> texture;
    Vec2 tileSize{4.0f, 4.0f}; // metres covered by one copy of the picture
};

struct LayerWeights
{
    int layer = 0;              // the largest weight; ties go to the lower index
    std::vector<float> weights; // one per layer, summing to 1 (or all 0)
};

class TerrainData
{
public:
    // Heights: countX by countZ samples, row-major by z, in units of
    // heightScale (so metres = sample * heightScale).
    void setHeights(int countX, int countZ, std::vector<float> samples);
    int countX() const { return countX_; }
    int countZ() const { return countZ_; }
    const std::vector<float>& samples() const { return samples_; }
    // Every sample in metres, in the same order (what a collider needs).
    std::vector<float> heightsInMetres() const;

    Vec2 size{32.0f, 32.0f}; // metres along x and z
    float heightScale = 1.0f;

    // Height in metres at a local point, bilinear between the four samples
    // around it; points outside are clamped to the edge.
    float heightAt(float x, float z) const;
    // Surface normal at a local point, from the slope of heightAt.
    Vec3 normalAt(float x, float z) const;

    std::vector<TerrainLayer> layers;

    // Weights per texel: width by height texels, layerCount weights each,
    // row-major by z. Each texel is normalised to sum 1 (a texel of zeros
    // stays zero). A wrong size is refused with a warning.
    bool setAlphamaps(int width, int height, std::vector<float> weights);
    int alphamapWidth() const { return alphaW_; }
    int alphamapHeight() const { return alphaH_; }
    float alphaAt(int x, int z, int layer) const;
    // Every layer at full weight of layer 0.
    void fillAlphamaps(int width, int height);

    // The layer that dominates the alpha-map texel under a local point.
    LayerWeights dominantLayerAt(float x, float z) const;

    uint32_t version() const { return version_; }

private:
    int countX_ = 0, countZ_ = 0;
    std::vector<float> samples_;
    int alphaW_ = 0, alphaH_ = 0;
    std::vector<float> alpha_;
    uint32_t version_ = 1;
};

} // namespace hf
