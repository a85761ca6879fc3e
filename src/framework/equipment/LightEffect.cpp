/*
 * Computes a group's intensity, range and colour each update and writes them to its lights. Play
 * and Stop only change state; update then applies the pulse, the noise and the fade, in that
 * order, before writing. m_Weight carries the fade and scales intensity alone, while range and
 * colour are written unscaled. Lights come on in the first update after Play and go off when a
 * fade-out reaches zero.
 */
#include "framework/equipment/LightEffect.h"

#include "framework/core/FrameworkContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Noise.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

void LightEffect::awake()
{
    m_Lights.clear();
    for (hf::Light* light : gameObject().getComponentsInChildren<hf::Light>(true))
        m_Lights.emplace_back(light);
    SwitchLights(false);
    IntensityMultiplier = 1.0f;
    if (m_PlayOnAwake && !m_IsPlaying)
        Play(true);
}

void LightEffect::Play(bool fadeIn)
{
    if (m_IsPlaying)
        return;
    m_IsPlaying = true;
    m_PulseActive = true;
    m_FadingIn = fadeIn;
    m_Weight = fadeIn ? 0.0f : 1.0f;
    m_PulseTimer = 0.0f;
}

void LightEffect::Stop(bool fadeOut)
{
    m_IsPlaying = false;
    m_FadingOut = fadeOut;
    m_PulseActive = false;
    if (!fadeOut)
        m_Weight = 0.0f;
}

void LightEffect::update()
{
    const float dt = time().deltaTime();
    float intensity = m_Intensity;
    float range = m_Range;
    hf::Color color = m_Color;
    if (m_IsPlaying)
    {
        if (m_Pulse.Enabled && m_PulseActive)
            Pulse(intensity, range, color, dt);
        // A finished Once pulse turns into a fade-out here, and Fade takes its first step in this
        // same update.
        if (!m_PulseActive)
        {
            m_IsPlaying = false;
            m_FadingOut = true;
        }
    }
    if (m_LightsEnabled && m_Noise.Enabled)
    {
        // Noise scales the base values, not the pulsed ones: base intensity 2 and n of 0.04 add
        // 0.08 whatever the pulse does.
        const float n = hf::PerlinNoise(FrameworkContext::Of(*this).Now() * m_Noise.Speed, 0.0f) * m_Noise.Intensity;
        intensity += m_Intensity * n;
        range += m_Range * n;
    }
    Fade(dt);
    if (!m_LightsEnabled && m_IsPlaying)
        SwitchLights(true);
    if (!m_LightsEnabled)
        return;
    for (const hf::Ref<hf::Light>& light : m_Lights)
        if (light)
        {
            light->intensity = IntensityMultiplier * intensity * m_Weight;
            light->range = range;
            light->color = color;
        }
}

void LightEffect::Pulse(float& intensity, float& range, hf::Color& color, float dt)
{
    const float t = m_PulseTimer;
    // The floor keeps the division below defined when Duration is 0.
    const float d = std::max(m_Pulse.Duration, 0.001f);
    // 0 at the start of a pulse, 1 at its middle, 0 at its end.
    const float k = (std::sin((2.0f * t / d - 0.5f) * hf::Mathf::Pi) + 1.0f) / 2.0f;
    const float w = hf::Mathf::clamp01(m_Pulse.ColorWeight * k);
    m_PulseTimer = t + dt;
    // With intensity 2 and amplitude 0.5, the middle of the pulse (k = 1) gives 3, and a quarter
    // of the way in (k = 0.5) gives 2.5.
    intensity += intensity * m_Pulse.IntensityAmplitude * k;
    range += range * m_Pulse.RangeAmplitude * k;
    color = color + hf::Color{m_Pulse.Color.r - color.r, m_Pulse.Color.g - color.g, m_Pulse.Color.b - color.b,
                              m_Pulse.Color.a - color.a} *
                        w;
    if (m_PulseTimer > m_Pulse.Duration)
    {
        if (m_Pulse.Mode == PlayMode::Once)
            m_PulseActive = false;
        // Time past the end is dropped, so a looping pulse restarts exactly at 0.
        m_PulseTimer = 0.0f;
    }
}

void LightEffect::Fade(float dt)
{
    if (m_FadingIn)
    {
        // The step is a share of the full fade: 0.1 s of a 0.5 s fade adds 0.2. A time of 0 jumps
        // straight to full weight.
        m_Weight = m_FadeInTime > 0.0f ? hf::Mathf::moveTowards(m_Weight, 1.0f, dt / m_FadeInTime) : 1.0f;
        if (m_Weight >= 1.0f)
            m_FadingIn = false;
        return;
    }
    if (!m_FadingOut)
        return;
    m_Weight = m_FadeOutTime > 0.0f ? hf::Mathf::moveTowards(m_Weight, 0.0f, dt / m_FadeOutTime) : 0.0f;
    if (m_Weight > 0.0f)
        return;
    SwitchLights(false);
    // Once the lights are off, update returns before writing to them, so the last intensity has to
    // be cleared here.
    for (const hf::Ref<hf::Light>& light : m_Lights)
        if (light)
            light->intensity = 0.0f;
    m_FadingOut = false;
}

void LightEffect::SwitchLights(bool on)
{
    for (const hf::Ref<hf::Light>& light : m_Lights)
        if (light)
            light->setEnabled(on);
    m_LightsEnabled = on;
}

} // namespace Travane
