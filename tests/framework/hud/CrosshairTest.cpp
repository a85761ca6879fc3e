/*
 * Checks the spring behind the crosshair's spread and the widgets built on it. The two spring
 * tests step a bare UI_Spring by hand and read its velocity or position. The other tests share a
 * fixture that builds a crosshair, a hit marker and their manager under one interface root and
 * attaches them to a player. Each of these puts an item in the player's hand, changes player
 * states or sends events, lets frames pass and reads back spread, opacity, colour or picture.
 */
#include "framework/hud/UI_Crosshair.h"
#include "framework/hud/UI_CrosshairManager.h"
#include "framework/hud/UI_Spring.h"

#include "framework/equipment/EquipmentItem.h"
#include "DisplayRig.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Travane;

TEST(UISpring, DistributedForcesArriveOneShareEachPhysicsStep)
{
    struct Case
    {
        int distribution;
        int shares; // the force is split into this many equal parts
    };
    // The distribution is held between 1 and 100 shares: 150 gives 100 shares of 0.1 in x, while 0
    // and -3 give a single share of 10.
    const Case cases[] = {{5, 5}, {150, 100}, {100, 100}, {1, 1}, {0, 1}, {-3, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distribution);
        // No stiffness or damping: the velocity adds up what arrived.
        UI_Spring spring({}, {}, 0.0f);
        spring.Adjust({{0, 0}, {0, 0}});
        spring.AddForce(UI_SpringForce{{10, 20}, c.distribution});
        const float share = 10.0f / float(c.shares);
        EXPECT_NEAR(spring.Velocity().x, share, 1e-4f) << "one share at once";
        // AddForce has already delivered the first share, so the count starts at 1: with a
        // distribution of 5 the velocity in x is 2 at once and reaches 10 after four more steps.
        for (int step = 1; step < c.shares; ++step)
            spring.FixedUpdate();
        // Up to 100 rounded shares are summed by now, so the tolerance is ten times that of the
        // single share.
        EXPECT_NEAR(spring.Velocity().x, 10.0f, 1e-3f);
        EXPECT_NEAR(spring.Velocity().y, 20.0f, 1e-3f);
        spring.FixedUpdate();
        EXPECT_NEAR(spring.Velocity().x, 10.0f, 1e-3f) << "nothing after the last share";
    }
}

TEST(UISpring, ASteadyForceHoldsItOpenInProportion)
{
    // Returns how far from its rest value of 40 the spring ends up when the same force is added
    // anew before each of 400 physics steps.
    const auto settled = [](float force) {
        UI_Spring spring({}, {40, 40}, 0.0f);
        spring.Adjust({{0.1f, 0.1f}, {0.25f, 0.25f}});
        for (int i = 0; i < 400; ++i)
        {
            spring.AddForce(hf::Vec2{force, force});
            spring.FixedUpdate();
        }
        spring.Update(0.016f);
        return spring.Position().x - 40.0f;
    };
    const float small = settled(2.0f);
    EXPECT_GT(small, 5.0f);
    // Twice the force has to give twice the offset: if 2 moved the spring by 6, then 4 would have
    // to move it by 12.
    EXPECT_NEAR(settled(4.0f), 2.0f * small, 0.01f);
    EXPECT_NEAR(settled(0.0f), 0.0f, 0.01f) << "without a force it comes to rest";
}

namespace
{

// The override returns a plain flag, so a test can turn the item unusable while it is being held.
struct HeldItem : EquipmentItem
{
    bool usable = true;
    bool CanBeUsed() override { return usable; }
};

// DisplayRig is a base class, so its player, hud and root already exist when the constructor below
// adds widgets to them.
struct Crosshairs : ::testing::Test, fwtest::DisplayRig
{
    UI_Crosshair* crosshair = nullptr;
    UI_Crosshair* hitmarker = nullptr;
    UI_CrosshairManager* manager = nullptr;

    Crosshairs()
    {
        hf::GameObject& frame = widget("Crosshair");
        frame.getComponent<hf::RectTransform>()->sizeDelta = {40, 40};
        hf::CanvasGroup& fade = group(frame);
        hf::UiImage& left = image("Left", &frame);
        crosshair = &frame.addComponent<UI_Crosshair>([&](UI_Crosshair& c) {
            c.m_CanvasGroup = hf::Ref<hf::CanvasGroup>(&fade);
            c.m_RectTransform = hf::Ref<hf::RectTransform>(frame.getComponent<hf::RectTransform>());
            c.m_LeftImg = hf::Ref<hf::UiImage>(&left);
            // The opacity tests depend on this speed: they expect a fade to be within 0.01 of its
            // end after half a second, which is 30 frames.
            c.m_AlphaLerpSpeed = 4.0f;
        });
        hf::GameObject& marker = widget("Hitmarker");
        hf::CanvasGroup& markerFade = group(marker);
        hitmarker = &marker.addComponent<UI_Crosshair>([&](UI_Crosshair& c) {
            c.m_CanvasGroup = hf::Ref<hf::CanvasGroup>(&markerFade);
            c.m_RectTransform = hf::Ref<hf::RectTransform>(marker.getComponent<hf::RectTransform>());
            c.m_AlphaLerpSpeed = 4.0f;
        });
        // Created after the two crosshairs because it stores references to them. With two
        // descriptions in the list, the valid ids are 0 (picture 7) and 1 (picture 9).
        manager = &hud.addComponent<UI_CrosshairManager>([&](UI_CrosshairManager& m) {
            m.m_Crosshair = hf::Ref<UI_Crosshair>(crosshair);
            m.m_CrosshairsInfo = {Info(7), Info(9)};
            m.m_Hitmarker = hf::Ref<UI_Crosshair>(hitmarker);
            m.m_HitmarkerInfo.GraphicsInfo.PivotRotation = 45.0f;
        });
        // Has to follow the widgets, since attaching collects the interface behaviours that are
        // under the root at that moment.
        attach();
    }

    static UI_CrosshairInfo Info(hf::TextureId picture)
    {
        UI_CrosshairInfo info;
        info.GraphicsInfo.LeftSprite = {picture, {4, 12}};
        info.GraphicsInfo.OnEntityColor = hf::Color::red();
        info.GraphicsInfo.UnusableColor = hf::Color(0.5f, 0.5f, 0.5f, 1);
        // The scales lie far apart so that each state gives a clearly different spread. The aim
        // multiplier brings running down to 6 x 0.2 = 1.2, below the walking scale of 3, which the
        // aiming check relies on.
        info.ScaleInfo.IdleScale = 1.0f;
        info.ScaleInfo.WalkScale = 3.0f;
        info.ScaleInfo.RunScale = 6.0f;
        info.ScaleInfo.AimScaleMultiplier = 0.2f;
        info.ScaleInfo.ItemUseScaleForce = {{30, 30}, 1};
        return info;
    }

    // Makes a new item under the player and sets it as the active one. The id must be filled in
    // before ActiveEquipmentItem is set, because the manager picks the description during that
    // very call: tests read the result without running a frame.
    HeldItem& hold(int crosshairId)
    {
        hf::GameObject& o = object("Item" + std::to_string(crosshairId), &playerObject);
        HeldItem& item = o.addComponent<HeldItem>();
        item.m_GeneralInfo.EquipmentInfo = std::make_shared<EquipmentItemInfo>();
        item.m_GeneralInfo.EquipmentInfo->General.CrosshairID = crosshairId;
        player.ActiveEquipmentItem.Set(hf::Ref<EquipmentItem>(&item));
        return item;
    }

    // Lets the spring settle before reading it; the default of 90 frames is 1.5 s at 60 frames a
    // second.
    float spread(int frameCount = 90)
    {
        frames(frameCount);
        return crosshair->Spring()->Position().x;
    }
    float alphaAfter(float seconds)
    {
        // The product is cut to whole frames: 0.5 s gives 30.
        frames(int(seconds * 60.0f));
        return crosshair->Alpha();
    }
    hf::UiImage& left() { return *crosshair->m_LeftImg.get(); }
};

} // namespace

TEST_F(Crosshairs, SpreadsWithMovementAndClosesOnAim)
{
    hold(0);
    const float idle = spread();
    player.Walk.ForceStart();
    player.Velocity.Set({0.2f, 0, 0.2f}); // squared speed 0.08: still idle
    EXPECT_NEAR(spread(), idle, 0.5f);
    player.Velocity.Set({2, 0, 0});
    const float walking = spread();
    EXPECT_GT(walking, idle + 5.0f);
    // The test has not stopped Walk, so running has to win over walking for the spread to grow.
    player.Run.ForceStart();
    const float running = spread();
    EXPECT_GT(running, walking + 5.0f);
    player.Aim.ForceStart();
    EXPECT_LT(spread(), walking) << "aiming closes the crosshair";
    player.Run.ForceStop();
    player.Walk.ForceStop();
    player.Aim.ForceStop();
    // The velocity is still 2 here, yet with neither Walk nor Run active the idle spread returns.
    EXPECT_NEAR(spread(), idle, 0.5f);
}

TEST_F(Crosshairs, AUseOpensItBrieflyAndNoStateHoldsIt)
{
    hold(0);
    const float idle = spread();
    player.UseItem.SetTryer({&player, [](const bool&, const int&) { return true; }});
    player.UseItem.Try(false, 0);
    // Six frames, 0.1 s, are few enough to catch the push from the use while it is still open; the
    // 120 frames below, 2 s, let it die away.
    const float punched = spread(6);
    EXPECT_GT(punched, idle + 10.0f);
    EXPECT_NEAR(spread(120), idle, 0.5f);
}

TEST_F(Crosshairs, HeldItemPicksTheDescriptionOnlyWhenItsIdChanges)
{
    hold(5); // beyond the list: the last one
    EXPECT_EQ(crosshair->CrosshairID, 1);
    EXPECT_EQ(left().sprite, 9u);
    EXPECT_EQ(left().rectTransform()->sizeDelta, (hf::Vec2{4, 12}));
    // A value that neither description holds, so any rewrite would show. The id 5 was clamped to
    // 1, hence holding an item with id 1 is no change.
    left().sprite = 1234;
    hold(1);
    EXPECT_EQ(left().sprite, 1234u) << "same id: the pictures are left alone";
    hold(0);
    EXPECT_EQ(left().sprite, 7u);
}

TEST_F(Crosshairs, AimingAndPausingFadeItOutAndBackIn)
{
    hold(0);
    player.Aim.ForceStart();
    EXPECT_LT(alphaAfter(0.5f), 0.01f);
    player.Aim.ForceStop();
    EXPECT_GT(alphaAfter(0.5f), 0.99f);
    player.Pause.ForceStart();
    EXPECT_LT(alphaAfter(0.5f), 0.01f);
    player.Pause.ForceStop();
    EXPECT_GT(alphaAfter(0.5f), 0.99f);

    // Changed in the list while the item is held, so the flag has to be read after the hold and
    // not remembered from it.
    manager->m_CrosshairsInfo[0].GraphicsInfo.ShowWhenAiming = true;
    player.Aim.ForceStart();
    EXPECT_GT(alphaAfter(0.5f), 0.99f) << "a description shown while aiming stays";
}

TEST_F(Crosshairs, ColourSaysWhetherTheItemCanBeUsed)
{
    HeldItem& item = hold(0);
    frames(2);
    EXPECT_EQ(left().color, hf::Color::white());
    item.usable = false;
    frames(2);
    EXPECT_EQ(left().color, hf::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(Crosshairs, HitMarkerShowsOnEveryHitDealtThenFades)
{
    hold(0);
    // One second for the marker to fade out, so that the opacity seen below can only come from the
    // hit.
    frames(60);
    EXPECT_LT(hitmarker->Alpha(), 0.02f);
    EXPECT_FLOAT_EQ(hitmarker->m_RectTransform.get()->rotation, 45.0f);
    player.DealDamage.SetTryer({&player, [](const DamageInfo&, IDamageable* const&) { return true; }});
    player.DealDamage.Try(DamageInfo(-10, nullptr, nullptr), nullptr);
    frames(1);
    // The marker jumps to full opacity instead of fading in, and the first frame after the hit
    // does not lower it yet.
    EXPECT_FLOAT_EQ(hitmarker->Alpha(), 1.0f);
    frames(30);
    EXPECT_LT(hitmarker->Alpha(), 0.02f);
}
