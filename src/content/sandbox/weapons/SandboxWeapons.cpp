/*
 * Builds the knife, hatchet, crossbow, grenade and molotov in two forms: as usable weapons under
 * the player's hands and as pickups on a table. A held weapon takes shape in steps: an object with
 * its model, an info with its settings, the handling sounds, then the component, whose initializer
 * ties model and info together. Thrown weapons also need a template for the object that leaves the
 * hand. The item's name joins the two forms, so it has to be spelled the same in both lists.
 */
#include "content/sandbox/weapons/SandboxWeapons.h"

#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/sandbox/equipment/ItemModels.h"
#include "content/sandbox/equipment/SandboxEquipment.h"
#include "content/sandbox/weapons/WeaponModels.h"
#include "content/sandbox/world/SandboxWorld.h"
#include "content/sounds/OtherWeaponSounds.h"
#include "content/sounds/WeaponSounds.h"
#include "framework/equipment/EquipmentPhysicsInfo.h"
#include "framework/equipment/LauncherWeapon.h"
#include "framework/equipment/MeleeWeapon.h"
#include "framework/equipment/ThrowingWeapon.h"
#include "framework/items/EquipmentPickup.h"
#include "framework/world/Explosion.h"
#include "framework/world/Explosive.h"
#include "framework/world/Fire.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <string>

namespace hf::sandbox
{
namespace
{

using namespace Travane;

// Several names give the player several clips to choose from. The volume range is set below full
// so repeated sounds differ a little in loudness.
SoundPlayer sound(Runtime& rt, std::initializer_list<const char*> names)
{
    std::vector<AudioClipRef> clips;
    for (const char* n : names)
        clips.push_back(otherWeaponSound(rt, n));
    SoundPlayer player(std::move(clips));
    player.m_VolumeRange = {0.85f, 1.0f};
    return player;
}

DelayedSound delayed(Runtime& rt, std::initializer_list<const char*> names, float delay = 0.0f)
{
    return {delay, sound(rt, names)};
}

// Takes the base info, so melee, launcher and throwing weapons share the same equip and unequip
// sounds. Both lists are replaced, not added to.
void handling(Runtime& rt, EquipmentItemInfo& info)
{
    info.Equipping.Audio = {{0.0f, SoundPlayer({weaponSound(rt, "equip")})}};
    info.Unequipping.Audio = {{0.0f, SoundPlayer({weaponSound(rt, "unequip")})}};
}

// Refers to the scene's object without owning it; meant to live no longer than the function that
// builds the weapon.
struct Held
{
    GameObject& object;
    WeaponModel model;
};

Held held(Transform& hands, const ModelKit& kit, const std::string& item, WeaponKind kind)
{
    GameObject& o = kit::child(hands, item);
    return {o, buildWeaponModel(kit, o.transform(), kind)};
}

// Called from within each component's initializer. The info is passed as a shared pointer, so the
// component keeps it after the builder's own copy is gone.
void general(EquipmentItem& e, const std::string& item, const WeaponModel& model,
             std::shared_ptr<EquipmentItemInfo> info)
{
    e.m_GeneralInfo.CorrespondingItem = item;
    e.m_GeneralInfo.EquipmentInfo = std::move(info);
    e.m_GeneralInfo.EquipmentPhysicsInfo = lightItemMotion();
    e.m_GeneralInfo.PhysicsPivot = hf::Ref<Transform>(model.pivot);
}

// ---- melee -----------------------------------------------------------------

struct Blade
{
    const char* item;
    WeaponKind kind;
    // The start of the sound names: "knife" leads to "knife_swing_1", "knife_hit_2" and so on, and
    // clips of those names are expected.
    const char* voice;
    float damage, cooldown, castDelay, reach;
};

// The scale touches the damage but not the impact: a hatchet's backhand deals 45 * 0.8 = 36 and
// still pushes with 45. The sign of the tilt turns the camera the other way, so slash and backhand
// mirror each other.
SwingData swing(Runtime& rt, const Blade& b, const std::string& name, float damageScale, float tilt)
{
    const std::string v = b.voice;
    // Kept in named strings because the lists below hold bare pointers into them, which must stay
    // valid until the clips are looked up.
    const std::string swing1 = v + "_swing_1", swing2 = v + "_swing_2", hit1 = v + "_hit_1", hit2 = v + "_hit_2";
    SwingData s;
    s.SwingName = name;
    s.Cooldown = b.cooldown;
    s.CastDelay = b.castDelay;
    s.HitDamage = b.damage * damageScale;
    s.HitImpact = b.damage;
    s.SwingAudio = delayed(rt, {swing1.c_str(), swing2.c_str()});
    s.HitAudio = delayed(rt, {hit1.c_str(), hit2.c_str()});
    s.SwingCamForces.m_RotForce = {tilt, -tilt, 0.0f};
    s.HitCamForces.m_RotForce = {tilt * 2.0f, 0.0f, 0.0f};
    return s;
}

void addBlade(Runtime& rt, Transform& hands, const ModelKit& kit, const Blade& b, uint32_t rayMask)
{
    Held h = held(hands, kit, b.item, b.kind);
    auto info = std::make_shared<MeleeWeaponInfo>();
    info->MeleeSettings.HitMask = rayMask;
    info->MeleeSettings.MaxHitDistance = b.reach;
    info->MeleeSettings.ImpactEffect = SurfaceEffects::Slash;
    info->MeleeSettings.DamageType = DamageType::Cut;
    // Two swings from the same blade: the first at full damage, the second at 0.8 and with the
    // opposite tilt.
    info->MeleeSettings.Swings = {swing(rt, b, "Slash", 1.0f, 1.5f), swing(rt, b, "Backhand", 0.8f, -1.5f)};
    handling(rt, *info);
    h.object.addComponent<MeleeWeapon>([&](MeleeWeapon& w) { general(w, b.item, h.model, info); });
}

// ---- crossbow --------------------------------------------------------------

void addCrossbow(Scene& scene, Transform& hands, const ModelKit& kit)
{
    Runtime& rt = scene.runtime();
    Held h = held(hands, kit, "Crossbow", WeaponKind::Crossbow);
    auto info = std::make_shared<LauncherInfo>();
    // One bolt at a time, so each shot is followed by a reload.
    info->Shooting.MagazineSize = 1;
    info->Shooting.FireDuration = 0.5f;
    info->Shooting.ShootAudio = sound(rt, {"crossbow_shot"});
    info->Reloading.ReloadDuration = 2.0f;
    info->Reloading.ReloadSounds = {delayed(rt, {"crossbow_reload"})};
    info->Launching.Projectile = arrowTemplate(scene);
    info->Launching.LaunchSpeed = 45.0f;
    info->Launching.LaunchDelay = 0.02f;
    info->Launching.SpawnOffset = {0.0f, -0.05f, 0.3f};
    handling(rt, *info);
    h.object.addComponent<LauncherWeapon>([&](LauncherWeapon& w) {
        general(w, "Crossbow", h.model, info);
        // The bolt on the held model. Its delay of 1.2 lies within the reload of 2.0, so it is
        // back in place before the reload ends.
        w.m_LauncherSettings.FPProjectile = hf::Ref<GameObject>(h.model.loadedBolt);
        w.m_LauncherSettings.EnableFPProjectileReloadDelay = 1.2f;
    });
}

// ---- throwables ------------------------------------------------------------

// The thrown object: the weapon's own model without hands, a body and an
// Explosive whose damage dealer `dealer` adds under it.
TemplateRef thrown(const ModelKit& kit, const std::string& name, WeaponKind kind, float radius,
                   std::function<void(Explosive&)> fuse, std::function<void(GameObject&)> dealer)
{
    // The kit by value: the scene's own copy goes once the scene is built.
    return makeTemplate(name, [kit, kind, radius, fuse, dealer](GameObject& o) {
        buildWeaponModel(kit, o.transform(), kind, false);
        // Moved to the origin, where the sphere collider is centred, so the shape that collides
        // and the one that is seen coincide.
        if (Transform* model = o.transform().child(0))
            model->setLocalPosition({});
        o.addComponent<SphereCollider>([&](SphereCollider& c) { c.radius = radius; });
        o.addComponent<Rigidbody>([](Rigidbody& r) { r.mass = 0.5f; });
        GameObject& d = kit::child(o.transform(), "Dealer");
        dealer(d);
        // Switched off once it is filled, so the blast or the fire isn't at work while the object
        // is still in flight.
        d.setActive(false);
        o.addComponent<Explosive>([&](Explosive& e) { fuse(e); });
    });
}

TemplateRef grenadeTemplate(const ModelKit& kit)
{
    // Works by time: the delay of 3.0 is the one fuse setting changed here, where the molotov also
    // turns on impact.
    return thrown(
        kit, "ThrownFragGrenade", WeaponKind::FragGrenade, 0.035f, [](Explosive& e) { e.m_DetonationDelay = 3.0f; },
        [](GameObject& d) {
            d.addComponent<Explosion>([](Explosion& x) {
                x.m_Damage = 90.0f;
                x.m_Radius = 7.0f;
                x.m_Force = 60.0f;
            });
        });
}

TemplateRef molotovTemplate(const ModelKit& kit)
{
    return thrown(
        kit, "ThrownMolotov", WeaponKind::Molotov, 0.04f, [](Explosive& e) {
            // The bottle breaks as it lands.
            e.m_DetonateOnImpact = true;
            e.m_DetonationDelay = 0.0f;
        },
        [](GameObject& d) {
            kit::trigger(d, {3.0f, 1.5f, 3.0f});
            // A kinematic body isn't moved by gravity or forces, so the fire's area doesn't fall
            // or get pushed about.
            d.addComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
            d.addComponent<Fire>([](Fire& f) { f.m_Lifetime = 6.0f; });
        });
}

struct Throwable
{
    const char* item;
    WeaponKind kind;
    float spawnDelay;
    std::vector<DelayedSound> audio;
    TemplateRef projectile;
};

// Takes its argument by value, since the sounds are moved out of it further down.
void addThrowable(Runtime& rt, Transform& hands, const ModelKit& kit, Throwable t)
{
    // The model has to be the first child of this object: it is fetched by index below to be
    // hidden on the throw.
    Held h = held(hands, kit, t.item, t.kind);
    auto info = std::make_shared<ThrowingWeaponInfo>();
    info->Throwing.Projectile = t.projectile;
    info->Throwing.SpawnDelay = t.spawnDelay;
    // Slightly ahead of the spawn, so the held model and the thrown one aren't seen together: 0.6
    // gives 0.55. A spawn delay under 0.05 would make this negative.
    info->Throwing.ModelDisableDelay = t.spawnDelay - 0.05f;
    info->Throwing.SpawnOffset = {0.1f, -0.05f, 0.4f};
    info->Throwing.ThrowVelocity = 14.0f;
    info->Throwing.AngularSpeed = 6.0f;
    info->Throwing.ThrowAudio = std::move(t.audio);
    handling(rt, *info);
    // The model with the hand that holds it hides as it leaves the hand.
    GameObject& model = h.object.transform().child(0)->gameObject();
    h.object.addComponent<ThrowingWeapon>([&](ThrowingWeapon& w) {
        general(w, t.item, h.model, info);
        w.m_ThrowingWeaponSettings.FPObject = hf::Ref<GameObject>(&model);
    });
}

// ---- table -----------------------------------------------------------------

struct TableItem
{
    const char* item;
    float x;
    Vec3 pose; // Euler degrees on the table
    Vec3 size;  // of its collider, in the model's frame
    float lift; // of its origin over the table top
};

void tablePickup(Transform& table, const ModelKit& kit, const TableItem& i, float top)
{
    WeaponKind kind{};
    weaponKindOf(i.item, kind);
    GameObject& o = kit::child(table, std::string(i.item) + "TablePickup", {i.x, top + i.lift, 0.0f});
    // Turns the whole object, so the collider and the model lie down together and the collider's
    // size can be given in the model's own frame.
    o.transform().setLocalRotation(Quat::euler(i.pose));
    o.addComponent<BoxCollider>([&](BoxCollider& c) { c.size = i.size; });
    buildWeaponModel(kit, o.transform(), kind, false);
    if (Transform* model = o.transform().child(0))
        model->setLocalPosition({});
    o.addComponent<EquipmentPickup>([&](EquipmentPickup& p) {
        p.m_Item = i.item;
        p.m_InteractionText = "Pick up {0}";
        // Both flags together, so the item may go to the holster or to the backpack.
        p.m_TargetContainers = ItemContainerFlags::Holster | ItemContainerFlags::Storage;
    });
}

} // namespace

// The ray mask goes to the blades alone, which hit by reach; the crossbow and the throwables send
// out projectiles from templates.
void addSandboxWeapons(Scene& scene, const ModelKit& kit, Transform& hands, uint32_t rayMask)
{
    Runtime& rt = scene.runtime();
    // The last four numbers are damage, cooldown, cast delay and reach. The hatchet hits harder
    // but slower, so the two come out nearly even: 25 / 0.45 is about 55.6 and 45 / 0.8 about 56.3
    // damage per second.
    const Blade blades[] = {
        {"Knife", WeaponKind::Knife, "knife", 25.0f, 0.45f, 0.12f, 1.4f},
        {"Hatchet", WeaponKind::Hatchet, "hatchet", 45.0f, 0.8f, 0.25f, 1.7f},
    };
    for (const Blade& b : blades)
        addBlade(rt, hands, kit, b, rayMask);
    addCrossbow(scene, hands, kit);
    // The pin sounds at once, the throw at 0.45, a little before the grenade appears at 0.6.
    addThrowable(rt, hands, kit,
                 {"Frag Grenade", WeaponKind::FragGrenade, 0.6f,
                  {delayed(rt, {"grenade_pin"}), delayed(rt, {"grenade_throw"}, 0.45f)}, grenadeTemplate(kit)});
    addThrowable(rt, hands, kit,
                 {"Molotov Cocktail", WeaponKind::Molotov, 0.6f, {delayed(rt, {"bottle_throw"}, 0.4f)},
                  molotovTemplate(kit)});
}

void buildOtherWeaponsTable(Transform& root, const ModelKit& kit, Vec3 start)
{
    // Placed from the x and z of the start; its height is ignored and the table stands at 0 in the
    // root's frame.
    GameObject& table = kit::child(root, "OtherWeaponsTable", {start.x + 7.6f, 0.0f, start.z - 3.0f});
    Transform& t = table.transform();
    const auto top = kit::material("OtherWeaponsTableTop", Color(0.34f, 0.25f, 0.16f));
    // Centred at 0.82 and 0.06 thick, so its surface is at 0.85, the height handed to tablePickup
    // below. Change one and the other must follow, or the items float or sink in.
    kit::block(t, "TableTop", {0.0f, 0.82f, 0.0f}, {2.4f, 0.06f, 0.9f}, top);
    for (float x : {-1.1f, 1.1f})
        for (float z : {-0.38f, 0.38f})
            kit::block(t, "Leg", {x, 0.4f, z}, {0.08f, 0.8f, 0.08f}, top);
    // Lying on their sides, points away from the player (+z).
    const Vec3 onSide{0.0f, 180.0f, 90.0f};
    // On its side an item's x size becomes its height, and the lift is about half of that: the
    // knife is 0.03 thick and its origin sits 0.015 above the top. A new item needs its lift
    // worked out for its own pose.
    const TableItem items[] = {
        {"Knife", -0.95f, onSide, {0.03f, 0.26f, 0.06f}, 0.015f},
        {"Hatchet", -0.6f, onSide, {0.04f, 0.4f, 0.12f}, 0.02f},
        {"Crossbow", 0.05f, {}, {0.56f, 0.1f, 0.6f}, 0.035f},
        {"Frag Grenade", 0.65f, {}, {0.07f, 0.08f, 0.07f}, 0.034f},
        {"Molotov Cocktail", 0.95f, onSide, {0.07f, 0.2f, 0.07f}, 0.032f},
    };
    for (const TableItem& i : items)
        tablePickup(t, kit, i, 0.85f);
}

} // namespace hf::sandbox
