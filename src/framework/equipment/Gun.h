#pragma once
// The hitscan firearm: every shot casts the first RayCount use rays up to the
// impact's maximum distance, damages what they hit by a curve of the distance,
// pushes rigid bodies and spawns the hit surface's bullet effect, then sends
// FireHitPoints with one point per ray. Rays pass through nothing: the first
// collider a ray meets takes the whole hit.
#include "framework/equipment/ProjectileWeapon.h"

#include <vector>

namespace hf
{
class Collider;
}

namespace Travane
{

class Gun : public ProjectileWeapon
{
    HF_COMPONENT(Gun)

public:
    // A ray that hits nothing reports the point this far along it.
    static constexpr float MissPointDistance = 10.0f;
    // Pause after a fire mode change before shooting or changing again.
    static constexpr float ModeChangePause = 0.3f;

    void Initialize(EquipmentHandler& eHandler) override;
    void Equip(const ItemPtr& item) override;
    bool TryChangeUseMode() override;
    float GetUseRaySpreadMod() override;
    int GetUseRaysAmount() override;
    void Shoot(std::span<const Ray> itemUseRays) override;

    void SelectFireMode(int mode);
    int GetNextFireModeIndex(int currentIndex);
    hf::Vec3 DoHitscan(const Ray& ray);

    GunInfo& Info();
    const GunSettings::Shooting& Projectile() { return Info().Projectile; }

private:
    float ContinuousFraction();

    float m_NextTimeCanChangeMode = -1.0f;
    std::shared_ptr<GunInfo> m_Gun;
    ItemProperty* m_FireModes = nullptr;
    std::vector<hf::Vec3> m_HitPoints;
    hf::Ref<hf::Collider> m_OwnCollider;
};

} // namespace Travane
