#pragma once
// Fixes up what a weapon's animation cannot know, beside it on its object:
// hides a cartridge model for every shot and shows them again on a reload,
// and once the last cartridge is gone moves parts such as the slide or the
// bolt into their empty pose, every frame after animation.
//
// Offsets are added to the pose the part had this frame. When nothing
// rewrote the part since the corrector last moved it (a model without
// animation), the pose it had before the offset is used instead, so the
// offsets never pile up from frame to frame; leaving the empty state puts
// such a part back.
#include "framework/core/PlayerComponent.h"
#include "framework/equipment/IEquipmentComponent.h"
#include "framework/equipment/ProjectileWeapon.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Travane
{

class CartridgeObject;

// A transform moved by an offset on top of what animates it.
class PoseOffset
{
public:
    void Apply(hf::Transform& transform, hf::Vec3 position, hf::Vec3 eulerAngles);
    // Back to the pose under the offset, unless something rewrote it.
    void Restore(hf::Transform& transform);

private:
    bool Untouched(const hf::Transform& transform) const;

    bool m_Applied = false;
    hf::Vec3 m_BasePosition;
    hf::Quat m_BaseRotation;
    hf::Vec3 m_WrittenPosition;
    hf::Quat m_WrittenRotation;
};

class WeaponCorrector : public PlayerComponent, public IEquipmentComponent
{
    HF_COMPONENT(WeaponCorrector)

public:
    struct MovingPart
    {
        hf::Ref<hf::Transform> MovingPartTransform;
        // Local offsets while empty.
        hf::Vec3 EmptyPosition;
        hf::Vec3 EmptyRotation;
    };

    struct MovingPartsCorrector
    {
        float MoveDelay = 0.1f;
        std::vector<MovingPart> MovingParts;
    };

    struct CartridgeCorrector
    {
        // Filled by Initialize from the template, or set directly.
        std::vector<hf::Ref<CartridgeObject>> Cartridges;
        // Root carries a CartridgeObject; may be absent.
        hf::TemplateRef CartridgeTemplate;
        // Cartridge i is full while the magazine holds more than i.
        std::vector<hf::Ref<hf::Transform>> CartridgeTransforms;
        bool ReloadReverseOrderUpdate = false;
        float ReloadUpdateDelay = 0.5f;
    };

    // Set in the scene.
    MovingPartsCorrector m_MovingPartsCorrector;
    CartridgeCorrector m_CartridgeCorrector;

    void Initialize(EquipmentItem& equipmentItem) override;
    void OnSelected() override;
    virtual void OnAmmoChanged(const ProjectileWeapon::AmmoInfo& ammoInfo);
    void lateUpdate() override;
    virtual void OnReload();
    void onDisable() override;
    void UpdateMovingParts();

    bool MovingPartsEmpty() const { return m_UpdateMovingParts; }
    int FullCartridges() const;

protected:
    float Now() const;
    bool Reloading();
    // The magazine count fell with no reload running.
    bool WasShot(int magazine);
    ProjectileWeapon* Weapon() const { return m_Weapon.get(); }
    bool SyncPending() const { return m_SyncPending; }

private:
    void Listen(bool listen);
    void OnReloadEnded();
    void ShowCartridges(int full);
    void RestoreMovingParts();

    hf::Ref<ProjectileWeapon> m_Weapon;
    float m_CanUpdateMovingPartsTime = 0.0f;
    bool m_UpdateMovingParts = false;
    int m_LastMagazine = 0;
    // Just selected: the cartridges show the magazine at the next late step.
    bool m_SyncPending = false;
    bool m_CartridgeShowPending = false;
    float m_CartridgeShowTime = 0.0f;
    int m_CartridgesToShow = 0;
    std::vector<PoseOffset> m_PartOffsets;
    bool m_Listening = false;
};

} // namespace Travane
