/*
 * Checks the small hand equipment against the frame clock: a light effect's fades and pulse, a
 * flashlight's switch and battery, a medkit's timing and the turn of a compass rose. LightRig puts
 * one effect over one bulb, while HandsRig builds a player whose equipment handler works on the
 * items under a hands object. The equipment tests change the shared info objects, equip an item
 * made from the text database, then step the clock around a moment and compare the state. The
 * compass test needs no scene, as it calls a static function on plain vectors.
 */
#include "framework/SceneFixture.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/equipment/Compass.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/Flashlight.h"
#include "framework/equipment/HealingItem.h"
#include "framework/equipment/LightEffect.h"
#include "framework/equipment/Unarmed.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemDatabaseText.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light.h"

#include <gtest/gtest.h>

#include <memory>

namespace fwtest
{
namespace
{

using Travane::LightEffect;

// A light effect over one light, the clock the runtime's.
struct LightRig : SceneFixture
{
    // Members are initialised in this order, so root exists when the bulb is placed under it, and
    // both exist when the constructor body adds the effect.
    hf::GameObject* root = &object("Effect");
    hf::Light* light = &object("Bulb", root).addComponent<hf::Light>();
    LightEffect* effect = nullptr;

    explicit LightRig(const std::function<void(LightEffect&)>& setup = {})
    {
        // setup runs after the default intensity is set, so a test can override it as well as add
        // a pulse. The frame that follows lets the effect start before a test looks at it.
        effect = &root->addComponent<LightEffect>([&](LightEffect& e) {
            e.m_Intensity = 2.0f;
            if (setup)
                setup(e);
        });
        frames(1);
    }
    // 60 frames make a second. Adding 0.5 rounds to the nearest frame, so a product just under a
    // whole number does not lose one: 0.25 s gives int(15.5) = 15 frames.
    void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
};

TEST(LightEffect, FadesInOverItsTimeOrShowsAtOnceAndASecondPlayChangesNothing)
{
    LightRig instant;
    EXPECT_FALSE(instant.light->enabled()) << "off until played";
    instant.effect->Play(false);
    instant.frames(1);
    EXPECT_TRUE(instant.light->enabled());
    EXPECT_FLOAT_EQ(instant.light->intensity, 2.0f);

    LightRig fading;
    fading.effect->Play(true);
    // 15 of the fade's 30 frames bring the intensity to half of 2. A frame adds about 0.067, so
    // the tolerance of 0.1 forgives one frame either way.
    fading.seconds(0.25f);
    EXPECT_NEAR(fading.light->intensity, 1.0f, 0.1f) << "half way through the 0.5 s fade";
    fading.effect->Play(true);
    fading.frames(1);
    EXPECT_GT(fading.light->intensity, 1.0f) << "the second play did not restart the fade";
    // 15 + 1 + 18 = 34 frames since the first play, past the 30 of the fade. A fade restarted by
    // the second play would still be short of 2 here.
    fading.seconds(0.3f);
    EXPECT_FLOAT_EQ(fading.light->intensity, 2.0f);
}

TEST(LightEffect, AOncePulsePeaksAtItsMiddleThenEndsThePlayWithAFadeOut)
{
    LightRig rig([](LightEffect& e) {
        e.m_Pulse.Enabled = true;
        e.m_Pulse.Duration = 2.0f;
        // The amplitude is a share of the intensity, not an amount added to it: the peak is 2 * (1
        // + 1) = 4, where adding would give 3.
        e.m_Pulse.IntensityAmplitude = 1.0f;
    });
    rig.effect->Play(false);
    rig.seconds(1.0f);
    EXPECT_NEAR(rig.light->intensity, 4.0f, 0.05f) << "twice the intensity at the middle";
    rig.seconds(1.0f);
    EXPECT_NEAR(rig.light->intensity, 2.0f, 0.1f);
    // The play is over just after the pulse's 2 s. The next 0.6 s leave room for the fade-out,
    // after which the light itself is disabled.
    rig.seconds(0.1f);
    EXPECT_FALSE(rig.effect->IsPlaying());
    rig.seconds(0.6f);
    EXPECT_FALSE(rig.light->enabled()) << "switched off once faded out";
    EXPECT_EQ(rig.light->intensity, 0.0f);
}

TEST(LightEffect, StopWithoutAFadeLeavesTheLightsOnAtNoIntensity)
{
    LightRig rig;
    rig.effect->Play(false);
    rig.frames(2);
    // Unlike the end of a fade-out, an immediate stop does not disable the light, so code that
    // asks enabled() still gets true.
    rig.effect->Stop(false);
    rig.frames(2);
    EXPECT_TRUE(rig.light->enabled());
    EXPECT_EQ(rig.light->intensity, 0.0f);
}

constexpr const char* kHandItems = R"(
category "Tools"
item "Flashlight"
    id 10
item "Compass"
    id 11
category "Healing"
item "Medkit"
    id 20
)";

// A player with a hands rig holding a flashlight, a medkit and a compass.
struct HandsRig : SceneFixture
{
    // Declared first, so the shared database is set before the other members and the constructor
    // body run. It is cleared after those members are destroyed, which keeps one rig's items from
    // reaching the next test.
    struct Database
    {
        Database() { Travane::ItemDatabase::SetInstance(Travane::ParseItemDatabase(kHandItems, "hand-items")); }
        ~Database() { Travane::ItemDatabase::SetInstance(nullptr); }
    } database;
    hf::GameObject* body = &object("Body");
    Travane::Player* player = &body->addComponent<Travane::Player>();
    hf::GameObject* hands = &object("Hands", body);
    // The flashlight gets this same object, so a test can still change its settings after the rig
    // is built. The medkit's info works the same way.
    std::shared_ptr<Travane::FlashlightInfo> flashInfo = std::make_shared<Travane::FlashlightInfo>();
    std::shared_ptr<Travane::HealingItemInfo> healInfo = std::make_shared<Travane::HealingItemInfo>();
    LightEffect* light = nullptr;
    Travane::Flashlight* flashlight = nullptr;
    Travane::HealingItem* medkit = nullptr;
    Travane::EquipmentHandler* handler = nullptr;
    float health = 50.0f;

    HandsRig()
    {
        object("Unarmed", hands).addComponent<Travane::Unarmed>();
        hf::GameObject& torch = object("Flashlight", hands);
        light = &object("Beam", &torch).addComponent<LightEffect>();
        object("Bulb", &light->gameObject()).addComponent<hf::Light>();
        flashlight = &torch.addComponent<Travane::Flashlight>([&](Travane::Flashlight& f) {
            f.m_GeneralInfo.CorrespondingItem = "Flashlight";
            f.m_GeneralInfo.EquipmentInfo = flashInfo;
            f.m_FlashlightSettings.Light = hf::Ref<LightEffect>(light);
        });
        medkit = &object("Medkit", hands).addComponent<Travane::HealingItem>([&](Travane::HealingItem& h) {
            h.m_GeneralInfo.CorrespondingItem = "Medkit";
            h.m_GeneralInfo.EquipmentInfo = healInfo;
        });
        // The handler is added last because it reads the equipment under the hands when it is
        // created.
        handler = &hands->addComponent<Travane::EquipmentHandler>();
        // Health changes go to Heal, so the tests count them in the rig's own health without any
        // vitals on the body.
        player->ChangeHealth.SetTryer({this, &HandsRig::Heal});
        frames(1);
    }
    bool Heal(const Travane::DamageInfo& d)
    {
        health += d.Delta;
        return true;
    }
    Travane::ItemPtr Item(const char* name)
    {
        // The lookup's result is dereferenced, so the name has to be one of those in kHandItems.
        return std::make_shared<Travane::Item>(*Travane::ItemDatabase::GetItemByName(name), 1);
    }
    float now() { return Travane::FrameworkContext::Of(rt).Now(); }
    void until(float t)
    {
        // t is a time on the framework's clock, not a duration. Whole frames are run, so the clock
        // may end up to a frame past it.
        while (now() < t)
            frames(1);
    }
    bool press() { return flashlight->TryUseOnce({}, 0); }
};

TEST(Flashlight, APressSwitchesTheLightAfterTheSwitchTimeAndPressesInsideItAreRefused)
{
    HandsRig rig;
    rig.flashInfo->FlashlightSettings.SwitchDuration = 0.5f;
    rig.handler->EquipItem(rig.Item("Flashlight"));
    rig.frames(1);
    const float pressed = rig.now();
    ASSERT_TRUE(rig.press());
    EXPECT_TRUE(rig.flashlight->SwitchedOn()) << "the switch flips at once";
    EXPECT_FALSE(rig.press()) << "within the switch time";
    rig.until(pressed + 0.4f);
    EXPECT_FALSE(rig.light->IsPlaying()) << "the light follows later";
    EXPECT_FALSE(rig.press());
    // The presses refused at 0 and 0.4 s do not extend the switch time: 0.55 s after the accepted
    // press, the light is on and a new press is taken.
    rig.until(pressed + 0.55f);
    EXPECT_TRUE(rig.light->IsPlaying());
    ASSERT_TRUE(rig.press()) << "past the switch time";
    EXPECT_FALSE(rig.flashlight->SwitchedOn());
}

TEST(Flashlight, TheBatteryRunsDownOnlyWhileOnAndFlatItSwitchesOffAndStaysOff)
{
    HandsRig rig;
    rig.flashInfo->FlashlightSettings.SwitchDuration = 0.1f;
    rig.flashInfo->FlashlightSettings.BatteryDuration = 2.0f;
    rig.handler->EquipItem(rig.Item("Flashlight"));
    rig.until(1.0f);
    EXPECT_EQ(rig.flashlight->Battery(), 1.0f) << "off, it keeps its charge";
    ASSERT_TRUE(rig.press());
    // The charge drains from the press at about 1 s: 1 s of 2 leaves 0.5. Counted from the light
    // coming on at 1.1 s it would be 0.55, outside the tolerance.
    rig.until(2.0f);
    EXPECT_NEAR(rig.flashlight->Battery(), 0.5f, 0.03f);
    rig.until(3.1f);
    EXPECT_EQ(rig.flashlight->Battery(), 0.0f);
    EXPECT_FALSE(rig.flashlight->SwitchedOn());
    EXPECT_FALSE(rig.light->IsPlaying());
    EXPECT_FALSE(rig.press()) << "no light from a flat battery";
    // No time passes between the refused press and the next one, so the charge alone makes the
    // difference.
    rig.flashlight->Recharge(1.0f);
    EXPECT_TRUE(rig.press());
}

TEST(HealingItem, HealsPartWayThroughItsUseAndEndsTheHealingAfterIt)
{
    const struct
    {
        float animSpeed;
        // The delay of 1 s divided by animSpeed: 1 / 2 = 0.5 s and 1 / 0.5 = 2 s.
        float healAt;  // seconds after the equip
        float stopAt;
    } cases[] = {
        {2.0f, 0.5f, 1.0f},
        // Slower than the use itself: the heal comes last and the stop a frame later.
        {0.5f, 2.0f, 2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.animSpeed);
        HandsRig rig;
        rig.healInfo->HealingSettings.UpdateHealthDelay = 1.0f;
        rig.healInfo->HealingSettings.HealAnimSpeed = c.animSpeed;
        rig.healInfo->HealingSettings.HealAmount = {30.0f, 30.0f};
        rig.player->Healing.ForceStart();
        const float start = rig.now();
        rig.handler->EquipItem(rig.Item("Medkit"));
        // Three frames before the heal is due health is untouched, and three frames after it is 50
        // + 30 = 80. A second heal would show as 110.
        rig.until(start + c.healAt - 0.05f);
        EXPECT_EQ(rig.health, 50.0f);
        rig.medkit->Equip(rig.handler->Item()); // again while healing: no second heal
        rig.until(start + c.healAt + 0.05f);
        EXPECT_EQ(rig.health, 80.0f);
        rig.until(start + c.stopAt + 0.05f);
        EXPECT_FALSE(rig.player->Healing.Active());
        EXPECT_FALSE(rig.medkit->IsHealing());
        rig.until(start + 3.0f);
        EXPECT_EQ(rig.health, 80.0f) << "healed once";
    }
}

TEST(Compass, TheRoseTurnsByTheHeadingAwayFromNorth)
{
    const hf::Vec3 north{0, 0, 1}, axis{0, 0, 1};
    const struct
    {
        const char* facing;
        hf::Vec3 forward;
        float turn;
    } cases[] = {
        {"north", {0, 0, 1}, 0.0f},
        {"east", {1, 0, 0}, 90.0f},
        {"west", {-1, 0, 0}, -90.0f},
        {"south", {0, 0, -1}, -180.0f},
    };
    for (const auto& c : cases)
    {
        // The axis has length 2, yet east still turns the rose by 90 degrees and not 180: the axis
        // gives a direction, and its length does not scale the turn.
        const hf::Vec3 r = Travane::Compass::RoseRotationFor(c.forward, north, axis * 2.0f);
        EXPECT_NEAR(r.z, c.turn, 1e-3f) << c.facing;
        EXPECT_EQ(r.x, 0.0f) << c.facing;
    }
    EXPECT_EQ(Travane::Compass::RoseRotationFor({1, 0, 0}, north, {}), hf::Vec3{}) << "no axis, no turn";
}

} // namespace
} // namespace fwtest
