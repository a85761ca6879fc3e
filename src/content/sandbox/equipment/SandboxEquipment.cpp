/*
 * Equips the framework player: the inventory goes on the body, a Hands object goes under the
 * camera, and the held items become children of Hands with their models, motion, sounds and
 * components. buildSandboxEquipment packs what the add functions share into a Rig, and addItems
 * runs them. Guns start from definitions loaded from the Weapons folder and get their ray mask,
 * sounds and effect templates here; the other items are set up wholly in code. specFor ties item
 * names to models, and the table display reads the same rows.
 */
#include "content/sandbox/equipment/SandboxEquipment.h"

#include "content/kit/AssetRoot.h"
#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/sandbox/FrameworkPlayerTemplate.h"
#include "content/sandbox/equipment/RoseRest.h"
#include "content/sandbox/equipment/ShotGlow.h"
#include "content/sandbox/weapons/SandboxWeapons.h"
#include "content/sounds/WeaponSounds.h"
#include "framework/core/Player.h"
#include "framework/equipment/CartridgeObject.h"
#include "framework/equipment/Compass.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/EquipmentPhysicsHandler.h"
#include "framework/equipment/EquipmentSelection.h"
#include "framework/equipment/Flashlight.h"
#include "framework/equipment/Gun.h"
#include "framework/equipment/HealingItem.h"
#include "framework/equipment/HealsManager.h"
#include "framework/equipment/LightEffect.h"
#include "framework/equipment/PlayerEquipmentController.h"
#include "framework/equipment/ProjectileWeaponRecoil.h"
#include "framework/equipment/ProjectileWeaponVFX.h"
#include "framework/equipment/RevolverCyllinderCorrector.h"
#include "framework/equipment/Unarmed.h"
#include "framework/equipment/WeaponCorrector.h"
#include "framework/equipment/WeaponText.h"
#include "framework/items/Inventory.h"
#include "framework/items/StartupInventory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <map>

namespace hf::sandbox
{

namespace
{

using namespace Travane;

constexpr int HolsterSlots = 6;
constexpr int BackpackSlots = 18;
constexpr int HealsSlots = 4;

// ---- motion ----------------------------------------------------------------

struct Weight
{
    float sway;   // how far looking and strafing drag it
    float bob;    // how much it bobs with the steps
    float kick;   // step, jump and landing kicks
    hf::Vec3 aim; // where aiming brings it (the sights before the eye), view metres
};

EquipmentMotionState motionState(float bobPos, float bobRot, float noise)
{
    EquipmentMotionState s;
    // The factors in holdOffset fit these springs. Changing the stiffness here means changing the
    // 1000 and the 4 there too, or held poses no longer match their metres and degrees.
    s.SpringSettings.Position = {{0.1f, 0.1f, 0.1f}, {0.35f, 0.35f, 0.35f}};
    s.SpringSettings.Rotation = {{0.08f, 0.08f, 0.08f}, {0.3f, 0.3f, 0.3f}};
    s.Bob = {bobPos > 0.0f, 1.0f, {bobPos, bobPos * 1.3f, 0.0f}, {bobRot, bobRot * 0.7f, bobRot * 0.5f}};
    s.Noise = {noise > 0.0f, 1.0f, 0.5f, {noise, noise, 0.0f}, {noise * 2.0f, noise * 2.0f, noise}};
    s.Offset.Enabled = false;
    return s;
}

// A state's offset is a force held every step: at rest it moves the pivot by
// force / stiffness, that is 1 mm per unit of position and 0.25 degree per
// unit of rotation with the springs above.
void holdOffset(EquipmentMotionState& s, hf::Vec3 metres, hf::Vec3 degrees)
{
    // Inverts those ratios to turn the wanted shift into a force: the run state's -0.03 m becomes
    // -30 units, which rests at -30 mm, and its -28 degrees become -112 units at a quarter of a
    // degree each.
    s.Offset = {true, metres * 1000.0f, degrees * 4.0f};
}

std::shared_ptr<const EquipmentPhysicsInfo> motionPreset(const Weight& w)
{
    auto p = std::make_shared<EquipmentPhysicsInfo>();
    p->Sway.MaxLookInput = 5.0f;
    p->Sway.LookPositionSway = hf::Vec3{0.25f, 0.25f, 0.0f} * w.sway;
    p->Sway.LookRotationSway = hf::Vec3{1.6f, 1.6f, 1.0f} * w.sway;
    p->Sway.StrafePositionSway = hf::Vec3{0.6f, 0.2f, 0.3f} * w.sway;
    p->Sway.StrafeRotationSway = hf::Vec3{0.0f, 0.4f, 1.2f} * w.sway;
    p->Sway.FallSway = {1.0f, 0.0f, 0.0f};
    p->Sway.AimMultiplier = 0.25f;
    p->Jump = {true, SpringForce({0.0f, -2.5f * w.kick, 0.0f}, 4), SpringForce({6.0f * w.kick, 0.0f, 0.0f}, 4)};
    p->FallImpact = {true, SpringForce({0.0f, -40.0f * w.kick, 0.0f}, 3), SpringForce({0.5f * w.kick, 0.0f, 0.15f}, 3)};
    p->WalkStepForce = {true, SpringForce({0.0f, -25.0f * w.kick, 0.0f}, 3), SpringForce({1.5f * w.kick, 0, 0}, 3)};
    p->CrouchStepForce = {true, SpringForce({0.0f, -12.0f * w.kick, 0.0f}, 3), SpringForce({0.8f * w.kick, 0, 0}, 3)};
    p->RunStepForce = {true, SpringForce({0.0f, -45.0f * w.kick, 0.0f}, 3), SpringForce({3.0f * w.kick, 0, 0}, 3)};
    // The states are assigned whole, so these lines must come before the holdOffset and EnterForce
    // lines below; in the other order the fresh state would wipe both. The rifle's bob of 1.2
    // makes the walk state receive 360 and 300.
    p->IdleState = motionState(0.0f, 0.0f, 0.6f);
    p->WalkState = motionState(300.0f * w.bob, 250.0f * w.bob, 0.4f);
    p->RunState = motionState(550.0f * w.bob, 500.0f * w.bob, 0.4f);
    p->CrouchState = motionState(180.0f * w.bob, 150.0f * w.bob, 0.5f);
    p->ProneState = motionState(220.0f * w.bob, 300.0f * w.bob, 0.5f);
    p->AimState = motionState(60.0f * w.bob, 40.0f * w.bob, 0.15f);
    holdOffset(p->RunState, {-0.03f, -0.03f, -0.02f}, {12.0f, -28.0f, 10.0f});
    holdOffset(p->CrouchState, {-0.01f, -0.01f, 0.0f}, {0.0f, 0.0f, 6.0f});
    holdOffset(p->ProneState, {0.0f, -0.03f, 0.0f}, {6.0f, 0.0f, 14.0f});
    // The pistol's aim of {-0.11, 0.075, -0.04} brings it 110 mm left, 75 mm up and 40 mm nearer
    // the eye. Items with an empty aim, such as the medkit, get an enabled offset of zero force
    // and stay in place.
    holdOffset(p->AimState, w.aim, {});
    p->RunState.EnterForce = SpringForce({-2.0f, 0.0f, 0.0f}, 3);
    p->AimState.EnterForce = SpringForce({1.0f, 0.0f, 0.0f}, 2);
    return p;
}

// ---- sounds ----------------------------------------------------------------

SoundPlayer sound(Runtime& rt, const std::string& name, int variants = 1)
{
    std::vector<AudioClipRef> clips;
    // One variant uses the bare clip name; more add a suffix counted from 1. With 3 variants,
    // pistol_shot asks for pistol_shot_1 to pistol_shot_3 and not for plain pistol_shot.
    if (variants <= 1)
        clips.push_back(weaponSound(rt, name));
    else
        for (int i = 1; i <= variants; ++i)
            clips.push_back(weaponSound(rt, name + "_" + std::to_string(i)));
    SoundPlayer player(std::move(clips));
    player.m_VolumeRange = {0.9f, 1.0f};
    return player;
}

DelayedSound delayed(Runtime& rt, const std::string& name, float delay = 0.0f) { return {delay, sound(rt, name)}; }

void handlingSounds(Runtime& rt, EquipmentItemInfo& info)
{
    info.Equipping.Audio = {delayed(rt, "equip")};
    info.Unequipping.Audio = {delayed(rt, "unequip")};
}

// Overwrites the audio fields of the loaded GunInfo. The voice is the prefix of the gun's own clip
// names, so a new voice needs a full set of clips under that prefix.
void gunSounds(Runtime& rt, GunInfo& g, const std::string& voice)
{
    g.Shooting.ShootAudio = sound(rt, voice + "_shot", 3);
    g.Shooting.ShootTailAudio = sound(rt, voice + "_tail");
    g.Shooting.DryShootAudio = sound(rt, voice + "_dry");
    g.Shooting.FireModeChangeAudio = delayed(rt, voice + "_mode");
    if (voice != "revolver")
        g.Shooting.CasingDropAudio = {delayed(rt, "casing_drop", 0.45f)};
    // The reload type must already be set in the loaded data. A gun filled round by round uses its
    // insert clip for both reloads; otherwise a pistol, say, gets pistol_reload and, from empty,
    // pistol_reload_empty.
    const bool oneByOne = g.Reloading.ReloadType == ReloadType::Progressive;
    g.Reloading.ReloadSounds = {delayed(rt, voice + (oneByOne ? "_insert" : "_reload"))};
    g.Reloading.EmptyReloadSounds = {delayed(rt, voice + (oneByOne ? "_insert" : "_reload_empty"))};
    handlingSounds(rt, g);
}

// ---- shot effects ----------------------------------------------------------

struct EffectTemplates
{
    TemplateRef flash, tracer, casing, shell, magazine;
};

// The builder captures its arguments by value because it may run after this call has returned,
// when references to them would dangle. The same function serves the still muzzle flash, with
// speed 0, and the flying tracer, with speed 320.
TemplateRef glowTemplate(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                         Vec3 scale, float visible, float speed)
{
    return makeTemplate(name, [=](GameObject& o) {
        kit::part(o.transform(), name + "Glow", mesh, {}, scale, material, {}, kit::NoShadows);
        o.addComponent<ShotGlow>([&](ShotGlow& g) {
            g.m_Visible = visible;
            g.m_Speed = speed;
        });
    });
}

TemplateRef dropTemplate(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                         Vec3 size, Vec3 euler, float mass)
{
    return makeTemplate(name, [=](GameObject& o) {
        kit::part(o.transform(), name + "Model", mesh, {}, size, material, euler, kit::NoShadows);
        // The length size.y fills both y and z of the box, so it spans the model whether euler
        // leaves the long side upright or turns it onto z. A casing of 0.01 by 0.02 by 0.01 gets a
        // box of 0.01 by 0.02 by 0.02.
        o.addComponent<BoxCollider>([&](BoxCollider& c) { c.size = {size.x, size.y, size.y}; });
        o.addComponent<Rigidbody>([&](Rigidbody& r) { r.mass = mass; });
    });
}

EffectTemplates effectTemplates(const ModelKit& k)
{
    auto flashMaterial = kit::material("MuzzleFlash", Color(1.0f, 0.8f, 0.4f), Color(4.0f, 2.6f, 1.0f));
    auto tracerMaterial = kit::material("Tracer", Color(1.0f, 0.9f, 0.6f), Color(3.0f, 2.4f, 1.2f));
    EffectTemplates t;
    t.flash = glowTemplate("MuzzleFlash", k.sphere, flashMaterial, {0.05f, 0.05f, 0.09f}, 0.05f, 0.0f);
    t.tracer = glowTemplate("Tracer", k.box, tracerMaterial, {0.006f, 0.006f, 1.2f}, 0.12f, 320.0f);
    t.casing = dropTemplate("Casing", k.cylinder, k.brass, {0.01f, 0.02f, 0.01f}, {90.0f, 0.0f, 0.0f}, 0.01f);
    t.shell = dropTemplate("Shell", k.cylinder, k.red, {0.02f, 0.06f, 0.02f}, {90.0f, 0.0f, 0.0f}, 0.02f);
    t.magazine = dropTemplate("DroppedMagazine", k.box, k.gunmetal, {0.025f, 0.1f, 0.04f}, {}, 0.2f);
    return t;
}

// ---- items -----------------------------------------------------------------

struct Rig
{
    Scene& scene;
    Runtime& rt;
    const ModelKit& kit;
    Transform& hands;
    EffectTemplates effects;
    uint32_t rayMask;
};

struct ItemSpec
{
    const char* item;
    ItemKind kind;
    const char* voice; // the gun's sounds; none for other items
    Weight weight;
};

// Matches the name exactly, case included, and returns null for an unknown one. The table is
// static, so the pointer stays valid after the call. addItems dereferences the rows for
// Flashlight, Medkit, Bandage and Compass directly, so those names must stay in the table.
const ItemSpec* specFor(const std::string& item)
{
    static const ItemSpec specs[] = {
        {"Pistol", ItemKind::Pistol, "pistol", {1.0f, 1.0f, 1.0f, {-0.11f, 0.075f, -0.04f}}},
        {"Revolver", ItemKind::Revolver, "revolver", {1.1f, 1.0f, 1.1f, {-0.11f, 0.083f, -0.04f}}},
        {"Assault Rifle", ItemKind::AssaultRifle, "rifle", {1.4f, 1.2f, 1.3f, {-0.12f, 0.075f, -0.06f}}},
        {"Shotgun", ItemKind::Shotgun, "shotgun", {1.5f, 1.3f, 1.4f, {-0.12f, 0.095f, -0.06f}}},
        {"Flashlight", ItemKind::Flashlight, nullptr, {0.8f, 0.9f, 0.8f, {-0.06f, 0.05f, 0.0f}}},
        {"Medkit", ItemKind::Medkit, nullptr, {0.6f, 0.8f, 0.6f, {}}},
        {"Bandage", ItemKind::Bandage, nullptr, {0.6f, 0.8f, 0.6f, {}}},
        {"Compass", ItemKind::Compass, nullptr, {0.7f, 0.8f, 0.6f, {}}},
    };
    for (const ItemSpec& s : specs)
        if (item == s.item)
            return &s;
    return nullptr;
}

GameObject& itemObject(Rig& rig, const std::string& name, ItemKind kind, ItemModel& model)
{
    GameObject& o = kit::child(rig.hands, name);
    model = buildItemModel(rig.kit, o.transform(), kind);
    return o;
}

void generalInfo(EquipmentItem& e, const ItemSpec& spec, const ItemModel& model,
                 std::shared_ptr<EquipmentItemInfo> info)
{
    e.m_GeneralInfo.CorrespondingItem = spec.item;
    e.m_GeneralInfo.EquipmentInfo = std::move(info);
    e.m_GeneralInfo.EquipmentPhysicsInfo = motionPreset(spec.weight);
    e.m_GeneralInfo.PhysicsPivot = Ref<Transform>(model.pivot);
}

// Completes the loaded effect data with the templates built in code, then gives that same data to
// the VFX component. A model with no magazine gets an empty template in place of the dropped one.
void gunEffects(Rig& rig, GameObject& o, const WeaponDefinition& def, const ItemModel& model, bool shells)
{
    def.vfx->ParticleEffects.MuzzleFlash = rig.effects.flash;
    def.vfx->ParticleEffects.Tracer = rig.effects.tracer;
    def.vfx->CasingEjection.Casing = shells ? rig.effects.shell : rig.effects.casing;
    def.vfx->MagazineEjection.Magazine = model.magazine ? rig.effects.magazine : TemplateRef{};
    o.addComponent<ProjectileWeaponRecoil>([&](ProjectileWeaponRecoil& r) { r.m_RecoilInfo = def.recoil; });
    o.addComponent<ProjectileWeaponVFX>([&](ProjectileWeaponVFX& v) {
        v.m_VFXInfo = def.vfx;
        v.m_Muzzle = Ref<Transform>(model.muzzle);
        // The shotgun passes shells and keeps its ejection point, and so does a gun without a
        // cylinder. The revolver, with a cylinder and no shells, gets null because its spent cases
        // stay in the chambers; gunSounds leaves out its casing drop for the same reason.
        v.m_CasingEjectionPoint = Ref<Transform>(shells || !model.cylinder ? model.casingEjection : nullptr);
        v.m_MagazineEjectionPoint = Ref<Transform>(model.magazineEjection);
    });
}

// Adds at most one corrector. A gun with a cylinder gets the revolver's and returns before its
// action is looked at; otherwise a gun with a moving action gets WeaponCorrector, and one with
// neither gets nothing.
void correctors(GameObject& o, const ItemModel& model)
{
    if (model.cylinder)
    {
        std::vector<Ref<CartridgeObject>> rounds;
        for (const ItemModel::Round& r : model.rounds)
            rounds.emplace_back(&r.object->addComponent<CartridgeObject>([&](CartridgeObject& c) {
                c.m_ObjectToDisable = Ref<MeshRenderer>(r.full);
                c.m_ObjectToEnable = Ref<MeshRenderer>(r.spent);
            }));
        o.addComponent<RevolverCyllinderCorrector>([&](RevolverCyllinderCorrector& c) {
            c.m_CartridgeCorrector.Cartridges = rounds;
            c.m_CyllinderCorrector.Cyllinder = Ref<Transform>(model.cylinder);
            // One step is a sixth of a turn about the cylinder's z axis, as 360 / 6 chambers = 60
            // degrees. A cylinder with another number of rounds needs another angle here.
            c.m_CyllinderCorrector.RotationAxis = {0.0f, 0.0f, 60.0f};
            c.m_CyllinderCorrector.RotationDelay = 0.15f;
            c.m_CyllinderCorrector.RotationSpeed = 12.0f;
        });
        return;
    }
    if (!model.action)
        return;
    o.addComponent<WeaponCorrector>([&](WeaponCorrector& c) {
        c.m_MovingPartsCorrector.MovingParts = {{Ref<Transform>(model.action), model.actionEmptyOffset, {}}};
        c.m_MovingPartsCorrector.MoveDelay = 0.05f;
    });
}

// The spec must have a voice, because gunSounds takes it as a std::string, which cannot be made
// from null; addItems checks this before calling. Mask, sounds and effects are written into the
// definition's own data, which the components then refer to.
void addGun(Rig& rig, const WeaponDefinition& def, const ItemSpec& spec)
{
    ItemModel model;
    GameObject& o = itemObject(rig, spec.item, spec.kind, model);
    def.gun->Projectile.RayMask = rig.rayMask;
    gunSounds(rig.rt, *def.gun, spec.voice);
    gunEffects(rig, o, def, model, spec.kind == ItemKind::Shotgun);
    correctors(o, model);
    o.addComponent<Gun>([&](Gun& g) { generalInfo(g, spec, model, def.gun); });
}

void addFlashlight(Rig& rig, const ItemSpec& spec)
{
    ItemModel model;
    GameObject& o = itemObject(rig, spec.item, spec.kind, model);
    auto info = std::make_shared<FlashlightInfo>();
    info->FlashlightSettings.SwitchDuration = 0.25f;
    info->FlashlightSettings.SwitchOnClip = delayed(rig.rt, "flashlight_on");
    info->FlashlightSettings.SwitchOffClip = delayed(rig.rt, "flashlight_off");
    info->FlashlightSettings.SwitchPressCamForce = {0.0f, SpringForce({0.6f, 0.0f, 0.0f}, 2)};
    // A weak battery: some fifteen seconds of light.
    info->FlashlightSettings.BatteryDuration = 15.0f;
    handlingSounds(rig.rt, *info);
    GameObject& beam = kit::child(*model.lightMount, "Light");
    // The light starts dark at intensity 0; its lit value of 3.2 sits in the LightEffect below.
    // Range and colour are written in both places, so change them together.
    kit::light(beam, {.type = LightType::Spot, .color = Color(1.0f, 0.95f, 0.82f), .intensity = 0.0f, .range = 28.0f,
                      .spotAngle = 42.0f, .innerSpotAngle = 22.0f, .shadows = true});
    LightEffect& effect = beam.addComponent<LightEffect>([](LightEffect& l) {
        l.m_Intensity = 3.2f;
        l.m_Range = 28.0f;
        l.m_Color = Color(1.0f, 0.95f, 0.82f);
        l.m_FadeInTime = 0.08f;
        l.m_FadeOutTime = 0.12f;
        l.m_Noise = {true, 0.04f, 6.0f};
    });
    o.addComponent<Flashlight>([&](Flashlight& f) {
        generalInfo(f, spec, model, info);
        f.m_FlashlightSettings.Light = Ref<LightEffect>(&effect);
        f.m_FlashlightSettings.LightFadeIn = true;
    });
}

// One duration sets both the health update's delay and the heal time, so the medkit's 2.5 keeps
// the two equal. Healing items get no equip or unequip sounds here, just the given clip.
void addHealing(Rig& rig, const ItemSpec& spec, hf::Vec2 amount, float duration, const std::string& clip)
{
    ItemModel model;
    GameObject& o = itemObject(rig, spec.item, spec.kind, model);
    auto info = std::make_shared<HealingItemInfo>();
    info->HealingSettings.HealAmount = amount;
    info->HealingSettings.UpdateHealthDelay = duration;
    info->HealingSettings.HealTime = duration;
    info->HealingSettings.HealingAudio = {delayed(rig.rt, clip)};
    info->HealingSettings.HealingCameraForces = {{0.2f, SpringForce({1.5f, 0.0f, 0.5f}, 6)}};
    o.addComponent<HealingItem>([&](HealingItem& h) { generalInfo(h, spec, model, info); });
}

void addCompass(Rig& rig, const ItemSpec& spec)
{
    ItemModel model;
    GameObject& o = itemObject(rig, spec.item, spec.kind, model);
    auto info = std::make_shared<CompassInfo>();
    info->CompassSettings.CompassRoseRotationAxis = {0.0f, 1.0f, 0.0f};
    handlingSounds(rig.rt, *info);
    // Both components hold the same rose. Within a frame the reset has to come before the
    // compass's turn, since that turn starts from the rest pose and a later reset would wipe it.
    o.addComponent<RoseRest>([&](RoseRest& r) { r.m_Rose = Ref<Transform>(model.rose); });
    o.addComponent<Compass>([&](Compass& c) {
        generalInfo(c, spec, model, info);
        c.m_CompassSettings.CompassRose = Ref<Transform>(model.rose);
    });
}

// Bare hands stand for no inventory item, so this goes round generalInfo and sets no item name or
// item info, only the motion and the pivot.
void addUnarmed(Rig& rig)
{
    GameObject& o = kit::child(rig.hands, "Unarmed");
    const ItemModel model = buildItemModel(rig.kit, o.transform(), ItemKind::Hands);
    o.addComponent<Unarmed>([&](Unarmed& u) {
        u.m_GeneralInfo.EquipmentPhysicsInfo = lightItemMotion();
        u.m_GeneralInfo.PhysicsPivot = Ref<Transform>(model.pivot);
    });
}

void addItems(Rig& rig)
{
    addUnarmed(rig);
    std::vector<std::string> errors;
    const std::vector<WeaponDefinition> weapons = LoadWeaponFolder(assetPath(rig.rt, "Weapons"), errors);
    for (const std::string& e : errors)
        Log::error(e);
    // A weapon is added only if its item has a row with a voice. One with no row, or with a
    // voiceless row such as Flashlight, is skipped with the warning, and the loop goes on. Load
    // errors do not stop it either: the definitions that came back are still used.
    for (const WeaponDefinition& def : weapons)
        if (const ItemSpec* spec = specFor(def.item); spec && spec->voice)
            addGun(rig, def, *spec);
        else
            Log::warning("Sandbox: no model for the weapon '" + def.item + "'");
    addFlashlight(rig, *specFor("Flashlight"));
    addHealing(rig, *specFor("Medkit"), {40.0f, 50.0f}, 2.5f, "medkit_use");
    addHealing(rig, *specFor("Bandage"), {15.0f, 20.0f}, 1.2f, "bandage_use");
    addCompass(rig, *specFor("Compass"));
}

// ---- the player's side -----------------------------------------------------

Inventory& inventory(GameObject& body, Player& player)
{
    Inventory& inv = body.addComponent<Inventory>([](Inventory& i) {
        ContainerGenerator holster, backpack, heals;
        // The container names act as keys: the startup items below, EquipmentSelection and
        // HealsManager refer to them by the same strings, so a rename has to be made in each
        // place.
        holster.m_Name = "Holster";
        holster.m_Flag = ItemContainerFlags::Holster;
        holster.m_Size = HolsterSlots;
        // Healing items keep to a pouch of their own: the heals manager uses
        // whatever its container holds first.
        backpack.m_Name = "Backpack";
        backpack.m_Size = BackpackSlots;
        backpack.m_ValidCategories = {"Firearms", "Launchers", "Melee", "Throwables", "Tools", "Ammunition"};
        heals.m_Name = "Heals";
        heals.m_Size = HealsSlots;
        heals.m_ValidCategories = {"Healing"};
        i.m_InitialContainers = {holster, backpack, heals};
    });
    player.m_Inventory = Ref<Inventory>(&inv);
    body.addComponent<StartupInventory>([](StartupInventory& s) {
        using G = ItemGenerator;
        s.m_ItemContainersStartupItems = {
            {"Holster", {G{G::Method::Specific, "", "Pistol", 1, 1}}},
            {"Backpack", {G{G::Method::Specific, "", "9mm Ammo", 48, 48}}},
        };
    });
    return inv;
}

} // namespace

// Each call makes a new preset with the same values. Its aim is empty, so aiming does not shift
// the item.
std::shared_ptr<const Travane::EquipmentPhysicsInfo> lightItemMotion()
{
    return motionPreset({0.7f, 1.0f, 0.8f, {}});
}

// The body, player and camera in p must be set, as they are dereferenced at once. The Rig is local
// to this call. Items and the further weapons are put under Hands before its handler is added, and
// the handler must exist before the controller, whose callback reads out.handler. The returned
// pointers refer to components owned by their game objects, not by the caller.
SandboxEquipment buildSandboxEquipment(Scene& scene, const ModelKit& models, const FrameworkPlayerObjects& p,
                                       uint32_t rayMask)
{
    SandboxEquipment out;
    out.inventory = &inventory(*p.body, *p.player);
    Transform& camera = p.camera->transform();
    GameObject& hands = kit::child(camera, "Hands");
    Rig rig{scene, scene.runtime(), models, hands.transform(), effectTemplates(models), rayMask};
    addItems(rig);
    addSandboxWeapons(scene, models, hands.transform(), rayMask);
    out.handler = &hands.addComponent<EquipmentHandler>([&](EquipmentHandler& h) {
        h.m_ItemUseTransform = Ref<Transform>(camera);
        h.m_UseRaySpread = {.JumpSpreadMod = 3.0f,
                            .RunSpreadMod = 2.0f,
                            .CrouchSpreadMod = 0.8f,
                            .ProneSpreadMod = 0.6f,
                            .WalkSpreadMod = 1.4f,
                            .AimSpreadMod = 0.35f};
    });
    hands.addComponent<EquipmentPhysicsHandler>();
    GameObject& body = *p.body;
    out.controller = &body.addComponent<PlayerEquipmentController>([&](PlayerEquipmentController& c) {
        // No camera of the hands' own: the world camera's angle follows the
        // movement, so m_FPCamera stays unset.
        c.m_EquipmentHandlers = {Ref<EquipmentHandler>(out.handler)};
    });
    body.addComponent<EquipmentSelection>([](EquipmentSelection& s) { s.m_HolsterContainerName = "Holster"; });
    body.addComponent<HealsManager>([](HealsManager& h) { h.m_HealsContainerName = "Heals"; });
    return out;
}

// False means that nothing was built under parent, so the caller can put something else there, as
// the shooting range does with ammunition boxes. The row's weight and voice play no part here.
bool buildTableModel(const ModelKit& kit, Transform& parent, const std::string& itemName)
{
    const ItemSpec* spec = specFor(itemName);
    if (!spec)
        return false;
    buildItemModel(kit, parent, spec->kind, false);
    return true;
}

} // namespace hf::sandbox
