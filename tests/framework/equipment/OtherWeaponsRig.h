/*
 * Builds the scene the melee and launcher tests run in by adding to the gun rig's hands.
 * OtherWeapons makes the info objects and projectile templates first and applies the test's
 * settings; GunRig's constructor then calls back into AddTo, which creates the equipment objects
 * and hands them those infos. Tests keep using the gun rig's helpers to hold, fire and run the
 * clock, and read the weapons and the projectiles made through the same object.
 */
#pragma once
// The gun rig with a knife, a frag grenade, a crossbow and configured bare
// hands under the same hands. Settings are changed before the rig is built
// (the handler reads its items on creation); the projectile templates count
// the copies they make.
#include "GunRig.h"

#include "framework/equipment/LauncherWeapon.h"
#include "framework/equipment/MeleeWeapon.h"
#include "framework/equipment/ThrowingWeapon.h"
#include "framework/equipment/Unarmed.h"
#include "framework/world/ShaftedProjectile.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace fwtest
{

// The names tie the rig together: AddTo uses the item names as each weapon's CorrespondingItem,
// and the crossbow's Ammo Type has to name the bolt item. The single loaded round matches the
// magazine size set below.
inline const std::string kOtherWeaponsDatabase = std::string(kGunDatabase) + R"(
item "Crossbow Bolt"
    id 73
    stack 50

category "Weapons"
item "Knife"
    id 110
item "Frag Grenade"
    id 120
    stack 3
item "Crossbow"
    id 130
    property "Ammo" 1
    property "Ammo Type" item "Crossbow Bolt"
    property "Fire Mode" 2
)";

// Built before the gun rig, so what it sets up during the rig's
// construction is not reset afterwards.
struct OtherWeapons
{
    using Settings = std::function<void(OtherWeapons&)>;

    std::shared_ptr<Travane::MeleeWeaponInfo> knifeInfo = std::make_shared<Travane::MeleeWeaponInfo>();
    std::shared_ptr<Travane::UnarmedInfo> handsInfo = std::make_shared<Travane::UnarmedInfo>();
    std::shared_ptr<Travane::ThrowingWeaponInfo> grenadeInfo = std::make_shared<Travane::ThrowingWeaponInfo>();
    std::shared_ptr<Travane::LauncherInfo> crossbowInfo = std::make_shared<Travane::LauncherInfo>();
    // Plain pointers to objects the scene made, in order of creation. They own nothing, so an
    // entry is of no use once its object is destroyed.
    std::vector<hf::GameObject*> grenadesMade;
    std::vector<hf::GameObject*> boltsMade;

    Travane::MeleeWeapon* knife = nullptr;
    Travane::Unarmed* unarmed = nullptr;
    Travane::ThrowingWeapon* grenade = nullptr;
    Travane::LauncherWeapon* crossbow = nullptr;
    hf::GameObject* grenadeModel = nullptr;
    hf::GameObject* boltModel = nullptr;

    explicit OtherWeapons(const Settings& settings)
    {
        // Quick swings that hit everything within reach.
        knifeInfo->MeleeSettings.HitMask = hf::LayerMask::Everything;
        handsInfo->MeleeSettings.HitMask = hf::LayerMask::Everything;
        handsInfo->MeleeSettings.Swings = {Swing("Punch", 5.0f)};
        // The builder captures this, so the rig has to stay where it was constructed: a copy's
        // template would still add to the first rig's list.
        grenadeInfo->Throwing.Projectile = hf::makeTemplate("Grenade", [this](hf::GameObject& root) {
            root.addComponent<hf::Rigidbody>([](hf::Rigidbody& b) { b.useGravity = false; });
            grenadesMade.push_back(&root);
        });
        crossbowInfo->Shooting.MagazineSize = 1;
        crossbowInfo->Reloading.ReloadDuration = 2.5f;
        crossbowInfo->Launching.Projectile = hf::makeTemplate("Bolt", [this](hf::GameObject& root) {
            root.addComponent<hf::SphereCollider>([](hf::SphereCollider& s) { s.radius = 0.02f; });
            // Without gravity the bolt keeps a level course, so a test can compare its speed along
            // z with the launch speed.
            root.addComponent<hf::Rigidbody>([](hf::Rigidbody& b) { b.useGravity = false; });
            root.addComponent<Travane::ShaftedProjectile>();
            boltsMade.push_back(&root);
        });
        // Settings come last so they can replace anything set above, even a whole template. An
        // empty std::function would throw when called, hence the check.
        if (settings)
            settings(*this);
    }

    // The short defaults let a swing land after 0.1 s and the next one start after 0.3 s, so tests
    // need to run for only a few frames.
    static Travane::SwingData Swing(const char* name, float damage, float cooldown = 0.3f, float castDelay = 0.1f)
    {
        Travane::SwingData s;
        s.SwingName = name;
        s.HitDamage = damage;
        s.Cooldown = cooldown;
        s.CastDelay = castDelay;
        return s;
    }

    // Runs while GunRig is still being constructed, so it may use just what r has set up by then:
    // the hands, with an Unarmed already under them, because the lookup's result is used
    // unchecked.
    void AddTo(GunRig& r)
    {
        // Replaces the shared database with the longer text, which still begins with the gun
        // items.
        Travane::ItemDatabase::SetInstance(Travane::ParseItemDatabase(kOtherWeaponsDatabase, "weapons-db"));
        unarmed = r.hands->getComponentInChildren<Travane::Unarmed>(true);
        unarmed->m_GeneralInfo.EquipmentInfo = handsInfo;
        knife = &r.object("Knife", r.hands).addComponent<Travane::MeleeWeapon>([&](Travane::MeleeWeapon& w) {
            w.m_GeneralInfo.CorrespondingItem = "Knife";
            w.m_GeneralInfo.EquipmentInfo = knifeInfo;
        });
        hf::GameObject& grenadeObject = r.object("Frag Grenade", r.hands);
        grenadeModel = &r.object("GrenadeModel", &grenadeObject);
        grenade = &grenadeObject.addComponent<Travane::ThrowingWeapon>([&](Travane::ThrowingWeapon& w) {
            w.m_GeneralInfo.CorrespondingItem = "Frag Grenade";
            w.m_GeneralInfo.EquipmentInfo = grenadeInfo;
            // The model is a separate child object, so the weapon can hide what is in the hand
            // while the weapon itself stays. The crossbow's bolt model is set up the same way.
            w.m_ThrowingWeaponSettings.FPObject = hf::Ref<hf::GameObject>(grenadeModel);
        });
        hf::GameObject& crossbowObject = r.object("Crossbow", r.hands);
        boltModel = &r.object("BoltModel", &crossbowObject);
        crossbow = &crossbowObject.addComponent<Travane::LauncherWeapon>([&](Travane::LauncherWeapon& w) {
            w.m_GeneralInfo.CorrespondingItem = "Crossbow";
            w.m_GeneralInfo.EquipmentInfo = crossbowInfo;
            w.m_LauncherSettings.FPProjectile = hf::Ref<hf::GameObject>(boltModel);
        });
    }
};

// The order of the bases matters, as AddTo needs the infos while GunRig is being built.
// Destruction runs the other way, so the infos and lists outlive the gun rig's scene.
struct OtherWeaponsRig : OtherWeapons, GunRig
{
    explicit OtherWeaponsRig(const Settings& settings = {})
        : OtherWeapons(settings), GunRig({}, [this](GunRig& r) { AddTo(r); })
    {
    }

    // Runs frame by frame until `done` holds or `seconds` have passed; the
    // clock when it held, or -1.
    template <class Done>
    float RunUntil(float seconds, Done&& done)
    {
        // done is asked after each frame, not before the first, so a condition that already holds
        // still costs one frame. With 0 seconds it is not asked at all and the result is -1.
        const float end = clock() + seconds;
        while (clock() < end)
        {
            run(1.0f / 60.0f);
            if (done())
                return clock();
        }
        return -1.0f;
    }
};

} // namespace fwtest
