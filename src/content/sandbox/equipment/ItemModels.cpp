/*
 * Assembles held items out of scaled boxes, cylinders and spheres placed under a given item
 * transform. buildItemModel picks a function by kind, and that function builds a "Model" group
 * through Builder, then records in an ItemModel the parts and marker points that other code needs
 * to move or to spawn things at. Offsets are in metres with x to the right, y up and z forward.
 * Meshes and materials come from one ModelKit, so models built from the same kit share them. Hands
 * are optional extras, except for the bare hands, which are nothing else.
 */
#include "content/sandbox/equipment/ItemModels.h"

#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace hf::sandbox
{

ModelKit::ModelKit()
    : box(Meshes::unitBox()), cylinder(Meshes::cylinder(0.5f, 1.0f, 16)), sphere(Meshes::sphere(0.5f, 12, 8)),
      capsule(Meshes::capsule(0.5f, 2.0f, 12, 4)), skin(kit::material("ItemSkin", Color(0.78f, 0.58f, 0.46f))),
      sleeve(kit::material("ItemSleeve", Color(0.16f, 0.2f, 0.16f))),
      glove(kit::material("ItemGlove", Color(0.1f, 0.09f, 0.08f))),
      gunmetal(kit::material("ItemGunmetal", Color(0.17f, 0.18f, 0.2f))),
      polymer(kit::material("ItemPolymer", Color(0.07f, 0.07f, 0.075f))),
      steel(kit::material("ItemSteel", Color(0.55f, 0.57f, 0.6f))),
      wood(kit::material("ItemWood", Color(0.42f, 0.24f, 0.11f))),
      brass(kit::material("ItemBrass", Color(0.8f, 0.62f, 0.25f))),
      spent(kit::material("ItemSpentCase", Color(0.35f, 0.28f, 0.15f))),
      red(kit::material("ItemRed", Color(0.75f, 0.08f, 0.07f))),
      white(kit::material("ItemWhite", Color(0.92f, 0.92f, 0.9f))),
      cloth(kit::material("ItemBandage", Color(0.9f, 0.86f, 0.76f))),
      lens(kit::material("ItemLens", Color(1.0f, 0.97f, 0.85f), Color(1.4f, 1.3f, 1.0f))),
      plastic(kit::material("ItemPlastic", Color(0.85f, 0.55f, 0.1f)))
{}

namespace
{

// Holds the kit by reference, so the kit must outlive it. Groups carry position and rotation only,
// while parts also carry their size as scale. Anything parented to a part is therefore stretched
// by it, and moving assemblies are best hung under a group.
class Builder
{
public:
    Builder(const ModelKit& k) : k(k) {}

    GameObject& group(Transform& parent, const std::string& name, Vec3 at, Vec3 euler = {})
    {
        GameObject& o = kit::child(parent, name, at);
        o.transform().setLocalRotation(Quat::euler(euler));
        return o;
    }
    GameObject& box(Transform& parent, const std::string& name, Vec3 at, Vec3 size,
                    const std::shared_ptr<Material>& m, Vec3 euler = {})
    {
        return kit::part(parent, name, k.box, at, size, m, euler, kit::NoShadows);
    }
    // A cylinder along z.
    GameObject& tube(Transform& parent, const std::string& name, Vec3 at, float diameter, float length,
                     const std::shared_ptr<Material>& m)
    {
        // The mesh stands along y, so the length goes into the y scale and the 90 degree pitch
        // then lays it along z.
        return kit::part(parent, name, k.cylinder, at, {diameter, length, diameter}, m, {90.0f, 0.0f, 0.0f},
                         kit::NoShadows);
    }
    // A cylinder from `from` to `to`.
    GameObject& limb(Transform& parent, const std::string& name, Vec3 from, Vec3 to, float diameter,
                     const std::shared_ptr<Material>& m)
    {
        const Vec3 d = to - from;
        // The part sits at the midpoint and is stretched to the distance between the ends. The
        // grip hand's right wrist, for example, spans (0.024, -0.03, -0.08) and so becomes about
        // 0.089 long.
        GameObject& o = kit::part(parent, name, k.cylinder, (from + to) * 0.5f, {diameter, d.length(), diameter}, m,
                                  {}, kit::NoShadows);
        // Turns the mesh's y axis onto the line between the ends. The two ends must differ, since
        // a zero vector has no direction to turn to.
        o.transform().setLocalRotation(Quat::fromToRotation(Vec3::up(), d.normalized()));
        return o;
    }
    GameObject& ball(Transform& parent, const std::string& name, Vec3 at, Vec3 size, const std::shared_ptr<Material>& m)
    {
        return kit::part(parent, name, k.sphere, at, size, m, {}, kit::NoShadows);
    }

    // A right hand closed round a grip standing at `at` (local y up the
    // grip), the forearm going back and down out of view.
    void gripHand(Transform& parent, Vec3 at, float side = 1.0f)
    {
        // side is 1 for a right hand and -1 for a left one. Multiplying the x offsets and the
        // thumb's yaw by it mirrors the hand, while y and z stay as they are.
        GameObject& h = group(parent, side > 0 ? "RightHand" : "LeftHand", at);
        Transform& t = h.transform();
        box(t, "Palm", {0.006f * side, -0.045f, -0.022f}, {0.05f, 0.085f, 0.05f}, k.skin);
        // Four fingers round the front of the grip.
        for (int i = 0; i < 4; ++i)
            box(t, "Finger" + std::to_string(i + 1), {-0.004f * side, -0.02f - 0.022f * float(i), 0.02f},
                {0.048f, 0.019f, 0.022f}, k.skin);
        box(t, "Thumb", {-0.022f * side, -0.006f, 0.006f}, {0.016f, 0.016f, 0.055f}, k.skin, {0.0f, 12.0f * side, 0.0f});
        limb(t, "Wrist", {0.006f * side, -0.07f, -0.04f}, {0.03f * side, -0.1f, -0.12f}, 0.05f, k.skin);
        // The sleeve starts at z -0.11, just short of the wrist's end at -0.12, so the overlap
        // hides the joint. The other hands with a wrist do the same.
        limb(t, "Forearm", {0.03f * side, -0.1f, -0.11f}, {0.12f * side, -0.22f, -0.42f}, 0.075f, k.sleeve);
    }

    // A left hand under a forend at `at`, fingers up its left side.
    void supportHand(Transform& parent, Vec3 at)
    {
        GameObject& h = group(parent, "LeftHand", at);
        Transform& t = h.transform();
        box(t, "Palm", {-0.01f, -0.028f, 0.0f}, {0.055f, 0.025f, 0.085f}, k.skin);
        box(t, "Fingers", {0.026f, -0.005f, 0.004f}, {0.018f, 0.04f, 0.075f}, k.skin);
        box(t, "Thumb", {-0.032f, -0.005f, 0.015f}, {0.015f, 0.035f, 0.045f}, k.skin);
        limb(t, "Wrist", {-0.015f, -0.035f, -0.035f}, {-0.04f, -0.06f, -0.1f}, 0.05f, k.skin);
        limb(t, "Forearm", {-0.04f, -0.06f, -0.09f}, {-0.16f, -0.2f, -0.4f}, 0.075f, k.sleeve);
    }

    // An open hand, palm down, that holds nothing. For the mirror image, yaw and roll change sign
    // with side but pitch does not, so both hands dip alike.
    void relaxedHand(Transform& parent, Vec3 at, float side)
    {
        GameObject& h = group(parent, side > 0 ? "RightHand" : "LeftHand", at, {20.0f, -15.0f * side, -10.0f * side});
        Transform& t = h.transform();
        box(t, "Palm", {0.0f, 0.0f, 0.0f}, {0.075f, 0.028f, 0.085f}, k.skin);
        // Finger centres run from -0.027 to 0.027 in steps of 0.018, symmetric about the palm.
        // With a width of 0.016 they leave 2 mm between them.
        for (int i = 0; i < 4; ++i)
            box(t, "Finger" + std::to_string(i + 1), {(-0.027f + 0.018f * float(i)) * side, -0.01f, 0.065f},
                {0.016f, 0.018f, 0.05f}, k.skin, {25.0f, 0.0f, 0.0f});
        box(t, "Thumb", {-0.045f * side, -0.005f, 0.02f}, {0.018f, 0.018f, 0.05f}, k.skin, {0.0f, -30.0f * side, 0.0f});
        limb(t, "Forearm", {0.0f, 0.0f, -0.04f}, {0.06f * side, -0.1f, -0.4f}, 0.075f, k.sleeve);
    }

    const ModelKit& k;
};

// Makes a group without a mesh, used as a marker: its transform gives a place and direction that
// follow the model when it moves.
Transform& empty(Builder& b, Transform& parent, const std::string& name, Vec3 at)
{
    return b.group(parent, name, at).transform();
}

// The slide is the moving action, and the muzzle and both ejection markers are children of the
// model group, so they stay put when the slide moves.
ItemModel pistol(Builder& b, Transform& root, bool hands)
{
    const ModelKit& k = b.k;
    ItemModel m;
    Transform& g = b.group(root, "Model", {0.13f, -0.15f, 0.42f}).transform();
    m.pivot = &empty(b, g, "Pivot", {0.0f, -0.04f, 0.0f});
    b.box(g, "Frame", {0.0f, 0.0f, 0.04f}, {0.028f, 0.026f, 0.15f}, k.polymer);
    Transform& slide = b.box(g, "Slide", {0.0f, 0.027f, 0.05f}, {0.031f, 0.03f, 0.18f}, k.gunmetal).transform();
    // Children of the slide are measured in fractions of its size, not in metres. A height of 0.6
    // means 0.6 * 0.03 = 0.018 above its centre, and 0.45 along z means 0.081 forward. Resizing
    // the slide moves and stretches the sights with it.
    b.box(slide, "FrontSight", {0.0f, 0.6f, 0.45f}, {0.15f, 0.25f, 0.04f}, k.polymer);
    b.box(slide, "RearSight", {0.0f, 0.6f, -0.45f}, {0.5f, 0.25f, 0.04f}, k.polymer);
    b.box(slide, "Ejection", {0.4f, 0.25f, 0.05f}, {0.3f, 0.35f, 0.2f}, k.steel);
    m.action = &slide;
    // The offset is in the model group's unscaled space, so it is plain metres: added to the
    // slide's resting z of 0.05 it gives 0.015.
    m.actionEmptyOffset = {0.0f, 0.0f, -0.035f};
    b.tube(g, "Barrel", {0.0f, 0.027f, 0.142f}, 0.012f, 0.008f, k.steel);
    m.muzzle = &empty(b, g, "Muzzle", {0.0f, 0.027f, 0.15f});
    b.box(g, "Grip", {0.0f, -0.055f, -0.012f}, {0.029f, 0.105f, 0.047f}, k.polymer, {-12.0f, 0.0f, 0.0f});
    b.box(g, "TriggerGuard", {0.0f, -0.03f, 0.045f}, {0.008f, 0.006f, 0.05f}, k.polymer);
    b.box(g, "Trigger", {0.0f, -0.016f, 0.03f}, {0.006f, 0.018f, 0.006f}, k.steel);
    // Only the base plate is modelled, just under the grip's lower end and with the same 12 degree
    // tilt. It is a sibling of the grip, so it can be moved or hidden by itself.
    m.magazine = &b.box(g, "Magazine", {0.0f, -0.11f, -0.024f}, {0.026f, 0.014f, 0.044f}, k.steel,
                        {-12.0f, 0.0f, 0.0f})
                      .transform();
    m.casingEjection = &empty(b, g, "CasingEjection", {0.02f, 0.035f, 0.06f});
    m.magazineEjection = &empty(b, g, "MagazineEjection", {0.0f, -0.12f, -0.025f});
    if (hands)
    {
        b.gripHand(g, {0.0f, -0.005f, -0.012f});
        b.supportHand(g, {-0.012f, -0.06f, 0.005f});
    }
    return m;
}

// Fills in cylinder and rounds where the other guns set an action, and sets no magazine, so code
// that takes an ItemModel has to allow for parts a kind doesn't have.
ItemModel revolver(Builder& b, Transform& root, bool hands)
{
    const ModelKit& k = b.k;
    ItemModel m;
    Transform& g = b.group(root, "Model", {0.13f, -0.15f, 0.4f}).transform();
    m.pivot = &empty(b, g, "Pivot", {0.0f, -0.04f, 0.0f});
    b.box(g, "Frame", {0.0f, 0.01f, 0.045f}, {0.024f, 0.04f, 0.07f}, k.steel);
    b.tube(g, "Barrel", {0.0f, 0.024f, 0.14f}, 0.02f, 0.15f, k.steel);
    b.box(g, "BarrelRib", {0.0f, 0.036f, 0.14f}, {0.008f, 0.008f, 0.15f}, k.steel);
    b.box(g, "FrontSight", {0.0f, 0.043f, 0.21f}, {0.004f, 0.01f, 0.012f}, k.gunmetal);
    b.tube(g, "EjectorRod", {0.0f, 0.005f, 0.12f}, 0.008f, 0.07f, k.gunmetal);
    m.muzzle = &empty(b, g, "Muzzle", {0.0f, 0.024f, 0.217f});
    // The cylinder turns about its axis (z); six chambers round it.
    Transform& cyl = b.group(g, "Cylinder", {0.0f, 0.012f, 0.045f}).transform();
    // The drum is a part inside the unscaled cylinder group, next to the rounds. Turning the group
    // carries them all without distorting the rounds.
    b.tube(cyl, "Drum", {}, 0.042f, 0.045f, k.gunmetal);
    for (int i = 0; i < 6; ++i)
    {
        // Chambers are 60 degrees apart, starting at the top and going clockwise as seen from
        // behind. Round 1 is at (0, 0.0135) and round 2 at about (0.0117, 0.0068), so a turn of 60
        // degrees about z moves each round to its neighbour's place.
        const float a = float(i) * 60.0f * Mathf::Deg2Rad;
        // The drum's back face is at z -0.0225. Discs 0.003 thick centred at -0.0235 are sunk in
        // by 0.5 mm and stand out by 2.5 mm, enough to be seen.
        const Vec3 at{std::sin(a) * 0.0135f, std::cos(a) * 0.0135f, -0.0235f};
        GameObject& round = b.group(cyl, "Round" + std::to_string(i + 1), at);
        ItemModel::Round r;
        r.object = &round;
        // The rim and primer show at the back of the chamber; a fired case
        // is darker and its primer struck.
        r.full = b.tube(round.transform(), "Full", {}, 0.0095f, 0.003f, k.brass).getComponent<MeshRenderer>();
        // Both discs fill exactly the same space, so only one should be shown at a time. Their
        // renderers are kept so that a round can switch between them.
        r.spent = b.tube(round.transform(), "Spent", {}, 0.0095f, 0.003f, k.spent).getComponent<MeshRenderer>();
        // The order of rounds follows the chamber angle, so index i lies at i * 60 degrees in the
        // cylinder's own space.
        m.rounds.push_back(r);
    }
    m.cylinder = &cyl;
    b.box(g, "Hammer", {0.0f, 0.038f, 0.0f}, {0.008f, 0.018f, 0.014f}, k.gunmetal, {-30.0f, 0.0f, 0.0f});
    b.box(g, "Grip", {0.0f, -0.05f, -0.01f}, {0.026f, 0.095f, 0.04f}, k.wood, {-18.0f, 0.0f, 0.0f});
    b.box(g, "TriggerGuard", {0.0f, -0.022f, 0.038f}, {0.007f, 0.006f, 0.04f}, k.steel);
    m.casingEjection = &empty(b, g, "CasingEjection", {0.0f, 0.012f, 0.02f});
    m.magazineEjection = &empty(b, g, "MagazineEjection", {0.0f, 0.0f, 0.03f});
    if (hands)
    {
        b.gripHand(g, {0.0f, -0.002f, -0.01f});
        b.supportHand(g, {-0.012f, -0.055f, 0.005f});
    }
    return m;
}

// The magazine is a whole box below the receiver, and the action is the small charging handle on
// the right side.
ItemModel rifle(Builder& b, Transform& root, bool hands)
{
    const ModelKit& k = b.k;
    ItemModel m;
    Transform& g = b.group(root, "Model", {0.14f, -0.16f, 0.3f}).transform();
    m.pivot = &empty(b, g, "Pivot", {0.0f, -0.02f, 0.06f});
    b.box(g, "Receiver", {0.0f, 0.02f, 0.06f}, {0.04f, 0.055f, 0.24f}, k.gunmetal);
    b.box(g, "CarryRail", {0.0f, 0.053f, 0.06f}, {0.02f, 0.012f, 0.2f}, k.polymer);
    b.box(g, "RearSight", {0.0f, 0.068f, -0.03f}, {0.02f, 0.02f, 0.02f}, k.polymer);
    // Runs from z 0.18 to 0.4, so its back end meets the receiver's front. Changing the length of
    // one means shifting the other.
    b.box(g, "Handguard", {0.0f, 0.018f, 0.29f}, {0.045f, 0.05f, 0.22f}, k.polymer);
    b.tube(g, "Barrel", {0.0f, 0.02f, 0.47f}, 0.016f, 0.16f, k.gunmetal);
    b.box(g, "FrontSight", {0.0f, 0.05f, 0.42f}, {0.008f, 0.04f, 0.01f}, k.gunmetal);
    b.tube(g, "FlashHider", {0.0f, 0.02f, 0.56f}, 0.022f, 0.03f, k.polymer);
    // The flash hider ends at z 0.575, so the marker sits 5 mm in front of it, clear of the
    // geometry.
    m.muzzle = &empty(b, g, "Muzzle", {0.0f, 0.02f, 0.58f});
    b.box(g, "Stock", {0.0f, 0.0f, -0.16f}, {0.038f, 0.06f, 0.2f}, k.polymer);
    b.box(g, "Grip", {0.0f, -0.045f, -0.02f}, {0.028f, 0.08f, 0.038f}, k.polymer, {-20.0f, 0.0f, 0.0f});
    m.magazine =
        &b.box(g, "Magazine", {0.0f, -0.06f, 0.1f}, {0.026f, 0.12f, 0.05f}, k.gunmetal, {12.0f, 0.0f, 0.0f}).transform();
    // The receiver's side is at x 0.02 and the handle reaches 0.03, so 1 cm of it sticks out. Its
    // empty offset takes it from z 0.09 to 0.04, still alongside the receiver.
    Transform& bolt = b.box(g, "ChargingHandle", {0.024f, 0.03f, 0.09f}, {0.012f, 0.012f, 0.03f}, k.steel).transform();
    m.action = &bolt;
    m.actionEmptyOffset = {0.0f, 0.0f, -0.05f};
    m.casingEjection = &empty(b, g, "CasingEjection", {0.03f, 0.025f, 0.06f});
    m.magazineEjection = &empty(b, g, "MagazineEjection", {0.0f, -0.12f, 0.11f});
    if (hands)
    {
        b.gripHand(g, {0.0f, -0.01f, -0.02f});
        b.supportHand(g, {0.0f, -0.012f, 0.28f});
    }
    return m;
}

// The pump is the moving action. The magazine tube is a fixed part and is not recorded as the
// model's magazine.
ItemModel shotgun(Builder& b, Transform& root, bool hands)
{
    const ModelKit& k = b.k;
    ItemModel m;
    Transform& g = b.group(root, "Model", {0.14f, -0.16f, 0.3f}).transform();
    m.pivot = &empty(b, g, "Pivot", {0.0f, -0.02f, 0.08f});
    b.box(g, "Receiver", {0.0f, 0.015f, 0.05f}, {0.042f, 0.055f, 0.18f}, k.gunmetal);
    b.tube(g, "Barrel", {0.0f, 0.03f, 0.37f}, 0.024f, 0.46f, k.gunmetal);
    b.tube(g, "MagazineTube", {0.0f, 0.0f, 0.33f}, 0.022f, 0.38f, k.gunmetal);
    b.box(g, "Bead", {0.0f, 0.045f, 0.59f}, {0.006f, 0.006f, 0.006f}, k.brass);
    m.muzzle = &empty(b, g, "Muzzle", {0.0f, 0.03f, 0.6f});
    // A group holds the forend and its grooves, so they slide as one and the grooves can be given
    // in metres, unlike the pistol's sights.
    Transform& pump = b.group(g, "Pump", {0.0f, -0.004f, 0.3f}).transform();
    b.box(pump, "Forend", {}, {0.045f, 0.04f, 0.13f}, k.wood);
    // Grooves lie at z -0.045, -0.015, 0.015 and 0.045, inside the forend's half length of 0.065.
    // They reach x 0.024 against its side at 0.0225, so they stand out by 1.5 mm.
    for (int i = 0; i < 4; ++i)
        b.box(pump, "Groove" + std::to_string(i + 1), {0.023f, 0.0f, -0.045f + 0.03f * float(i)},
              {0.002f, 0.032f, 0.008f}, k.polymer);
    m.action = &pump;
    // Takes the pump from z 0.3 to 0.24. The forend's back end is then at 0.175, still ahead of
    // the receiver's front at 0.14.
    m.actionEmptyOffset = {0.0f, 0.0f, -0.06f};
    b.box(g, "Stock", {0.0f, -0.02f, -0.17f}, {0.04f, 0.075f, 0.26f}, k.wood, {-6.0f, 0.0f, 0.0f});
    b.box(g, "Grip", {0.0f, -0.035f, -0.03f}, {0.03f, 0.06f, 0.04f}, k.wood, {-25.0f, 0.0f, 0.0f});
    b.box(g, "TriggerGuard", {0.0f, -0.022f, 0.02f}, {0.008f, 0.008f, 0.05f}, k.steel);
    m.casingEjection = &empty(b, g, "CasingEjection", {0.028f, 0.02f, 0.06f});
    m.magazineEjection = &empty(b, g, "MagazineEjection", {0.0f, -0.03f, 0.1f});
    if (hands)
    {
        b.gripHand(g, {0.0f, -0.005f, -0.03f});
        b.supportHand(g, {0.0f, -0.03f, 0.3f});
    }
    return m;
}

// The body points along z with a slight tilt of the whole model, and the beam marker inherits that
// tilt.
ItemModel flashlight(Builder& b, Transform& root, bool hands)
{
    const ModelKit& k = b.k;
    ItemModel m;
    Transform& g = b.group(root, "Model", {0.15f, -0.15f, 0.4f}, {-4.0f, -4.0f, 0.0f}).transform();
    m.pivot = &empty(b, g, "Pivot", {0.0f, 0.0f, 0.0f});
    b.tube(g, "Body", {0.0f, 0.0f, 0.03f}, 0.032f, 0.16f, k.polymer);
    b.tube(g, "Head", {0.0f, 0.0f, 0.125f}, 0.048f, 0.04f, k.gunmetal);
    b.tube(g, "Lens", {0.0f, 0.0f, 0.146f}, 0.04f, 0.003f, k.lens);
    b.box(g, "Switch", {0.0f, 0.018f, 0.06f}, {0.01f, 0.006f, 0.014f}, k.plastic);
    b.tube(g, "TailCap", {0.0f, 0.0f, -0.055f}, 0.034f, 0.015f, k.steel);
    // The lens ends at z 0.1475, so the marker lies just in front of it and a light mounted there
    // starts outside the torch.
    m.lightMount = &empty(b, g, "Beam", {0.0f, 0.0f, 0.15f});
    if (hands)
    {
        // The fist round the body, thumb on the switch.
        GameObject& h = b.group(g, "RightHand", {0.0f, 0.0f, 0.03f});
        Transform& t = h.transform();
        b.box(t, "Fist", {0.0f, -0.004f, 0.0f}, {0.05f, 0.05f, 0.085f}, k.skin);
        b.box(t, "Thumb", {-0.01f, 0.024f, 0.03f}, {0.016f, 0.014f, 0.045f}, k.skin);
        b.limb(t, "Wrist", {0.0f, -0.01f, -0.04f}, {0.01f, -0.03f, -0.1f}, 0.05f, k.skin);
        b.limb(t, "Forearm", {0.01f, -0.03f, -0.09f}, {0.08f, -0.15f, -0.42f}, 0.075f, k.sleeve);
        // The idle left hand hangs from the item root, not the model group, so the torch's tilt
        // doesn't turn it and moving the group leaves it in place.
        b.relaxedHand(root, {-0.2f, -0.24f, 0.3f}, -1.0f);
    }
    return m;
}

ItemModel medkit(Builder& b, Transform& root, bool hands)
{
    const ModelKit& k = b.k;
    ItemModel m;
    Transform& g = b.group(root, "Model", {0.0f, -0.16f, 0.42f}, {-20.0f, 0.0f, 0.0f}).transform();
    m.pivot = &empty(b, g, "Pivot", {});
    b.box(g, "Case", {}, {0.2f, 0.14f, 0.06f}, k.red);
    // The case's near face is at z -0.03 and the bars fill -0.032 to -0.03, resting on it towards
    // the holder. Bar and post overlap in one plane, which doesn't show because they share a
    // material.
    b.box(g, "CrossBar", {0.0f, 0.0f, -0.031f}, {0.09f, 0.025f, 0.002f}, k.white);
    b.box(g, "CrossPost", {0.0f, 0.0f, -0.031f}, {0.025f, 0.09f, 0.002f}, k.white);
    b.box(g, "Handle", {0.0f, 0.08f, 0.0f}, {0.08f, 0.015f, 0.02f}, k.polymer);
    b.box(g, "Latch", {0.0f, -0.07f, -0.01f}, {0.03f, 0.01f, 0.02f}, k.steel);
    if (hands)
    {
        // Both hands hold it by its sides.
        for (float side : {1.0f, -1.0f})
        {
            // The case is 0.1 from centre to side. A hand at 0.11 puts its palm just outside that,
            // and the fingers reach back inwards across the far face.
            GameObject& h = b.group(g, side > 0 ? "RightHand" : "LeftHand", {0.11f * side, -0.01f, 0.0f});
            Transform& t = h.transform();
            b.box(t, "Palm", {0.006f * side, 0.0f, 0.005f}, {0.025f, 0.085f, 0.07f}, k.skin);
            b.box(t, "Fingers", {-0.012f * side, 0.0f, 0.036f}, {0.04f, 0.075f, 0.016f}, k.skin);
            b.limb(t, "Forearm", {0.01f * side, -0.04f, -0.03f}, {0.08f * side, -0.2f, -0.38f}, 0.075f, k.sleeve);
        }
    }
    return m;
}

ItemModel bandage(Builder& b, Transform& root, bool hands)
{
    const ModelKit& k = b.k;
    ItemModel m;
    Transform& g = b.group(root, "Model", {0.06f, -0.15f, 0.38f}).transform();
    m.pivot = &empty(b, g, "Pivot", {});
    // Placed through the kit directly because the roll lies along x, while tube gives a cylinder
    // along z. The 90 degree roll tips it over sideways.
    kit::part(g, "Roll", k.cylinder, {}, {0.055f, 0.06f, 0.055f}, k.cloth, {0.0f, 0.0f, 90.0f}, kit::NoShadows);
    // At 0.061 against 0.06 the core shows 0.5 mm at both ends of the roll. With equal lengths the
    // end faces would coincide and flicker.
    kit::part(g, "Core", k.cylinder, {}, {0.02f, 0.061f, 0.02f}, k.white, {0.0f, 0.0f, 90.0f}, kit::NoShadows);
    // The loose end slopes down to the left, to about x -0.093, where the left fist takes hold of
    // it.
    b.box(g, "Strip", {-0.06f, -0.02f, 0.0f}, {0.07f, 0.002f, 0.058f}, k.cloth, {0.0f, 0.0f, 20.0f});
    if (hands)
    {
        GameObject& r = b.group(g, "RightHand", {0.04f, -0.01f, 0.0f});
        b.box(r.transform(), "Fist", {0.01f, 0.0f, 0.0f}, {0.04f, 0.06f, 0.07f}, k.skin);
        b.limb(r.transform(), "Forearm", {0.02f, -0.02f, -0.03f}, {0.1f, -0.16f, -0.38f}, 0.075f, k.sleeve);
        GameObject& l = b.group(g, "LeftHand", {-0.1f, -0.025f, 0.0f});
        b.box(l.transform(), "Fist", {-0.01f, 0.0f, 0.0f}, {0.04f, 0.06f, 0.07f}, k.skin);
        b.limb(l.transform(), "Forearm", {-0.02f, -0.02f, -0.03f}, {-0.12f, -0.16f, -0.38f}, 0.075f, k.sleeve);
    }
    return m;
}

ItemModel compass(Builder& b, Transform& root, bool hands)
{
    const ModelKit& k = b.k;
    ItemModel m;
    // Held flat before the chest, tilted up to be read.
    Transform& g = b.group(root, "Model", {0.02f, -0.15f, 0.36f}, {-40.0f, 0.0f, 0.0f}).transform();
    m.pivot = &empty(b, g, "Pivot", {});
    kit::part(g, "Case", k.cylinder, {}, {0.07f, 0.014f, 0.07f}, k.brass, {}, kit::NoShadows);
    // The case's top is at y 0.007. The face, centred at 0.0072 and 0.001 thick, straddles it and
    // shows 0.7 mm above the rim.
    kit::part(g, "Face", k.cylinder, {0.0f, 0.0072f, 0.0f}, {0.062f, 0.001f, 0.062f}, k.white, {}, kit::NoShadows);
    b.box(g, "Lug", {0.0f, 0.0f, 0.04f}, {0.012f, 0.01f, 0.012f}, k.brass);
    // An unscaled group at the dial's centre, so turning it about its y axis swings the needle
    // without stretching it. It is raised so the needle clears most of the face's thickness.
    Transform& rose = b.group(g, "Rose", {0.0f, 0.0085f, 0.0f}).transform();
    // The needle: red to north (+z), white to south.
    b.box(rose, "North", {0.0f, 0.0f, 0.013f}, {0.006f, 0.002f, 0.026f}, k.red);
    // Each half is 0.026 long and centred 0.013 from the middle, so the two meet at the turning
    // point and their tips stay within the face's radius of 0.031.
    b.box(rose, "South", {0.0f, 0.0f, -0.013f}, {0.006f, 0.002f, 0.026f}, k.gunmetal);
    m.rose = &rose;
    if (hands)
    {
        GameObject& h = b.group(g, "LeftHand", {0.0f, -0.012f, -0.01f});
        b.box(h.transform(), "Palm", {}, {0.08f, 0.012f, 0.09f}, k.skin);
        b.limb(h.transform(), "Forearm", {-0.02f, -0.01f, -0.05f}, {-0.12f, -0.1f, -0.4f}, 0.075f, k.sleeve);
    }
    return m;
}

// Takes no hands flag because the hands are the model. Its group sits at the item's origin, so the
// hand positions are directly in item space, and the pivot lies midway between them.
ItemModel bareHands(Builder& b, Transform& root)
{
    ItemModel m;
    Transform& g = b.group(root, "Model", {}).transform();
    m.pivot = &empty(b, g, "Pivot", {0.0f, -0.15f, 0.38f});
    b.relaxedHand(g, {0.2f, -0.18f, 0.4f}, 1.0f);
    b.relaxedHand(g, {-0.2f, -0.18f, 0.4f}, -1.0f);
    return m;
}

} // namespace

// Adds a new "Model" group under item on each call and doesn't remove an earlier one. withHands
// has no effect for ItemKind::Hands.
ItemModel buildItemModel(const ModelKit& kit, Transform& item, ItemKind kind, bool withHands)
{
    Builder b(kit);
    switch (kind)
    {
    case ItemKind::Hands: return bareHands(b, item);
    case ItemKind::Pistol: return pistol(b, item, withHands);
    case ItemKind::Revolver: return revolver(b, item, withHands);
    case ItemKind::AssaultRifle: return rifle(b, item, withHands);
    case ItemKind::Shotgun: return shotgun(b, item, withHands);
    case ItemKind::Flashlight: return flashlight(b, item, withHands);
    case ItemKind::Medkit: return medkit(b, item, withHands);
    case ItemKind::Bandage: return bandage(b, item, withHands);
    case ItemKind::Compass: return compass(b, item, withHands);
    }
    // Reached only for a kind without a case above: nothing is added to the scene and the result
    // is a default ItemModel.
    return {};
}

} // namespace hf::sandbox
