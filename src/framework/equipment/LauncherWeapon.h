#pragma once
// A projectile weapon that launches physical projectiles (bolts, arrows)
// instead of casting rays. The projectile on the loaded launcher's model
// shows while it is loaded, hides at each launch and comes back part way
// into a reload.
#include "framework/equipment/LauncherInfo.h"
#include "framework/equipment/ProjectileWeapon.h"
#include "platform/core/Sequence.h"

#include <memory>

namespace Travane
{

class LauncherWeapon : public ProjectileWeapon
{
    HF_COMPONENT(LauncherWeapon)

public:
    struct LauncherSettings
    {
        // The projectile model shown on the loaded launcher.
        hf::Ref<hf::GameObject> FPProjectile;
        // Seconds into a reload at which it shows again.
        float EnableFPProjectileReloadDelay = 1.0f;
    };

    LauncherSettings m_LauncherSettings;

    void Initialize(EquipmentHandler& eHandler) override;
    void Equip(const ItemPtr& item) override;
    void Unequip() override;
    float GetUseRaySpreadMod() override { return m_L.LaunchSpread; }
    void Shoot(std::span<const Ray> itemUseRays) override;
    void onDisable() override;

    void OnReloadStart();
    bool ProjectileShown() const;

private:
    hf::Sequence C_Launch(Ray ray);
    hf::Sequence C_ShowAfterReloadDelay();
    void ShowProjectile(bool show);
    void ListenToReload(bool listen);
    void Launch(const Ray& ray);

    LaunchingInfo m_L;
    float m_WaitAfterLaunch = 0.3f;
    bool m_ListeningToReload = false;
};

} // namespace Travane
