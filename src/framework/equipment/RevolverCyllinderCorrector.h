#pragma once
// A revolver's corrector: besides the cartridges, the cylinder turns by one
// chamber some time after each shot and goes back to its start on a reload.
#include "framework/equipment/WeaponCorrector.h"

#include <vector>

namespace Travane
{

class RevolverCyllinderCorrector : public WeaponCorrector
{
    HF_COMPONENT(RevolverCyllinderCorrector)

public:
    struct CyllinderCorrector
    {
        hf::Ref<hf::Transform> Cyllinder;
        // Euler degrees added per shot.
        hf::Vec3 RotationAxis;
        float RotationDelay = 0.5f;
        float RotationSpeed = 1.0f;
        float ReloadResetCyllinderDelay = 0.0f;
    };

    // Set in the scene.
    CyllinderCorrector m_CyllinderCorrector;

    void Initialize(EquipmentItem& equipmentItem) override;
    void OnAmmoChanged(const ProjectileWeapon::AmmoInfo& ammoInfo) override;
    void lateUpdate() override;
    void OnReload() override;
    void onDisable() override;

    hf::Vec3 CyllinderRotation() const { return m_CyllinderRot; }
    hf::Vec3 TargetRotation() const { return m_NewCyllinderRot; }

private:
    hf::Vec3 m_CyllinderRot;
    hf::Vec3 m_NewCyllinderRot;
    float m_RotationWait = 0.5f;
    // Game times at which a shot's turn is due, oldest first.
    std::vector<float> m_PendingTurns;
    bool m_ResetPending = false;
    float m_ResetTime = 0.0f;
    PoseOffset m_CyllinderOffset;
};

} // namespace Travane
