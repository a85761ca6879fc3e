/*
 * Feeds raw key and mouse events to the desktop input component and checks what reaches the
 * player: movement and look values, activities, item uses and health. Pushed events take effect
 * when a frame runs, so the tests push, step frames, then read. The fixture's tryers record
 * equipment actions in tried and uses. Several tests pin the order of work inside a single frame.
 * The last test needs no player and compares the binding list with the expected key names.
 */
#include "framework/items/ItemInfo.h"
#include "framework/player/DesktopBindings.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/player/PlayerVitals.h"

#include "platform/core/InputEvent.h"
#include "platform/input/Input.h"
#include "PlayerRig.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Travane;

namespace
{

// The motor and vitals decide movement and health; equipment tryers are
// stand-ins that approve and count.
struct DesktopInput : ::testing::Test, fwtest::PlayerRig
{
    hf::Input* input = nullptr;
    // Reading a name that was never tried creates it with 0, which is what a check for no tries
    // relies on.
    std::map<std::string, int> tried;
    std::vector<std::pair<bool, int>> uses;

    DesktopInput()
    {
        input = &hf::installInput(rt);
        body->addComponent<PlayerVitals>();
        body->addComponent<PlayerInput_PC>();
        for (auto [name, activity] : {std::pair{"Aim", &player->Aim}, std::pair{"Reload", &player->Reload},
                                      std::pair{"Healing", &player->Healing}})
            activity->SetStartTryer({activity, [this, n = std::string(name)] {
                                         ++tried[n];
                                         return true;
                                     }});
        player->Reload.SetStopTryer({this, [] { return true; }});
        player->Healing.SetStopTryer({this, [] { return true; }});
        player->DropItem.SetTryer({this, [this](const ItemPtr&) {
                                       ++tried["Drop"];
                                       return true;
                                   }});
        player->UseItem.SetTryer({this, [this](const bool& continuous, const int& index) {
                                      uses.push_back({continuous, index});
                                      return true;
                                  }});
        player->ChangeUseMode.SetTryer({this, [this] {
                                            ++tried["ChangeUseMode"];
                                            return true;
                                        }});
        frames(30);
    }

    // Which fields carry data depends on the type: keys fill key, buttons fill button, a mouse
    // move fills x and y, and the wheel puts its steps in y.
    void push(hf::InputEventType type, std::string key = {}, int button = 0, float x = 0, float y = 0)
    {
        hf::InputEvent e;
        e.type = type;
        e.key = std::move(key);
        e.button = button;
        e.x = x;
        e.y = y;
        input->push(e);
    }
    void keyDown(const std::string& k) { push(hf::InputEventType::KeyDown, k); }
    void keyUp(const std::string& k) { push(hf::InputEventType::KeyUp, k); }
    void mouseDown(int b) { push(hf::InputEventType::MouseDown, {}, b); }
    void mouseUp(int b) { push(hf::InputEventType::MouseUp, {}, b); }
    void mouseMove(float dx, float dy) { push(hf::InputEventType::MouseMove, {}, 0, dx, dy); }
    void wheel(float steps) { push(hf::InputEventType::MouseWheel, {}, 0, 0, steps); }
    // The frame between down and up lets the press be seen; the one after the release makes a
    // following press count as new.
    void press(const std::string& k)
    {
        keyDown(k);
        frames(1);
        keyUp(k);
        frames(1);
    }
    ItemPtr anItem() { return std::make_shared<Item>(info, 1); }
    ItemInfo info{"Torch"};
};

} // namespace

TEST_F(DesktopInput, KeysMoveTheBodyAndTheMouseLooks)
{
    keyDown("W");
    keyDown("D");
    mouseMove(12, 0);
    frames(1);
    // The two axes are not normalised: W and D together give {1, 1}, not 0.71 each.
    EXPECT_EQ(player->MoveInput.Get(), (hf::Vec2{1, 1}));
    EXPECT_GT(player->LookInput.Get().x, 0.0f);
    frames(1);
    EXPECT_EQ(player->LookInput.Get(), hf::Vec2{}) << "look input is this frame's movement";
    seconds(1.0f);
    EXPECT_TRUE(player->Walk.Active());
}

TEST_F(DesktopInput, PausedOrLockedTheInputIsZeroButTheScrollStillCounts)
{
    for (bool paused : {true, false})
    {
        SCOPED_TRACE(paused ? "paused" : "view locked");
        if (paused)
            player->Pause.ForceStart();
        else
        {
            // The pause is lifted first, so the second pass tests the view lock alone.
            player->Pause.ForceStop();
            player->ViewLocked.Set(true);
        }
        keyDown("W");
        mouseMove(10, 10);
        wheel(1);
        frames(1);
        EXPECT_EQ(player->MoveInput.Get(), hf::Vec2{});
        EXPECT_EQ(player->LookInput.Get(), hf::Vec2{});
        EXPECT_GT(player->ScrollValue.Get(), 0.0f);
        keyUp("W");
        frames(1);
    }
}

TEST_F(DesktopInput, AimingProneFreezesMovementButNotLook)
{
    keyDown("Z");
    frames(1);
    ASSERT_TRUE(player->Prone.Active());
    mouseDown(1);
    keyDown("W");
    frames(1); // aiming starts after this frame's movement was read
    ASSERT_TRUE(player->Aim.Active());
    mouseMove(5, 0);
    frames(1);
    EXPECT_EQ(player->MoveInput.Get(), hf::Vec2{});
    EXPECT_GT(player->LookInput.Get().x, 0.0f);
    mouseUp(1);
    // W has been down all along, so movement returns as {0, 1} without a new key press. The second
    // frame gives movement a chance to be read after aiming has stopped.
    frames(2);
    EXPECT_FALSE(player->Aim.Active()) << "releasing the button stops aiming";
    EXPECT_EQ(player->MoveInput.Get(), (hf::Vec2{0, 1}));
}

TEST_F(DesktopInput, RunNeedsForwardInputAndEndsOnRelease)
{
    keyDown("Left Shift");
    keyDown("D");
    frames(5);
    EXPECT_FALSE(player->Run.Active()) << "sideways only";
    keyDown("W");
    frames(2);
    ASSERT_TRUE(player->Run.Active());
    // Forward input is needed to start a run but not to keep it; D still moves the body.
    keyUp("W");
    frames(2);
    EXPECT_TRUE(player->Run.Active()) << "still moving sideways: not ended by the input";
    keyUp("Left Shift");
    frames(1);
    EXPECT_FALSE(player->Run.Active());
}

TEST_F(DesktopInput, CrouchWinsOverProneInTheSameFrameAndTogglesBack)
{
    // Both keys arrive before the same frame, yet a single stance may result. A later press of C
    // then leaves the crouch.
    keyDown("C");
    keyDown("Z");
    frames(1);
    EXPECT_TRUE(player->Crouch.Active());
    EXPECT_FALSE(player->Prone.Active());
    keyUp("C");
    keyUp("Z");
    seconds(0.4f);
    press("C");
    EXPECT_FALSE(player->Crouch.Active());
}

TEST_F(DesktopInput, DropNeedsAHeldItemAndSkipsTheRestOfTheFrame)
{
    struct Case
    {
        bool held;
        bool reloading;
        int drops;
        std::size_t uses; // the use in the same frame
    };
    // With nothing held, or during a reload, the drop is not tried and the use goes through. With
    // an item and no reload, the drop takes the frame and the click beside it is not used.
    for (Case c : {Case{false, false, 0, 1}, Case{true, true, 0, 1}, Case{true, false, 1, 0}})
    {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " reloading " << c.reloading);
        tried.clear();
        uses.clear();
        player->EquippedItem.Set(c.held ? anItem() : nullptr);
        if (c.reloading)
            player->Reload.ForceStart();
        keyDown("G");
        mouseDown(0);
        frames(1);
        EXPECT_EQ(tried["Drop"], c.drops);
        EXPECT_EQ(uses.size(), c.uses);
        keyUp("G");
        mouseUp(0);
        frames(1);
        // Ends the reload of the second case, which would otherwise block the drop in the third.
        player->Reload.ForceStop();
    }
}

TEST_F(DesktopInput, UseIsContinuousAfterTheFirstFrameOfAHold)
{
    mouseDown(0);
    frames(3);
    push(hf::InputEventType::MouseDown, {}, 2); // alternate use
    frames(1);
    mouseUp(0);
    frames(1);
    // Three frames of holding give one fresh use and two continuous ones. The fourth frame adds
    // the alternate button: still one use, now with index 1. The release frame adds none.
    ASSERT_EQ(uses.size(), 4u);
    EXPECT_EQ(uses[0], (std::pair{false, 0}));
    EXPECT_EQ(uses[1], (std::pair{true, 0}));
    EXPECT_EQ(uses[3], (std::pair{true, 1}));
}

TEST_F(DesktopInput, HealIsIgnoredWhileAimIsHeldAndReloadAndFireModeArePresses)
{
    mouseDown(1);
    keyDown("H");
    frames(3);
    EXPECT_EQ(tried["Healing"], 0);
    mouseUp(1);
    frames(1);
    // H went down three frames earlier and is still down, so healing follows the held key and not
    // the moment of pressing.
    EXPECT_EQ(tried["Healing"], 1);
    keyUp("H");
    press("R");
    press("B");
    EXPECT_EQ(tried["Reload"], 1);
    EXPECT_EQ(tried["ChangeUseMode"], 1);
}

TEST_F(DesktopInput, KeyKKillsEvenAtFullHealth)
{
    ASSERT_EQ(player->Health.Get(), 100.0f);
    press("K");
    EXPECT_EQ(player->Health.Get(), 0.0f);
}

TEST_F(DesktopInput, JumpIsAPress)
{
    press("Space");
    // Two frames after the key went down the jump may be active or the body may already be off the
    // ground; either counts.
    EXPECT_TRUE(player->Jump.Active() || !player->IsGrounded.Get());
    EXPECT_FLOAT_EQ(player->Stamina.Get(), 90.0f);
}

TEST(DesktopBindingList, NamesTheKeysPlayersExpect)
{
    hf::InputMap map = hf::defaultInputMap();
    InstallDesktopBindings(map);
    std::map<std::string, std::string> keys;
    // Collecting by action loses the list's order, so order is not checked. An absent action would
    // read as empty text and fail below under its name.
    for (const DesktopBinding& b : DesktopBindings(map))
        keys[b.action] = b.keys;
    const std::pair<std::string, std::string> expected[] = {
        {"Move", "W A S D / Pad left stick"},
        {"Look", "Mouse / Pad right stick"},
        {"Run (hold)", "Left Shift / Pad left stick"},
        {"Jump", "Space / Pad A"},
        {"Crouch", "C / Pad B"},
        {"Lie prone", "Z / Pad d-pad down"},
        {"Interact (hold)", "F / Pad X"},
        {"Use the held item", "Left mouse / Pad right trigger"},
        {"Aim (hold)", "Right mouse / Pad left trigger"},
        {"Reload", "R / Pad Y"},
        {"Drop the held item", "G / Pad d-pad up"},
        {"Change fire mode", "B / Pad d-pad left"},
        {"Heal (hold)", "H / Pad right shoulder"},
        {"Hotbar slots", "1 - 9"},
        {"Item wheel (hold)", "Q / Pad right stick"},
        {"Inventory", "Tab / Pad Back"},
        {"Pause", "Escape / Pad Start"},
        {"Select items", "Mouse wheel"},
    };
    for (const auto& [action, text] : expected)
        EXPECT_EQ(keys[action], text) << action;

    // A map that already binds a name keeps its own key.
    hf::InputMap custom;
    custom.buttons.push_back({"Pause", hf::KeyCode::P});
    InstallDesktopBindings(custom);
    EXPECT_EQ(custom.findButton("Pause")->key, hf::KeyCode::P);
    // The installer leaves the first listed action without keys on this map, so those have to come
    // from the map it is given.
    EXPECT_EQ(DesktopBindings(custom).front().keys, "unbound");
}
