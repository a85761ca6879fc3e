#pragma once
// A group of lights that fades in and out, can pulse once or in a loop and
// can flicker: the flashlight's beam, a muzzle flash's light, a fire's glow.
// Drives every light among its object's descendants.
//
//   effect.Play(true);   // fade in over m_FadeInTime, then pulse if enabled
//   effect.Stop(true);   // fade out over m_FadeOutTime, then switch off
//
// A Once pulse ends the play with a fade-out after one pulse; a disabled
// pulse plays until stopped. Stop without a fade leaves the lights on at
// zero intensity.
#include "framework/equipment/IShotLight.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Light.h"

#include <vector>

namespace Travane
{

class LightEffect : public hf::Component, public IShotLight
{
    HF_COMPONENT(LightEffect)

public:
    enum class PlayMode : int
    {
        Once = 0,
        Loop = 1,
    };

    struct PulseSettings
    {
        bool Enabled = false;
        PlayMode Mode = PlayMode::Once;
        // Seconds of one pulse.
        float Duration = 0.0f;
        hf::Color Color{0.0f, 0.0f, 0.0f, 0.0f};
        float IntensityAmplitude = 0.0f;
        float RangeAmplitude = 0.0f;
        float ColorWeight = 0.0f;
    };

    struct NoiseSettings
    {
        bool Enabled = false;
        float Intensity = 0.05f;
        float Speed = 1.0f;
    };

    float IntensityMultiplier = 1.0f;

    // Set in the scene.
    bool m_PlayOnAwake = false;
    float m_Intensity = 1.0f;
    float m_Range = 1.0f;
    hf::Color m_Color{1.0f, 0.9215686f, 0.01568627f, 1.0f};
    float m_FadeInTime = 0.5f;
    float m_FadeOutTime = 0.5f;
    PulseSettings m_Pulse;
    NoiseSettings m_Noise;

    void Play(bool fadeIn) override;
    void Stop(bool fadeOut);
    bool IsPlaying() const { return m_IsPlaying; }
    bool LightsEnabled() const { return m_LightsEnabled; }
    float Weight() const { return m_Weight; }

    void awake() override;
    void update() override;

private:
    void SwitchLights(bool on);
    void Pulse(float& intensity, float& range, hf::Color& color, float dt);
    void Fade(float dt);

    bool m_IsPlaying = false;
    bool m_LightsEnabled = false;
    float m_Weight = 0.0f;
    bool m_FadingIn = false;
    bool m_FadingOut = false;
    std::vector<hf::Ref<hf::Light>> m_Lights;
    bool m_PulseActive = false;
    float m_PulseTimer = 0.0f;
};

} // namespace Travane
