/*
 * Assembles the five hand-held items from scaled boxes, cylinders and spheres, and maps item names
 * to their kinds. buildWeaponModel makes one set of materials and picks the builder for the kind;
 * that builder hangs a "Model" frame under the given transform, and within it a tilted frame where
 * the shape needs one. Pivot and muzzle points are taken as the pieces are placed and go back to
 * the caller as plain pointers into the scene, so they are good only while those objects live.
 * Pointers that a kind has no use for stay null, so test them before use.
 */
#include "content/sandbox/weapons/WeaponModels.h"

#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/sandbox/equipment/ItemModels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <cmath>

namespace hf::sandbox
{
namespace
{

using MaterialRef = std::shared_ptr<Material>;

// The colours the guns' kit has no use for.
struct ExtraMaterials
{
    MaterialRef olive = kit::material("WeaponOlive", Color(0.25f, 0.29f, 0.15f));
    MaterialRef oliveDark = kit::material("WeaponOliveDark", Color(0.13f, 0.15f, 0.08f));
    MaterialRef glass = kit::material("WeaponBottleGlass", Color(0.18f, 0.4f, 0.22f));
    MaterialRef fuel = kit::material("WeaponFuel", Color(0.62f, 0.45f, 0.12f));
    MaterialRef rag = kit::material("WeaponRag", Color(0.6f, 0.52f, 0.4f));
    MaterialRef flame = kit::material("WeaponFlame", Color(1.0f, 0.6f, 0.2f), Color(4.0f, 2.0f, 0.5f));
    MaterialRef cord = kit::material("WeaponCord", Color(0.86f, 0.83f, 0.72f));
    MaterialRef edge = kit::material("WeaponEdge", Color(0.78f, 0.8f, 0.83f));
};

struct Parts
{
    const ModelKit& k;
    ExtraMaterials x;

    // A bare frame to hang pieces on, placed first and then turned by `euler` in degrees. What is
    // added below it is given in the turned axes, so a tilted knife or hatchet can be laid out
    // upright along y.
    GameObject& group(Transform& parent, const std::string& name, Vec3 at, Vec3 euler = {}) const
    {
        GameObject& o = kit::child(parent, name, at);
        o.transform().setLocalRotation(Quat::euler(euler));
        return o;
    }
    // No turn is given, so a point shares its parent's axes; one under a tilted group points along
    // that group's tilt.
    Transform& point(Transform& parent, const std::string& name, Vec3 at) const
    {
        return group(parent, name, at).transform();
    }
    GameObject& box(Transform& parent, const std::string& name, Vec3 at, Vec3 size, const MaterialRef& m,
                    Vec3 euler = {}) const
    {
        // `size` goes in as the scale of the kit's shared box mesh, so pieces of different sizes
        // need no meshes of their own. The other shapes below work the same way.
        return kit::part(parent, name, k.box, at, size, m, euler, kit::NoShadows);
    }
    // A cylinder standing along the parent's y.
    GameObject& post(Transform& parent, const std::string& name, Vec3 at, float diameter, float length,
                     const MaterialRef& m) const
    {
        return kit::part(parent, name, k.cylinder, at, {diameter, length, diameter}, m, {}, kit::NoShadows);
    }
    // A cylinder along the parent's z.
    GameObject& rod(Transform& parent, const std::string& name, Vec3 at, float diameter, float length,
                    const MaterialRef& m) const
    {
        return kit::part(parent, name, k.cylinder, at, {diameter, length, diameter}, m, {90.0f, 0.0f, 0.0f},
                         kit::NoShadows);
    }
    // A cylinder from `from` to `to`.
    GameObject& span(Transform& parent, const std::string& name, Vec3 from, Vec3 to, float diameter,
                     const MaterialRef& m) const
    {
        // Centred halfway between the ends, stretched to their distance and turned from up onto
        // their direction. The crossbow's right limb tip goes from (0.16, 0.025, 0.35) to (0.27,
        // 0.025, 0.29): centre (0.215, 0.025, 0.32), length about 0.125. The ends must differ,
        // since a zero vector has no direction to turn to.
        const Vec3 d = to - from;
        GameObject& o = kit::part(parent, name, k.cylinder, (from + to) * 0.5f, {diameter, d.length(), diameter}, m,
                                  {}, kit::NoShadows);
        o.transform().setLocalRotation(Quat::fromToRotation(Vec3::up(), d.normalized()));
        return o;
    }
    GameObject& ball(Transform& parent, const std::string& name, Vec3 at, Vec3 size, const MaterialRef& m) const
    {
        return kit::part(parent, name, k.sphere, at, size, m, {}, kit::NoShadows);
    }

    // A right fist closed round a handle `girth` thick along the parent's y
    // at its origin, the fingers in front (+z); the forearm goes from the
    // wrist to `elbow`, both in `arm`'s space (unturned by the handle's tilt).
    void fist(Transform& handle, Transform& arm, Vec3 wrist, Vec3 elbow, float girth = 0.03f) const
    {
        GameObject& h = group(handle, "RightHand", {});
        Transform& t = h.transform();
        // The depth of the hand follows the handle: at the default girth r is 0.015, which puts
        // the palm's centre at z -0.023 and the fingers' at 0.016. Both overlap the handle a
        // little, so no gap shows.
        const float r = girth * 0.5f;
        box(t, "Palm", {0.004f, 0.0f, -r - 0.008f}, {girth + 0.02f, 0.085f, 0.022f}, k.skin);
        // Heights run 0.03, 0.009, -0.012 and -0.033; the step of 0.021 against a finger 0.019
        // thick leaves a 2 mm groove between them.
        for (int i = 0; i < 4; ++i)
            box(t, "Finger" + std::to_string(i + 1), {0.0f, 0.03f - 0.021f * float(i), r + 0.001f},
                {girth + 0.022f, 0.019f, 0.024f}, k.skin);
        box(t, "Thumb", {-r - 0.009f, 0.03f, 0.0f}, {0.016f, 0.05f, 0.018f}, k.skin);
        span(arm, "RightForearm", wrist, elbow, 0.075f, k.sleeve);
    }

    // A left hand under a stock at `at`, fingers up its side.
    void cradle(Transform& parent, Vec3 at) const
    {
        GameObject& h = group(parent, "LeftHand", at);
        Transform& t = h.transform();
        box(t, "Palm", {-0.01f, -0.03f, 0.0f}, {0.06f, 0.025f, 0.09f}, k.skin);
        box(t, "Fingers", {0.03f, -0.008f, 0.004f}, {0.018f, 0.04f, 0.075f}, k.skin);
        box(t, "Thumb", {-0.035f, -0.008f, 0.015f}, {0.015f, 0.035f, 0.045f}, k.skin);
        // Unlike in fist, the forearm hangs from the hand's own frame, so its ends are offsets
        // from `at` and it moves along when the hand is placed elsewhere.
        span(t, "Forearm", {-0.02f, -0.04f, -0.04f}, {-0.17f, -0.2f, -0.4f}, 0.075f, k.sleeve);
    }
};

WeaponModel knife(const Parts& p, Transform& root, bool hands)
{
    WeaponModel m;
    Transform& g = p.group(root, "Model", {0.15f, -0.17f, 0.38f}).transform();
    m.pivot = &p.point(g, "Pivot", {0.0f, -0.03f, 0.0f});
    // Held point forward and up, edge down, turned to show its flat.
    Transform& k = p.group(g, "Knife", {}, {55.0f, -40.0f, 0.0f}).transform();
    p.box(k, "Handle", {}, {0.022f, 0.1f, 0.03f}, p.k.polymer);
    for (int i = 0; i < 3; ++i)
        p.box(k, "Ridge" + std::to_string(i + 1), {0.0f, -0.025f + 0.025f * float(i), 0.016f},
              {0.02f, 0.008f, 0.004f}, p.k.gunmetal);
    p.box(k, "Pommel", {0.0f, -0.055f, 0.0f}, {0.024f, 0.012f, 0.034f}, p.k.steel);
    p.box(k, "Guard", {0.0f, 0.055f, 0.0f}, {0.026f, 0.009f, 0.056f}, p.k.steel);
    p.box(k, "Blade", {0.0f, 0.125f, -0.003f}, {0.004f, 0.13f, 0.03f}, p.x.edge);
    p.box(k, "Edge", {0.0f, 0.12f, 0.014f}, {0.0025f, 0.12f, 0.006f}, p.k.white);
    // The point: the spine falls away to the edge.
    p.box(k, "Point", {0.0f, 0.193f, -0.002f}, {0.0035f, 0.024f, 0.024f}, p.k.steel, {45.0f, 0.0f, 0.0f});
    m.muzzle = &p.point(k, "Tip", {0.0f, 0.205f, 0.0f});
    if (hands)
        p.fist(k, g, {0.0f, -0.04f, -0.03f}, {0.1f, -0.16f, -0.4f});
    return m;
}

WeaponModel hatchet(const Parts& p, Transform& root, bool hands)
{
    WeaponModel m;
    Transform& g = p.group(root, "Model", {0.17f, -0.25f, 0.4f}).transform();
    m.pivot = &p.point(g, "Pivot", {0.0f, -0.02f, 0.0f});
    // The haft leans forward; the bit faces ahead and to the left to chop,
    // its cheek turned to the eye.
    Transform& h = p.group(g, "Hatchet", {}, {40.0f, -55.0f, -8.0f}).transform();
    // The haft runs from y -0.09 to 0.27 while the fist closes round y 0, which leaves most of its
    // length above the hand.
    p.box(h, "Haft", {0.0f, 0.09f, 0.0f}, {0.026f, 0.36f, 0.034f}, p.k.wood);
    p.box(h, "Knob", {0.0f, -0.09f, 0.004f}, {0.03f, 0.02f, 0.04f}, p.k.wood);
    p.box(h, "Cheek", {0.0f, 0.245f, 0.035f}, {0.02f, 0.05f, 0.09f}, p.k.gunmetal);
    p.box(h, "Beard", {0.0f, 0.232f, 0.07f}, {0.014f, 0.07f, 0.03f}, p.k.gunmetal);
    p.box(h, "Bit", {0.0f, 0.232f, 0.088f}, {0.006f, 0.085f, 0.012f}, p.x.edge);
    p.box(h, "Poll", {0.0f, 0.245f, -0.03f}, {0.03f, 0.045f, 0.03f}, p.k.gunmetal);
    m.muzzle = &p.point(h, "Edge", {0.0f, 0.232f, 0.095f});
    if (hands)
        p.fist(h, g, {0.0f, -0.04f, -0.03f}, {0.08f, -0.14f, -0.4f});
    return m;
}

// The bolt as it lies loaded on the rail, tip ahead.
GameObject& loadedBolt(const Parts& p, Transform& parent, Vec3 at)
{
    // The origin is the tail, not the middle: everything extends ahead, from z 0 to the point's
    // end at 0.376. Laid at z 0.05 in the crossbow, the bolt ends at 0.426, just behind the muzzle
    // at 0.43.
    GameObject& bolt = p.group(parent, "Bolt", at);
    Transform& t = bolt.transform();
    p.rod(t, "Shaft", {0.0f, 0.0f, 0.17f}, 0.008f, 0.34f, p.k.wood);
    p.rod(t, "Head", {0.0f, 0.0f, 0.35f}, 0.012f, 0.03f, p.k.steel);
    p.rod(t, "Point", {0.0f, 0.0f, 0.37f}, 0.006f, 0.012f, p.k.steel);
    // Each plate crosses the shaft, so two of them at 45 and 135 degrees make an X of four vanes.
    for (int i = 0; i < 2; ++i)
        p.box(t, "Vane" + std::to_string(i + 1), {0.0f, 0.0f, 0.03f}, {0.026f, 0.002f, 0.05f}, p.k.red,
              {0.0f, 0.0f, 45.0f + 90.0f * float(i)});
    return bolt;
}

WeaponModel crossbow(const Parts& p, Transform& root, bool hands)
{
    WeaponModel m;
    Transform& g = p.group(root, "Model", {0.14f, -0.16f, 0.3f}).transform();
    m.pivot = &p.point(g, "Pivot", {0.0f, -0.02f, 0.08f});
    p.box(g, "Stock", {0.0f, -0.005f, -0.14f}, {0.04f, 0.065f, 0.24f}, p.k.wood);
    p.box(g, "Tiller", {0.0f, 0.015f, 0.16f}, {0.038f, 0.04f, 0.4f}, p.k.wood);
    p.box(g, "Rail", {0.0f, 0.037f, 0.18f}, {0.014f, 0.006f, 0.4f}, p.k.gunmetal);
    p.box(g, "Grip", {0.0f, -0.045f, -0.02f}, {0.028f, 0.08f, 0.038f}, p.k.wood, {-20.0f, 0.0f, 0.0f});
    p.box(g, "Trigger", {0.0f, -0.012f, 0.02f}, {0.006f, 0.024f, 0.008f}, p.k.steel);
    p.box(g, "Latch", {0.0f, 0.045f, 0.04f}, {0.03f, 0.018f, 0.03f}, p.k.gunmetal);
    p.box(g, "Sight", {0.0f, 0.062f, 0.02f}, {0.012f, 0.022f, 0.006f}, p.k.polymer);
    // The prod across the front, bent back at its tips, and the drawn string.
    const Vec3 riser{0.0f, 0.025f, 0.37f};
    p.box(g, "Riser", riser, {0.07f, 0.04f, 0.04f}, p.k.gunmetal);
    p.box(g, "Stirrup", {0.0f, 0.0f, 0.41f}, {0.05f, 0.008f, 0.05f}, p.k.steel);
    // Both sides come from one set of numbers, mirrored by the sign of x. Two straight pieces a
    // side stand in for the curve: z falls by 0.02 to the middle and by a further 0.06 to the tip.
    for (float side : {1.0f, -1.0f})
    {
        const std::string s = side > 0 ? "Right" : "Left";
        const Vec3 mid{0.16f * side, 0.025f, 0.35f};
        const Vec3 tip{0.27f * side, 0.025f, 0.29f};
        p.span(g, s + "Limb", riser, mid, 0.022f, p.k.polymer);
        p.span(g, s + "LimbTip", mid, tip, 0.016f, p.k.polymer);
        // Both halves end within a millimetre of the loaded bolt's tail, inside the latch; move
        // them along with the bolt.
        p.span(g, s + "String", tip, {0.0f, 0.045f, 0.05f}, 0.003f, p.x.cord);
    }
    m.loadedBolt = &loadedBolt(p, g, {0.0f, 0.046f, 0.05f});
    m.muzzle = &p.point(g, "Muzzle", {0.0f, 0.046f, 0.43f});
    if (hands)
    {
        // Tilted by the same -20 degrees as the grip box, so the palm lies flat against it; the
        // forearm is still given in the model's axes.
        Transform& grip = p.group(g, "GripHold", {0.0f, -0.04f, -0.02f}, {-20.0f, 0.0f, 0.0f}).transform();
        p.fist(grip, g, {0.01f, -0.08f, -0.05f}, {0.12f, -0.22f, -0.42f});
        p.cradle(g, {0.0f, -0.01f, 0.22f});
    }
    return m;
}

WeaponModel fragGrenade(const Parts& p, Transform& root, bool hands)
{
    WeaponModel m;
    Transform& g = p.group(root, "Model", {0.13f, -0.14f, 0.36f}, {-10.0f, 0.0f, 0.0f}).transform();
    m.pivot = &p.point(g, "Pivot", {0.0f, -0.03f, 0.0f});
    p.ball(g, "Body", {}, {0.058f, 0.068f, 0.058f}, p.x.olive);
    // The outer bands are narrower, as the body tapers: 0.0535, 0.0575 and 0.0535 across, since `i
    // != 1` counts as 1 for the first and last.
    for (int i = 0; i < 3; ++i)
        p.post(g, "Band" + std::to_string(i + 1), {0.0f, -0.018f + 0.018f * float(i), 0.0f},
               0.0575f - 0.004f * float(i != 1), 0.003f, p.x.oliveDark);
    p.post(g, "Fuze", {0.0f, 0.04f, 0.0f}, 0.02f, 0.02f, p.k.gunmetal);
    p.post(g, "FuzeCap", {0.0f, 0.052f, 0.0f}, 0.014f, 0.006f, p.k.steel);
    // The spoon down its right side, the pin through the fuze with its ring.
    p.box(g, "Spoon", {0.016f, 0.052f, 0.0f}, {0.022f, 0.004f, 0.014f}, p.k.steel);
    p.box(g, "Lever", {0.032f, 0.02f, 0.0f}, {0.004f, 0.06f, 0.014f}, p.k.steel, {0.0f, 0.0f, 10.0f});
    // A frame of its own for the split and the ring, so the caller can hide or move the pin as one
    // object.
    GameObject& pin = p.group(g, "Pin", {-0.014f, 0.044f, 0.0f});
    p.rod(pin.transform(), "Split", {0.008f, 0.0f, 0.0f}, 0.003f, 0.016f, p.k.steel)
        .transform()
        .setLocalRotation(Quat::euler({0.0f, 90.0f, 90.0f}));
    p.post(pin.transform(), "Ring", {-0.01f, 0.0f, 0.0f}, 0.022f, 0.003f, p.k.brass)
        .transform()
        .setLocalRotation(Quat::euler({0.0f, 0.0f, 90.0f}));
    m.pin = &pin;
    m.muzzle = &p.point(g, "Release", {0.0f, 0.0f, 0.04f});
    if (hands)
    {
        // Cupped under it, the fingers round its front, the lever held down.
        GameObject& h = p.group(g, "RightHand", {0.006f, -0.028f, 0.0f});
        Transform& t = h.transform();
        p.box(t, "Palm", {0.0f, -0.012f, -0.02f}, {0.062f, 0.03f, 0.06f}, p.k.skin, {-20.0f, 0.0f, 0.0f});
        // Side by side along x, unlike the stacked fingers of fist, because this hand cups a ball
        // from below rather than gripping a shaft.
        for (int i = 0; i < 4; ++i)
            p.box(t, "Finger" + std::to_string(i + 1), {-0.024f + 0.016f * float(i), 0.006f, 0.028f},
                  {0.015f, 0.04f, 0.016f}, p.k.skin, {-15.0f, 0.0f, 0.0f});
        p.box(t, "Thumb", {0.03f, 0.035f, -0.004f}, {0.016f, 0.045f, 0.016f}, p.k.skin, {0.0f, 0.0f, 15.0f});
        p.span(t, "Forearm", {0.01f, -0.03f, -0.05f}, {0.1f, -0.16f, -0.38f}, 0.075f, p.k.sleeve);
    }
    return m;
}

WeaponModel molotov(const Parts& p, Transform& root, bool hands)
{
    WeaponModel m;
    Transform& g = p.group(root, "Model", {0.14f, -0.2f, 0.42f}, {-8.0f, 0.0f, -6.0f}).transform();
    m.pivot = &p.point(g, "Pivot", {0.0f, -0.03f, 0.0f});
    p.post(g, "Bottle", {}, 0.062f, 0.13f, p.x.glass);
    // 2 mm wider than the glass, so its surface lies outside the bottle's as a band from y -0.055
    // to 0.015 and is not buried within it.
    p.post(g, "Fuel", {0.0f, -0.02f, 0.0f}, 0.064f, 0.07f, p.x.fuel);
    p.ball(g, "Shoulder", {0.0f, 0.065f, 0.0f}, {0.062f, 0.04f, 0.062f}, p.x.glass);
    p.post(g, "Neck", {0.0f, 0.1f, 0.0f}, 0.024f, 0.06f, p.x.glass);
    p.post(g, "Lip", {0.0f, 0.128f, 0.0f}, 0.028f, 0.006f, p.x.glass);
    // The rag stuffed in the neck, its end hanging over the side.
    p.post(g, "Rag", {0.0f, 0.14f, 0.0f}, 0.02f, 0.035f, p.x.rag);
    p.box(g, "RagEnd", {-0.015f, 0.128f, 0.004f}, {0.016f, 0.036f, 0.005f}, p.x.rag, {0.0f, 0.0f, -20.0f});
    GameObject& flame = p.group(g, "Flame", {0.0f, 0.165f, 0.0f});
    p.ball(flame.transform(), "Core", {}, {0.022f, 0.04f, 0.022f}, p.x.flame);
    p.ball(flame.transform(), "Tongue", {0.0f, 0.025f, 0.0f}, {0.012f, 0.03f, 0.012f}, p.x.flame);
    m.flame = &flame;
    m.muzzle = &p.point(g, "Release", {0.0f, 0.0f, 0.04f});
    if (hands)
    {
        Transform& hold = p.group(g, "Hold", {0.0f, -0.025f, 0.0f}).transform();
        // The girth is the fuel's diameter, 0.064, so r becomes 0.032 and palm and fingers move
        // out to the bottle's sides.
        p.fist(hold, g, {0.0f, -0.06f, -0.05f}, {0.09f, -0.18f, -0.4f}, 0.064f);
    }
    return m;
}

} // namespace

WeaponModel buildWeaponModel(const ModelKit& kit, Transform& item, WeaponKind kind, bool withHands)
{
    const Parts p{kit, {}};
    switch (kind)
    {
    case WeaponKind::Knife: return knife(p, item, withHands);
    case WeaponKind::Hatchet: return hatchet(p, item, withHands);
    case WeaponKind::Crossbow: return crossbow(p, item, withHands);
    case WeaponKind::FragGrenade: return fragGrenade(p, item, withHands);
    case WeaponKind::Molotov: return molotov(p, item, withHands);
    }
    // Reached only by a value outside the enum; the caller then gets a model of null pointers.
    return {};
}

// Compares whole names, case included, so "hatchet" is not found. `kind` is written only on a
// match; after false it keeps what the caller had in it.
bool weaponKindOf(const std::string& itemName, WeaponKind& kind)
{
    static const std::pair<const char*, WeaponKind> names[] = {
        {"Knife", WeaponKind::Knife},
        {"Hatchet", WeaponKind::Hatchet},
        {"Crossbow", WeaponKind::Crossbow},
        {"Frag Grenade", WeaponKind::FragGrenade},
        {"Molotov Cocktail", WeaponKind::Molotov},
    };
    for (const auto& [name, k] : names)
        if (itemName == name)
        {
            kind = k;
            return true;
        }
    return false;
}

} // namespace hf::sandbox
