/*
 * Checks how the option manager turns stored preferences into live settings at start, and how its
 * setters change, store and display them. Options fills the store, loads a scene with the manager
 * and its targets and runs one frame, after which the start values have been applied. The tests
 * then compare the device, the mixer, the effect object, the brightness effect, the sliders and
 * the static fields of MouseLook and OptionManager with the store. Those static fields are shared
 * by all tests, so the constructor resets them first.
 */
#include "frontend/OptionManager.h"

#include "frontend/ProgressKeys.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/BrightnessEffect.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/Slider.h"
#include "player/MouseLook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace hf::test
{
namespace
{

// The store and the device each combine a service base with the real class, so that the manager
// can find them through the runtime.
struct Store : RuntimeService, PreferencesStore
{};
struct Device : RuntimeService, DeviceServices
{};

// A scene holding the options with an effect object, a brightness effect and
// the three sliders; `stored` fills the store before the scene starts.
struct Options
{
    Runtime rt;
    Store& store = rt.addService<Store>();
    Device& device = rt.addService<Device>();
    OptionManager* options = nullptr;
    GameObject* effect = nullptr;
    BrightnessEffect* brightness = nullptr;

    explicit Options(const std::function<void(PreferencesStore&)>& stored = {})
    {
        // These starting values differ from the defaults of 0.2, true and 2, so a test that finds
        // a default knows the manager has applied it.
        MouseLook::xSensOption = MouseLook::ySensOption = 0.0f;
        OptionManager::isVibrate = false;
        device.setQualityLevel(0);
        if (stored)
            stored(store);
        rt.scenes().registerScene(
            {"options", -1, [this](Scene& s) {
                 effect = &s.createObject("Effect");
                 brightness = &s.createObject("Camera").addComponent<BrightnessEffect>();
                 // The low minimum leaves room for negative values, such as the brightness of -0.2
                 // set further down.
                 auto slider = [&](const char* name) {
                     return Ref<Slider>(
                         s.createObject(name).addComponent<Slider>([](Slider& sl) { sl.setMinValue(-10.0f); }));
                 };
                 options = &s.createObject("Options").addComponent<OptionManager>([&](OptionManager& o) {
                     o.effects = {Ref<GameObject>(effect)};
                     o.brightnesses = {Ref<BrightnessEffect>(brightness)};
                     o.AudioSlider = slider("AudioSlider");
                     o.BrightnessSlider = slider("BrightnessSlider");
                     o.SensitivitySlider = slider("SensitivitySlider");
                 });
             }});
        rt.scenes().loadSceneNow("options");
        rt.frame(1.0 / 60.0);
    }
    float volumeDb()
    {
        // Starts at 1, which no test expects, so a read that left it untouched could not pass for
        // 0 dB.
        float db = 1.0f;
        EXPECT_TRUE(AudioService::engineOf(rt).mixer().getFloat("vol", db));
        return db;
    }
};

TEST(OptionManager, FirstStartAppliesAndWritesEveryDefault)
{
    Options o;
    EXPECT_EQ(o.device.qualityLevel(), 2);
    // The effect key is inverted: the stored default of 1 means off. Vibration is inverted too, so
    // its stored 0 means on.
    EXPECT_FALSE(o.effect->activeSelf());
    EXPECT_TRUE(OptionManager::isVibrate);
    EXPECT_FLOAT_EQ(o.volumeDb(), 0.0f);
    EXPECT_FLOAT_EQ(o.options->AudioSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(o.brightness->brightness, 0.0f);
    EXPECT_FLOAT_EQ(MouseLook::xSensOption, 0.2f);
    EXPECT_FLOAT_EQ(MouseLook::ySensOption, 0.2f);
    EXPECT_FLOAT_EQ(o.options->SensitivitySlider->value(), 0.2f);
    EXPECT_EQ(o.store.getInt("quality"), 2);
    EXPECT_EQ(o.store.getInt("effect"), 1);
    EXPECT_EQ(o.store.getInt("vibration"), 0);
    EXPECT_FLOAT_EQ(o.store.getFloat("volume"), 1.0f);
    // The default is 0, so the test asks for the key itself to show that it was written.
    EXPECT_TRUE(o.store.hasKey("brightness"));
    EXPECT_FLOAT_EQ(o.store.getFloat("sensitivity"), 0.2f);
}

TEST(OptionManager, StoredSettingsAreApplied)
{
    Options o([](PreferencesStore& s) {
        s.setInt("quality", 1);
        s.setInt("effect", 0);
        s.setInt("vibration", 1);
        s.setFloat("volume", 0.5f);
        s.setFloat("brightness", 0.3f);
        s.setFloat("sensitivity", 0.5f);
    });
    EXPECT_EQ(o.device.qualityLevel(), 1);
    EXPECT_TRUE(o.effect->activeSelf());
    EXPECT_FALSE(OptionManager::isVibrate);
    // The stored volume is linear and the mixer takes decibels: 20 * log10(0.5) is about -6.02.
    EXPECT_NEAR(o.volumeDb(), -6.02f, 0.01f);
    EXPECT_FLOAT_EQ(o.brightness->brightness, 0.3f);
    EXPECT_FLOAT_EQ(o.options->BrightnessSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(MouseLook::xSensOption, 0.5f);
    EXPECT_FLOAT_EQ(MouseLook::ySensOption, 0.5f);
}

// Out of range is clamped; mistyped or not finite counts as absent. Either
// way the store keeps what it holds, and one warning says what was used.
TEST(OptionManager, StoredValuesOutsideTheirRangeOrOfTheWrongKindAreNotUsedAsFound)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::function<void(PreferencesStore&)> store;
        float volume, brightness, sensitivity;
    };
    // The three numbers are the volume, brightness and sensitivity expected in use. Each case
    // spoils one key, and the other two columns hold defaults. A sensitivity of -1 is clamped to
    // 0.01 and 1e30 to 1, but an integer 3 is the wrong type for a float key and gives the default
    // 0.2, not the upper limit.
    const Case cases[] = {
        {"volume -5", [](PreferencesStore& s) { s.setFloat("volume", -5.0f); }, 0.0f, 0.0f, 0.2f},
        {"volume 3", [](PreferencesStore& s) { s.setFloat("volume", 3.0f); }, 1.0f, 0.0f, 0.2f},
        {"volume as text", [](PreferencesStore& s) { s.setString("volume", "loud"); }, 1.0f, 0.0f, 0.2f},
        {"sensitivity 1e30", [](PreferencesStore& s) { s.setFloat("sensitivity", 1e30f); }, 1.0f, 0.0f, 1.0f},
        {"sensitivity -1", [](PreferencesStore& s) { s.setFloat("sensitivity", -1.0f); }, 1.0f, 0.0f, 0.01f},
        {"sensitivity infinite", [=](PreferencesStore& s) { s.setFloat("sensitivity", inf); }, 1.0f, 0.0f, 0.2f},
        {"sensitivity whole", [](PreferencesStore& s) { s.setInt("sensitivity", 3); }, 1.0f, 0.0f, 0.2f},
        {"brightness NaN", [=](PreferencesStore& s) { s.setFloat("brightness", nan); }, 1.0f, 0.0f, 0.2f},
        {"brightness 4", [](PreferencesStore& s) { s.setFloat("brightness", 4.0f); }, 1.0f, 1.0f, 0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same callback fills a bare store that no manager touches, which gives the contents
        // that must survive the start.
        PreferencesStore expected;
        c.store(expected);
        // The capture has to exist before Options is built, because the warning is logged while
        // the scene starts.
        LogCapture log;
        Options o(c.store);
        EXPECT_EQ(log.warnings(), 1);
        const float volumeDb = o.volumeDb();
        // A volume of 0 gives minus infinity decibels. It is tested by kind and sign, since the
        // difference between two infinities is NaN and says nothing about closeness.
        if (c.volume == 0.0f)
            EXPECT_TRUE(std::isinf(volumeDb) && volumeDb < 0.0f) << volumeDb;
        else
            EXPECT_NEAR(volumeDb, 20.0f * std::log10(c.volume), 1e-4f);
        EXPECT_FLOAT_EQ(o.brightness->brightness, c.brightness);
        EXPECT_FLOAT_EQ(MouseLook::xSensOption, c.sensitivity);
        EXPECT_FLOAT_EQ(MouseLook::ySensOption, c.sensitivity);
        // Only the keys set by the case are compared; the store also holds the defaults written
        // for the missing ones.
        for (const std::string& key : expected.keys())
        {
            const auto kept = o.store.value(key);
            ASSERT_TRUE(kept) << key;
            const auto wanted = *expected.value(key);
            // NaN is not equal to itself, so a plain comparison would fail even when the value was
            // kept.
            if (const float* f = std::get_if<float>(&wanted); f && std::isnan(*f))
                EXPECT_TRUE(std::isnan(std::get<float>(*kept))) << key;
            else
                EXPECT_EQ(*kept, wanted) << key;
        }
    }
}

TEST(OptionManager, MistypedSwitchesFallBackToTheirDefaults)
{
    // Each value has a type its key does not use. The text "on" does not switch the effects on,
    // and the float 1.0 is not read as the integer 1, which would mean vibration off.
    Options o([](PreferencesStore& s) {
        s.setString("effect", "on");
        s.setFloat("vibration", 1.0f);
        s.setString("quality", "high");
    });
    EXPECT_FALSE(o.effect->activeSelf()) << "effects default to off";
    EXPECT_TRUE(OptionManager::isVibrate) << "vibration defaults to on";
    EXPECT_EQ(o.device.qualityLevel(), 2);
    EXPECT_EQ(o.store.getString("effect"), "on");
}

TEST(OptionManager, SettersApplyStoreAndMoveTheirSliders)
{
    Options o;
    o.options->SetVolumeValue(0.5f);
    EXPECT_FLOAT_EQ(o.store.getFloat("volume"), 0.5f) << "the linear value, not decibels";
    EXPECT_NEAR(o.volumeDb(), -6.02f, 0.01f);
    EXPECT_FLOAT_EQ(o.options->AudioSlider->value(), 0.5f);
    o.options->SetSensetivityValue(0.35f);
    EXPECT_FLOAT_EQ(MouseLook::xSensOption, 0.35f);
    EXPECT_FLOAT_EQ(MouseLook::ySensOption, 0.35f);
    EXPECT_FLOAT_EQ(o.store.getFloat("sensitivity"), 0.35f);
    o.options->SetBrightnessValue(-0.2f);
    EXPECT_FLOAT_EQ(o.brightness->brightness, -0.2f);
    EXPECT_FLOAT_EQ(o.options->BrightnessSlider->value(), -0.2f);
    // Both switches are stored inverted, so turning effects on writes 0 and turning vibration off
    // writes 1.
    o.options->ToggleEffects(true);
    EXPECT_TRUE(o.effect->activeSelf());
    EXPECT_EQ(o.store.getInt("effect"), 0);
    o.options->ToggleVibration(false);
    EXPECT_FALSE(OptionManager::isVibrate);
    EXPECT_EQ(o.store.getInt("vibration"), 1);
    o.options->SetGraphique(0);
    EXPECT_EQ(o.device.qualityLevel(), 0);
    EXPECT_EQ(o.store.getInt("quality"), 0);
}

} // namespace
} // namespace hf::test
