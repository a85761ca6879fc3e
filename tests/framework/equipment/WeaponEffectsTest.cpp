/*
 * Fires and reloads a shotgun and counts the pooled objects its effects take: tracers, muzzle
 * flashes, casings and magazines. The effects rig fills in the settings and hangs the effects
 * component on the gun during the gun rig's setup. Tests read results as in-use counts of the pool
 * belonging to each template, before and after the delay set for it.
 */
#include "GunRig.h"

#include "framework/equipment/ProjectileWeaponVFX.h"
#include "framework/world/PoolableObject.h"
#include "framework/world/PoolingManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

hf::TemplateRef Body(const char* name)
{
    return hf::makeTemplate(name, [](hf::GameObject& root) {
        // Without gravity a spawned body is not pulled away from the gun while the test runs.
        root.addComponent<hf::SphereCollider>([](hf::SphereCollider& s) { s.radius = 0.01f; });
        root.addComponent<hf::Rigidbody>([](hf::Rigidbody& b) { b.useGravity = false; });
    });
}

// Must outlive the gun rig, whose callback writes into it. The settings are shared with the
// component, not copied.
struct EffectsRig
{
    std::shared_ptr<ProjectileWeaponVFXInfo> info = std::make_shared<ProjectileWeaponVFXInfo>();
    PoolingManager* pools = nullptr;
    ProjectileWeaponVFX* vfx = nullptr;
    hf::Transform* muzzle = nullptr;

    EffectsRig()
    {
        info->ParticleEffects.MuzzleFlash = hf::makeTemplate("Flash", [](hf::GameObject&) {});
        info->ParticleEffects.MuzzleFlashOffset = {0.0f, 0.0f, 0.05f};
        info->ParticleEffects.MuzzleFlashRandomScale = {0.8f, 1.2f};
        info->ParticleEffects.Tracer = hf::makeTemplate("Tracer", [](hf::GameObject&) {});
        info->CasingEjection.Casing = Body("Casing");
        info->CasingEjection.SpawnDelay = 0.2f;
        info->CasingEjection.SpawnVelocity = {2.0f, 0.0f, 0.0f};
        info->MagazineEjection.Magazine = Body("Magazine");
        info->MagazineEjection.SpawnDelay = 0.3f;
    }

    // Without `poolsFirst` the scene's pools are made after the rig.
    fwtest::GunRig::Configure Build(bool poolsFirst = true)
    {
        return [this, poolsFirst](fwtest::GunRig& r) {
            // When this is skipped, `pools` stays null and the test has to set it before calling
            // InUse.
            if (poolsFirst)
                pools = &r.object("Pools").addComponent<PoolingManager>();
            hf::GameObject& gun = r.shotgun->gameObject();
            // The muzzle lies two levels below the gun, so the auto-fill has to look deeper than
            // direct children to find it.
            muzzle = &r.object("Muzzle", &r.object("Barrel", &gun)).transform();
            muzzle->setLocalPosition({0.0f, 0.0f, 0.6f});
            r.object("CasingEjection", &gun);
            r.object("MagazineEjection", &gun);
            vfx = &gun.addComponent<ProjectileWeaponVFX>([&](ProjectileWeaponVFX& v) { v.m_VFXInfo = info; });
            vfx->TryAutoFillObjectReferences();
        };
    }

    // Needs `pools` to be set and a pool to exist for the template, as the result of FindPool is
    // used directly.
    int InUse(const hf::TemplateRef& t) { return pools->FindPool(PoolingManager::TemplatePoolId(*t))->InUseCount(); }
};

void Shotgun(fwtest::GunInfos& i)
{
    i.shotgun->Projectile.RayCount = 8;
    i.shotgun->Reloading.ReloadDuration = 1.0f;
}

TEST(WeaponEffects, AShotSpawnsATracerPerPelletAFlashAtTheMuzzleAndACasingAfterItsDelay)
{
    EffectsRig fx;
    fwtest::GunRig r(Shotgun, fx.Build());
    ASSERT_EQ(fx.vfx->m_Muzzle.get(), fx.muzzle);
    ObjectPool* flashes = fx.pools->FindPool(PoolingManager::TemplatePoolId(*fx.info->ParticleEffects.MuzzleFlash));
    ASSERT_NE(flashes, nullptr);
    // Two flashes for each of six rounds make 12.
    EXPECT_EQ(flashes->CurrentSize(), 12) << "twice the magazine";

    r.Hold("Shotgun", 6);
    ASSERT_TRUE(r.Fire(false));
    // One shot with a RayCount of 8 takes eight tracers but a single flash. The casing is still
    // waiting for its 0.2 s.
    EXPECT_EQ(fx.InUse(fx.info->ParticleEffects.Tracer), 8);
    EXPECT_EQ(fx.InUse(fx.info->ParticleEffects.MuzzleFlash), 1);
    EXPECT_EQ(fx.InUse(fx.info->CasingEjection.Casing), 0);
    for (const auto& object : fx.muzzle->children())
    {
        EXPECT_NEAR(object->localPosition().z, 0.05f, 1e-5f);
        EXPECT_GE(object->localScale().x, 0.8f - 1e-5f);
        EXPECT_LE(object->localScale().x, 1.2f + 1e-5f);
    }
    r.run(0.25f);
    EXPECT_EQ(fx.InUse(fx.info->CasingEjection.Casing), 1);
    r.run(1.0f);
    EXPECT_EQ(fx.InUse(fx.info->ParticleEffects.MuzzleFlash), 0) << "flashes go back after a second";
}

TEST(WeaponEffects, ARigBuiltBeforeThePoolsGetsThemWhenItsWeaponIsSelected)
{
    EffectsRig fx;
    fwtest::GunRig r(Shotgun, fx.Build(false));
    fx.pools = &r.object("Pools").addComponent<PoolingManager>();
    // Selecting the weapon is the step that lets it find the late pools, so it has to come after
    // they are made.
    r.Hold("Shotgun", 6);
    ASSERT_TRUE(r.Fire(false));
    EXPECT_EQ(fx.InUse(fx.info->ParticleEffects.Tracer), 8);
}

TEST(WeaponEffects, OnlyAReloadOfAnEmptyWeaponDropsAMagazine)
{
    for (int magazine : {3, 0})
    {
        SCOPED_TRACE(magazine);
        // A fresh rig for each case, so the second starts with no magazine in use.
        EffectsRig fx;
        fwtest::GunRig r(Shotgun, fx.Build());
        r.Ammo("Shells", 20);
        r.Hold("Shotgun", magazine);
        ASSERT_TRUE(r.player->Reload.TryStart());
        // The checks at 0.2 s and 0.4 s lie on either side of the 0.3 s spawn delay, both within
        // the 1 s reload.
        r.run(0.2f);
        EXPECT_EQ(fx.InUse(fx.info->MagazineEjection.Magazine), 0) << "not before its delay";
        r.run(0.2f);
        EXPECT_EQ(fx.InUse(fx.info->MagazineEjection.Magazine), magazine == 0 ? 1 : 0);
    }
}

} // namespace
