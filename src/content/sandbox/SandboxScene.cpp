/*
 * Builds the sandbox level in code: managers, interface, lighting, walkable test pieces,
 * interactive objects, then the player and the other sandbox content. Small helpers turn extents,
 * tops and angles into blocks, many of them tagged with a surface name. One set of materials and
 * one model kit are created in buildSandboxScene and passed down by reference, so the pieces share
 * them. The order there matters where a step uses an earlier result: the note needs the
 * interface's panel, and the player needs the model kit.
 */
#include "content/sandbox/SandboxScene.h"

#include "content/kit/AssetRoot.h"
#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/sandbox/FrameworkPlayerTemplate.h"
#include "content/sandbox/HoldSwitch.h"
#include "content/sandbox/ReadableNote.h"
#include "content/sandbox/SandboxDoor.h"
#include "content/sandbox/SandboxDump.h"
#include "content/sandbox/SandboxHud.h"
#include "content/sandbox/SandboxSounds.h"
#include "content/sandbox/VitalsZone.h"
#include "content/sandbox/hud/SandboxDisplays.h"
#include "content/sandbox/equipment/SandboxEquipment.h"
#include "content/sandbox/equipment/ShootingRange.h"
#include "content/sandbox/world/SandboxWorld.h"
#include "content/sandbox/weapons/SandboxWeapons.h"
#include "content/sandbox/pickups/SandboxPickups.h"
#include "framework/core/AudioUtils.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentDump.h"
#include "framework/equipment/WorldManager.h"
#include "framework/hud/GameManager.h"
#include "framework/hud/Panel.h"
#include "framework/player/PlayerAudio.h"
#include "framework/player/PlayerInteraction.h"
#include "framework/world/FrameworkWorldDump.h"
#include "framework/world/PoolingManager.h"
#include "framework/world/SurfaceIdentity.h"
#include "framework/world/SurfaceManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"
#include "platform/render/Texture.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <memory>
#include <string>

namespace hf
{

namespace
{

using kit::block;
using MaterialRef = std::shared_ptr<Material>;

// Used for both the fog and the camera's background, so that distant objects fade into the sky.
// Give them different colours and far objects would stand out as silhouettes.
const Color SkyColour{0.36f, 0.42f, 0.5f, 1.0f};
// The default raycast layers with the player's own bit cleared. Rays for equipment, footsteps and
// interaction start at or near the body and would otherwise hit its colliders first.
constexpr uint32_t WorldMask = LayerMask::DefaultRaycastLayers & ~LayerMask::layerBit(SandboxPlayerLayer);

// The member initialisers create the materials, so constructing this struct makes the full set.
// Pass the one instance on by reference; constructing another repeats each kit::material call.
struct SandboxMaterials
{
    MaterialRef grass = kit::material("SandboxGrass", Color(0.2f, 0.34f, 0.14f));
    MaterialRef dirt = kit::material("SandboxDirt", Color(0.36f, 0.26f, 0.17f));
    MaterialRef concrete = kit::material("SandboxConcrete", Color(0.52f, 0.52f, 0.5f));
    MaterialRef metal = kit::material("SandboxMetal", Color(0.45f, 0.5f, 0.56f));
    MaterialRef wood = kit::material("SandboxWood", Color(0.48f, 0.32f, 0.17f));
    MaterialRef plaster = kit::material("SandboxPlaster", Color(0.7f, 0.66f, 0.58f));
    MaterialRef water = kit::material("SandboxWater", Color(0.12f, 0.3f, 0.45f), Color(0.01f, 0.04f, 0.07f));
    MaterialRef glass = kit::material("SandboxGlass", Color(0.6f, 0.8f, 0.85f), Color(0.05f, 0.08f, 0.09f));
    MaterialRef hurt = kit::material("SandboxHurt", Color(0.5f, 0.06f, 0.04f), Color(0.6f, 0.05f, 0.02f));
    MaterialRef heal = kit::material("SandboxHeal", Color(0.08f, 0.45f, 0.15f), Color(0.05f, 0.5f, 0.12f));
    MaterialRef paper = kit::material("SandboxPaper", Color(0.9f, 0.86f, 0.72f), Color(0.12f, 0.11f, 0.08f));
    MaterialRef lamp = kit::material("SandboxLamp", Color(1.0f, 0.9f, 0.7f), Color(1.6f, 1.3f, 0.8f));
    MaterialRef signal = kit::material("SandboxSignal", Color(0.9f, 0.7f, 0.2f), Color(0.8f, 0.5f, 0.1f));
};

// A floor slab whose top is at `top`, spanning [x0, x1] × [z0, z1], on a surface.
GameObject& floor(Transform& parent, const std::string& name, float x0, float x1, float z0, float z1, float top,
                  const MaterialRef& material, const std::string& surface, float thickness = 0.2f)
{
    // A block is placed by its centre, so half the thickness is taken off to keep the walking
    // surface at `top`. The water strip, with top 0.03 and thickness 0.2, is centred at -0.07:
    // most of it is below ground and only 3 cm show. Pass a thickness equal to `top` for a piece
    // that is solid down to the ground.
    GameObject& slab = block(parent, name, {(x0 + x1) / 2, top - thickness / 2, (z0 + z1) / 2},
                             {x1 - x0, thickness, z1 - z0}, material);
    slab.addComponent<Travane::SurfaceIdentity>([&](Travane::SurfaceIdentity& s) { s.m_Surface = surface; });
    return slab;
}

// A slab tilted up towards +z by `degrees`, its low edge on the ground at z0.
GameObject& slope(Transform& parent, const std::string& name, float x0, float x1, float z0, float degrees, float rise,
                  const MaterialRef& material)
{
    // The rise is the side opposite the angle, the slab's length the hypotenuse and the run the
    // ground it covers. For the ramp, 20 degrees and 10 m give a length of about 29.2 m and a run
    // of about 27.5 m. The angle has to be above zero, since both divisions fail there.
    const float rad = degrees * Mathf::Deg2Rad;
    const float length = rise / std::sin(rad);
    const float run = rise / std::tan(rad);
    // The middle of the incline: half the rise up and half the run along, so that the ends fall at
    // z0 on the ground and at z0 + run at full height.
    GameObject& o = kit::child(parent, name, {(x0 + x1) / 2, rise / 2, z0 + run / 2});
    // Negative because a positive turn about x would tip the +z end down.
    o.transform().setLocalRotation(Quat::euler(-degrees, 0, 0));
    // Moved down by half its thickness within the tilted parent, so that its upper face, and not
    // its middle, lies on the calculated incline.
    block(o.transform(), name + "Slab", {0, -0.1f, 0}, {x1 - x0, 0.2f, length}, material)
        .addComponent<Travane::SurfaceIdentity>([](Travane::SurfaceIdentity& s) { s.m_Surface = "Concrete"; });
    return o;
}

// A picture of one colour, made when first read.
std::shared_ptr<Texture> plainPicture(const std::string& name, Color c)
{
    // The colour is captured by value because the picture is made later, after this function has
    // returned.
    return std::make_shared<Texture>(
        [c] {
            Image image(4, 4);
            for (size_t i = 0; i < image.rgba.size(); i += 4)
                for (size_t k = 0; k < 4; ++k)
                    image.rgba[i + k] = uint8_t(Mathf::clamp01(k == 0   ? c.r
                                                               : k == 1 ? c.g
                                                               : k == 2 ? c.b
                                                                        : 1.0f) *
                                                255.0f);
            return image;
        },
        name);
}

// The flat ground, a terrain painted grass with dirt on the path and the patch
// (its layers named as the surfaces' textures are). It reaches well past the
// 10 m ledge's far end: a walk off it lands some 5 m on, and west past the
// shooting range's 50 m board.
void terrainGround(Transform& root)
{
    // Covers x from -64 to 40 and z from -30 to 70. A texel is half a metre, so the paint map is
    // 208 by 200.
    constexpr float X0 = -64, Z0 = -30, SizeX = 104, SizeZ = 100, Texel = 0.5f;
    auto data = std::make_shared<TerrainData>();
    data->size = {SizeX, SizeZ};
    // Two samples each way, all zero, are the smallest grid that describes a flat surface.
    data->setHeights(2, 2, {0, 0, 0, 0});
    data->layers = {{"Grass", plainPicture("Grass", Color(0.2f, 0.34f, 0.14f))},
                    {"Dirt", plainPicture("Dirt", Color(0.36f, 0.26f, 0.17f))}};
    const int w = int(SizeX / Texel), h = int(SizeZ / Texel);
    const struct
    {
        float x0, x1, z0, z1;
    } dirt[] = {{-1.5f, 1.5f, -14, 16}, {-8, -2, -14, -8}};
    // Two weights per texel, side by side: grass, then dirt, in the order of the layers above.
    // They start at zero and one of the two is set to 1 below, so each texel's weights add up to
    // 1.
    std::vector<float> weights(size_t(w) * size_t(h) * 2);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            // Samples the middle of the texel; the first is at x = -64 + 0.25 = -63.75. The
            // rectangles' edges lie on half metres, so a centre never falls on an edge and the
            // strict comparisons don't lose a row.
            const float x = X0 + (float(i) + 0.5f) * Texel, z = Z0 + (float(j) + 0.5f) * Texel;
            bool onDirt = false;
            for (const auto& d : dirt)
                onDirt = onDirt || (x > d.x0 && x < d.x1 && z > d.z0 && z < d.z1);
            // Rows follow z and columns follow x. A dirt texel at i = 1, j = 0 sets index (0 + 1)
            // × 2 + 1 = 3; grass there would set 2.
            weights[(size_t(j) * size_t(w) + size_t(i)) * 2 + (onDirt ? 1 : 0)] = 1.0f;
        }
    data->setAlphamaps(w, h, std::move(weights));
    // The object stands at the low corner, not the middle, because the terrain extends from its
    // origin towards +x and +z. The paint loop uses the same X0 and Z0, which keeps the path at
    // its intended world position.
    GameObject& o = kit::child(root, "Ground", {X0, 0, Z0});
    // The collider and the terrain take their heights from the same data, so what is walked on
    // matches what is drawn. The heights have to be set before this point.
    o.addComponent<HeightfieldCollider>([&](HeightfieldCollider& c) {
        c.setGrid({data->countX(), data->countZ(), SizeX, SizeZ, data->heightsInMetres()});
    });
    o.addComponent<Terrain>([&](Terrain& t) { t.data = data; });
}

void ground(Transform& root, const SandboxMaterials& m)
{
    terrainGround(root);
    floor(root, "WaterStrip", -24, -18, -12, 12, 0.03f, m.water, "Water");
}

void yard(Transform& root, const SandboxMaterials& m)
{
    floor(root, "ConcreteYard", 4, 18, -10, 6, 0.04f, m.concrete, "Concrete");
    // Lies within the concrete yard, so its top is 2 cm above the yard's 0.04. At equal heights
    // the two faces would coincide and flicker.
    floor(root, "GlassTiles", 6, 10, -9, -6, 0.06f, m.glass, "Glass");
    floor(root, "MetalFloor", -12, -4, -5, 2, 0.06f, m.metal, "Metal");
    floor(root, "WoodDeck", 2, 3.8f, -2, 4, 0.08f, m.wood, "Wood");
    // Ten steps of 0.2 m up to a ledge 2 m high.
    for (int i = 0; i < 10; ++i)
        floor(root, "Step" + std::to_string(i + 1), 14, 17, 6 + 0.35f * float(i), 6 + 0.35f * float(i + 1),
              0.2f * float(i + 1), m.concrete, "Concrete", 0.2f * float(i + 1));
    // The tenth step ends at z = 6 + 0.35 × 10 = 9.5 with its top at 2 m, so the ledge starts
    // right there at the same height. Changing the step depth or count means moving this edge too.
    floor(root, "Ledge2m", 13, 18, 9.5f, 13, 2.0f, m.concrete, "Concrete", 2.0f);
    // Too steep to climb (the player's limit is 45 degrees).
    slope(root, "SteepSlope", 4, 8, 8, 55.0f, 3.0f, m.concrete);
}

void ramp(Transform& root, const SandboxMaterials& m)
{
    // 20 degrees up along +z to 10 m, with ledges to walk off on its east side.
    const float degrees = 20.0f;
    const float z0 = 14.0f;
    // The same formula slope() uses for its run, needed here to place the ledges. The two have to
    // agree, or the ledges no longer meet the ramp.
    const float run = 10.0f / std::tan(degrees * Mathf::Deg2Rad);
    slope(root, "Ramp", 20, 23, z0, degrees, 10.0f, m.concrete);
    for (float h : {5.0f, 10.0f})
    {
        // Height grows evenly along the run, so the ramp reaches 5 m at z = 14 + 13.7 = 27.7 and
        // 10 m at about 41.5.
        const float z = z0 + h / 10.0f * run;
        const std::string name = "Ledge" + std::to_string(int(h)) + "m";
        // The 5 m ledge sits beside the ramp, from x = 23, and is level with it only at z. The 10
        // m ledge begins where the ramp ends and reaches past both of its sides.
        if (h < 10.0f)
            floor(root, name, 23, 27, z - 2.0f, z + 1.0f, h, m.metal, "Metal", 0.3f);
        else
            floor(root, name, 19, 27, z, z + 4.0f, h, m.metal, "Metal", 0.3f);
    }
}

void crawlSpaces(Transform& root, const SandboxMaterials& m)
{
    // A 1.4 m gap to crouch through and a 0.9 m one to crawl through prone.
    const struct
    {
        const char* name;
        float x0, x1, gap;
    } spaces[] = {{"CrouchSpace", -8, -5, 1.4f}, {"ProneSpace", -4, -1.8f, 0.9f}};
    // The gaps are set by the controller heights: 1.4 m admits the 1.2 m crouching capsule but not
    // the 1.8 m standing one, and 0.9 m admits only the 0.7 m prone one.
    for (const auto& s : spaces)
    {
        GameObject& o = kit::child(root, s.name);
        // Raised by half its 0.4 m thickness, so that the underside is exactly at the gap height.
        block(o.transform(), std::string(s.name) + "Roof", {(s.x0 + s.x1) / 2, s.gap + 0.2f, 20},
              {s.x1 - s.x0, 0.4f, 5}, m.concrete);
        // The walls stand outside x0 and x1 and leave the inner width free. Their height of gap +
        // 0.4 brings them level with the roof's top: 1.8 m for the crouch space.
        block(o.transform(), std::string(s.name) + "WallW", {s.x0 - 0.2f, (s.gap + 0.4f) / 2, 20},
              {0.4f, s.gap + 0.4f, 5}, m.concrete);
        block(o.transform(), std::string(s.name) + "WallE", {s.x1 + 0.2f, (s.gap + 0.4f) / 2, 20},
              {0.4f, s.gap + 0.4f, 5}, m.concrete);
    }
}

void lamp(Transform& parent, const std::string& name, Vec3 at, const SandboxMaterials& m, float range = 9.0f)
{
    GameObject& o = kit::child(parent, name, at);
    // The light is at the centre of this box, which would throw a shadow around its own light if
    // it cast one.
    kit::mesh(o, Meshes::box({0.4f, 0.06f, 0.4f}), m.lamp, kit::NoShadows);
    kit::light(o, {.color = Color(1.0f, 0.85f, 0.62f), .intensity = 1.8f, .range = range});
}

void door(Scene& scene, Transform& house, const SandboxMaterials& m)
{
    // The hinge stands at the doorway's west post; the leaf turns with it.
    GameObject& hinge = kit::child(house, "DoorHinge", {-11.0f, 0.0f, 6.0f});
    // Offset by half its width, so the hinge axis runs along the leaf's west edge and not its
    // middle. It spans x = -11 to -9, and its top at 2.1 m meets the underside of the lintel, 2.55
    // - 0.45.
    GameObject& leaf = block(hinge.transform(), "Door", {1.0f, 1.05f, 0.0f}, {2.0f, 2.1f, 0.08f}, m.wood);
    // Belongs on the leaf, because SandboxDoor turns its parent; on the hinge it would swing the
    // house. The prompt set here has to match the closed state the door starts in, as the
    // component rewrites it only when used.
    leaf.addComponent<sandbox::SandboxDoor>([&](sandbox::SandboxDoor& d) {
        d.m_InteractionText = "Open the door";
        d.m_InteractionAudio.InteractionStartAudio = sandbox::frameworkSound(scene.runtime(), "door");
        d.m_InteractionAudio.RaycastStartAudio = sandbox::frameworkSound(scene.runtime(), "gaze");
    });
}

// Needs the finished interface, since the note refers to its reading panel and label. With null
// pointers there the note would still count reads but show nothing.
void house(Scene& scene, Transform& root, const SandboxMaterials& m, const sandbox::SandboxHud& hud)
{
    GameObject& o = kit::child(root, "House");
    Transform& h = o.transform();
    floor(h, "WoodFloor", -14, -6, 6, 14, 0.06f, m.wood, "Wood");
    block(h, "WallN", {-10, 1.5f, 14}, {8.4f, 3, 0.2f}, m.plaster);
    block(h, "WallW", {-14, 1.5f, 10}, {0.2f, 3, 8}, m.plaster);
    block(h, "WallE", {-6, 1.5f, 10}, {0.2f, 3, 8}, m.plaster);
    // The two south walls leave an opening from x = -11.2 to -8.8, which holds the door and the
    // lintel.
    block(h, "WallSW", {-12.6f, 1.5f, 6}, {2.8f, 3, 0.2f}, m.plaster);
    block(h, "WallSE", {-7.4f, 1.5f, 6}, {2.8f, 3, 0.2f}, m.plaster);
    block(h, "Lintel", {-10, 2.55f, 6}, {2.0f, 0.9f, 0.2f}, m.plaster);
    // The underside is at 3.1 - 0.1 = 3.0 m, resting on the 3 m walls.
    block(h, "Roof", {-10, 3.1f, 10}, {8.4f, 0.2f, 8.4f}, m.wood);
    lamp(h, "HouseLamp", {-10, 2.95f, 10}, m, 8.0f);
    door(scene, h, m);

    block(h, "Table", {-8, 0.4f, 12.5f}, {1.4f, 0.8f, 0.8f}, m.wood);
    // The tabletop is at 0.8 m and the note spans 0.82 to 0.84, so the two faces don't coincide.
    GameObject& note = block(h, "Note", {-8, 0.83f, 12.4f}, {0.3f, 0.02f, 0.4f}, m.paper);
    note.addComponent<sandbox::ReadableNote>([&](sandbox::ReadableNote& n) {
        n.m_InteractionText = "Read the note (hold)";
        n.m_Text = "Whoever finds this:\n\nthe switch in the yard wants a steady hand. Hold it until the "
                   "lamp answers.\n\nMind the red pad, and the drop from the high ledge.";
        n.m_ReadingPanel = Ref<Travane::Panel>(hud.readingPanel);
        n.m_ReadingLabel = Ref<Label>(hud.readingText);
        n.m_InteractionAudio.InteractionStartAudio = sandbox::frameworkSound(scene.runtime(), "note");
    });
}

void holdSwitch(Scene& scene, Transform& root, const SandboxMaterials& m)
{
    GameObject& post = block(root, "SwitchPost", {11, 0.6f, 4}, {0.2f, 1.2f, 0.2f}, m.metal);
    GameObject& light = kit::child(root, "SwitchLamp", {11, 3.2f, 4});
    kit::mesh(light, Meshes::sphere(0.25f), m.signal, kit::NoShadows);
    // Starts at zero intensity, which the switch's listener reads as off.
    Light& bulb = kit::light(light, {.color = Color(1.0f, 0.7f, 0.25f), .intensity = 0.0f, .range = 10.0f});
    GameObject& button = block(post.transform(), "Switch", {0, 0.65f, 0}, {0.3f, 0.2f, 0.3f}, m.signal);
    button.addComponent<sandbox::HoldSwitch>([&](sandbox::HoldSwitch& s) {
        s.m_InteractionText = "Hold to switch the lamp";
        // Equal to the default m_BarSeconds of InteractionPrompt, so the bar is full at the moment
        // the switch fires. A longer hold here would fill the bar too early unless both are
        // changed.
        s.m_HoldTime = 1.5f;
        s.m_InteractionAudio.InteractionStartAudio = sandbox::frameworkSound(scene.runtime(), "switch_click");
        s.m_FireAudio = sandbox::frameworkSound(scene.runtime(), "switch_fire");
        // The light's own intensity serves as the on/off state: the first firing takes it from 0
        // to 2.5, the next back to 0. The Ref is tested at each firing, in case the light has been
        // destroyed.
        s.m_OnFired.push_back([lit = Ref<Light>(&bulb)] {
            if (lit)
                lit->intensity = lit->intensity > 0.0f ? 0.0f : 2.5f;
        });
    });
}

void zones(Transform& root, const SandboxMaterials& m)
{
    const struct
    {
        const char* name;
        float x, perTick;
        const MaterialRef* material;
    } pads[] = {{"DamageZone", 5.0f, -10.0f, &m.hurt}, {"HealingZone", -5.0f, 10.0f, &m.heal}};
    // Both pads are the same component; the sign of perTick decides between harm and healing. The
    // object names serve as keys in the sandbox dump, so a new pad needs a name of its own.
    for (const auto& p : pads)
    {
        GameObject& pad = kit::child(root, p.name, {p.x, 0.0f, -12.0f});
        kit::mesh(pad, Meshes::box({3.0f, 0.04f, 3.0f}), *p.material, kit::NoShadows);
        kit::trigger(pad, {3.0f, 2.0f, 3.0f});
        pad.addComponent<sandbox::VitalsZone>([&](sandbox::VitalsZone& z) { z.m_HealthPerTick = p.perTick; });
    }
}

void lighting(Scene& scene, Transform& root, const SandboxMaterials& m)
{
    RenderSettings& r = scene.system<RenderSettings>();
    r.ambientLight = Color(0.22f, 0.23f, 0.27f);
    r.fog = true;
    r.fogMode = FogMode::Linear;
    r.fogColor = SkyColour;
    // Linear fog: none nearer than 30 m, half at 60 m and full from 90 m on.
    r.fogStartDistance = 30.0f;
    r.fogEndDistance = 90.0f;
    GameObject& sun = kit::child(root, "Sun");
    sun.transform().setLocalRotation(Quat::euler(42.0f, -35.0f, 0.0f));
    kit::light(
        sun, {.type = LightType::Directional, .color = Color(1.0f, 0.93f, 0.82f), .intensity = 1.1f, .shadows = true});
    lamp(root, "YardLamp", {11, 4.0f, -2}, m, 14.0f);
}

void managers(Scene& scene)
{
    Runtime& rt = scene.runtime();
    Travane::InstallFrameworkWorldDump(rt);
    Travane::InstallEquipmentDump(rt);
    sandbox::installSandboxDump(rt);
    sandbox::installShootingRangeDump(rt);
    // The game manager outlives the scene on an object of its own.
    scene.createObject("FrameworkGameManager").addComponent<Travane::GameManager>([](Travane::GameManager& g) {
        // The sandbox dump tests for this same scene name, so a rename has to be made in both
        // places.
        g.m_GameScenes = {"Sandbox"};
    });
    GameObject& o = scene.createObject("FrameworkManagers");
    // Created before AudioUtils, which keeps a reference to it as its source for flat sounds.
    AudioSource& flat = kit::sound(o, {});
    o.addComponent<Travane::AudioUtils>([&](Travane::AudioUtils& a) { a.m_2DAudioSource = Ref<AudioSource>(&flat); });
    o.addComponent<Travane::PoolingManager>();
    o.addComponent<Travane::WorldManager>();
    o.addComponent<Travane::SurfaceManager>([&](Travane::SurfaceManager& s) {
        s.m_ResourceDirectory = assetPath(rt, "");
        s.m_DefaultSurface = "Concrete";
    });
}

sandbox::RangeMaterials rangeMaterials(const SandboxMaterials& m)
{
    sandbox::RangeMaterials r;
    // The keys are the surface names given to floor(), and the values share the level's materials,
    // so a range target looks like the ground of the same surface.
    r.surfaces = {{"Concrete", m.concrete}, {"Metal", m.metal},   {"Wood", m.wood},  {"Glass", m.glass},
                  {"Dirt", m.dirt},         {"Grass", m.grass}, {"Water", m.water}};
    r.board = kit::material("RangeBoard", Color(0.78f, 0.7f, 0.55f));
    r.ring = kit::material("RangeRing", Color(0.7f, 0.12f, 0.08f));
    r.post = m.wood;
    r.table = kit::material("RangeTable", Color(0.34f, 0.25f, 0.16f));
    r.line = kit::material("RangeLine", Color(0.85f, 0.8f, 0.2f), Color(0.2f, 0.18f, 0.02f));
    return r;
}

// Sets the layer on an object and, by recursion, on its descendants. It covers only what is
// attached at the time of the call.
void playerLayer(Transform& t)
{
    t.gameObject().setLayer(SandboxPlayerLayer);
    for (Transform* child : t.children())
        playerLayer(*child);
}

void player(Scene& scene, const sandbox::ModelKit& models)
{
    Runtime& rt = scene.runtime();
    FrameworkPlayerObjects p = buildFrameworkPlayer(scene, {.feet = SandboxPlayerFeet, .yaw = 0.0f});
    sandbox::buildSandboxEquipment(scene, models, p, WorldMask);
    // Follows the equipment so that objects it attached under the body are moved to the player's
    // layer as well. Run earlier, it would leave them on their own layers, where WorldMask rays
    // could hit them.
    playerLayer(p.body->transform());
    p.camera->backgroundColor = SkyColour;
    // A blend of 0 plays the sound flat, without panning or distance falloff, as suits the
    // player's own voice and steps.
    AudioSource& own = kit::sound(*p.body, {.spatialBlend = 0.0f});
    using sandbox::frameworkSound;
    p.body->addComponent<Travane::PlayerAudio>([&](Travane::PlayerAudio& a) {
        a.m_AudioSource = Ref<AudioSource>(&own);
        a.m_PlayerMovementAudio = {frameworkSound(rt, "jump"), frameworkSound(rt, "crouch"),
                                   frameworkSound(rt, "prone"), frameworkSound(rt, "stand_up")};
        Travane::PlayerVitalsAudio& v = a.m_PlayerVitalsAudio;
        v.HurtAudio = frameworkSound(rt, "hurt", 3);
        v.TimeBetweenScreams = 0.6f;
        v.FallDamageAudio = frameworkSound(rt, "fall_damage");
        v.EarRingingAudio = frameworkSound(rt, "ear_ringing");
        v.EarRingVolumeDecrease = 0.8f;
        v.EarRingVolumeGainSpeed = 0.25f;
        v.DeathAudio = frameworkSound(rt, "death");
        v.BreathingHeavyAudio = frameworkSound(rt, "breath_heavy");
        v.BreathingHeavyDuration = 4.0f;
        a.m_PlayerFootsteps = {.GroundMask = WorldMask,
                               .RaycastDistance = 0.4f,
                               .FallImpactThreeshold = 3.0f,
                               .WalkVolume = 0.6f,
                               .CrouchVolume = 0.3f,
                               .ProneVolume = 0.2f,
                               .RunVolume = 0.9f};
    });
    p.body->addComponent<Travane::PlayerInteraction>([](Travane::PlayerInteraction& i) {
        // The view ray starts inside the player's capsule, so the mask has to leave out the
        // player's layer for the ray to reach an object in front.
        i.m_LayerMask = WorldMask;
        i.m_InteractionDistance = 2.2f;
    });
}

} // namespace

void buildSandboxScene(Scene& scene)
{
    // Lives until the function returns, so everything created below falls within the one batch.
    Scene::Batch batch(scene);
    SandboxMaterials m;
    managers(scene);
    // Built before the world because house() connects the note to its reading panel.
    const sandbox::SandboxHud hud = sandbox::buildSandboxHud(scene);
    GameObject& world = scene.createObject("Sandbox");
    Transform& root = world.transform();
    lighting(scene, root, m);
    ground(root, m);
    yard(root, m);
    ramp(root, m);
    crawlSpaces(root, m);
    house(scene, root, m, hud);
    holdSwitch(scene, root, m);
    zones(root, m);
    const sandbox::ModelKit models;
    // Receives the player's starting point and eye height, the same values the player is built
    // with, so moving the start passes the new position to the range as well.
    sandbox::buildShootingRange(root, models, rangeMaterials(m), SandboxPlayerFeet, FrameworkEyeHeight);
    sandbox::buildOtherWeaponsTable(root, models, SandboxPlayerFeet);
    player(scene, models);
    sandbox::buildSandboxWorld(scene, root);
    sandbox::buildSandboxPickups(scene);
    sandbox::buildSandboxDisplays(scene);
}

} // namespace hf
