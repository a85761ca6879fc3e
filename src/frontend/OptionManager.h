#pragma once
// The player's six settings: graphics quality, visual effects, vibration,
// master volume, brightness and look sensitivity. On start it applies each
// stored setting, or its default when the key is absent (writing the
// default); stored values are read through the range checks of
// progress::readChecked and applied without being written back, so the store
// keeps what it holds. The setters, for the option screen's controls (not
// built yet), apply a value at once, store it and move the setting's slider.
//
// Every scene with a player holds one, so the look sensitivity reaches
// MouseLook before the first frame of play. Brightness and effects act on
// this scene's objects only; the volume on the runtime's mixer (its exposed
// parameter "vol", in decibels).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{

class BrightnessEffect;
class PreferencesStore;
class Slider;

class OptionManager : public Component
{
    HF_COMPONENT(OptionManager)
public:
    // Written here, read by nobody: nothing vibrates the device yet.
    static inline bool isVibrate = false;

    std::vector<Ref<GameObject>> effects;
    std::vector<Ref<BrightnessEffect>> brightnesses;
    Ref<Slider> AudioSlider;
    Ref<Slider> BrightnessSlider;
    Ref<Slider> SensitivitySlider;

    void SetGraphique(int graphiqueIndex);
    void ToggleEffects(bool isOn);
    void ToggleVibration(bool isOn);
    // Linear factor; 0 is silence.
    void SetVolumeValue(float value);
    void SetBrightnessValue(float value);
    // Degrees of turn per pixel of drag, for both look axes.
    void SetSensetivityValue(float value);

    void start() override;

private:
    void applyQuality(int level);
    void applyEffects(bool isOn);
    void applyVolume(float value);
    void applyBrightness(float value);
    void applySensitivity(float value);
    PreferencesStore* store() const;
};

} // namespace hf
