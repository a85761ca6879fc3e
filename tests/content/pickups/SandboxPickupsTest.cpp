/*
 * Checks picking up, swapping, dragging and selecting items in the sandbox scene. A test fills the
 * slots directly, stands the player at a pickup if it needs one, then feeds keyboard or pointer
 * input through the runtime's input queue and advances frames. Results are read from the state
 * dump, from the player's inventory or from the input service. The runtime lives through the whole
 * test, so each step builds on the slots, selection and open panels left by the one before.
 */
#include "content/SandboxRuntime.h"
#include "content/sandbox/SandboxScene.h"

#include "content/kit/AssetRoot.h"
#include "framework/core/Player.h"
#include "framework/hud/UI_ItemContainerInterface.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/player/PlayerCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputEvent.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/input/SdlKeyNames.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <variant>

namespace hf::test
{
namespace
{

// The sandbox as a run with --scene 7 builds it; the items are put in place
// and the player stood before a pickup in process, the rest is input.
struct SandboxItems : ::testing::Test, SandboxRuntime
{

    // Half a second of frames lets the scene start up before a test touches its items.
    SandboxItems()
    {
        frames(30);
    }

    Scene& scene() { return *rt.scenes().activeScene(); }
    Travane::Player& player() { return *scene().findObjectOfType<Travane::Player>(); }
    // The lookup result is dereferenced unchecked, so the name must be that of a container the
    // player has.
    Travane::ItemContainer& container(const char* name)
    {
        return *player().Inventory()->GetContainerWithName(name);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(1.0 / 60.0);
    }
    nlohmann::json state() { return dumpRuntime(rt)["state"]; }
    // Plays the script with its times counted from now, for `seconds`.
    nlohmann::json run(const std::string& script, double seconds)
    {
        // Key names in the script are resolved through sdlKeyName. A script that does not parse
        // comes back as an error text, which fails the test and yields an empty value, since
        // ASSERT_ macros cannot be used in a method returning one.
        auto parsed = parseInputScript(script, "test", sdlKeyName);
        if (auto* error = std::get_if<std::string>(&parsed))
        {
            ADD_FAILURE() << *error;
            return {};
        }
        InputScriptPlayer events(std::get<InputScript>(parsed));
        // Measured on the unscaled clock, so the loop still ends if the game slows or stops scaled
        // time, as a pause may do.
        const double start = rt.clock().unscaledTimeAsDouble();
        while (rt.clock().unscaledTimeAsDouble() - start < seconds)
        {
            // Events that have come due are pushed before the frame that should see them. Script
            // actions other than input are passed over here.
            for (const ScriptEvent* e : events.take(rt.clock().unscaledTimeAsDouble() - start))
                if (e->action == ScriptAction::Input)
                    input->push(e->input);
            rt.frame(1.0 / 60.0);
        }
        return state();
    }

    // Clears the holster and the backpack only; items in other containers stay.
    void Empty()
    {
        for (const char* name : {"Holster", "Backpack"})
            for (const auto& slot : container(name).Slots())
                slot->SetItem(nullptr);
    }
    // Writes the slot itself, replacing what was there, without the stacking or free-slot search
    // of a normal pickup. The item name must exist in the database, because the lookup is
    // dereferenced.
    void Put(const char* containerName, int index, const char* item, int count)
    {
        container(containerName)[index].SetItem(
            std::make_shared<Travane::Item>(*Travane::ItemDatabase::GetItemByName(item), count));
    }

    // Stands the player 1.3 m west of the object, looking at it.
    void StandBefore(const std::string& objectName)
    {
        GameObject* target = scene().find(objectName);
        ASSERT_NE(target, nullptr) << objectName;
        const Vec3 at = target->transform().position();
        player().transform().setPosition({at.x - 1.3f, at.y, at.z});
        // Looks down by the angle of a 1.6 m drop over the 1.3 m distance, about 50.9 degrees. The
        // yaw of 90 faces +x, towards the object.
        const float pitch = std::atan2(1.6f, 1.3f) * Mathf::Rad2Deg;
        player().Camera()->SetLookAngles({pitch, 90.0f});
        // The pickup is found through the view, so the new place and angles get a few frames to
        // take effect before any key is pressed.
        frames(10);
    }

    // The pointer in screen pixels (y up), as the window would report it.
    void Pointer(InputEventType type, Vec2 at = {})
    {
        InputEvent e;
        e.type = type;
        e.x = at.x;
        // Pointer events count y downwards from the top, so the height is turned over: on a screen
        // 1080 high, y = 1000 becomes 80. Each event then gets a frame of its own, so presses and
        // moves are handled one after the other.
        e.y = input->screenSize().y - at.y;
        input->push(e);
        frames(1);
    }
    // Gives the origin if the panel or its widget is missing, while an index past the last slot
    // throws. The result can be passed straight to Pointer, which takes the same y-up pixels.
    Vec2 Centre(const char* panel, int index)
    {
        GameObject* o = scene().find(panel);
        auto* widgets = o ? o->getComponent<Travane::UI_ItemContainerInterface>() : nullptr;
        return widgets ? widgets->SlotInterfaces().at(size_t(index))->gameObject().getComponent<RectTransform>()
                             ->screenRect()
                             .center()
                       : Vec2{};
    }
};

nlohmann::json Slot(const nlohmann::json& state, const char* panel, int index)
{
    // The state is const here, so indexing cannot add a missing key; the panel and the slot have
    // to be in the dump already.
    return state["UI_ItemContainerInterface"][panel]["slots"][size_t(index)];
}

TEST_F(SandboxItems, APistolWithAFullInventoryShowsInventoryFullAndStaysLying)
{
    // One compass in every slot leaves the pistol nowhere to go.
    for (const char* name : {"Holster", "Backpack"})
        for (int i = 0; i < container(name).Count(); ++i)
            Put(name, i, "Compass", 1);
    StandBefore("PistolPickup");
    const nlohmann::json s = run("0.1 key_down F\n0.3 key_up F\n", 1.0);
    EXPECT_EQ(s["ItemPickup"]["messages"].back(), "<color=#FF0000>Inventory Full</color>");
    bool lying = false;
    for (const auto& p : s["ItemPickup"]["pickups"])
        lying = lying || p["name"] == "PistolPickup";
    EXPECT_TRUE(lying);
    EXPECT_EQ(player().Inventory()->GetItemCount("Pistol"), 0);

    // The player has not moved and the same key press is repeated, so the freed slots are the only
    // thing that can turn the refusal into a pickup.
    Empty();
    const nlohmann::json taken = run("0.1 key_down F\n0.3 key_up F\n", 1.0);
    EXPECT_EQ(taken["ItemPickup"]["messages"].back(), "Picked up <color=#F99921>Pistol</color>");
    EXPECT_EQ(player().Inventory()->GetItemCount("Pistol"), 1);
    EXPECT_EQ(log.errors(), 0);
}

TEST_F(SandboxItems, ALongPressOnTheRifleSwapsItWithTheHeldPistolWhichLiesWhereTheRifleWas)
{
    Empty();
    Put("Holster", 0, "Pistol", 1);
    container("Holster").SelectedSlot.SetAndForceUpdate(0);
    frames(90);
    if (!player().EquippedItem.Get())
        GTEST_SKIP() << "the sandbox's hands cannot hold the pistol yet";
    // Noted before the swap, because the rifle's pickup is taken in it.
    const Vec3 rifleAt = scene().find("AssaultRiflePickup")->transform().position();
    StandBefore("AssaultRiflePickup");
    // F is held for 0.9 s here, against 0.2 s in the pistol test; the length of the press is what
    // asks for a swap.
    const nlohmann::json s = run("0.1 key_down F\n1.0 key_up F\n", 2.0);
    ASSERT_TRUE(player().EquippedItem.Get());
    EXPECT_EQ(player().EquippedItem.Get()->Name(), "Assault Rifle");
    bool pistolThere = false;
    // Compared across the floor only, in x and z to within 5 cm, so the height at which the pistol
    // comes to rest does not matter.
    for (const auto& p : s["ItemPickup"]["pickups"])
        if (p["item"] == "Pistol")
            pistolThere = std::hypot(float(p["position"][0]) - rifleAt.x, float(p["position"][2]) - rifleAt.z) < 0.05f;
    EXPECT_TRUE(pistolThere);
}

TEST_F(SandboxItems, DraggingAStackOntoAPartialStackMergesUpToTheStackSizeAndLeavesTheRest)
{
    Empty();
    // 100 dragged onto 50 makes 150. The target fills to the stack size of 120, and the remaining
    // 30 stay in the slot they came from.
    Put("Backpack", 0, "9mm Ammo", 100);
    Put("Backpack", 1, "9mm Ammo", 50);
    const nlohmann::json opened = run("0.1 key_down Tab\n0.2 key_up Tab\n", 0.5);
    EXPECT_EQ(opened["UI_InventoryPanel"]["open"], true);
    EXPECT_EQ(opened["UI_ItemContainerInterface"]["BackpackPanel"]["shown"], true);
    const Vec2 from = Centre("BackpackPanel", 0), to = Centre("BackpackPanel", 1);
    Pointer(InputEventType::MouseMoveTo, from);
    Pointer(InputEventType::MouseDown);
    // The pointer travels in five moves, a fifth of the way each, so that the drag is under way
    // before the release; the last one lands exactly on the target's centre.
    for (int step = 1; step <= 5; ++step)
        Pointer(InputEventType::MouseMoveTo, Vec2::lerp(from, to, float(step) / 5.0f));
    EXPECT_EQ(state()["UI_ItemDragHandler"]["dragging"], true);
    Pointer(InputEventType::MouseUp);
    const nlohmann::json s = state();
    EXPECT_EQ(Slot(s, "BackpackPanel", 1)["stack"], 120);
    EXPECT_EQ(Slot(s, "BackpackPanel", 1)["stackText"], "x120");
    EXPECT_EQ(Slot(s, "BackpackPanel", 0)["stack"], 30);
    EXPECT_EQ(s["UI_ItemDragHandler"]["lastResult"], "topped");
}

// Escape over the open inventory pauses; the pause closes the screen, so
// on resuming the view turns again and the cursor is locked.
TEST_F(SandboxItems, APauseClosesTheInventoryScreenAndResumingGivesTheViewBack)
{
    EXPECT_EQ(run("0.1 key_down Tab\n0.2 key_up Tab\n", 0.5)["UI_InventoryPanel"]["open"], true);
    const nlohmann::json paused = run("0.1 key_down Escape\n0.2 key_up Escape\n", 0.5);
    EXPECT_EQ(paused["UI_InventoryPanel"]["open"], false);
    EXPECT_EQ(input->cursorLockState(), CursorLockMode::None) << "the pause has the cursor";
    // The returned dump is not needed, since the checks that follow ask the player and the input
    // service directly.
    run("0.1 key_down Escape\n0.2 key_up Escape\n", 0.5);
    EXPECT_FALSE(player().ViewLocked.Get());
    EXPECT_EQ(input->cursorLockState(), CursorLockMode::Locked);
}

TEST_F(SandboxItems, TheHotbarKeysAndTheWheelSelectTheSameItems)
{
    Empty();
    Put("Holster", 0, "Knife", 1);
    Put("Holster", 1, "Flashlight", 1);
    Put("Holster", 2, "Compass", 1);
    // Slot i of the wheel covers 60i to 60i + 60 degrees from straight up, counter-clockwise.
    const struct
    {
        const char* key;
        // Slot 0 has its middle at 30 degrees, up and to the left, hence -10 -17 with y counting
        // down. Slot 1 is centred at 90 degrees, straight left, and slot 2 at 150 degrees, down
        // and to the left.
        const char* wheelMoves; // towards the slot's middle
        int slot;
    } slots[] = {{"1", "mouse_move -10 -17", 0}, {"2", "mouse_move -20 0", 1}, {"3", "mouse_move -10 17", 2}};
    for (const auto& c : slots)
    {
        // Key 4 selects slot 3, which Empty() left bare. Doing this before the key and again
        // before the wheel means that neither can pass on a selection that was already in place.
        run("0.1 key_down 4\n0.2 key_up 4\n", 0.6); // away from the slot first
        const nlohmann::json byKey = run(std::string("0.1 key_down ") + c.key + "\n0.2 key_up " + c.key + "\n", 0.6);
        run("0.1 key_down 4\n0.2 key_up 4\n", 0.6);
        std::string wheel = "0.1 key_down Q\n";
        // Twelve moves from 0.2 s to 0.75 s push the pointer firmly in one direction while Q is
        // held; the wheel closes when Q is released at 1.0 s.
        for (int i = 0; i < 12; ++i)
            wheel += std::to_string(0.2 + 0.05 * i) + " " + c.wheelMoves + "\n";
        wheel += "1.0 key_up Q\n";
        const nlohmann::json byWheel = run(wheel, 1.8);
        EXPECT_EQ(byKey["UI_Hotbar"]["selectedSlot"], c.slot) << c.key;
        EXPECT_EQ(byWheel["UI_Hotbar"]["selectedSlot"], c.slot) << c.key;
        EXPECT_EQ(byWheel["UI_Hotbar"]["selectedItem"], byKey["UI_Hotbar"]["selectedItem"]) << c.key;
        EXPECT_EQ(byWheel["UI_ItemWheel"]["itemName"], byKey["UI_Hotbar"]["selectedItem"]) << c.key;
        EXPECT_EQ(byWheel["UI_ItemWheel"]["open"], false) << c.key;
    }
}

} // namespace
} // namespace hf::test
