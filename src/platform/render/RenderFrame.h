#pragma once
// What one frame draws, gathered from the scenes on the CPU: the drawing
// camera, lights, mesh draws grouped into batches by material and mesh,
// outlines, sprites, ribbons and the image-effect settings. A backend turns
// it into GPU work; tests inspect it directly.
#include "platform/core/Math.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

#include <vector>

namespace hf
{

class Runtime;
class Mesh;
class Material;
class Texture;
struct DebugLine;

struct DrawItem
{
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model;
    bool castShadows = true;
    float viewDepth = 0.0f; // for ordering transparent draws
};

// Consecutive items [first, first + count) of DrawList::items sharing mesh and material.
struct DrawBatch
{
    const Mesh* mesh;
    const Material* material;
    size_t first, count;
};

struct LightData
{
    LightType type = LightType::Point;
    Vec3 position, direction;
    Vec3 color; // linear, times intensity
    float range = 10.0f;
    float cosOuter = 0.0f, cosInner = 0.0f;
    bool shadows = false;
    float spotAngle = 45.0f;
};

struct OutlineData
{
    Color color; // sRGB
    float width;
    OutlineVisibility visibility;
    std::vector<DrawItem> items;
};

struct SpriteVertex
{
    Vec3 position;
    Vec2 uv;
    Color color;
};

// Camera-facing geometry (particles, trails) already expanded to triangles.
struct SpriteBatch
{
    const Material* material = nullptr; // null: default additive soft sprite
    bool ribbon = false;                // trails: soft across (v), even along (u)
    std::vector<SpriteVertex> vertices;
};

struct EffectSettings
{
    bool vignette = false;
    float vignetteIntensity = 0, vignetteSmoothness = 0.5f;
    Color vignetteColor = Color::black(); // sRGB
    bool colorFilter = false;
    Color filterColor = Color::white(); // linear
    float filterDensity = 0;
    bool lensDistortion = false;
    float distortion = 0, cubicDistortion = 0;
    bool brightness = false;
    float brightnessOffset = 0, contrast = 1, gamma = 1;
    float saturation = 1.0f; // factor
    bool depthOfField = false;
    float focusDistance = 2.0f, blurRadius = 6.0f;
};

struct RenderFrame
{
    bool hasCamera = false;
    Vec3 cameraPosition;
    Quat cameraRotation;
    float fieldOfView = 60.0f, nearPlane = 0.1f, farPlane = 300.0f;
    Mat4 view, projection, viewProjection;
    Color clearColor; // linear

    Color ambient; // linear
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor; // linear
    float fogDensity = 0, fogStart = 0, fogEnd = 1;

    std::vector<LightData> lights; // most relevant first, at most kMaxLights
    int shadowLight = -1;          // index into lights, or -1

    std::vector<DrawItem> opaque; // sorted by material then mesh
    std::vector<DrawBatch> opaqueBatches;
    std::vector<DrawItem> inFront; // opaque, drawn over the world
    std::vector<DrawBatch> inFrontBatches;
    std::vector<DrawItem> transparent; // far to near
    std::vector<DrawBatch> transparentBatches;
    std::vector<DrawItem> shadowCasters;
    std::vector<DrawBatch> shadowBatches;
    std::vector<OutlineData> outlines;
    Vec4 outlineArea{0, 0, 0, 0}; // screen uv (min x, min y, max x, max y) the outlines can touch
    std::vector<SpriteBatch> sprites;
    EffectSettings effects;
    float resolutionScale = 1.0f; // the world's target against the screen, per axis
    size_t culled = 0;

    static constexpr int kMaxLights = 8;
};

// sRGB colour to linear (alpha kept).
Color toLinear(Color c);
float toLinear(float srgb);
float toSrgb(float linear);

// Gathers the frame for a width × height target; hasCamera is false when no
// camera is enabled.
RenderFrame buildRenderFrame(Runtime& runtime, int width, int height);
// Groups runs of items with the same mesh and material (items pre-sorted).
std::vector<DrawBatch> batchItems(const std::vector<DrawItem>& items);
// Sorts items so equal material and mesh are adjacent.
void sortForBatching(std::vector<DrawItem>& items);

} // namespace hf
