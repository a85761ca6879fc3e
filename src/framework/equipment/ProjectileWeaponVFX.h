#pragma once
// Shot effects of a projectile weapon, beside it on its object: a muzzle
// flash, one tracer per ray, a light flash and an ejected casing on every
// shot, and a dropped magazine when an empty weapon starts reloading. Every
// copy comes from a pool (one per template, shared by the weapons that use
// it) and goes back by the pool's automatic release. Delayed spawns wait in
// small queues stepped every frame, so a shot allocates nothing.
#include "framework/core/PlayerComponent.h"
#include "framework/equipment/IEquipmentComponent.h"
#include "framework/equipment/ProjectileWeaponVFXInfo.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Travane
{

class PoolingManager;
class ProjectileWeapon;

class ProjectileWeaponVFX : public PlayerComponent, public IEquipmentComponent
{
    HF_COMPONENT(ProjectileWeaponVFX)

public:
    static constexpr float MuzzleFlashRelease = 1.0f;
    static constexpr float TracerRelease = 3.0f;
    static constexpr float MagazineRelease = 10.0f;
    static constexpr float CasingRelease = 5.0f;

    // Set in the scene.
    std::shared_ptr<const ProjectileWeaponVFXInfo> m_VFXInfo;
    hf::Ref<hf::Transform> m_Muzzle;
    hf::Ref<hf::Transform> m_CasingEjectionPoint;
    hf::Ref<hf::Transform> m_MagazineEjectionPoint;
    // A component implementing IShotLight.
    hf::Ref<hf::Component> m_LightEffect;

    // Fills the four references from descendants named "Muzzle", "Light",
    // "MagazineEjection" and "CasingEjection".
    void TryAutoFillObjectReferences();

    void Initialize(EquipmentItem& equipmentItem) override;
    void OnSelected() override;
    void onDisable() override;
    void update() override;

    void SpawnEffects(const std::span<const hf::Vec3>& hitPoints);
    void SpawnMagazine();

    std::size_t PendingCasings() const { return m_PendingCasings.size(); }
    std::size_t PendingMagazines() const { return m_PendingMagazines.size(); }

private:
    const ProjectileWeaponVFXInfo& Info() const;
    PoolingManager* Pools();
    bool Aiming();
    void Listen(bool listen);
    // Once a pooling manager exists: a rig built before the scene's
    // managers gets its pools when its weapon is first selected.
    void CreatePools();
    void CreatePool(const hf::TemplateRef& objectTemplate, int minSize, int maxSize, float release,
                    std::string& poolId);
    void SpawnTracers(const std::span<const hf::Vec3>& hitPoints);
    void SpawnMuzzleFlash();
    void SpawnCasing();
    void DropMagazine();
    static void RunDue(std::vector<float>& due, float now, ProjectileWeaponVFX& self,
                       void (ProjectileWeaponVFX::*spawn)());

    hf::Ref<ProjectileWeapon> m_Weapon;
    float m_CasingSpawnDelay = 0.0f;
    std::string m_MuzzleFlashPool;
    std::string m_TracerPool;
    std::string m_MagazinePool;
    std::string m_CasingPool;
    // Game times at which a delayed copy is due, oldest first.
    std::vector<float> m_PendingCasings;
    std::vector<float> m_PendingMagazines;
    bool m_Listening = false;
    bool m_PoolsCreated = false;
};

} // namespace Travane
