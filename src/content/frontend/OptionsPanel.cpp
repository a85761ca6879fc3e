/*
 * Lays out the options screen as captioned rows on one plate and returns references to the
 * controls, so that the caller can hand them to its OptionManager. A press or a slider move runs a
 * small callback, which asks `target` for the manager at that moment and passes the new value on;
 * when the answer is null, the input is dropped. Nothing here marks which quality or switch is in
 * force: that is left to whoever receives the OptionControls. Rows take their places from the
 * order in which they are requested.
 */
#include "content/frontend/OptionsPanel.h"

#include "content/kit/Ui.h"
#include "frontend/ButtonActiveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"

#include <string>
#include <utility>
#include <vector>

namespace hf
{

using namespace ui;

namespace
{

constexpr float kRowHeight = 92.0f;
constexpr float kLabelWidth = 330.0f;
// 980 - 330 - 20 = 630 units; choices, sliders and the captions toggle all derive their widths
// from it.
constexpr float kControlWidth = kOptionsWidth - kLabelWidth - 20.0f;

using Target = std::function<OptionManager*()>;

// Holds the running row number, so one instance must serve the whole panel; a second one would
// start again at the top.
struct Rows
{
    Scene& scene;
    Transform& panel;
    Target target;
    int next = 0;

    // A row's control area, with its caption on the left.
    Transform& row(const std::string& name, const std::string& caption)
    {
        // Each call moves down one row: the first is at -130, the second at -222, and the seventh
        // at -130 - 6 * 92 = -682.
        const float y = -130.0f - kRowHeight * float(next++);
        label(scene, name + "Label", panel, at({0, 1}, {20, y}, {kLabelWidth, 60}, {0, 0.5f}), caption,
              {.size = 34.0f, .align = TextAlign::MiddleLeft, .color = kDim});
        return rect(scene, name + "Controls", panel, at({1, 1}, {-10, y}, {kControlWidth, 72}, {1, 0.5f})).transform();
    }
};

// A choice of one among a group; the underline shows the chosen one.
Ref<ButtonActiveManager> choice(Scene& scene, Transform& area, const std::string& name, const std::string& caption,
                                int slot, int slots, std::function<void()> onClick)
{
    // The slots and their 16-unit gaps fill the control area exactly. Three slots are (630 - 32) /
    // 3 = 199.33 wide and start at 0, 215.33 and 430.67; two slots are 307 wide and start at 0 and
    // 323.
    const float width = (kControlWidth - 16.0f * float(slots - 1)) / float(slots);
    const float x = (width + 16.0f) * float(slot);
    Button& b = button(scene, name, area, at({0, 0.5f}, {x, 0}, {width, 72}, {0, 0.5f}), caption, std::move(onClick),
                       {.text = {.size = 30.0f, .color = kButtonInk}});
    UiImage& underline =
        image(scene, name + "Mark", b.transform(), Place{{0, 0}, {1, 0}, {0, 4}, {-12, 6}}, kDim, 0, false);
    // Stays null if the button has no child of that name, so the lookup depends on the label being
    // called `name` + "Text".
    Label* caption_ = nullptr;
    if (Transform* text = b.transform().find(name + "Text"))
        caption_ = text->gameObject().getComponent<Label>();
    // The setup callback captures locals by reference, so it must run before choice returns. The
    // manager gets the underline as its image, not the button's plate, and the underline is built
    // in kDim to match defaultColor.
    return Ref<ButtonActiveManager>(b.gameObject().addComponent<ButtonActiveManager>([&](ButtonActiveManager& m) {
        m.buttonImage = Ref<UiImage>(underline);
        m.textBtn = Ref<Label>(caption_);
        m.activeColor = kGold;
        m.defaultColor = kDim;
    }));
}

Ref<Slider> setting(Scene& scene, Transform& area, const std::string& name, SliderSpec spec,
                    std::function<void(OptionManager&, float)> set, const Target& target)
{
    // The slider's callback outlives this call, so it holds its own copies of `set` and `target`,
    // although `target` came in by reference.
    return Ref<Slider>(
        slider(scene, name, area, at({0.5f, 0.5f}, {}, {kControlWidth - 20.0f, 36}), spec, [set, target](float v) {
            if (OptionManager* m = target())
                set(*m, v);
        }));
}

} // namespace

OptionControls buildOptionsPanel(Scene& scene, Transform& parent, std::function<OptionManager*()> target,
                                 std::function<void()> onBack)
{
    OptionControls c;
    UiImage& back = panel(scene, "OptionsPlate", parent, at({0.5f, 0.5f}, {}, {kOptionsWidth, kOptionsHeight}),
                          Color(0.05f, 0.045f, 0.045f, 0.96f));
    Transform& p = back.transform();
    label(scene, "OptionsTitle", p, at({0.5f, 1}, {0, -56}, {600, 80}), "OPTIONS",
          {.size = 60.0f, .color = kInk, .bold = true});
    Rows rows{scene, p, target};
    // Wraps an action on the manager into a click handler. `target` and `fn` are copied, since the
    // buttons are pressed long after this function has returned.
    auto call = [target](auto fn) {
        return [target, fn] {
            if (OptionManager* m = target())
                fn(*m);
        };
    };

    // The level passed to SetGraphique rises with the slot: 0 is LOW, 1 is MEDIUM and 2 is HIGH.
    Transform& quality = rows.row("Quality", "QUALITY");
    c.low = choice(scene, quality, "QualityLow", "LOW", 0, 3, call([](OptionManager& m) { m.SetGraphique(0); }));
    c.mid = choice(scene, quality, "QualityMedium", "MEDIUM", 1, 3, call([](OptionManager& m) { m.SetGraphique(1); }));
    c.high = choice(scene, quality, "QualityHigh", "HIGH", 2, 3, call([](OptionManager& m) { m.SetGraphique(2); }));

    Transform& effects = rows.row("Effects", "EFFECTS");
    c.effectsOn =
        choice(scene, effects, "EffectsOn", "ON", 0, 2, call([](OptionManager& m) { m.ToggleEffects(true); }));
    c.effectsOff =
        choice(scene, effects, "EffectsOff", "OFF", 1, 2, call([](OptionManager& m) { m.ToggleEffects(false); }));

    Transform& vibration = rows.row("Vibration", "VIBRATION");
    c.vibrationOn =
        choice(scene, vibration, "VibrationOn", "ON", 0, 2, call([](OptionManager& m) { m.ToggleVibration(true); }));
    c.vibrationOff =
        choice(scene, vibration, "VibrationOff", "OFF", 1, 2, call([](OptionManager& m) { m.ToggleVibration(false); }));

    // The volume's lower end is silence, which the mixer takes as such.
    c.volume = setting(
        scene, rows.row("Volume", "VOLUME"), "VolumeSlider", {.min = 0.0f, .max = 1.0f, .value = 1.0f},
        [](OptionManager& m, float v) { m.SetVolumeValue(v); }, target);
    // The range is symmetric about 0, so the starting value sits in the middle of the slider.
    c.brightness = setting(
        scene, rows.row("Brightness", "BRIGHTNESS"), "BrightnessSlider", {.min = -0.4f, .max = 0.4f, .value = 0.0f},
        [](OptionManager& m, float v) { m.SetBrightnessValue(v); }, target);
    // The lower end is 0.05 and not 0, so this slider cannot send a sensitivity of zero.
    c.sensitivity = setting(
        scene, rows.row("Sensitivity", "SENSITIVITY"), "SensitivitySlider", {.min = 0.05f, .max = 1.0f, .value = 0.2f},
        [](OptionManager& m, float v) { m.SetSensetivityValue(v); }, target);

    Transform& captions = rows.row("Captions", "CAPTIONS");
    c.captions =
        Ref<Toggle>(toggle(scene, "CaptionsToggle", captions, at({0, 0.5f}, {0, 0}, {kControlWidth, 56}, {0, 0.5f}),
                           "Show sound captions", false, [target](bool on) {
                               if (OptionManager* m = target())
                                   m->ToggleCaptions(on);
                           }));

    button(scene, "OptionsBack", p, at({0.5f, 0}, {0, 64}, {360, 80}), "BACK", std::move(onBack));
    return c;
}

} // namespace hf
