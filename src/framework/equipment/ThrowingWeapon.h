#pragma once
// A weapon that is itself thrown: one use plays the throw, hides the model in
// the hand, releases the projectile along a fresh use ray and then takes the
// item out of the inventory. Until it is equipped anew it cannot be used.
#include "framework/equipment/EquipmentItem.h"
#include "framework/equipment/ThrowingWeaponInfo.h"
#include "platform/core/Sequence.h"

#include <memory>
#include <string>

namespace Travane
{

class ThrowingWeapon : public EquipmentItem
{
    HF_COMPONENT(ThrowingWeapon)

public:
    struct ThrowingWeaponSettings
    {
        // The object model in the hand.
        hf::Ref<hf::GameObject> FPObject;
        // Not used by the throw, which times itself from its settings asset.
        float ModelDisableDelay = 0.9f;
    };

    const int32_t animHash_LongThrowSpeed = hf::Animator::stringToHash("Long Throw Speed");
    const int32_t animHash_LongThrow = hf::Animator::stringToHash("Long Throw");

    ThrowingWeaponSettings m_ThrowingWeaponSettings;

    void Initialize(EquipmentHandler& eHandler) override;
    void Equip(const ItemPtr& item) override;
    bool TryUseOnce(std::span<const Ray> itemUseRays, int useType) override;
    bool CanBeUsed() override { return !m_IsThrown; }

    bool IsThrown() const { return m_IsThrown; }
    ThrowingWeaponInfo& TWInfo();

private:
    hf::Sequence C_Throw();
    bool SpawnProjectile(const ThrowingWeaponInfo::ThrowingInfo& throwing);
    void SpawnLeftover(const ThrowingWeaponInfo::ThrowingInfo& throwing, const Ray& ray);
    void ShowModel(bool show);

    std::shared_ptr<ThrowingWeaponInfo> m_TW;
    std::string m_LeftoverPoolId;
    bool m_IsThrown = false;
};

} // namespace Travane
