// The options screen's controls: which button of each group is marked, the
// stored encodings, and a screen bound after the manager started.
#include "frontend/ButtonActiveManager.h"
#include "frontend/OptionManager.h"
#include "frontend/OptionScreenLink.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace hf::test
{
namespace
{

struct Store : RuntimeService, PreferencesStore
{};
struct Device : RuntimeService, DeviceServices
{};

// An OptionManager with every button, slider and the captions toggle; with
// `late`, the controls come from an OptionScreenLink instead, as in a level.
struct Screen
{
    Runtime rt;
    Store& store = rt.addService<Store>();
    Device& device = rt.addService<Device>();
    OptionManager* options = nullptr;
    OptionControls c;

    // The static flag starts false, the opposite of the vibration default, and the store is filled
    // before the scene loads because the manager reads it on start.
    explicit Screen(const std::function<void(PreferencesStore&)>& stored = {}, bool late = false)
    {
        OptionManager::isVibrate = false;
        if (stored)
            stored(store);
        // `late` is copied, so the builder held by the scene registration does not depend on a
        // constructor parameter.
        rt.scenes().registerScene({"options", -1, [&, late](Scene& s) {
                                       auto btn = [&](const char* name) {
                                           return Ref<ButtonActiveManager>(
                                               s.createObject(name).addComponent<ButtonActiveManager>());
                                       };
                                       auto slider = [&](const char* name) {
                                           return Ref<Slider>(s.createObject(name).addComponent<Slider>());
                                       };
                                       // The values are matched by position, so their order must
                                       // follow the members of OptionControls. Swapping two
                                       // buttons would still compile, since they have the same
                                       // type, and would only show as wrong marks.
                                       c = {slider("Volume"),
                                            slider("Brightness"),
                                            slider("Sensitivity"),
                                            btn("Low"),
                                            btn("Mid"),
                                            btn("High"),
                                            btn("EffectsOn"),
                                            btn("EffectsOff"),
                                            btn("VibrationOn"),
                                            btn("VibrationOff"),
                                            Ref<Toggle>(s.createObject("Captions").addComponent<Toggle>())};
                                       options = &s.createObject("Options").addComponent<OptionManager>();
                                       // In the late case the manager starts without controls and
                                       // has to bring them up to date when the link delivers them.
                                       // Otherwise they are bound while the scene is still being
                                       // built, before the manager starts.
                                       if (late)
                                           s.createObject("Link").addComponent<OptionScreenLink>(
                                               [&](OptionScreenLink& l) { l.controls = c; });
                                       else
                                           options->bindControls(c);
                                   }});
        rt.scenes().loadSceneNow("options");
        rt.frame(1.0 / 60.0);
    }
    // Which of a group is marked, as a string of 0 and 1.
    static std::string marks(std::initializer_list<Ref<ButtonActiveManager>> group)
    {
        // One character per button, in the order given, so a group with exactly one marked button
        // has a single 1.
        std::string out;
        for (const auto& b : group)
            out += b->isSelected() ? '1' : '0';
        return out;
    }
    // Reads low, mid, high from left to right, so quality level 0 is "100" and level 2 is "001".
    // The two switches below put the on button first, so "10" means on.
    std::string quality() const { return marks({c.low, c.mid, c.high}); }
    std::string effects() const { return marks({c.effectsOn, c.effectsOff}); }
    std::string vibration() const { return marks({c.vibrationOn, c.vibrationOff}); }
};

TEST(OptionScreen, FirstStartMarksTheDefaults)
{
    // Both ways of binding must end in the same state, so one set of expectations serves for both.
    for (bool late : {false, true})
    {
        SCOPED_TRACE(late ? "bound by a link after start" : "bound before start");
        Screen s({}, late);
        EXPECT_EQ(s.quality(), "001");
        EXPECT_EQ(s.effects(), "01");
        EXPECT_EQ(s.vibration(), "10");
        EXPECT_FLOAT_EQ(s.c.volume->value(), 1.0f);
        EXPECT_FLOAT_EQ(s.c.sensitivity->value(), 0.2f);
        // Captions have no key on first start and show as off; reading them must not create the
        // key.
        EXPECT_FALSE(s.c.captions->isOn());
        EXPECT_FALSE(s.store.hasKey("captions")) << "only the six settings are written on start";
    }
}

// Only 0 means on for the two inverted keys.
TEST(OptionScreen, StoredEffectAndVibrationAreOnOnlyForZero)
{
    struct Case
    {
        int stored;
        bool on;
    };
    // The values 2 and -1 rule out a test by sign or by 1 alone: everything except 0 must read as
    // off, and it must not be rewritten as 1.
    for (Case k : {Case{0, true}, Case{1, false}, Case{2, false}, Case{-1, false}})
    {
        SCOPED_TRACE(k.stored);
        Screen s([&](PreferencesStore& p) {
            p.setInt("effect", k.stored);
            p.setInt("vibration", k.stored);
        });
        EXPECT_EQ(s.effects(), k.on ? "10" : "01");
        EXPECT_EQ(s.vibration(), k.on ? "10" : "01");
        EXPECT_EQ(OptionManager::isVibrate, k.on);
        EXPECT_EQ(s.store.getInt("effect"), k.stored) << "the store keeps what it holds";
    }
}

TEST(OptionScreen, SettersMarkTheirGroupAndStoreTheirEncoding)
{
    Screen s;
    s.options->SetGraphique(0);
    EXPECT_EQ(s.quality(), "100");
    EXPECT_EQ(s.device.qualityLevel(), 0);
    // Level 7 matches no button, so the mark set by level 0 stays where it was, yet the number is
    // stored as given. The mark and the store can therefore differ.
    s.options->SetGraphique(7);
    EXPECT_EQ(s.quality(), "100") << "a level with no button leaves the marks";
    EXPECT_EQ(s.store.getInt("quality"), 7);
    s.options->ToggleEffects(true);
    EXPECT_EQ(s.effects(), "10");
    EXPECT_EQ(s.store.getInt("effect"), 0);
    s.options->ToggleVibration(false);
    EXPECT_EQ(s.vibration(), "01");
    EXPECT_EQ(s.store.getInt("vibration"), 1);
    s.options->ToggleCaptions(true);
    // Captions are stored directly, with 1 for on, unlike the effect and vibration keys, where on
    // is 0.
    EXPECT_EQ(s.store.getInt("captions"), 1);
    EXPECT_TRUE(s.c.captions->isOn());
}

// The slider's value is stored, not the mixer's decibels; its bottom end is silence.
TEST(OptionScreen, VolumeStoresTheLinearValue)
{
    Screen s;
    s.options->SetVolumeValue(0.5f);
    EXPECT_FLOAT_EQ(s.store.getFloat("volume"), 0.5f);
    EXPECT_FLOAT_EQ(s.c.volume->value(), 0.5f);
    float db = 0.0f;
    ASSERT_TRUE(AudioService::engineOf(s.rt).mixer().getFloat("vol", db));
    // Half the linear range is 20 * log10(0.5), about -6.02 dB, while the store and the slider
    // keep 0.5.
    EXPECT_NEAR(db, -6.02f, 0.01f);
    s.options->SetVolumeValue(0.0f);
    EXPECT_FLOAT_EQ(s.store.getFloat("volume"), 0.0f);
    ASSERT_TRUE(AudioService::engineOf(s.rt).mixer().getFloat("vol", db));
    // The logarithm of 0 has no finite value, so the test accepts either minus infinity or a floor
    // at -80 dB or below.
    EXPECT_TRUE(db <= -80.0f) << db;
}

} // namespace
} // namespace hf::test
