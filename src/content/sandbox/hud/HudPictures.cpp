/*
 * Paints the interface's pictures pixel by pixel from signed distance functions and hands back
 * their texture ids. A shape function is negative inside its shape; min joins two shapes, and max
 * with a negated shape cuts one out of another. paint turns the distance into the alpha of a white
 * image, while the blood edge computes its own colour and alpha. keep registers an image and
 * records its id on the owner's SpriteRelease.
 */
#include "content/sandbox/hud/HudPictures.h"

#include "content/kit/SpriteRelease.h"
#include "content/kit/Ui.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace hf::sandbox
{

namespace
{

// Distance from p to a rounded box centred at c with half size h and corner r
// (negative inside).
float roundedBox(Vec2 p, Vec2 c, Vec2 h, float r)
{
    // With h = {5, 12} and r = 4.5, a point 5 to the right of the centre gives qx = 4.5 and qy =
    // -7.5, so the result is 4.5 - 4.5 = 0: exactly on the edge.
    const float qx = std::abs(p.x - c.x) - h.x + r, qy = std::abs(p.y - c.y) - h.y + r;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

float circle(Vec2 p, Vec2 c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

// White where `shape` is negative, with a pixel of soft edge; rows from the top.
Image paint(int w, int h, const std::function<float(Vec2)>& shape)
{
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Samples at the pixel's centre. A distance of 0 gives alpha 0.5; -0.5 or less is
            // opaque, 0.5 or more clear.
            const float a = Mathf::clamp01(0.5f - shape({float(x) + 0.5f, float(y) + 0.5f}));
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * 255.0f));
        }
    return img;
}

Image bloodEdge()
{
    constexpr int W = 480, H = 270;
    Image img(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const float u = (float(x) + 0.5f) / W * 2.0f - 1.0f, v = (float(y) + 0.5f) / H * 2.0f - 1.0f;
            // Dividing by the square root of 2 puts the corners at about 1 and the middle of a
            // side at about 0.71.
            const float d = std::sqrt(u * u + v * v) / std::sqrt(2.0f);
            // Clear up to 0.3 and at full strength from 0.75, where alpha peaks at 235, so even
            // the corners stay slightly see-through.
            const float t = Mathf::clamp01((d - 0.3f) / 0.45f);
            const float a = t * t * (3.0f - 2.0f * t);
            uint8_t* p = img.pixel(x, y);
            p[0] = 150;
            p[1] = 8;
            p[2] = 6;
            p[3] = uint8_t(std::lround(a * 235.0f));
        }
    return img;
}

// A cartridge: a pointed top over a straight case with a rim.
float cartridge(Vec2 p, float w, float h, float tip)
{
    const float caseTop = tip;
    const float body = roundedBox(p, {w / 2, (caseTop + h) / 2}, {w / 2 - 1, (h - caseTop) / 2 - 1}, 1.5f);
    const float nose = circle(p, {w / 2, caseTop + 1}, w / 2 - 1);
    const float groove = std::abs(p.y - (caseTop + 3)) - 0.6f; // a dark line where the bullet sits
    // The nose is joined in only above caseTop + 1; the negated groove then cuts out a band 1.2
    // pixels high.
    return std::max(std::min(body, p.y < caseTop + 1 ? nose : body), -groove);
}

// Fire mode pictures: `rounds` pills in a row, or a barred ring.
Image fireMode(int rounds)
{
    constexpr int W = 96, H = 32;
    if (rounds == 0)
        return paint(W, H, [](Vec2 p) {
            const float ring = std::abs(circle(p, {48, 16}, 12)) - 2.5f;
            const float bar = roundedBox(p, {48, 16}, {14, 2.5f}, 1);
            return std::min(ring, bar);
        });
    return paint(W, H, [rounds](Vec2 p) {
        float d = 1e9f;
        const float step = 16.0f;
        // Centres the row on x = 48: three rounds sit at 32, 48 and 64, five run from 16 to 80.
        const float start = 48.0f - step * float(rounds - 1) / 2.0f;
        for (int i = 0; i < rounds; ++i)
            d = std::min(d, roundedBox(p, {start + step * float(i), 16}, {5, 12}, 4.5f));
        return d;
    });
}

TextureId keep(GameObject& owner, Overlay2D& overlay, const Image& image)
{
    const TextureId id = overlay.registerTexture(image);
    // One holder per owner collects the ids, so later calls extend its list instead of adding
    // components.
    SpriteRelease* holder = owner.getComponent<SpriteRelease>();
    if (!holder)
        holder = &owner.addComponent<SpriteRelease>();
    holder->ids.push_back(id);
    return id;
}

} // namespace

HudPictures makeHudPictures(GameObject& owner)
{
    HudPictures out;
    Overlay2D* overlay = owner.scene().runtime().service<Overlay2D>();
    if (!overlay)
        return out;
    out.blood = keep(owner, *overlay, bloodEdge());
    out.arrow = keep(owner, *overlay, paint(96, 40, [](Vec2 p) {
        // A wide chevron: two bevelled edges meeting at the top centre.
        const float slope = 0.42f;
        // Rows count from the top, so the edges drop towards the sides: this one from y = 4 at the
        // centre to about 23 at the cut-off 46 pixels out.
        const float outer = p.y - 4.0f - std::abs(p.x - 48.0f) * slope;
        const float inner = p.y - 16.0f - std::abs(p.x - 48.0f) * slope;
        return std::max({-outer, inner, std::abs(p.x - 48.0f) - 46.0f});
    }));
    out.bullet = keep(owner, *overlay, paint(16, 48, [](Vec2 p) { return cartridge(p, 16, 48, 14); }));
    out.shell = keep(owner, *overlay, paint(20, 48, [](Vec2 p) {
        const float hull = roundedBox(p, {10, 20}, {9, 19}, 3);
        const float brass = roundedBox(p, {10, 42}, {9, 5}, 1);
        return std::max(std::min(hull, brass), -(std::abs(p.y - 37.5f) - 0.6f));
    }));
    out.bolt = keep(owner, *overlay, paint(12, 64, [](Vec2 p) {
        const float shaft = roundedBox(p, {6, 36}, {1.5f, 26}, 1);
        const float head = std::max(1.0f + std::abs(p.x - 6.0f) * 2.0f - p.y, p.y - 14.0f);
        const float vanes = roundedBox(p, {6, 56}, {5, 6}, 2);
        return std::min({shaft, head, vanes});
    }));
    out.safety = keep(owner, *overlay, fireMode(0));
    out.semiAuto = keep(owner, *overlay, fireMode(1));
    out.burst = keep(owner, *overlay, fireMode(3));
    out.fullAuto = keep(owner, *overlay, fireMode(5));
    out.cross = keep(owner, *overlay, paint(48, 48, [](Vec2 p) {
        return std::min(roundedBox(p, {24, 24}, {20, 7}, 2), roundedBox(p, {24, 24}, {7, 20}, 2));
    }));
    out.ring = ui::roundSprite(owner, 0.22f);
    out.dot = ui::roundSprite(owner);
    return out;
}

} // namespace hf::sandbox
