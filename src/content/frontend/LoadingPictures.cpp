/*
 * Paints four pictures pixel by pixel on the CPU and hands them to the 2D layer as textures. Each
 * picture is a function from a position to a colour; paint() runs it over the whole image and adds
 * the dark edges and the grain. loadingPictures() needs the overlay service, and it records each
 * texture id twice: in the returned list for drawing, and in the owner's SpriteRelease for
 * release. Every call with a display paints and registers a new set, so a caller should keep the
 * ids it gets.
 */
#include "content/frontend/LoadingPictures.h"

#include "content/kit/SpriteRelease.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Noise.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace hf
{

namespace
{

constexpr int kWidth = 480;
constexpr int kHeight = 270;

// A shade for each pixel from u, v in 0..1 (v down), darkened towards the edges.
using Shader = std::function<Vec3(float u, float v)>;

// Mixes a cell's coordinates into 0..1, both ends included. The result depends on x and y alone,
// which the maze relies on: every pixel of a cell must get the same answer about its walls.
float hash(int x, int y)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h & 0xffff) / 65535.0f;
}

Image paint(const Shader& shade)
{
    Image img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            // Sampled at pixel centres, so u and v stay strictly inside 0..1 and the maze's cells
            // stay within 0..15 by 0..8.
            const float u = (x + 0.5f) / kWidth, v = (y + 0.5f) / kHeight;
            const float du = u - 0.5f, dv = (v - 0.5f) * 0.75f;
            // 1 at the centre, where 1.1 is clamped; 0.3 halfway down the left edge (1.1 - 3.2 *
            // 0.25); 0 in the corners.
            const float vignette = Mathf::clamp01(1.1f - 1.6f * (du * du + dv * dv) * 2.0f);
            const float grain = 0.94f + 0.06f * hash(x, y);
            const Vec3 c = shade(u, v) * (vignette * grain);
            uint8_t* p = img.pixel(x, y);
            // The shades add lights together and can pass 1, so each channel is clamped before it
            // is narrowed to a byte.
            p[0] = uint8_t(std::lround(Mathf::clamp01(c.x) * 255.0f));
            p[1] = uint8_t(std::lround(Mathf::clamp01(c.y) * 255.0f));
            p[2] = uint8_t(std::lround(Mathf::clamp01(c.z) * 255.0f));
            p[3] = 255;
        }
    return img;
}

float glow(float d, float radius) { return std::exp(-(d * d) / (radius * radius)); }

// One-point perspective: the walls close in on a lit doorway.
Vec3 corridor(float u, float v)
{
    const float du = u - 0.5f, dv = v - 0.52f;
    const float edge = std::max(std::fabs(du) * 1.0f, std::fabs(dv) * 1.7f);
    // The floor of 0.035 prevents a division by zero at the vanishing point. Depth is the
    // reciprocal of edge, 2 at 0.5 but 10 at 0.1, so the lamp bands crowd together towards the
    // middle.
    const float depth = 1.0f / std::max(edge, 0.035f);
    const float bands = 0.5f + 0.5f * std::cos(depth * 1.6f); // the ceiling lamps going away
    Vec3 c = Vec3{0.13f, 0.12f, 0.1f} * (0.4f + 0.6f * Mathf::clamp01(edge * 2.0f));
    if (dv < 0 && std::fabs(du) < -dv * 0.35f)
        c = c + Vec3{0.25f, 0.26f, 0.22f} * (bands * Mathf::clamp01(-dv * 3.0f));
    const float door = (std::fabs(du) < 0.035f && dv > -0.06f && dv < 0.04f) ? 1.0f : 0.0f;
    return c + Vec3{1.0f, 0.55f, 0.3f} * (door * 0.9f + 0.5f * glow(Vec2{du, dv}.length(), 0.09f));
}

// A maze from above, torch-lit around the player, the hunter's red mark near.
Vec3 maze(float u, float v)
{
    const float x = u * 16.0f, y = v * 9.0f;
    const int cx = int(x), cy = int(y);
    const float fx = x - cx, fy = y - cy;
    // A cell decides only its right and lower walls; its neighbours supply the other two. Swapping
    // the arguments and adding 40 gives the second wall a draw of its own.
    const bool wallRight = hash(cx, cy) > 0.55f, wallDown = hash(cy + 40, cx) > 0.5f;
    const bool wall = (wallRight && fx > 0.88f) || (wallDown && fy > 0.88f) || (fx > 0.88f && fy > 0.88f);
    // 0.56 is about 270/480: it scales v to u's units, so the glow is round on the wide picture.
    const float light = 0.12f + 0.9f * glow(Vec2{u - 0.42f, (v - 0.55f) * 0.56f}.length(), 0.22f);
    Vec3 c = wall ? Vec3{0.5f, 0.47f, 0.4f} : Vec3{0.09f, 0.085f, 0.08f};
    c = c * light;
    c = c + Vec3{0.9f, 0.85f, 0.6f} * glow(Vec2{u - 0.42f, (v - 0.55f) * 0.56f}.length(), 0.012f);
    return c + Vec3{1.0f, 0.05f, 0.02f} * glow(Vec2{u - 0.66f, (v - 0.35f) * 0.56f}.length(), 0.018f);
}

// A door ajar: a blade of warm light across a dark floor.
Vec3 doorAjar(float u, float v)
{
    Vec3 c{0.04f, 0.035f, 0.035f};
    const bool frame = std::fabs(u - 0.5f) < 0.13f && v > 0.18f && v < 0.78f;
    if (frame)
        c = Vec3{0.09f, 0.07f, 0.06f};
    const float slit = glow(u - 0.56f, 0.006f) * (v > 0.2f && v < 0.78f ? 1.0f : 0.0f);
    // The spill widens across the floor below the door.
    const float spread =
        v > 0.78f ? glow(u - 0.56f - (v - 0.78f) * 0.6f, 0.02f + (v - 0.78f) * 0.35f) * (1.0f - (v - 0.78f) * 3.0f)
                  : 0.0f;
    // Near the bottom edge the spill's centre has moved from 0.56 to about 0.69 and its radius has
    // grown from 0.02 to about 0.1.
    return c + Vec3{1.0f, 0.72f, 0.4f} * (slit + 0.7f * Mathf::clamp01(spread));
}

// Two eyes in the dark, above a faint outline of shoulders.
Vec3 eyes(float u, float v)
{
    const float n = PerlinNoise(u * 6.0f, v * 4.0f);
    Vec3 c = Vec3{0.03f, 0.03f, 0.04f} * (0.6f + 0.8f * n);
    for (float ex : {0.45f, 0.55f})
    {
        const float d = Vec2{(u - ex) * 1.78f, v - 0.42f}.length();
        c = c + Vec3{1.0f, 0.85f, 0.5f} * glow(d, 0.012f) + Vec3{0.6f, 0.1f, 0.05f} * (0.5f * glow(d, 0.05f));
    }
    // The 0.6 makes the shape wider than it is tall. Its top is at v = 0.53, below the eyes at
    // 0.42.
    const float body = Vec2{(u - 0.5f) * 1.78f * 0.6f, (v - 0.95f)}.length();
    return c + Vec3{0.06f, 0.05f, 0.05f} * (body < 0.42f ? 1.0f : 0.0f);
}

} // namespace

// The order matters: the menu's backdrop takes the first picture.
std::vector<Image> paintLoadingPictures() { return {paint(corridor), paint(maze), paint(doorAjar), paint(eyes)}; }

std::vector<TextureId> loadingPictures(GameObject& owner)
{
    Overlay2D* overlay = owner.scene().runtime().service<Overlay2D>();
    if (!overlay)
        return {};
    std::vector<TextureId> ids;
    // An owner that already has a SpriteRelease keeps it, and the new ids join those it holds.
    SpriteRelease* holder = owner.getComponent<SpriteRelease>();
    if (!holder)
        holder = &owner.addComponent<SpriteRelease>();
    for (const Image& picture : paintLoadingPictures())
    {
        ids.push_back(overlay->registerTexture(picture));
        holder->ids.push_back(ids.back());
    }
    return ids;
}

} // namespace hf
