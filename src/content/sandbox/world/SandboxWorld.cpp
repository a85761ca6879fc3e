/*
 * Builds the sandbox's outdoor range of things to shoot, break, burn and set off, and makes the
 * arrow template its stands fire. buildSandboxWorld creates one set of materials and one root
 * object, then calls a builder for each group; the builders place their pieces in that root's
 * space round RangeX and RangeZ. Where a group has behaviour, its bodies, sounds and particles are
 * made first, because the component added after them keeps references to them. Buttons hold their
 * actions as stored functions, which run long after the build is over.
 */
#include "content/sandbox/world/SandboxWorld.h"

#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/sandbox/pickups/PickupTemplates.h"
#include "content/sandbox/SandboxScene.h"
#include "content/sandbox/world/FirePit.h"
#include "content/sandbox/world/SandboxWorldDump.h"
#include "content/sandbox/world/TrainingDummy.h"
#include "content/sandbox/world/WorldButton.h"
#include "content/sandbox/world/WorldSounds.h"
#include "framework/core/Humanoid.h"
#include "framework/player/EntityDamageDealer.h"
#include "framework/player/GenericVitals.h"
#include "framework/world/DestructibleObject.h"
#include "framework/world/Explosion.h"
#include "framework/world/ExplosiveBarrel.h"
#include "framework/world/Fire.h"
#include "framework/world/Hitbox.h"
#include "framework/world/LootContainer.h"
#include "framework/world/ProjectileRetrieval.h"
#include "framework/world/ShaftedProjectile.h"
#include "framework/world/SurfaceIdentity.h"
#include "framework/world/WaterBarrel.h"
#include "framework/world/WorldObjectsDump.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

#include <cmath>
#include <memory>
#include <string>

namespace hf::sandbox
{

namespace
{

using MaterialRef = std::shared_ptr<Material>;

// Where the range lies: east of the yard, in the open.
constexpr float RangeX = 27.0f;
// Everything on the range is placed relative to these two, as an offset from (27, -8), so the
// whole range moves by changing them. Heights are given from 0, the root's level.
constexpr float RangeZ = -8.0f;
// The player's layer is taken out of the default raycast layers, so an arrow's own tests pass over
// the player who shot it.
constexpr uint32_t ArrowMask = LayerMask::DefaultRaycastLayers & ~LayerMask::layerBit(SandboxPlayerLayer);
constexpr float ArrowSpeed = 40.0f;

struct WorldMaterials
{
    // Made once by buildSandboxWorld and passed on by reference. The set is gone when the build
    // ends, so a stored function may copy a material out of it but must not refer to it.
    MaterialRef planks = kit::material("RangePlanks", Color(0.55f, 0.38f, 0.2f));
    MaterialRef darkWood = kit::material("RangeDarkWood", Color(0.32f, 0.2f, 0.1f));
    MaterialRef steel = kit::material("RangeSteel", Color(0.5f, 0.54f, 0.58f));
    MaterialRef barrelRed = kit::material("RangeBarrelRed", Color(0.62f, 0.1f, 0.06f));
    MaterialRef barrelBlue = kit::material("RangeBarrelBlue", Color(0.12f, 0.28f, 0.55f));
    MaterialRef hazard = kit::material("RangeHazard", Color(0.9f, 0.75f, 0.1f), Color(0.25f, 0.2f, 0.02f));
    MaterialRef canvas = kit::material("RangeCanvas", Color(0.72f, 0.64f, 0.46f));
    MaterialRef ringRed = kit::material("RangeRingRed", Color(0.75f, 0.12f, 0.08f));
    MaterialRef ringWhite = kit::material("RangeRingWhite", Color(0.9f, 0.88f, 0.82f));
    MaterialRef stone = kit::material("RangeStone", Color(0.4f, 0.4f, 0.38f));
    MaterialRef ember = kit::material("RangeEmber", Color(0.9f, 0.35f, 0.05f), Color(1.2f, 0.4f, 0.05f));
    MaterialRef button = kit::material("RangeButton", Color(0.2f, 0.75f, 0.3f), Color(0.1f, 0.5f, 0.15f));
    MaterialRef earth = kit::material("RangeEarth", Color(0.33f, 0.27f, 0.2f));
    MaterialRef lamp = kit::material("RangeLamp", Color(1.0f, 0.9f, 0.7f), Color(1.6f, 1.3f, 0.8f));
};

void surface(GameObject& o, const char* name)
{
    // The name ties a hit to its surface: the arrow's glance list holds "Metal", for one, so these
    // strings must match it letter for letter.
    o.addComponent<Travane::SurfaceIdentity>([&](Travane::SurfaceIdentity& s) { s.m_Surface = name; });
}

// ---- The training dummy ----------------------------------------------------

struct DummyPart
{
    const char* name;
    Vec3 centre;
    Vec3 size; // a sphere takes size.x as its diameter
    bool sphere;
    float multiplier;
};

// The root holds the entity and its vitals, while each of the six parts has a collider, a body and
// a hitbox of its own; a hit therefore lands on a part, and the health sits above it.
void dummy(Scene& scene, Transform& root, const WorldMaterials& m)
{
    Runtime& rt = scene.runtime();
    GameObject& o = kit::child(root, "TrainingDummy", {RangeX + 3.0f, 0.0f, RangeZ});
    o.transform().setLocalRotation(Quat::euler(0, -90, 0)); // facing the way in, -x
    o.addComponent<Travane::Entity>();
    o.addComponent<Travane::GenericVitals>([](Travane::GenericVitals& v) { v.m_DamageResistance = {0, 0, 0, 0, 0}; });
    const DummyPart parts[] = {
        {"Head", {0, 1.68f, 0}, {0.28f, 0.28f, 0.28f}, true, 2.0f},
        {"Torso", {0, 1.15f, 0}, {0.45f, 0.6f, 0.25f}, false, 1.0f},
        {"ArmLeft", {-0.34f, 1.12f, 0}, {0.13f, 0.56f, 0.13f}, false, 0.5f},
        {"ArmRight", {0.34f, 1.12f, 0}, {0.13f, 0.56f, 0.13f}, false, 0.5f},
        {"LegLeft", {-0.12f, 0.44f, 0}, {0.15f, 0.78f, 0.15f}, false, 0.5f},
        {"LegRight", {0.12f, 0.44f, 0}, {0.15f, 0.78f, 0.15f}, false, 0.5f},
    };
    std::vector<Ref<Rigidbody>> bodies;
    Transform* torso = nullptr;
    for (const DummyPart& p : parts)
    {
        GameObject& part = kit::child(o.transform(), p.name, p.centre);
        if (p.sphere)
        {
            // Mesh and collider take a radius, hence the half: the head's 0.28 gives 0.14 for
            // both, which keeps what is seen and what is hit the same.
            kit::mesh(part, Meshes::sphere(p.size.x * 0.5f), m.canvas);
            part.addComponent<SphereCollider>([&](SphereCollider& s) { s.radius = p.size.x * 0.5f; });
        }
        else
        {
            kit::mesh(part, Meshes::box(p.size), m.canvas);
            kit::solid(part, p.size);
        }
        surface(part, "Wood");
        if (std::string(p.name) == "Torso")
            torso = &part.transform();
        bodies.emplace_back(&part.addComponent<Rigidbody>([](Rigidbody& r) {
            r.mass = 12.0f;
            // Kinematic bodies ignore gravity and pushes, so the parts, which no joint made here
            // holds together, stay in place until something sets them free.
            r.isKinematic = true;
        }));
        part.addComponent<Travane::Hitbox>([&](Travane::Hitbox& h) {
            h.m_DamageMultiplier = p.multiplier;
            h.m_GroundImpactSound = worldSound(rt, "body_thud", 2);
        });
    }
    // A red dot on the chest to aim at.
    if (torso)
        kit::part(*torso, "Mark", Meshes::cylinder(0.08f, 0.02f, 16), {0, 0.05f, -0.13f}, Vec3::one(), m.ringRed,
                  {90, 0, 0}, kit::NoShadows);
    o.addComponent<TrainingDummy>([&](TrainingDummy& d) { d.m_Parts = bodies; });
}

// ---- Crates ------------------------------------------------------------------

constexpr float CrateSize = 0.8f;

// The broken version: six boards, inactive until the crate breaks.
GameObject& brokenCrate(Transform& parent, const std::string& name, Vec3 at, const WorldMaterials& m,
                        std::vector<Travane::DebrisFragment>& fragments)
{
    // The boards are laid out in literal numbers for a CrateSize of 0.8: top and bottom take the
    // full square, the sides fill the 0.64 between them, and the ends the 0.64 that is left. They
    // touch without overlapping, so the bodies have no cause to fly apart when the group is
    // switched on; change CrateSize and these must follow.
    GameObject& broken = kit::child(parent, name + "Broken", at);
    const struct
    {
        Vec3 centre, size;
    } boards[] = {
        {{0, -0.36f, 0}, {0.8f, 0.08f, 0.8f}},   {{0, 0.36f, 0}, {0.8f, 0.08f, 0.8f}},
        {{-0.36f, 0, 0}, {0.08f, 0.64f, 0.8f}},  {{0.36f, 0, 0}, {0.08f, 0.64f, 0.8f}},
        {{0, 0, -0.36f}, {0.64f, 0.64f, 0.08f}}, {{0, 0, 0.36f}, {0.64f, 0.64f, 0.08f}},
    };
    int i = 0;
    for (const auto& b : boards)
    {
        GameObject& board =
            kit::block(broken.transform(), name + "Board" + std::to_string(++i), b.centre, b.size, m.planks);
        surface(board, "Wood");
        auto& body = board.addComponent<Rigidbody>([](Rigidbody& r) { r.mass = 4.0f; });
        fragments.emplace_back(Ref<Rigidbody>(&body), Vec3{-2, 1, -2}, Vec3{2, 4, 2});
    }
    // The boards are children, so this one call stills them all; left active they would overlap
    // the whole crate at the same spot and push at it.
    broken.setActive(false);
    return broken;
}

GameObject& crateBody(Transform& parent, const std::string& name, Vec3 at, const WorldMaterials& m)
{
    // Returned without health, so the caller adds what breaks it: a LootContainer for the loot
    // crates, a DestructibleObject for the plain ones. `at` is the centre, which is why callers
    // place it at y 0.4, half the size.
    GameObject& crate = kit::block(parent, name, at, Vec3::one() * CrateSize, m.planks);
    surface(crate, "Wood");
    crate.addComponent<Rigidbody>([](Rigidbody& r) { r.mass = 12.0f; });
    // Dark slats across the faces.
    for (float y : {-0.25f, 0.25f})
        kit::part(crate.transform(), name + "Slat", Meshes::box({CrateSize + 0.02f, 0.08f, CrateSize + 0.02f}),
                  {0, y, 0}, Vec3::one(), m.darkWood, {}, kit::NoShadows);
    return crate;
}

void crates(Scene& scene, Transform& root, const WorldMaterials& m)
{
    using Method = Travane::ItemGenerator::Method;
    // The pickups the rest of the sandbox drops, so loot is taken like them.
    auto pickups = std::make_shared<const PickupTemplates>(makePickupTemplates(scene.runtime()));
    // Holds the shared pointer by value, so the templates live on as long as a container keeps a
    // copy of this function, well after crates() has returned.
    auto lookup = [pickups](const std::string& pickup) { return pickups->forPickup(pickup); };
    // Two by the fire pit path to break by hand, one by the first barrel for
    // the chain to break.
    const Vec3 at[] = {{RangeX - 3.0f, 0.4f, RangeZ - 4.0f},
                       {RangeX - 2.1f, 0.4f, RangeZ - 4.0f},
                       {RangeX + 3.6f, 0.4f, RangeZ - 7.5f}};
    for (int i = 0; i < 3; ++i)
    {
        const std::string name = "LootCrate" + std::to_string(i + 1);
        std::vector<Travane::DebrisFragment> fragments;
        // A sibling of the crate under `root`, not its child, so that hiding or removing the crate
        // does not take the boards with it.
        GameObject& broken = brokenCrate(root, name, at[i], m, fragments);
        GameObject& crate = crateBody(root, name, at[i], m);
        crate.addComponent<Travane::LootContainer>([&](Travane::LootContainer& c) {
            c.m_InitialHealth = 60.0f;
            c.m_DestroyedVersion = Ref<GameObject>(&broken);
            c.m_DebrisFragments = fragments;
            c.m_PossibleLoot = {{Method::RandomFromCategory, "Ammunition", ""},
                                {Method::Specific, "", "Bandage"},
                                {Method::Specific, "", "Crossbow Bolt"}};
            c.m_LootSpawnAmount = 2;
            c.m_LootSpawnOffset = {0, -0.25f, 0}; // on the ground
            c.m_PickupTemplates = lookup;
        });
    }
}

// ---- Explosive barrels ---------------------------------------------------------

constexpr int BarrelCount = 5;
// The row spans 4 * 1.4 = 5.6 m, less than the 7 m blast radius, so even the two end barrels are
// within reach of each other and one explosion can set off the next. Keep the span under the
// radius if the count or spacing grows.
constexpr float BarrelSpacing = 1.4f;

// Built from the inside out: the blast object under the barrel gets its sound and fireball, the
// Explosion takes both, and the ExplosiveBarrel takes the Explosion. The returned reference lets
// barrels() keep hold of the first one for its button.
Travane::ExplosiveBarrel& explosiveBarrel(Scene& scene, Transform& root, const std::string& name, Vec3 at,
                                          const WorldMaterials& m)
{
    Runtime& rt = scene.runtime();
    GameObject& barrel = kit::child(root, name, at);
    kit::mesh(barrel, Meshes::cylinder(0.3f, 0.9f, 20), m.barrelRed);
    kit::part(barrel.transform(), name + "Band", Meshes::cylinder(0.31f, 0.12f, 20), {0, 0.15f, 0}, Vec3::one(),
              m.hazard, {}, kit::NoShadows);
    barrel.addComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.radius = 0.3f;
        c.height = 0.9f;
    });
    surface(barrel, "Metal");
    GameObject& blast = kit::child(barrel.transform(), name + "Explosion", {0, 0.2f, 0});
    AudioSource& boom = kit::sound(blast, {.clip = worldClip(rt, "explosion_1"), .spatialBlend = 1.0f});
    boom.setMaxDistance(60.0f);
    GameObject& flash = kit::child(blast.transform(), name + "Fireball");
    flash.transform().setLocalRotation(Quat::euler(-90, 0, 0));
    auto& fireball = flash.addComponent<ParticleSystem>([](ParticleSystem& p) {
        p.looping = false;
        // Not started on its own: the Explosion is given this system below. With a rate of 0 the
        // single burst of 70 at time 0 is all it emits, and the particles are gone 0.9 s later.
        p.playOnAwake = false;
        p.duration = 0.2f;
        p.emissionRate = 0.0f;
        p.bursts = {{0.0f, 70}};
        p.startLifetime = 0.9f;
        p.startSpeed = 6.0f;
        p.startSize = 0.5f;
        p.coneAngle = 80.0f;
        p.gravityModifier = -0.15f;
        p.simulationSpace = SimulationSpace::World;
        p.colorOverLifetime = Gradient{{{0.0f, Color(1.0f, 0.85f, 0.4f)},
                                        {0.3f, Color(1.0f, 0.4f, 0.08f)},
                                        {1.0f, Color(0.15f, 0.12f, 0.1f, 0.0f)}}};
        p.sizeOverLifetime = Curve::linear(0.6f, 1.8f);
    });
    auto& explosion = blast.addComponent<Travane::Explosion>([&](Travane::Explosion& e) {
        e.m_Damage = 150.0f;
        e.m_Radius = 7.0f;
        e.m_Force = 15.0f;
        e.m_AudioSource = Ref<AudioSource>(&boom);
        e.m_ParticleSystem = Ref<ParticleSystem>(&fireball);
    });
    return barrel.addComponent<Travane::ExplosiveBarrel>(
        [&](Travane::ExplosiveBarrel& b) { b.m_Explosion = Ref<Travane::DamageDealerObject>(&explosion); });
}

void button(Scene& scene, Transform& root, const std::string& name, Vec3 at, const std::string& text,
            std::function<void(Travane::Humanoid*)> action, const WorldMaterials& m)
{
    // At eye height, so the player finds it looking straight ahead.
    GameObject& post = kit::block(root, name + "Post", at + Vec3{0, 0.72f, 0}, {0.15f, 1.44f, 0.15f}, m.steel);
    surface(post, "Metal");
    // The cube of 0.32 centred at 1.6 starts at y 1.44, exactly where the post ends; alter one
    // height and the other has to follow.
    GameObject& b = kit::block(root, name, at + Vec3{0, 1.6f, 0}, {0.32f, 0.32f, 0.32f}, m.button);
    b.addComponent<WorldButton>([&](WorldButton& w) {
        w.m_InteractionText = text;
        w.m_InteractionAudio.InteractionStartAudio = worldSound(scene.runtime(), "button");
        w.m_OnPressed.push_back(std::move(action));
    });
}

void barrels(Scene& scene, Transform& root, const WorldMaterials& m)
{
    std::vector<Ref<Travane::ExplosiveBarrel>> row;
    for (int i = 0; i < BarrelCount; ++i)
        row.emplace_back(&explosiveBarrel(scene, root, "ExplosiveBarrel" + std::to_string(i + 1),
                                          {RangeX + 5.0f, 0.45f, RangeZ - 7.0f + float(i) * BarrelSpacing}, m));
    // Two plain crates beside the row, to be thrown about.
    for (int i = 0; i < 2; ++i)
    {
        const std::string name = "Crate" + std::to_string(i + 1);
        const Vec3 at{RangeX + 6.3f, 0.4f, RangeZ - 6.0f + float(i) * 2.5f};
        std::vector<Travane::DebrisFragment> fragments;
        GameObject& broken = brokenCrate(root, name, at, m, fragments);
        crateBody(root, name, at, m).addComponent<Travane::DestructibleObject>([&](Travane::DestructibleObject& d) {
            d.m_InitialHealth = 150.0f;
            d.m_DestroyedVersion = Ref<GameObject>(&broken);
            d.m_DebrisFragments = fragments;
        });
    }
    // Far enough for the blast to spare a careful player, near enough to feel it.
    Ref<Travane::ExplosiveBarrel> first = row.front();
    button(
        scene, root, "BarrelDetonator", {RangeX + 1.0f, 0.0f, RangeZ - 9.5f}, "Set off the barrels",
        [first](Travane::Humanoid*) {
            // A later press may find the barrel gone, so the Ref is tested each time. Who pressed
            // is not passed on: the parameter is unnamed and both pointers are null.
            if (first)
                first->TakeDamage(Travane::DamageInfo(-1000.0f, Travane::DamageType::Generic, nullptr, nullptr));
        },
        m);
}

// ---- Fire pit --------------------------------------------------------------------

void firePit(Scene& scene, Transform& root, const WorldMaterials& m)
{
    Runtime& rt = scene.runtime();
    GameObject& pit = kit::child(root, "FirePit", {RangeX - 4.0f, 0.0f, RangeZ - 12.0f});
    for (int i = 0; i < 10; ++i)
    {
        const float a = float(i) * Mathf::Pi * 2.0f / 10.0f;
        kit::part(pit.transform(), "Stone", Meshes::sphere(0.16f, 10, 6),
                  {std::cos(a) * 0.75f, 0.06f, std::sin(a) * 0.75f}, {1.2f, 0.7f, 1.0f}, m.stone);
    }
    for (float yaw : {20.0f, 80.0f, 140.0f})
        kit::part(pit.transform(), "Log", Meshes::cylinder(0.07f, 0.9f, 10), {0, 0.1f, 0}, Vec3::one(), m.darkWood,
                  {90, yaw, 0});
    kit::part(pit.transform(), "Embers", Meshes::cylinder(0.4f, 0.04f, 16), {0, 0.03f, 0}, Vec3::one(), m.ember, {},
              kit::NoShadows);
    // Must come before the FirePit at the end, which looks this entity up as its keeper.
    pit.addComponent<Travane::Entity>();
    pit.addComponent<Travane::EntityDamageDealer>();

    GameObject& fireObject = kit::child(pit.transform(), "Fire", {0, 0.5f, 0});
    // Out of the arrows' way: the flames are no target.
    fireObject.setLayer(LayerMask::IgnoreRaycastLayer);
    // The object is at y 0.5 and the box is 1.6 tall with its centre 0.8 higher, so the trigger
    // covers 0.5 to 2.1 m above the pit's floor and 0.7 out to each side, just within the ring of
    // stones.
    kit::triggerAt(fireObject, {1.4f, 1.6f, 1.4f}, {0, 0.8f, 0});
    // Starts at 0; the brightness it is to reach, 2.2, is given to the Fire, so the pit stays dark
    // until it is lit.
    Light& glow = kit::light(fireObject, {.color = Color(1.0f, 0.55f, 0.2f), .intensity = 0.0f, .range = 7.0f});
    AudioSource& crackle = kit::sound(
        fireObject, {.clip = worldClip(rt, "fire_loop"), .loop = true, .volume = 0.8f, .spatialBlend = 1.0f});
    GameObject& flames = kit::child(fireObject.transform(), "Flames", {0, 0.05f, 0});
    flames.transform().setLocalRotation(Quat::euler(-90, 0, 0));
    auto& particles = flames.addComponent<ParticleSystem>([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.emissionRate = 45.0f;
        p.startLifetime = 0.8f;
        p.startSpeed = 1.3f;
        p.startSize = 0.3f;
        p.coneAngle = 12.0f;
        p.shapeRadius = 0.3f;
        p.gravityModifier = -0.1f;
        p.simulationSpace = SimulationSpace::World;
        p.colorOverLifetime = Gradient{{{0.0f, Color(1.0f, 0.8f, 0.3f)},
                                        {0.5f, Color(1.0f, 0.35f, 0.05f)},
                                        {1.0f, Color(0.3f, 0.05f, 0.0f, 0.0f)}}};
        p.sizeOverLifetime = Curve::linear(1.0f, 0.3f);
    });
    auto& fire = fireObject.addComponent<Travane::Fire>([&](Travane::Fire& f) {
        f.m_Light = Ref<Light>(&glow);
        f.m_LightIntensity = 2.2f;
        f.m_FireParticles = Ref<ParticleSystem>(&particles);
        f.m_AudioSource = Ref<AudioSource>(&crackle);
        f.m_Lifetime = 12.0f;
        f.m_StopDuration = 2.0f;
    });
    // Added last, as it needs both the fire and the entity; its start() lights the fire. m_Pause
    // is left at its default of 1.5 s.
    pit.addComponent<FirePit>([&](FirePit& p) {
        p.m_Fire = Ref<Travane::Fire>(&fire);
        p.m_Keeper = Ref<Travane::Entity>(pit.getComponent<Travane::Entity>());
    });
}

// ---- The target wall and its arrow stands ----------------------------------------------

void targetWall(Transform& root, const WorldMaterials& m)
{
    GameObject& wall =
        kit::block(root, "TargetWall", {RangeX + 7.0f, 1.3f, RangeZ + 8.0f}, {0.3f, 2.6f, 3.0f}, m.planks);
    surface(wall, "Wood");
    // Painted rings on the face turned to the stands.
    const struct
    {
        float radius;
        const MaterialRef* material;
    } rings[] = {{0.7f, &m.ringWhite}, {0.5f, &m.ringRed}, {0.3f, &m.ringWhite}, {0.12f, &m.ringRed}};
    // The discs are listed from wide to narrow and each lies 5 mm further out than the one before,
    // so the smaller shows on top: fronts at x -0.160, -0.165, -0.170 and -0.175 from the wall's
    // centre. In the opposite order the wide ones would cover the narrow.
    float lift = 0.005f;
    for (const auto& r : rings)
    {
        kit::part(wall.transform(), "Ring", Meshes::cylinder(r.radius, 0.01f, 32), {-0.15f - lift, 0.0f, 0},
                  Vec3::one(), *r.material, {0, 0, 90}, kit::NoShadows);
        lift += 0.005f;
    }
    GameObject& plate =
        kit::block(root, "MetalPlate", {RangeX + 7.0f, 1.3f, RangeZ + 4.0f}, {0.2f, 2.6f, 2.0f}, m.steel);
    surface(plate, "Metal");
}

// `direction` must have length 1, since it is multiplied by ArrowSpeed to give the velocity. The
// arrow is already facing and moving that way when Launch is called, and the surface check that
// follows starts from `from`, so it covers what lies right ahead of the muzzle.
void launchArrow(Scene& scene, const TemplateRef& arrow, Vec3 from, Vec3 direction, Travane::Humanoid* who)
{
    GameObject& a = scene.instantiate(*arrow, from, Quat::lookRotation(direction));
    if (auto* body = a.getComponent<Rigidbody>())
        body->setVelocity(direction * ArrowSpeed);
    auto* projectile = a.getComponent<Travane::ShaftedProjectile>();
    if (!projectile)
        return;
    projectile->Launch(who);
    projectile->CheckForSurfaces(from, direction);
}

void arrowStands(Scene& scene, Transform& root, const WorldMaterials& m)
{
    TemplateRef arrow = arrowTemplate(scene);
    Travane::SoundPlayer release = worldSound(scene.runtime(), "arrow_release");
    const struct
    {
        const char* name;
        float z;
        const char* text;
    } stands[] = {{"ArrowStandWood", RangeZ + 8.0f, "Shoot an arrow at the target"},
                  {"ArrowStandMetal", RangeZ + 4.0f, "Shoot an arrow at the metal plate"}};
    for (const auto& s : stands)
    {
        const Vec3 at{RangeX - 1.0f, 0.0f, s.z};
        const Vec3 muzzle = at + Vec3{0.3f, 1.35f, 0};
        GameObject& rest =
            kit::block(root, std::string(s.name) + "Rest", at + Vec3{0.3f, 1.28f, 0}, {0.5f, 0.06f, 0.12f}, m.darkWood);
        // The rest's top is at y 1.31, while the arrow's capsule, 0.05 in radius round y 1.35,
        // reaches down to 1.30. Left on, the collider would overlap the arrow as it appears and
        // could knock it off course.
        rest.getComponent<BoxCollider>()->setEnabled(false);
        // The scene is captured by reference and so must outlive the button, which is itself an
        // object in it. Arrow, muzzle and sound are copies, since the locals are gone by the first
        // press; `mutable` lets the calls change those copies.
        button(
            scene, root, s.name, at, s.text,
            [&scene, arrow, muzzle, release](Travane::Humanoid* who) mutable {
                release.PlayAtPosition(Travane::ItemSelection::Method::RandomExcludeLast, muzzle, 1.0f);
                // Straight along +x: the wall's face is about 7.5 m off, some 0.19 s at 40 m/s.
                launchArrow(scene, arrow, muzzle, {1, 0, 0}, who);
            },
            m);
    }
}

// ---- Water barrel ------------------------------------------------------------------------

void waterBarrel(Scene& scene, Transform& root, const WorldMaterials& m)
{
    Runtime& rt = scene.runtime();
    GameObject& barrel = kit::child(root, "WaterBarrel", {RangeX - 3.0f, 0.45f, RangeZ + 1.0f});
    kit::mesh(barrel, Meshes::cylinder(0.3f, 0.9f, 20), m.barrelBlue);
    barrel.addComponent<CapsuleCollider>([](CapsuleCollider& c) {
        c.radius = 0.3f;
        c.height = 0.9f;
    });
    surface(barrel, "Metal");
    auto& body = barrel.addComponent<Rigidbody>([](Rigidbody& r) { r.mass = 45.0f; });
    AudioSource& leak = kit::sound(barrel, {.clip = worldClip(rt, "water_leak"), .loop = true, .spatialBlend = 1.0f});
    // A template and not an object, so no jet exists until one is made from it. A running jet
    // holds about 42 drops, 60 a second for 0.7 s each.
    TemplateRef jet = makeTemplate("WaterLeak", [](GameObject& o) {
        o.addComponent<ParticleSystem>([](ParticleSystem& p) {
            p.emissionRate = 60.0f;
            p.startLifetime = 0.7f;
            p.startSpeed = 2.0f;
            p.startSize = 0.05f;
            p.coneAngle = 4.0f;
            p.gravityModifier = 1.0f;
            p.simulationSpace = SimulationSpace::World;
            p.startColor = Color(0.55f, 0.7f, 0.85f, 0.8f);
        });
    });
    barrel.addComponent<Travane::WaterBarrel>([&](Travane::WaterBarrel& w) {
        w.m_AudioSource = Ref<AudioSource>(&leak);
        w.m_Rigidbody = Ref<Rigidbody>(&body);
        w.m_WaterFX = jet;
    });
}

// A packed-earth pad under the range: debris and fallen dummy parts land on a
// box, which holds them; the open terrain lets small fast bodies through.
void ground(Transform& root, const WorldMaterials& m)
{
    // Its top is at y 0.02, and it covers x from 22 to 40 and z from -25 to 5, which takes in what
    // the builders here place. Something set outside those bounds stands on the terrain.
    GameObject& pad =
        kit::block(root, "RangeGround", {RangeX + 4.0f, -0.03f, RangeZ - 2.0f}, {18.0f, 0.1f, 30.0f}, m.earth);
    surface(pad, "Dirt");
}

// Lamps on poles, so the range reads in the evening light.
void lamps(Transform& root, const WorldMaterials& m)
{
    const Vec3 at[] = {{RangeX + 2.0f, 0.0f, RangeZ + 6.5f}, {RangeX + 1.5f, 0.0f, RangeZ - 6.0f}};
    int i = 0;
    for (const Vec3& p : at)
    {
        const std::string name = "RangeLamp" + std::to_string(++i);
        GameObject& pole = kit::block(root, name + "Pole", p + Vec3{0, 2.2f, 0}, {0.12f, 4.4f, 0.12f}, m.steel);
        surface(pole, "Metal");
        GameObject& head = kit::child(root, name, p + Vec3{0, 4.45f, 0});
        kit::mesh(head, Meshes::box({0.5f, 0.1f, 0.5f}), m.lamp, kit::NoShadows);
        kit::light(head, {.color = Color(1.0f, 0.88f, 0.7f), .intensity = 2.0f, .range = 14.0f});
    }
}

// The player's own damageable: blasts and flames find it by its capsule.
void playerHitbox(Scene& scene)
{
    // Found by name, so the player has to be in the scene already; if not, this quietly does
    // nothing. The second test keeps a body that has a hitbox from getting another.
    GameObject* body = scene.find("FrameworkPlayer");
    if (body && !body->getComponent<Travane::Hitbox>())
        body->addComponent<Travane::Hitbox>();
}

} // namespace

TemplateRef arrowTemplate(Scene& scene)
{
    Runtime& rt = scene.runtime();
    auto shaft = kit::material("ArrowShaft", Color(0.6f, 0.45f, 0.25f));
    auto tip = kit::material("ArrowTip", Color(0.3f, 0.32f, 0.35f));
    auto feather = kit::material("ArrowFeather", Color(0.85f, 0.15f, 0.1f));
    Travane::SoundPlayer twang = worldSound(rt, "arrow_twang", 2);
    // Materials and sound are fetched up front and captured by value, since the function may run
    // long after arrowTemplate has returned. Along z the tip ends at 0.40, the shaft runs from
    // 0.35 to -0.35 and the feathers from -0.22 to -0.34.
    return makeTemplate("Arrow", [shaft, tip, feather, twang](GameObject& o) {
        // Forward (+z) is the flight; the tip leads.
        kit::part(o.transform(), "Shaft", Meshes::cylinder(0.008f, 0.7f, 6), {}, Vec3::one(), shaft, {90, 0, 0},
                  kit::NoShadows);
        kit::part(o.transform(), "Tip", Meshes::box({0.02f, 0.02f, 0.06f}), {0, 0, 0.37f}, Vec3::one(), tip, {0, 0, 45},
                  kit::NoShadows);
        for (float roll : {0.0f, 120.0f, 240.0f})
            kit::part(o.transform(), "Fletching", Meshes::box({0.002f, 0.05f, 0.12f}), {0, 0, -0.28f}, Vec3::one(),
                      feather, {0, 0, roll}, kit::NoShadows);
        // Fatter than the shaft, so the player's gaze finds it to pick it back.
        o.addComponent<CapsuleCollider>([](CapsuleCollider& c) {
            c.radius = 0.05f;
            c.height = 0.74f;
            c.direction = 2;
        });
        o.addComponent<Rigidbody>([](Rigidbody& r) {
            r.mass = 0.08f;
            r.angularDrag = 0.5f;
        });
        AudioSource& source = kit::sound(o, {.spatialBlend = 1.0f});
        auto& trail = o.addComponent<TrailRenderer>([](TrailRenderer& t) {
            t.time = 0.25f;
            t.startWidth = 0.015f;
            t.startColor = Color(1.0f, 0.95f, 0.85f, 0.5f);
        });
        o.addComponent<Travane::ShaftedProjectile>([&](Travane::ShaftedProjectile& p) {
            p.m_Mask = ArrowMask;
            p.m_Trail = Ref<TrailRenderer>(&trail);
            p.m_AllowSticking = true;
            p.m_PenetrationEffect = Travane::SurfaceEffects::Hit;
            p.m_PlayTwangAnimation = true;
            p.m_RandomRotation = {3.0f, 3.0f};
            // Near the tip, so a stuck arrow quivers at its tail and not at the point in the wood.
            p.m_TwangSettings.MovementPivot = {0, 0, 0.3f};
            p.m_TwangSettings.Duration = 0.8f;
            p.m_TwangSettings.Range = 6.0f;
            p.m_TwangSettings.Audio = twang;
            p.m_AudioSource = Ref<AudioSource>(&source);
            // Compared with the names given by surface(): the metal plate and barrels are on the
            // list, the "Wood" wall and crates are not, so there the arrow can stick.
            p.m_GlanceSurfaces = {"Metal", "Concrete", "Glass"};
            p.m_GlanceBounce = 0.1f;
        });
        o.addComponent<Travane::ProjectileRetrieval>([](Travane::ProjectileRetrieval& r) {
            // The same item name the loot crates use, so a picked-up arrow and a looted bolt count
            // as one item.
            r.m_ItemName = "Crossbow Bolt";
            r.m_InteractionText = "Pick up the arrow";
        });
    });
}

void buildSandboxWorld(Scene& scene, Transform& root)
{
    Travane::InstallWorldObjectsDump(scene.runtime());
    installSandboxWorldDump(scene.runtime());
    // The player must be in the scene before this point, or playerHitbox finds no one. The
    // builders do not depend on one another, so their order is free.
    WorldMaterials m;
    GameObject& range = kit::child(root, "WorldRange");
    Transform& r = range.transform();
    ground(r, m);
    dummy(scene, r, m);
    crates(scene, r, m);
    barrels(scene, r, m);
    firePit(scene, r, m);
    targetWall(r, m);
    arrowStands(scene, r, m);
    waterBarrel(scene, r, m);
    lamps(r, m);
    playerHitbox(scene);
}

} // namespace hf::sandbox
