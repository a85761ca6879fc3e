#pragma once
// A torch in the hands. A press queues the switch sound, kicks the camera and
// flips the switch at once; the light follows SwitchDuration later. Presses
// are accepted at most once per SwitchDuration, and the switch state
// survives unequipping.
//
// The battery (0 to 1) runs down while the light is on, when the settings
// give it a duration; empty, the light goes out with the switch-off sound and
// will not switch on again until recharged.
#include "framework/equipment/EquipmentItem.h"
#include "framework/equipment/FlashlightInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <memory>

namespace Travane
{

class LightEffect;

class Flashlight : public EquipmentItem
{
    HF_COMPONENT(Flashlight)

public:
    struct FlashlightSettings
    {
        hf::Ref<LightEffect> Light;
        // Switching fades the light.
        bool LightFadeIn = false;
    };

    const int32_t animHash_Use = hf::Animator::stringToHash("Use");
    const int32_t animHash_UseSpeed = hf::Animator::stringToHash("Use Speed");

    // Set in the scene.
    FlashlightSettings m_FlashlightSettings;

    void Initialize(EquipmentHandler& eHandler) override;
    void Equip(const ItemPtr& item) override;
    bool TryUseOnce(std::span<const Ray> itemUseRays, int useType) override;

    void update() override;

    bool SwitchedOn() const { return m_LastSwitchState; }
    float Battery() const { return m_Battery; }
    // Adds charge (clamped to full).
    void Recharge(float amount);

private:
    hf::Sequence C_Switch(bool on);
    void Switch(bool on, bool fade);

    std::shared_ptr<FlashlightInfo> m_F;
    bool m_LastSwitchState = false;
    float m_SwitchDuration = 0.5f;
    float m_Battery = 1.0f;
};

} // namespace Travane
