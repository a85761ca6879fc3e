/*
 * Stores a grid of heights and per-texel layer weights, and samples both at points local to the
 * terrain. The setters check sizes first and leave the old data in place when they refuse; each
 * accepted change raises the version. Layers must be filled in before the alpha maps, because
 * their number is the stride of the weight array.
 */
#include "platform/render/TerrainData.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace hf
{

void TerrainData::setHeights(int countX, int countZ, std::vector<float> samples)
{
    if (countX < 2 || countZ < 2 || samples.size() != size_t(countX) * size_t(countZ))
    {
        Log::warning("Terrain: heights need at least 2 x 2 samples and one per grid point; got " +
                     std::to_string(samples.size()) + " for " + std::to_string(countX) + " x " +
                     std::to_string(countZ));
        return;
    }
    countX_ = countX;
    countZ_ = countZ;
    samples_ = std::move(samples);
    ++version_;
}

std::vector<float> TerrainData::heightsInMetres() const
{
    std::vector<float> out(samples_);
    // Scaled on reading, so heightScale can change without setting the samples again.
    for (float& h : out)
        h *= heightScale;
    return out;
}

float TerrainData::heightAt(float x, float z) const
{
    if (countX_ < 2 || size.x <= 0.0f || size.y <= 0.0f)
        return 0.0f;
    // The point becomes a grid coordinate: with 5 samples over 32 metres, x = 10 gives gx = 1.25,
    // which is cell 1 and fraction 0.25.
    float gx = Mathf::clamp(x / size.x, 0.0f, 1.0f) * float(countX_ - 1);
    float gz = Mathf::clamp(z / size.y, 0.0f, 1.0f) * float(countZ_ - 1);
    // The far edge belongs to the last cell: gx = 4 of 5 samples gives i = 3 and fx = 1, so i + 1
    // stays inside the grid.
    int i = std::min(int(gx), countX_ - 2), j = std::min(int(gz), countZ_ - 2);
    float fx = gx - float(i), fz = gz - float(j);
    auto s = [&](int a, int b) { return samples_[size_t(b) * size_t(countX_) + size_t(a)]; };
    float near = s(i, j) + (s(i + 1, j) - s(i, j)) * fx;
    float far = s(i, j + 1) + (s(i + 1, j + 1) - s(i, j + 1)) * fx;
    return (near + (far - near) * fz) * heightScale;
}

Vec3 TerrainData::normalAt(float x, float z) const
{
    // Half a cell to each side, so the two heights compared below lie one cell apart.
    float ex = countX_ > 1 ? size.x / float(countX_ - 1) * 0.5f : 0.5f;
    float ez = countZ_ > 1 ? size.y / float(countZ_ - 1) * 0.5f : 0.5f;
    float dx = (heightAt(x + ex, z) - heightAt(x - ex, z)) / (2.0f * ex);
    float dz = (heightAt(x, z + ez) - heightAt(x, z - ez)) / (2.0f * ez);
    // For a surface y = h(x, z) the upward normal is (-dh/dx, 1, -dh/dz); flat ground gives
    // straight up.
    return Vec3{-dx, 1.0f, -dz}.normalized();
}

bool TerrainData::setAlphamaps(int width, int height, std::vector<float> weights)
{
    size_t n = layers.size();
    if (width < 1 || height < 1 || n == 0 || weights.size() != size_t(width) * size_t(height) * n)
    {
        Log::warning("Terrain: alpha maps need " + std::to_string(n) + " weights per texel over " +
                     std::to_string(width) + " x " + std::to_string(height) + " texels; got " +
                     std::to_string(weights.size()));
        return false;
    }
    for (size_t t = 0; t < size_t(width) * size_t(height); ++t)
    {
        float sum = 0.0f;
        for (size_t l = 0; l < n; ++l)
        {
            float& w = weights[t * n + l];
            // Negative, infinite and NaN weights count as 0, so one bad value cannot spoil the sum
            // of its texel.
            w = std::isfinite(w) ? std::max(0.0f, w) : 0.0f;
            sum += w;
        }
        // Weights 2, 1, 1 become 0.5, 0.25, 0.25. An all-zero texel is skipped, as dividing would
        // give NaN.
        if (sum > 0.0f)
            for (size_t l = 0; l < n; ++l)
                weights[t * n + l] /= sum;
    }
    alphaW_ = width;
    alphaH_ = height;
    alpha_ = std::move(weights);
    ++version_;
    return true;
}

void TerrainData::fillAlphamaps(int width, int height)
{
    std::vector<float> w(size_t(std::max(width, 1)) * size_t(std::max(height, 1)) * layers.size(), 0.0f);
    // Steps from texel to texel, setting the first weight of each. Without layers the array is
    // empty, the loop never starts and setAlphamaps() refuses.
    for (size_t t = 0; t < w.size(); t += layers.size())
        w[t] = 1.0f;
    setAlphamaps(width, height, std::move(w));
}

float TerrainData::alphaAt(int x, int z, int layer) const
{
    size_t n = layers.size();
    // The size test catches layers added or removed after the maps were set: the stride no longer
    // fits, so every weight reads 0 until new maps arrive.
    if (x < 0 || z < 0 || x >= alphaW_ || z >= alphaH_ || layer < 0 || size_t(layer) >= n ||
        alpha_.size() != size_t(alphaW_) * size_t(alphaH_) * n)
        return 0.0f;
    return alpha_[(size_t(z) * size_t(alphaW_) + size_t(x)) * n + size_t(layer)];
}

LayerWeights TerrainData::dominantLayerAt(float x, float z) const
{
    LayerWeights out;
    out.weights.assign(layers.size(), 0.0f);
    if (alphaW_ == 0 || size.x <= 0.0f || size.y <= 0.0f)
        return out;
    // Truncated to the texel the point lies in, clamped at the far edges.
    int tx = Mathf::clamp(int(std::floor(x / size.x * float(alphaW_))), 0, alphaW_ - 1);
    // With 64 texels over 32 metres, z = 10.3 gives 20.6 and so texel 20; z = 32 gives 64, clamped
    // to 63.
    int tz = Mathf::clamp(int(std::floor(z / size.y * float(alphaH_))), 0, alphaH_ - 1);
    for (int l = 0; l < int(layers.size()); ++l)
    {
        out.weights[size_t(l)] = alphaAt(tx, tz, l);
        // The strict comparison keeps the lower index on a tie, and layer 0 when all weights are
        // 0.
        if (out.weights[size_t(l)] > out.weights[size_t(out.layer)])
            out.layer = l;
    }
    return out;
}

} // namespace hf
