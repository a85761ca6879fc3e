/*
 * Describes items as short lists of boxes, cylinders and spheres, chosen by category and name, and
 * measures the box such a list fills. itemModelParts sends firearms to their own table and falls
 * back to a cartridge box for names it doesn't know, so a list is never empty. Order within a list
 * matters to the icons, which paint later parts over earlier ones. Sizes are in metres, and a
 * cylinder's third size value is left at 0 because partBounds doesn't read it.
 */
#include "content/sandbox/pickups/ItemModelParts.h"

#include "framework/items/ItemInfo.h"

#include <functional>
#include <string>

namespace hf::sandbox
{

namespace
{

const Color kGunMetal{0.16f, 0.17f, 0.19f};
const Color kSteel{0.62f, 0.64f, 0.67f};
const Color kWood{0.45f, 0.28f, 0.14f};
const Color kOlive{0.25f, 0.32f, 0.16f};
const Color kRed{0.72f, 0.08f, 0.07f};
const Color kWhite{0.9f, 0.9f, 0.86f};
const Color kBrass{0.78f, 0.6f, 0.25f};

std::vector<Part> firearm(const std::string& name)
{
    if (name == "Assault Rifle")
        return {{Shape::Box, {0, 0.05f, 0}, {0.08f, 0.1f, 0.62f}, kGunMetal},
                {Shape::Box, {0, 0.02f, -0.42f}, {0.06f, 0.12f, 0.24f}, kGunMetal},
                {Shape::Box, {0, -0.05f, 0.05f}, {0.05f, 0.16f, 0.07f}, kGunMetal, {15, 0, 0}},
                {Shape::Cylinder, {0, 0.06f, 0.42f}, {0.025f, 0.24f, 0}, kGunMetal, {90, 0, 0}}};
    if (name == "Shotgun")
        return {{Shape::Cylinder, {0, 0.06f, 0.12f}, {0.04f, 0.8f, 0}, kGunMetal, {90, 0, 0}},
                {Shape::Box, {0, 0.03f, 0.05f}, {0.06f, 0.06f, 0.2f}, kWood},
                {Shape::Box, {0, 0.02f, -0.38f}, {0.06f, 0.1f, 0.3f}, kWood}};
    if (name == "Revolver")
        return {{Shape::Cylinder, {0, 0.06f, 0.09f}, {0.03f, 0.16f, 0}, kSteel, {90, 0, 0}},
                {Shape::Cylinder, {0, 0.06f, 0}, {0.07f, 0.06f, 0}, kSteel, {90, 0, 0}},
                {Shape::Box, {0, -0.01f, -0.05f}, {0.04f, 0.1f, 0.05f}, kWood, {20, 0, 0}}};
    // Any other firearm, the pistol included, gets this slide and grip, so a new gun has a model
    // before it has a branch of its own.
    return {{Shape::Box, {0, 0.05f, 0.03f}, {0.04f, 0.05f, 0.2f}, kGunMetal},
            {Shape::Box, {0, -0.01f, -0.04f}, {0.035f, 0.1f, 0.05f}, kGunMetal, {15, 0, 0}}};
}

} // namespace

std::vector<Part> itemModelParts(const Travane::ItemInfo& item)
{
    const std::string& c = item.Category();
    const std::string& n = item.Name();
    // The category is tested before the names, so a firearm never reaches the branches below.
    if (c == "Firearms")
        return firearm(n);
    if (n == "Crossbow")
        return {{Shape::Box, {0, 0.03f, 0}, {0.06f, 0.06f, 0.6f}, kWood},
                {Shape::Box, {0, 0.05f, 0.22f}, {0.6f, 0.03f, 0.04f}, kGunMetal}};
    if (n == "Knife")
        return {{Shape::Box, {0, 0.01f, 0.08f}, {0.03f, 0.01f, 0.16f}, kSteel},
                {Shape::Box, {0, 0.015f, -0.05f}, {0.03f, 0.025f, 0.1f}, kGunMetal}};
    if (n == "Hatchet")
        return {{Shape::Box, {0, 0.02f, 0}, {0.035f, 0.03f, 0.4f}, kWood},
                {Shape::Box, {0.04f, 0.02f, 0.18f}, {0.12f, 0.02f, 0.08f}, kSteel}};
    if (n == "Frag Grenade")
        return {{Shape::Sphere, {0, 0.05f, 0}, {0.1f, 0.1f, 0.1f}, kOlive},
                {Shape::Box, {0, 0.11f, 0}, {0.03f, 0.03f, 0.03f}, kSteel}};
    if (n == "Molotov Cocktail")
        return {{Shape::Cylinder, {0, 0.04f, 0}, {0.08f, 0.18f, 0}, Color(0.3f, 0.45f, 0.2f), {90, 0, 0}},
                {Shape::Box, {0, 0.04f, 0.12f}, {0.04f, 0.04f, 0.06f}, kWhite}};
    // The lid is at y = 0.1. The bars of the cross reach from 0.0985 to 0.1035, so they stand out
    // of it instead of sharing its surface, which would flicker.
    if (n == "Medkit")
        return {{Shape::Box, {0, 0.05f, 0}, {0.3f, 0.1f, 0.22f}, kWhite},
                {Shape::Box, {0, 0.101f, 0}, {0.12f, 0.005f, 0.04f}, kRed},
                {Shape::Box, {0, 0.101f, 0}, {0.04f, 0.005f, 0.12f}, kRed}};
    if (n == "Bandage")
        return {{Shape::Cylinder, {0, 0.04f, 0}, {0.08f, 0.1f, 0}, kWhite, {0, 0, 90}}};
    if (n == "Flashlight")
        return {{Shape::Cylinder, {0, 0.03f, 0}, {0.05f, 0.24f, 0}, kGunMetal, {90, 0, 0}},
                {Shape::Cylinder, {0, 0.03f, 0.13f}, {0.07f, 0.04f, 0}, Color(0.95f, 0.9f, 0.6f), {90, 0, 0}}};
    if (n == "Compass")
        return {{Shape::Cylinder, {0, 0.015f, 0}, {0.1f, 0.03f, 0}, kBrass},
                {Shape::Box, {0, 0.032f, 0}, {0.01f, 0.004f, 0.08f}, kRed}};
    // Ammunition and anything new: a cartridge box in the item's own tint.
    const float tint = float(std::hash<std::string>{}(n) % 100) / 100.0f;
    return {{Shape::Box, {0, 0.04f, 0}, {0.16f, 0.08f, 0.1f}, Color(0.35f + 0.3f * tint, 0.3f, 0.2f)},
            {Shape::Box, {0, 0.081f, 0}, {0.12f, 0.004f, 0.06f}, kBrass}};
}


void partBounds(const std::vector<Part>& parts, Vec3& centre, Vec3& size)
{
    // Inverted limits that the first part replaces. With an empty list they would cancel out to a
    // centre of 0, and the minimum size below would give a 5 cm cube.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Part& p : parts)
    {
        Vec3 half = p.size * 0.5f;
        // Any turn other than 0 counts as a quarter turn, with x tested before z. Boxes are
        // measured as if unturned, so a tilted magazine can reach slightly past the result.
        if (p.shape == Shape::Cylinder)
            half = p.euler.x != 0   ? Vec3{p.size.x, p.size.x, p.size.y} * 0.5f
                   : p.euler.z != 0 ? Vec3{p.size.y, p.size.x, p.size.x} * 0.5f
                                    : Vec3{p.size.x, p.size.y, p.size.x} * 0.5f;
        if (p.shape == Shape::Sphere)
            half = Vec3{p.size.x, p.size.x, p.size.x} * 0.5f;
        lo = Vec3::min(lo, p.at - half);
        hi = Vec3::max(hi, p.at + half);
    }
    centre = (lo + hi) * 0.5f;
    // Thin items still get 5 cm on each axis, spread evenly about the centre: the Compass is 0.034
    // high and is reported as 0.05.
    size = Vec3::max(hi - lo, {0.05f, 0.05f, 0.05f});
}

} // namespace hf::sandbox
