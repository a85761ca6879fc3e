/*
 * Applies the player's settings and keeps the running game, the preferences store and the option
 * controls in step. A setter hands its value to an apply function, which remembers it and updates
 * the controls, and then saves it; start runs the same apply functions on the stored values.
 * Because the values are remembered, showCurrent can redraw controls bound later. Captions are the
 * exception: they have no remembered value here, so showCurrent reads them back from the store.
 */
#include "frontend/OptionManager.h"

#include "frontend/ButtonActiveManager.h"
#include "frontend/ProgressKeys.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/BrightnessEffect.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "player/MouseLook.h"

#include <cmath>
#include <initializer_list>

namespace hf
{

namespace
{

// The start pattern with the range checks: a stored value is checked and
// used as it is; an absent key gets its default written.
template <class T>
T startValue(PreferencesStore* store, progress::Key<T> key, progress::Range<T> range)
{
    // With no store the defaults are still applied; there is just nowhere to write them.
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

// Marks `chosen` and resets the rest of its group.
void mark(const Ref<ButtonActiveManager>& chosen, std::initializer_list<const Ref<ButtonActiveManager>*> others)
{
    // Null buttons are skipped, so a scene without an options screen can run the same code.
    if (chosen)
        chosen->ActiveBtn();
    for (const Ref<ButtonActiveManager>* other : others)
        if (*other)
            (*other)->ResetBtn();
}

} // namespace

PreferencesStore* OptionManager::store() const { return runtime().service<PreferencesStore>(); }

void OptionManager::start()
{
    // applyQuality, applyEffects and applyVibration redraw the whole screen through showCurrent,
    // so the first of them draws some settings before their stored values are in. The later calls
    // correct that, and all have run by the time start returns.
    PreferencesStore* prefs = store();
    applyQuality(startValue(prefs, progress::Quality, progress::AnyInt));
    // "effect" and "vibration" store 0 for on.
    applyEffects(startValue(prefs, progress::Effect, progress::AnyInt) == 0);
    // The defaults differ: an absent "vibration" gives 0 and so turns it on, while an absent
    // "effect" gives 1 and so turns effects off.
    applyVibration(startValue(prefs, progress::Vibration, progress::AnyInt) == 0);
    // A stored number outside its range is clamped before use: a volume of 1.7 is applied as 1,
    // while the store still holds 1.7.
    applyVolume(startValue(prefs, progress::Volume, progress::VolumeRange));
    applyBrightness(startValue(prefs, progress::Brightness, progress::BrightnessRange));
    applySensitivity(startValue(prefs, progress::Sensitivity, progress::SensitivityRange));
}

void OptionManager::SetGraphique(int graphiqueIndex)
{
    // The index is passed on and stored without a range check, as AnyInt accepts it again on the
    // next start.
    applyQuality(graphiqueIndex);
    save(store(), progress::Quality, int32_t(graphiqueIndex));
}

void OptionManager::ToggleEffects(bool isOn)
{
    applyEffects(isOn);
    // Written inverted to match the == 0 test in start: on is saved as 0, off as 1.
    save(store(), progress::Effect, int32_t(isOn ? 0 : 1));
}

void OptionManager::ToggleVibration(bool isOn)
{
    applyVibration(isOn);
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

void OptionManager::ToggleCaptions(bool isOn)
{
    // Captions are stored the plain way round, 1 for on. The store is written first because it is
    // the only place here that holds the setting.
    save(store(), progress::Captions, int32_t(isOn ? 1 : 0));
    if (captionsToggle)
        captionsToggle->setIsOnWithoutNotify(isOn);
}

void OptionManager::bindControls(const OptionControls& c)
{
    // Each control is replaced, even by an empty Ref, so a screen lacking one leaves that member
    // null and the null checks skip it.
    AudioSlider = c.volume;
    BrightnessSlider = c.brightness;
    SensitivitySlider = c.sensitivity;
    lowBtn = c.low;
    midBtn = c.mid;
    highBtn = c.high;
    eAcBtn = c.effectsOn;
    eDecBtn = c.effectsOff;
    vAcBtn = c.vibrationOn;
    vDecBtn = c.vibrationOff;
    captionsToggle = c.captions;
    showCurrent();
}

void OptionManager::showCurrent()
{
    // Level 2, for example, marks highBtn and resets lowBtn and midBtn.
    switch (quality_)
    {
    case 0: mark(lowBtn, {&midBtn, &highBtn}); break;
    case 1: mark(midBtn, {&lowBtn, &highBtn}); break;
    case 2: mark(highBtn, {&lowBtn, &midBtn}); break;
    default: break; // a level with no button of its own marks none
    }
    if (effectsOn_)
        mark(eAcBtn, {&eDecBtn});
    else
        mark(eDecBtn, {&eAcBtn});
    if (isVibrate)
        mark(vAcBtn, {&vDecBtn});
    else
        mark(vDecBtn, {&vAcBtn});
    moveSlider(AudioSlider, volume_);
    moveSlider(BrightnessSlider, brightness_);
    moveSlider(SensitivitySlider, sensitivity_);
    const PreferencesStore* prefs = store();
    // Only a stored 1 shows the toggle as on; a missing store or key shows it as off.
    if (captionsToggle)
        captionsToggle->setIsOnWithoutNotify(prefs && progress::read(*prefs, progress::Captions) == 1);
}

void OptionManager::applyQuality(int level)
{
    // Set before showCurrent, which picks the button to mark from this member.
    quality_ = level;
    if (auto* device = runtime().service<DeviceServices>())
        device->setQualityLevel(level);
    showCurrent();
}

void OptionManager::applyEffects(bool isOn)
{
    effectsOn_ = isOn;
    for (const Ref<GameObject>& effect : effects)
        if (effect)
            effect->setActive(isOn);
    showCurrent();
}

void OptionManager::applyVibration(bool isOn)
{
    // The flag is static, so it outlives this component and is shared by all instances.
    isVibrate = isOn;
    showCurrent();
}

void OptionManager::applyVolume(float value)
{
    // A volume of 0 gives -inf dB, which the mixer takes as silence.
    volume_ = value;
    // Converts the linear factor to decibels: 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB.
    AudioService::engineOf(runtime()).mixer().setFloat("vol", 20.0f * std::log10(value));
    moveSlider(AudioSlider, value);
}

void OptionManager::applyBrightness(float value)
{
    for (const Ref<BrightnessEffect>& effect : brightnesses)
        if (effect)
            effect->brightness = value;
    brightness_ = value;
    moveSlider(BrightnessSlider, value);
}

void OptionManager::applySensitivity(float value)
{
    // Both axes get the same factor. These are static members of MouseLook, so no reference to a
    // player object is needed.
    MouseLook::xSensOption = value;
    MouseLook::ySensOption = value;
    sensitivity_ = value;
    moveSlider(SensitivitySlider, value);
}

} // namespace hf
