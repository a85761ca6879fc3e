#pragma once
// The player's six settings: graphics quality, visual effects, vibration,
// master volume, brightness and look sensitivity. On start it applies each
// stored setting, or its default when the key is absent (writing the
// default); stored values are read through the range checks of
// progress::readChecked and applied without being written back, so the store
// keeps what it holds. The setters, for the option screen's controls, apply
// a value at once, store it, move the setting's slider and mark the chosen
// button of its group.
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
class ButtonActiveManager;
class PreferencesStore;
class Slider;
class Toggle;

// An options screen's controls, as its builder makes them.
struct OptionControls
{
    Ref<Slider> volume, brightness, sensitivity;
    Ref<ButtonActiveManager> low, mid, high;
    Ref<ButtonActiveManager> effectsOn, effectsOff;
    Ref<ButtonActiveManager> vibrationOn, vibrationOff;
    Ref<Toggle> captions;
};

class OptionManager : public Component
{
    HF_COMPONENT(OptionManager)
public:
    // Read by LevelRumble, which shakes a game controller when it is set.
    static inline bool isVibrate = false;

    std::vector<Ref<GameObject>> effects;
    std::vector<Ref<BrightnessEffect>> brightnesses;
    Ref<Slider> AudioSlider;
    Ref<Slider> BrightnessSlider;
    Ref<Slider> SensitivitySlider;
    Ref<ButtonActiveManager> lowBtn, midBtn, highBtn;
    Ref<ButtonActiveManager> eAcBtn, eDecBtn;
    Ref<ButtonActiveManager> vAcBtn, vDecBtn;
    // Sound captions and the enemy marker ("captions": 1 shown).
    Ref<Toggle> captionsToggle;

    void SetGraphique(int graphiqueIndex);
    void ToggleEffects(bool isOn);
    void ToggleVibration(bool isOn);
    // Linear factor; 0 is silence.
    void SetVolumeValue(float value);
    void SetBrightnessValue(float value);
    // Degrees of turn per pixel of drag, for both look axes.
    void SetSensetivityValue(float value);
    void ToggleCaptions(bool isOn);

    // Brings controls wired after start (a pause panel's) in line with the
    // settings in force, without applying or storing anything.
    void showCurrent();
    // Takes the screen's controls as its own and shows the settings on them.
    void bindControls(const OptionControls& controls);

    void start() override;

private:
    void applyQuality(int level);
    void applyEffects(bool isOn);
    void applyVibration(bool isOn);
    void applyVolume(float value);
    void applyBrightness(float value);
    void applySensitivity(float value);
    PreferencesStore* store() const;
    int quality_ = 2;
    bool effectsOn_ = false;
    float volume_ = 1.0f, brightness_ = 0.0f, sensitivity_ = 0.2f;
};

} // namespace hf
