/*
 * Shows one stat, taken as 0 to 100, as an image fill from 0 to 1. OnValueChange sets the main bar
 * at once and may arm the trailing bar; UpdateHUD later drains that bar and cycles the background
 * colour. The attached Value is held by raw pointer, so it must stay alive until Release().
 */
#include "framework/hud/PlayerStatHUD.h"

#include "platform/core/Log.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

bool PlayerStatHUD::TryInitialize(Value<float>& eventValue, float now)
{
    if (!m_StatBar)
    {
        hf::Log::warning("Player Vitals GUI doesn't have all of the stat images assigned");
        return false;
    }
    m_Now = now;
    m_AttachedStatValue = &eventValue;
    // Set before the first OnValueChange call, which then sees no drop and does not arm the
    // trailing bar.
    m_PreviousValue = eventValue.Get();
    eventValue.AddChangeListener({this, [this](const float& v) { OnValueChange(v); }});
    OnValueChange(eventValue.Get());
    return true;
}

void PlayerStatHUD::Release()
{
    if (m_AttachedStatValue)
        m_AttachedStatValue->RemoveChangeListener({this, [](const float&) {}});
    m_AttachedStatValue = nullptr;
}

void PlayerStatHUD::OnValueChange(float statValue)
{
    const float fill = statValue / 100.0f;
    const float previous = m_PreviousValue / 100.0f;
    m_PreviousValue = statValue;
    if (hf::UiImage* bar = m_StatBar.get())
    {
        bar->setFillAmount(fill);
        bar->color = m_StatColorOverTime.evaluate(fill);
    }
    hf::UiImage* trailing = m_FastChangeBar.get();
    // With a threshold of 15, a drop from 80 to 60 gives 0.2 > 0.15 and holds the trailing bar at
    // 0.8; a drop from 80 to 70 gives 0.1 and leaves it alone.
    if (m_FastChangeBarEnabled && trailing && previous - fill > m_FastChangeThreshold / 100.0f)
    {
        trailing->setFillAmount(previous);
        m_FastChangeBarActive = true;
        // A change carries no time of its own, so the stay counts from the time last passed to
        // UpdateHUD or TryInitialize.
        m_NextTimeRestoreFastChangeBar = m_Now + m_FastChangeBarStay;
    }
}

void PlayerStatHUD::UpdateHUD(float now)
{
    m_Now = now;
    if (!m_AttachedStatValue || m_AttachedStatValue->Get() >= 100.0f)
        return;
    if (hf::UiImage* background = m_StatBarBG.get(); background && m_AnimateStatBarBG)
    {
        // The step is per call, not per second: a speed of 0.1 adds 0.001, so one colour cycle
        // takes about 990 calls before it jumps back to 0.
        m_CurrentAnimStatus = hf::Mathf::moveTowards(m_CurrentAnimStatus, 1.0f, m_StatBGAnimSpeed / 100.0f);
        if (std::abs(1.0f - m_CurrentAnimStatus) < 0.01f)
            m_CurrentAnimStatus = 0.0f;
        background->color = m_StatBGColorOverTime.evaluate(m_CurrentAnimStatus);
    }
    hf::UiImage* trailing = m_FastChangeBar.get();
    if (m_FastChangeBarActive && trailing && now > m_NextTimeRestoreFastChangeBar)
    {
        // Aims at zero rather than at the main bar, because the check below ends the drain
        // wherever the main bar stands by then.
        trailing->setFillAmount(hf::Mathf::moveTowards(trailing->fillAmount(), 0.0f, m_FastChangeBarSpeed / 100.0f));
        if (const hf::UiImage* bar = m_StatBar.get(); !bar || trailing->fillAmount() <= bar->fillAmount())
        {
            // Below the main bar it would hide behind it: it rests there.
            if (bar)
                trailing->setFillAmount(bar->fillAmount());
            m_FastChangeBarActive = false;
        }
    }
}

float PlayerStatHUD::Fill() const
{
    const hf::UiImage* bar = m_StatBar.get();
    return bar ? bar->fillAmount() : 0.0f;
}

float PlayerStatHUD::TrailingFill() const
{
    const hf::UiImage* trailing = m_FastChangeBar.get();
    return trailing ? trailing->fillAmount() : 0.0f;
}

} // namespace Travane
