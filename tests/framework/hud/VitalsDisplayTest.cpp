/*
 * Checks the displays that react to the player's condition: the damage overlay and its direction
 * arrow, the stat bars, the fade of the interface on death, and the healing hint and count. The
 * setups share one pattern: a display rig, bare widgets, a component that receives them in its
 * setup lambda, and then attach, after which changes on the player reach the display. Fills, texts
 * and the healing hint are read straight after a change, while fades and the arrow are read after
 * stepping frames, sixty to the second.
 */
#include "framework/hud/UI_DamageGUI.h"
#include "framework/hud/UI_HealsInfo.h"
#include "framework/hud/UI_PlayerDeath.h"
#include "framework/hud/UI_PlayerVitals.h"

#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemDatabaseText.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/core/Transform.h"
#include "DisplayRig.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

struct DamageDisplay : ::testing::Test, fwtest::DisplayRig
{
    hf::UiImage& blood = image("BloodOverlay");
    hf::UiImage& arrow = image("DamageIndicator");
    UI_DamageGUI& damage = hud.addComponent<UI_DamageGUI>([&](UI_DamageGUI& d) {
        d.m_BloodScreenFader.m_Image = hf::Ref<hf::UiImage>(&blood);
        d.m_DamageIndicatorFader.m_Image = hf::Ref<hf::UiImage>(&arrow);
        d.m_DamageIndicatorRT = hf::Ref<hf::RectTransform>(arrow.rectTransform());
    });

    DamageDisplay()
    {
        // Both images start transparent, so any alpha seen later was put there by a fade.
        blood.color.a = 0.0f;
        arrow.color.a = 0.0f;
        // The player at (10, 0, 10) looks along +z.
        playerObject.transform().setPosition({10, 0, 10});
        player.LookDirection.Set({0, 0, 1});
        attach();
    }
    // Highest alpha the overlay reaches within half a second.
    float bloodPeak()
    {
        // The overlay rises and falls over several frames, so it is sampled after each one and the
        // highest value is kept.
        float peak = 0.0f;
        for (int i = 0; i < 30; ++i)
        {
            frames(1);
            peak = std::max(peak, blood.color.a);
        }
        return peak;
    }
    hf::Vec2 indicator() const { return arrow.rectTransform()->anchoredPosition; }
};

} // namespace

TEST_F(DamageDisplay, BloodFlashesByTheDamageWithAFloor)
{
    struct Case
    {
        float delta;
        float peak;
    };
    // The peak is the damage divided by 100, held between 0.4 and 1: 10 would give 0.1 and is
    // raised to 0.4, 60 gives 0.6, and 150 is capped at 1. A positive delta is a gain in health
    // and must not flash.
    const Case cases[] = {{-10, 0.4f}, {-60, 0.6f}, {-150, 1.0f}, {20, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.delta);
        // The overlay of the previous case fades slowly and is still visible after half a second,
        // so without this reset it would be measured as the peak of the next case.
        blood.color.a = 0.0f;
        hurt(c.delta);
        EXPECT_NEAR(bloodPeak(), c.peak, 0.005f);
    }
}

TEST_F(DamageDisplay, IndicatorPointsWhereTheHitCameFrom)
{
    struct Case
    {
        const char* from;
        hf::Vec3 offset; // of the hit point from the player
        float angle;
        hf::Vec2 position;
    };
    // Angles run counter-clockwise from straight ahead, so left is +90. The arrow sits on a circle
    // of radius 128 at (-sin, cos) of the angle: 90 gives (-128, 0) and 180 gives (0, -128). The
    // heights of 1 and 2 in the offsets must make no difference.
    const Case cases[] = {
        {"left", {-5, 1, 0}, 90.0f, {-128, 0}},
        {"right", {5, 0, 0}, -90.0f, {128, 0}},
        {"ahead", {0, 0, 5}, 0.0f, {0, 128}},
        {"behind", {0, 2, -5}, 180.0f, {0, -128}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        hurt(-5, hf::Vec3{10, 0, 10} + c.offset);
        frames(1);
        // Straight behind, +180 and -180 mean the same direction and either may come back, so the
        // sign is compared only for the other cases.
        EXPECT_NEAR(std::abs(damage.IndicatorAngle()), std::abs(c.angle), 0.01f);
        if (std::abs(c.angle) < 179.0f)
            EXPECT_NEAR(damage.IndicatorAngle(), c.angle, 0.01f);
        EXPECT_NEAR(indicator().x, c.position.x, 0.01f);
        EXPECT_NEAR(indicator().y, c.position.y, 0.01f);
        EXPECT_GT(arrow.color.a, 0.3f);
    }
    // The indicator follows the view while it shows: turning to face the
    // hit brings it to the top.
    hurt(-5, {5, 0, 10});
    player.LookDirection.Set({-1, 0, 0});
    frames(1);
    EXPECT_NEAR(indicator().x, 0.0f, 0.01f);
    EXPECT_NEAR(indicator().y, 128.0f, 0.01f);
}

TEST_F(DamageDisplay, AKillingHitTurnsTheIndicatorWithoutBlood)
{
    // Health is already zero when the damage is reported. The overlay must then stay clear, but
    // the arrow still moves to the left, where the hit point lies 5 units from the player.
    player.Health.Set(0.0f);
    hurt(-40, {5, 0, 10});
    EXPECT_NEAR(bloodPeak(), 0.0f, 1e-6f);
    EXPECT_NEAR(indicator().x, -128.0f, 0.01f);
}

TEST_F(DamageDisplay, IndicatorAndOverlayFadeOutAfterTheirPause)
{
    hurt(-60, {5, 0, 10});
    frames(20);
    EXPECT_FLOAT_EQ(blood.color.a, 0.6f) << "held through the pause";
    frames(60 * 4);
    EXPECT_LT(blood.color.a, 0.3f);
    EXPECT_GT(blood.color.a, 0.1f) << "the fade out is slow";
    // Both alphas are compared with exactly zero, so the fade has to finish there and not merely
    // come close, and the fader must report that it has stopped.
    frames(60 * 20);
    EXPECT_EQ(blood.color.a, 0.0f);
    EXPECT_EQ(arrow.color.a, 0.0f);
    EXPECT_FALSE(damage.m_DamageIndicatorFader.Fading());
}

TEST(ImageFader, WithoutAnImageLogsAndDoesNothing)
{
    fwtest::SceneFixture f;
    hf::GameObject& o = f.object("Owner");
    hf::Component& owner = o.addComponent<hf::Component>();
    ImageFader fader;
    hf::LogCapture log;
    fader.DoFadeCycle(owner, 1.0f);
    EXPECT_TRUE(log.contains("[ImageFader] - The image to fade is not assigned!"));
    EXPECT_FALSE(fader.Fading());
}

namespace
{

// Does not attach on its own: each test calls attach, which lets one of them take a bar away
// first. Only stamina gets a trailing bar and an animated background.
struct VitalsBars : ::testing::Test, fwtest::DisplayRig
{
    hf::UiImage& health = image("HealthBar");
    hf::UiImage& stamina = image("StaminaBar");
    hf::UiImage& staminaTrail = image("StaminaTrail");
    hf::UiImage& staminaBack = image("StaminaBack");
    UI_PlayerVitals& vitals = hud.addComponent<UI_PlayerVitals>([&](UI_PlayerVitals& v) {
        v.m_HealthHUD.m_StatBar = hf::Ref<hf::UiImage>(&health);
        // A straight blend from red to green makes the colour easy to check: at a quarter of full
        // health it is 0.75 red and 0.25 green.
        v.m_HealthHUD.m_StatColorOverTime = hf::Gradient::linear(hf::Color::red(), hf::Color::green());
        v.m_StaminaHUD.m_StatBar = hf::Ref<hf::UiImage>(&stamina);
        v.m_StaminaHUD.m_FastChangeBarEnabled = true;
        v.m_StaminaHUD.m_FastChangeBar = hf::Ref<hf::UiImage>(&staminaTrail);
        v.m_StaminaHUD.m_StatBarBG = hf::Ref<hf::UiImage>(&staminaBack);
        v.m_StaminaHUD.m_AnimateStatBarBG = true;
        v.m_StaminaHUD.m_StatBGAnimSpeed = 10.0f;
        v.m_StaminaHUD.m_StatBGColorOverTime = hf::Gradient::linear(hf::Color::black(), hf::Color::white());
    });
};

} // namespace

TEST_F(VitalsBars, BarsFollowTheStatsInFillAndColour)
{
    attach();
    player.Health.Set(25.0f);
    EXPECT_FLOAT_EQ(health.fillAmount(), 0.25f);
    EXPECT_NEAR(health.color.g, 0.25f, 1e-4f);
    EXPECT_NEAR(health.color.r, 0.75f, 1e-4f);
}

TEST_F(VitalsBars, OnlyASuddenDropShowsTheTrailingBar)
{
    attach();
    player.Stamina.Set(90.0f);
    EXPECT_FALSE(vitals.m_StaminaHUD.TrailingActive()) << "a drop of 10 is below the threshold";
    // Refilling first makes the next change a single drop of 20. Going from 90 to 80 would be
    // another drop of 10, which does not bring up the trailing bar.
    player.Stamina.Set(100.0f);
    player.Stamina.Set(80.0f);
    ASSERT_TRUE(vitals.m_StaminaHUD.TrailingActive());
    EXPECT_FLOAT_EQ(staminaTrail.fillAmount(), 1.0f);
    frames(50); // the trailing bar stays for a second
    EXPECT_FLOAT_EQ(staminaTrail.fillAmount(), 1.0f);
    frames(60 * 4);
    EXPECT_FALSE(vitals.m_StaminaHUD.TrailingActive());
    EXPECT_FLOAT_EQ(staminaTrail.fillAmount(), 0.8f) << "drained down to the bar";
}

TEST_F(VitalsBars, BackgroundPulsesOnlyBelowFull)
{
    attach();
    player.Stamina.Set(50.0f);
    frames(3);
    // The shade reached after three frames is recorded rather than predicted. A full bar stops the
    // animation without resetting it, so the same colour must still be there later.
    const hf::Color pulsing = staminaBack.color;
    EXPECT_NE(pulsing, hf::Color::white());
    player.Stamina.Set(100.0f);
    frames(3);
    EXPECT_EQ(staminaBack.color, pulsing) << "at 100 the background keeps its last colour";
}

TEST_F(VitalsBars, AMissingBarWarnsAndLeavesTheOtherWorking)
{
    // The reference is cleared before attach, because the missing image is reported while
    // attaching.
    vitals.m_HealthHUD.m_StatBar = {};
    hf::LogCapture log;
    attach();
    EXPECT_TRUE(log.contains("Player Vitals GUI doesn't have all of the stat images assigned"));
    player.Stamina.Set(40.0f);
    EXPECT_FLOAT_EQ(stamina.fillAmount(), 0.4f);
}

namespace
{

struct DeathDisplay : ::testing::Test, fwtest::DisplayRig
{
    hf::CanvasGroup& all = group(hud);
    UI_PlayerDeath& death = hud.addComponent<UI_PlayerDeath>(
        [&](UI_PlayerDeath& d) { d.m_CanvasGroup = hf::Ref<hf::CanvasGroup>(&all); });

    DeathDisplay()
    {
        attach();
        frames(1);
    }
};

} // namespace

TEST_F(DeathDisplay, DeathFadesTheInterfaceOutAndRespawnBringsItBack)
{
    player.Death.Send();
    frames(60);
    // An exponential approach that covers 63 % in a second leaves e^-1, or 0.37, of the alpha. The
    // bound checked after nine seconds leaves room for a fade that ends just short of zero.
    EXPECT_NEAR(all.alpha, 0.37f, 0.02f) << "about 63 % of the way in a second";
    frames(60 * 8);
    EXPECT_LT(all.alpha, 0.0011f);
    player.Respawn.Send();
    frames(30);
    const float halfway = all.alpha;
    EXPECT_GT(halfway, 0.3f);
    player.Death.Send(); // a new fade starts from where the last one was
    frames(1);
    EXPECT_LT(all.alpha, halfway);
    // Losing less than 0.05 in one frame rules out a jump to either end when a death interrupts
    // the fade back in.
    EXPECT_GT(all.alpha, halfway - 0.05f);
}

TEST_F(DeathDisplay, StopsListeningWhenDestroyed)
{
    // Only the component is destroyed and its canvas group stays, so an alpha still at 1 shows
    // that nothing listens to Death any more.
    scene().destroy(death);
    frames(1);
    player.Death.Send();
    frames(30);
    EXPECT_FLOAT_EQ(all.alpha, 1.0f);
}

TEST(HealsInfo, HintShowsOnlyBelowTheThresholdAndNeverWhenDead)
{
    fwtest::DisplayRig rig;
    hf::GameObject& hint = rig.widget("LowHealthHint");
    hf::CanvasGroup& hintGroup = rig.group(hint);
    rig.hud.addComponent<UI_HealsInfo>([&](UI_HealsInfo& h) {
        h.m_LowHealthThreshold = 30.0f;
        h.m_HealCanvas = hf::Ref<hf::CanvasGroup>(&hintGroup);
    });
    rig.attach();
    struct Case
    {
        float health;
        float alpha;
    };
    // The comparison is strict: exactly 30 shows nothing and 29.5 shows the hint. Zero is below
    // the threshold too but means dead, so the hint is hidden, and the 10 after it checks that it
    // can come back.
    const Case cases[] = {{30.0f, 0.0f}, {29.5f, 1.0f}, {0.0f, 0.0f}, {10.0f, 1.0f}, {80.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.health);
        rig.player.Health.Set(c.health);
        EXPECT_FLOAT_EQ(hintGroup.alpha, c.alpha);
    }
}

TEST(HealsInfo, CountsEveryHealingItemInThePouchAsTheContainerChanges)
{
    Travane::ItemDatabase::SetInstance(Travane::ParseItemDatabase("category \"Healing\"\nitem \"Bandage\"\n    id 1\n"
                                                                  "    stack 5\nitem \"Medkit\"\n    id 2\n",
                                                                  "heals"));
    fwtest::DisplayRig rig;
    Inventory& inventory = rig.playerObject.addComponent<Inventory>([](Inventory& i) {
        i.m_InitialContainers = {{.m_Name = "Heals Pouch", .m_Size = 3}, {.m_Name = "Backpack", .m_Size = 3}};
    });
    rig.player.m_Inventory = hf::Ref<Inventory>(&inventory);
    hf::Label& text = rig.widget("HealsCount").addComponent<hf::Label>();
    // Only the text is set here. The component is not told which container to count, so it has to
    // find "Heals Pouch" by itself.
    rig.hud.addComponent<UI_HealsInfo>([&](UI_HealsInfo& h) { h.m_HealsAmountText = hf::Ref<hf::Label>(&text); });
    ItemContainer& pouch = *inventory.GetContainerWithName("Heals Pouch");
    // Filled before attach, so the first text proves that existing contents are counted and not
    // just later changes.
    pouch[0].SetItem(Item::Create("Bandage", 3));
    rig.attach();
    EXPECT_EQ(text.text(), "x 3");
    pouch[1].SetItem(Item::Create("Medkit", 1));
    EXPECT_EQ(text.text(), "x 4");
    inventory.GetContainerWithName("Backpack")->operator[](0).SetItem(Item::Create("Bandage", 5));
    EXPECT_EQ(text.text(), "x 4") << "only the pouch counts";
    // Taking 2 of the 3 bandages leaves one bandage and one medkit. A change inside a stack has to
    // refresh the text just as a newly filled slot does.
    pouch[0].RemoveFromStack(2);
    EXPECT_EQ(text.text(), "x 2");
    // This test has no fixture to clean up, so the shared database is cleared by hand. The EXPECT
    // checks let the test run on to this line even after one fails.
    Travane::ItemDatabase::SetInstance(nullptr);
}
