/*
 * Tests the two ways of choosing a holster item, number keys and a radial wheel, together with the
 * hotbar that shows the choice. They meet in the holster's SelectedSlot: keys and wheel change it,
 * the hotbar follows it, and one test sets it directly. The frame counts matter, because an open
 * wheel slows game time and delays its own closing, and the hotbar stays for a set time before it
 * fades.
 */
#include "framework/hud/InventoryHudFixture.h"

#include "framework/equipment/EquipmentSelection.h"
#include "framework/hud/Panel.h"
#include "framework/hud/UI_Hotbar.h"
#include "framework/hud/UI_ItemWheel.h"
#include "framework/hud/UI_WheelSlot.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using Travane::UI_WheelSlot;

// The inventory interface with a hotbar on the holster's panel, a wheel of
// three slots (up-left 0-120 degrees, down 120-240, right 240-360) and the
// number keys selecting holster slots. Holster: pistol, rifle, nothing.
class HotbarAndWheel : public fwtest::InventoryHud
{
protected:
    // Called at the end of the base fixture's Build, when the panels and the inventory exist but
    // the interface is not attached yet, so the widgets added here are still collected.
    void BuildMore(hf::Scene& s) override
    {
        hotbarGroup = &holsterPanel->gameObject().addComponent<hf::CanvasGroup>();
        hotbar = &holsterPanel->gameObject().addComponent<Travane::UI_Hotbar>([&](Travane::UI_Hotbar& h) {
            h.m_ContainerInterface = hf::Ref<Travane::UI_ItemContainerInterface>(holsterPanel);
            h.m_CanvasGroup = hf::Ref<hf::CanvasGroup>(hotbarGroup);
            h.m_EnableCustomNumbering = true;
            h.m_FadeHotbarWhenNotUsed = true;
            // After 2 s without a new selection the opacity falls by 0.1 a frame, which takes ten
            // frames from full to nothing.
            h.m_HotbarStayAmount = 2.0f;
            h.m_HotbarFadeSpeed = 0.1f;
        });
        hf::RectTransform& wheelRect = element("ItemWheel", nullptr, 700, 200, 400, 400, false);
        hf::CanvasGroup& group = wheelRect.gameObject().addComponent<hf::CanvasGroup>();
        panel = &wheelRect.gameObject().addComponent<Travane::Panel>(
            [&](Travane::Panel& p) { p.m_CanvasGroup = hf::Ref<hf::CanvasGroup>(group); });
        // Each range begins a hundredth of a degree past the one before, so a border angle such as
        // 120 belongs to one slot and not to two.
        const hf::Vec2 ranges[] = {{0, 120}, {120.01f, 240}, {240.01f, 360}};
        for (int i = 0; i < 3; ++i)
        {
            hf::RectTransform& slot = element("WheelSlot" + std::to_string(i + 1), &wheelRect.transform(),
                                              float(i) * 120.0f, 0, 100, 100);
            // The callback captures i and ranges by reference, so it relies on addComponent
            // running it before returning.
            slot.gameObject().addComponent<UI_WheelSlot>([&](UI_WheelSlot& w) { w.m_AngleCoverage = ranges[i]; });
        }
        name = &element("ItemName", &wheelRect.transform(), 0, 300, 400, 50, false)
                    .gameObject()
                    .addComponent<hf::Label>();
        wheel = &wheelRect.gameObject().addComponent<Travane::UI_ItemWheel>([&](Travane::UI_ItemWheel& w) {
            w.m_HolsterContainerName = "Holster";
            w.m_Panel = hf::Ref<Travane::Panel>(panel);
            w.m_ItemNameText = hf::Ref<hf::Label>(name);
        });
        // Must name the same container as the wheel above, or keys and wheel would select in
        // different places.
        player->gameObject().addComponent<Travane::EquipmentSelection>(
            [](Travane::EquipmentSelection& e) { e.m_HolsterContainerName = "Holster"; });
        // The third slot is left empty to cover the unarmed choice.
        Put(Holster(), 0, "Pistol", 1);
        Put(Holster(), 1, "Rifle", 1);
        (void)s;
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // Holds the wheel key, steers towards `degrees` for a second and lets go.
    void PickOnWheel(float degrees)
    {
        key(true, "Q");
        Frames(2);
        const float rad = degrees * hf::Mathf::Deg2Rad;
        for (int i = 0; i < 90; ++i)
        {
            // Mouse movement counts y downwards, so straight up is (0, -20) and 90 degrees, which
            // is left, is (-20, 0). For 60 degrees each move is about (-17.3, -10).
            push(hf::InputEventType::MouseMove, -std::sin(rad) * 20.0f, -std::cos(rad) * 20.0f);
            frame();
        }
        // By now 92 frames have passed, about 1.53 s, or 0.54 s of game time at a speed of 0.35.
        // That is beyond the 0.25 s cooldown, so the wheel is free to close on release.
        key(false, "Q");
        Frames(30);
    }

    // Gives "none" both when no slot is selected and when the selected one is empty.
    std::string HotbarItem()
    {
        const Travane::UI_ItemSlotInterface* selected = hotbar->SelectedSlot();
        return selected && selected->HasItem() ? selected->Item()->Name() : "none";
    }

    hf::CanvasGroup* hotbarGroup = nullptr;
    Travane::UI_Hotbar* hotbar = nullptr;
    Travane::Panel* panel = nullptr;
    hf::Label* name = nullptr;
    Travane::UI_ItemWheel* wheel = nullptr;
};

TEST(WheelAngle, IsCountedCounterClockwiseFromStraightUp)
{
    // Left is 90 and right is 270, so angles run on to 360 instead of turning negative. The last
    // direction has a length of 1.41, which shows that length plays no part.
    const struct
    {
        hf::Vec2 direction;
        float degrees;
    } cases[] = {{{0, 1}, 0}, {{-1, 0}, 90}, {{0, -1}, 180}, {{1, 0}, 270}, {{-1, 1}, 45}};
    for (const auto& c : cases)
        EXPECT_NEAR(Travane::WheelAngle(c.direction), c.degrees, 1e-3f) << c.direction.x << "," << c.direction.y;
}

TEST_F(HotbarAndWheel, TheHotbarKeysAndTheWheelSelectTheSameItems)
{
    Frames(30); // past the selection's start-up pause
    const char* keys[] = {"1", "2", "3"};
    // The middle of each slot's range, far from the borders.
    const float angles[] = {60.0f, 180.0f, 300.0f};
    std::string byKey[3], byWheel[3];
    for (int i = 0; i < 3; ++i)
    {
        key(true, keys[i]);
        frame();
        key(false, keys[i]);
        Frames(30);
        EXPECT_EQ(Holster().SelectedSlot.Get(), i);
        EXPECT_EQ(hotbar->SelectedIndex(), i);
        byKey[i] = HotbarItem();
    }
    // The keys ended on slot 2, so going backwards first picks the slot that is already selected
    // and then makes two real changes.
    for (int i = 2; i >= 0; --i)
    {
        PickOnWheel(angles[i]);
        EXPECT_FALSE(wheel->IsOpen());
        EXPECT_EQ(Holster().SelectedSlot.Get(), i);
        EXPECT_EQ(hotbar->SelectedIndex(), i);
        byWheel[i] = HotbarItem();
        // For an empty slot the wheel's label reads "Unarmed", where HotbarItem gives "none".
        EXPECT_EQ(name->text(), i < 2 ? byWheel[i] : "Unarmed");
    }
    EXPECT_EQ((std::vector<std::string>(byKey, byKey + 3)), (std::vector<std::string>{"Pistol", "Rifle", "none"}));
    EXPECT_EQ((std::vector<std::string>(byWheel, byWheel + 3)), (std::vector<std::string>(byKey, byKey + 3)));
}

TEST_F(HotbarAndWheel, TheWheelSlowsTimeAndLocksTheViewOnlyWhileOpen)
{
    key(true, "Q");
    Frames(3);
    EXPECT_TRUE(wheel->IsOpen());
    EXPECT_TRUE(root->ItemWheel.Active());
    EXPECT_TRUE(player->ViewLocked.Get());
    EXPECT_FLOAT_EQ(rt_.clock().timeScale(), 0.35f);
    key(false, "Q");
    // At 0.35 of the speed the cooldown lasts 0.25 / 0.35 = 0.71 s, about 43 frames, so 60 are
    // enough.
    Frames(60); // the 0.25 s cooldown runs at a third of the speed
    EXPECT_FALSE(wheel->IsOpen());
    EXPECT_FALSE(player->ViewLocked.Get());
    EXPECT_FLOAT_EQ(rt_.clock().timeScale(), 1.0f);
}

TEST_F(HotbarAndWheel, AimingKeepsTheWheelShutAndAQuickReleaseWaitsForTheCooldown)
{
    player->Aim.ForceStart();
    key(true, "Q");
    Frames(3);
    EXPECT_FALSE(wheel->IsOpen());
    EXPECT_FALSE(player->ViewLocked.Get());
    // The key goes up before aiming ends; otherwise a key still held could open the wheel and
    // spoil the second half.
    key(false, "Q");
    player->Aim.ForceStop();
    Frames(2);

    key(true, "Q");
    frame();
    key(false, "Q");
    frame();
    EXPECT_TRUE(wheel->IsOpen()); // 0.25 s of game time, at a third of the speed
    Frames(60);
    EXPECT_FALSE(wheel->IsOpen());
}

TEST_F(HotbarAndWheel, TheHotbarFadesOutAfterItsStayAndBackInAtTheNextSelection)
{
    // Set on the container itself, without key or wheel, because the hotbar reacts to the value
    // and not to the input.
    Holster().SelectedSlot.Set(1);
    frame();
    EXPECT_FLOAT_EQ(hotbar->Alpha(), 1.0f);
    Frames(60); // 1 s
    EXPECT_FLOAT_EQ(hotbar->Alpha(), 1.0f);
    // With these, 141 frames or 2.35 s have passed since the selection: 21 frames beyond the stay,
    // and the fade needs ten.
    Frames(80); // past 2 s: fading at 0.1 a frame
    EXPECT_TRUE(hotbar->FadedOut());
    EXPECT_FLOAT_EQ(hotbar->Alpha(), 0.0f);
    Holster().SelectedSlot.Set(0);
    // Fading back in also takes ten steps of 0.1, so 12 frames reach full opacity.
    Frames(12);
    EXPECT_FALSE(hotbar->FadedOut());
    EXPECT_FLOAT_EQ(hotbar->Alpha(), 1.0f);
    ASSERT_NE(hotbar->Frame(), nullptr);
    // The selection frame moves by becoming a child of the selected slot's widget.
    EXPECT_EQ(hotbar->Frame()->transform().parent(), &Widget(*holsterPanel, 0).transform());
}

} // namespace
