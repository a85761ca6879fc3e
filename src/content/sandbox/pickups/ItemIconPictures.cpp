/*
 * Paints a picture of each database item from the same primitives that make up its pickup model,
 * and registers it with the 2D layer. registerItemIcons walks the items; for each one drawIcon
 * flattens the parts onto a plane, finds their joint bounds and a scale, and has fill set the
 * pixels of every part twice, rim before colour. The texture ids go to UI_ItemIcons, keyed by the
 * item's icon, and to the SpriteRelease on the same object. The item database must be installed
 * beforehand, or no picture is made.
 */
#include "content/sandbox/pickups/ItemIconPictures.h"

#include "content/kit/SpriteRelease.h"
#include "content/sandbox/pickups/ItemModelParts.h"
#include "framework/hud/UI_ItemIcons.h"
#include "framework/items/ItemDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hf::sandbox
{

namespace
{

constexpr int kIcon = 128;

// A part as a shape of the picture plane (x right, y up, metres).
struct Flat
{
    Vec2 centre, size;
    bool round;
    Color colour;
};

// Looks along x for the side view and along y for the view from above; z runs to the right in
// both. From above +x points up, so the Hatchet's blade, set off towards +x, sticks up in its
// icon. Only cylinders have their turn taken into account: a tilted box is drawn upright. Mixing
// in 35% white lifts a 0.16 grey to about 0.45.
Flat flatten(const Part& p, bool side)
{
    Vec2 size;
    bool round = p.shape == Shape::Sphere;
    const bool alongZ = p.shape == Shape::Cylinder && p.euler.x != 0;
    const bool alongX = p.shape == Shape::Cylinder && p.euler.z != 0;
    if (p.shape == Shape::Box)
        size = side ? Vec2{p.size.z, p.size.y} : Vec2{p.size.z, p.size.x};
    else if (p.shape == Shape::Sphere)
        size = {p.size.x, p.size.x};
    else if (alongZ)
        size = {p.size.y, p.size.x};
    else if (alongX)
        size = side ? Vec2{p.size.x, p.size.x} : Vec2{p.size.x, p.size.y};
    else // standing up
    {
        size = side ? Vec2{p.size.x, p.size.y} : Vec2{p.size.x, p.size.x};
        round = !side;
    }
    // A cylinder lying along x is seen end on from the side, so it becomes a disc.
    if (p.shape == Shape::Cylinder && side && alongX)
        round = true;
    const Vec2 centre = side ? Vec2{p.at.z, p.at.y} : Vec2{p.at.z, p.at.x};
    return {centre, size, round, Color::lerp(p.colour, Color::white(), 0.35f)};
}

// Pixels are overwritten, not blended, so the order of calls decides what shows. The grow margin
// is in pixels and added after scaling, which keeps a rim equally wide on large and small items.
void fill(Image& img, const Flat& f, Vec2 origin, Vec2 scale, float grow, Color c)
{
    const Vec2 half = Vec2{f.size.x * scale.x, f.size.y * scale.y} * 0.5f + Vec2{grow, grow};
    const Vec2 mid = origin + Vec2{f.centre.x * scale.x, f.centre.y * scale.y};
    const int x0 = std::max(0, int(std::floor(mid.x - half.x))), x1 = std::min(kIcon - 1, int(std::ceil(mid.x + half.x)));
    const int y0 = std::max(0, int(std::floor(mid.y - half.y))), y1 = std::min(kIcon - 1, int(std::ceil(mid.y + half.y)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            // Measures from the pixel's centre in half sizes, so 1 is the shape's edge. The floor
            // of 0.5 keeps a part thinner than a pixel from slipping between pixel centres.
            const Vec2 d{(float(x) + 0.5f - mid.x) / std::max(half.x, 0.5f), (float(y) + 0.5f - mid.y) / std::max(half.y, 0.5f)};
            if (f.round ? d.sqrLength() > 1.0f : (std::fabs(d.x) > 1.0f || std::fabs(d.y) > 1.0f))
                continue;
            uint8_t* px = img.pixel(x, kIcon - 1 - y); // rows from the top
            px[0] = uint8_t(Mathf::clamp01(c.r) * 255.0f);
            px[1] = uint8_t(Mathf::clamp01(c.g) * 255.0f);
            px[2] = uint8_t(Mathf::clamp01(c.b) * 255.0f);
            px[3] = uint8_t(Mathf::clamp01(c.a) * 255.0f);
        }
}

Image drawIcon(const Travane::ItemInfo& item)
{
    const bool side = item.Category() == "Firearms";
    std::vector<Flat> flats;
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const Part& p : itemModelParts(item))
    {
        flats.push_back(flatten(p, side));
        const Flat& f = flats.back();
        lo = {std::min(lo.x, f.centre.x - f.size.x / 2), std::min(lo.y, f.centre.y - f.size.y / 2)};
        hi = {std::max(hi.x, f.centre.x + f.size.x / 2), std::max(hi.y, f.centre.y + f.size.y / 2)};
    }
    Image img(kIcon, kIcon);
    const Vec2 extent = hi - lo;
    // The long side fills the picture; a thin item is drawn thicker than
    // true, so that a knife still reads as one.
    const float fit = float(kIcon) * 0.82f;
    const float uniform = fit / std::max(std::max(extent.x, extent.y), 1e-3f);
    // Each axis gets at least 30% of the fit. The Knife spans 0.26 by 0.03: the uniform scale of
    // about 404 would leave it 12 pixels thick, so its short axis is stretched to about 31 while
    // the long one stays at 105.
    const auto thick = [&](float e) { return std::min(std::max(uniform, fit * 0.3f / std::max(e, 1e-3f)), fit / std::max(e, 1e-3f)); };
    const Vec2 scale{thick(extent.x), thick(extent.y)};
    const Vec2 mid = (lo + hi) * 0.5f;
    const Vec2 origin = Vec2{float(kIcon), float(kIcon)} * 0.5f - Vec2{mid.x * scale.x, mid.y * scale.y};
    // Rims of all parts come first; done part by part, a later rim would cut across the colour of
    // a part already painted.
    for (const Flat& f : flats)
        fill(img, f, origin, scale, 3.0f, Color(0.02f, 0.02f, 0.02f, 0.9f));
    for (const Flat& f : flats)
        fill(img, f, origin, scale, 0.0f, f.colour);
    return img;
}

} // namespace

void registerItemIcons(Scene& scene)
{
    GameObject& owner = scene.createObject("ItemIcons");
    // Added before the check below, so the component exists even when there is nothing to draw
    // with.
    Travane::UI_ItemIcons& icons = owner.addComponent<Travane::UI_ItemIcons>();
    Overlay2D* overlay = scene.runtime().service<Overlay2D>();
    const Travane::ItemDatabase* database = Travane::ItemDatabase::Instance();
    if (!overlay || !database)
        return;
    SpriteRelease& release = owner.addComponent<SpriteRelease>();
    for (const Travane::ItemInfo* item : database->Items())
    {
        const TextureId id = overlay->registerTexture(drawIcon(*item));
        release.ids.push_back(id);
        icons.m_Icons[item->Icon()] = id;
    }
}

} // namespace hf::sandbox
