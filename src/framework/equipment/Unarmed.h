#pragma once
// The bare hands: what a rig holds when no item is equipped. Every rig that
// can be empty-handed has one under it; it is never registered under an
// item id.
//
// A melee weapon whose fists must be up to punch: the first press on the
// ground only raises them, a press in the air does nothing, and they go
// down again ArmsShowDuration seconds after the last press, when the run
// ends, or when the hands are put away.
#include "framework/equipment/MeleeWeapon.h"
#include "framework/equipment/UnarmedInfo.h"

namespace Travane
{

class Unarmed : public MeleeWeapon
{
    HF_COMPONENT(Unarmed)

public:
    const int32_t animHash_Hide = hf::Animator::stringToHash("Hide");
    const int32_t animHash_Airborne = hf::Animator::stringToHash("Airborne");
    const int32_t animHash_RunSpeed = hf::Animator::stringToHash("Run Speed");
    const int32_t animHash_ArmsAreVisible = hf::Animator::stringToHash("Arms Are Visible");
    const int32_t animHash_Jumping = hf::Animator::stringToHash("Jumping");
    const int32_t animHash_Falling = hf::Animator::stringToHash("Falling");
    const int32_t animHash_Running = hf::Animator::stringToHash("Running");

    void Initialize(EquipmentHandler& eHandler) override;
    void Equip(const ItemPtr& item) override;
    void Unequip() override;
    bool TryUseOnce(std::span<const Ray> itemUseRays, int useType) override;

    virtual void OnStartFalling(const bool& isGrounded);
    virtual void OnStartRunning();
    virtual void OnStopRunning();
    virtual void OnStartJumping();
    void update() override;
    void onDisable() override;

    bool ArmsAreVisible() const { return m_ArmsAreVisible; }
    UnarmedInfo& UInfo();

protected:
    std::shared_ptr<MeleeWeaponInfo> MakeDefaultInfo() const override;

private:
    void ShowArms(bool show);
    void Listen(bool listen);

    std::shared_ptr<UnarmedInfo> m_U;
    float m_NextTimeToHideArms = 1.0f;
    bool m_ArmsAreVisible = false;
    bool m_Listening = false;
};

} // namespace Travane
