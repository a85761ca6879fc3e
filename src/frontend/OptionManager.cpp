#include "frontend/OptionManager.h"

#include "frontend/ProgressKeys.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/BrightnessEffect.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/Slider.h"
#include "player/MouseLook.h"

#include <cmath>

namespace hf
{

namespace
{

// The start pattern with the range checks: a stored value is checked and
// used as it is; an absent key gets its default written.
template <class T>
T startValue(PreferencesStore* store, progress::Key<T> key, progress::Range<T> range)
{
    if (!store)
        return key.absent;
    if (!store->hasKey(key.name))
    {
        progress::write(*store, key, key.absent);
        return key.absent;
    }
    return progress::readChecked(*store, key, range);
}

template <class T>
void save(PreferencesStore* store, progress::Key<T> key, T value)
{
    if (store)
        progress::write(*store, key, value);
}

void moveSlider(const Ref<Slider>& slider, float value)
{
    // Without notifying: a slider wired to its setter would call it again.
    if (slider)
        slider->setValueWithoutNotify(value);
}

} // namespace

PreferencesStore* OptionManager::store() const { return runtime().service<PreferencesStore>(); }

void OptionManager::start()
{
    PreferencesStore* prefs = store();
    applyQuality(startValue(prefs, progress::Quality, progress::AnyInt));
    // "effect" and "vibration" store 0 for on.
    applyEffects(startValue(prefs, progress::Effect, progress::AnyInt) == 0);
    isVibrate = startValue(prefs, progress::Vibration, progress::AnyInt) == 0;
    applyVolume(startValue(prefs, progress::Volume, progress::VolumeRange));
    applyBrightness(startValue(prefs, progress::Brightness, progress::BrightnessRange));
    applySensitivity(startValue(prefs, progress::Sensitivity, progress::SensitivityRange));
}

void OptionManager::SetGraphique(int graphiqueIndex)
{
    applyQuality(graphiqueIndex);
    save(store(), progress::Quality, int32_t(graphiqueIndex));
}

void OptionManager::ToggleEffects(bool isOn)
{
    applyEffects(isOn);
    save(store(), progress::Effect, int32_t(isOn ? 0 : 1));
}

void OptionManager::ToggleVibration(bool isOn)
{
    isVibrate = isOn;
    save(store(), progress::Vibration, int32_t(isOn ? 0 : 1));
}

void OptionManager::SetVolumeValue(float value)
{
    applyVolume(value);
    save(store(), progress::Volume, value);
}

void OptionManager::SetBrightnessValue(float value)
{
    applyBrightness(value);
    save(store(), progress::Brightness, value);
}

void OptionManager::SetSensetivityValue(float value)
{
    applySensitivity(value);
    save(store(), progress::Sensitivity, value);
}

void OptionManager::applyQuality(int level)
{
    if (auto* device = runtime().service<DeviceServices>())
        device->setQualityLevel(level);
}

void OptionManager::applyEffects(bool isOn)
{
    for (const Ref<GameObject>& effect : effects)
        if (effect)
            effect->setActive(isOn);
}

void OptionManager::applyVolume(float value)
{
    // A volume of 0 gives -inf dB, which the mixer takes as silence.
    AudioService::engineOf(runtime()).mixer().setFloat("vol", 20.0f * std::log10(value));
    moveSlider(AudioSlider, value);
}

void OptionManager::applyBrightness(float value)
{
    for (const Ref<BrightnessEffect>& effect : brightnesses)
        if (effect)
            effect->brightness = value;
    moveSlider(BrightnessSlider, value);
}

void OptionManager::applySensitivity(float value)
{
    MouseLook::xSensOption = value;
    MouseLook::ySensOption = value;
    moveSlider(SensitivitySlider, value);
}

} // namespace hf
