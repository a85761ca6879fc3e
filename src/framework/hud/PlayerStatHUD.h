#pragma once
// One bar of the vitals display (health or stamina): its fill and colour
// follow the stat, a trailing bar marks a sudden drop and drains after a
// while, and the background pulses while the stat is below full.
#include "framework/core/Value.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace hf
{
class UiImage;
}

namespace Travane
{

class PlayerStatHUD
{
public:
    // Set in the scene.
    hf::Ref<hf::UiImage> m_StatBar;
    hf::Ref<hf::UiImage> m_StatBarBG;
    hf::Gradient m_StatColorOverTime = hf::Gradient::constant(hf::Color::white());
    bool m_FastChangeBarEnabled = false;
    float m_FastChangeThreshold = 15.0f;
    float m_FastChangeBarStay = 1.0f;
    // Hundredths of a full bar per frame.
    float m_FastChangeBarSpeed = 0.1f;
    hf::Ref<hf::UiImage> m_FastChangeBar;
    bool m_AnimateStatBarBG = false;
    float m_StatBGAnimSpeed = 0.1f;
    hf::Gradient m_StatBGColorOverTime = hf::Gradient::constant(hf::Color::white());

    // Listens to the stat; false (with a warning) without a bar.
    bool TryInitialize(Value<float>& eventValue, float now);
    void Release();
    void OnValueChange(float statValue);
    void UpdateHUD(float now);

    float Fill() const;
    float TrailingFill() const;
    bool TrailingActive() const { return m_FastChangeBarActive; }
    float Stat() const { return m_AttachedStatValue ? m_AttachedStatValue->Get() : 0.0f; }

private:
    Value<float>* m_AttachedStatValue = nullptr;
    float m_CurrentAnimStatus = 0.0f;
    float m_NextTimeRestoreFastChangeBar = 0.0f;
    bool m_FastChangeBarActive = false;
    float m_PreviousValue = 0.0f;
    float m_Now = 0.0f;
};

} // namespace Travane
