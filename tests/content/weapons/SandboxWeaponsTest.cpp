/*
 * Tries out the sandbox's weapons by equipping them from the holster and using them through the
 * player's own actions instead of key presses. Each test builds a Sandbox, lets frames run so that
 * equipping, swings and flights can play out, and then compares the state dump or scene objects
 * with what the weapon should have caused. The waits are part of the tests: a weapon is used only
 * after it has had time to come into the hands.
 */
#include "content/SandboxRuntime.h"
#include "content/ScriptedRun.h"
#include "content/kit/AssetRoot.h"
#include "content/sandbox/SandboxScene.h"
#include "framework/core/Player.h"
#include "framework/player/PlayerCamera.h"
#include "framework/equipment/LauncherWeapon.h"
#include "framework/world/Explosive.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace hf::test
{
namespace
{

// The sandbox as --scene 7 builds it; items are put straight in the holster
// and equipped, without walking to the table.
struct Sandbox : SandboxRuntime
{
    // Both are looked up once in the constructor and belong to the scene, so they are valid only
    // while that scene stays loaded.
    Travane::Player* player = nullptr;
    Travane::Inventory* inventory = nullptr;

    Sandbox()
    {
        player = rt.scenes().activeScene()->findObjectOfType<Travane::Player>();
        inventory = player->m_Inventory.get();
    }
    // runScript takes an end time on the runtime's clock, so the present time is added to turn a
    // duration into one. The script is empty: only time passes.
    nlohmann::json runFor(double seconds)
    {
        return runScript(rt, *input, "", rt.clock().unscaledTimeAsDouble() + seconds);
    }
    // Adds the item and takes it in hand, returning false if the holster had no room or the player
    // refused. The change still needs time to play, so callers run some frames before using the
    // weapon.
    bool equip(const std::string& name)
    {
        Travane::ItemContainer& holster = *inventory->GetContainerWithName("Holster");
        holster.AddItem(name, 1);
        // A negative index means that the item did not get into the holster.
        const int slot = holster.GetSlotIndexForItem(Travane::ItemDatabase::GetItemByName(name)->Id());
        if (slot < 0)
            return false;
        // A newly holstered item may be taken in hand at once.
        const Travane::ItemPtr item = holster[slot].Item();
        return player->EquippedItem.Get() == item || player->EquipItem.Try(item, true);
    }
};

TEST(SandboxWeapons, EachWeaponCanBeEquippedFromTheHolster)
{
    Sandbox s;
    s.runFor(0.5);
    for (const char* name : {"Knife", "Hatchet", "Crossbow", "Frag Grenade", "Molotov Cocktail"})
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(s.equip(name));
        const nlohmann::json state = s.runFor(1.5);
        EXPECT_EQ(state["Equipment"]["equipmentItem"], name) << state["Equipment"];
    }
    EXPECT_EQ(s.log.errors(), 0);
    EXPECT_EQ(s.log.warnings(), 0);
}

// A swing of each blade at the training dummy from a step away lands on one
// of its hitboxes and takes health off it.
TEST(SandboxWeapons, ABladeSwungAtTheTrainingDummyHitsIt)
{
    for (const char* blade : {"Knife", "Hatchet"})
    {
        SCOPED_TRACE(blade);
        // A new sandbox for each blade starts with an unhurt dummy and no hits counted.
        Sandbox s;
        Scene& scene = *s.rt.scenes().activeScene();
        GameObject* dummy = scene.find("TrainingDummy");
        ASSERT_NE(dummy, nullptr);
        s.runFor(0.5); // the view reads its angles from the scene on its first frame
        // A step west of the dummy, facing it (+x), the eye a little down.
        GameObject& body = s.player->gameObject();
        auto* controller = body.getComponent<CharacterController>();
        ASSERT_NE(controller, nullptr);
        // The controller is off while the body is placed by hand, and on again before the next
        // frame runs.
        controller->setEnabled(false);
        body.transform().setPosition(dummy->transform().position() + Vec3{-1.0f, 0.05f, 0.0f});
        controller->setEnabled(true);
        auto* look = scene.findObjectOfType<Travane::PlayerCamera>();
        ASSERT_NE(look, nullptr);
        look->SetLookAngles({12.0f, 90.0f});
        ASSERT_TRUE(s.equip(blade));
        // Taken after the blade is in hand, so that only the swing lies between the two dumps.
        const nlohmann::json before = s.runFor(1.5);
        ASSERT_TRUE(s.player->UseItem.Try(false, 0));
        const nlohmann::json after = s.runFor(1.0);
        EXPECT_GT(after["TrainingDummy"]["totalHits"].get<int>(), before["TrainingDummy"]["totalHits"].get<int>())
            << after["TrainingDummy"];
        EXPECT_LT(after["TrainingDummy"]["health"].get<float>(), before["TrainingDummy"]["health"].get<float>());
        EXPECT_EQ(s.log.errors(), 0);
    }
}

TEST(SandboxWeapons, TheCrossbowLaunchesABoltAndHidesTheLoadedOneUntilTheReload)
{
    Sandbox s;
    // The bolts go to a storage container and not to the holster, where the reload can draw on
    // them.
    s.inventory->AddItem("Crossbow Bolt", 3, Travane::ItemContainerFlags::Storage);
    ASSERT_TRUE(s.equip("Crossbow"));
    s.runFor(1.5);
    const auto* launcher = s.rt.scenes().activeScene()->findObjectOfType<Travane::LauncherWeapon>();
    ASSERT_NE(launcher, nullptr);
    // The crossbow may come to hand with or without a bolt loaded; a reload is started only if
    // none is showing, so the shot below always has one.
    if (!launcher->ProjectileShown())
    {
        ASSERT_TRUE(s.player->Reload.TryStart());
        s.runFor(2.5);
    }
    ASSERT_TRUE(launcher->ProjectileShown());

    ASSERT_TRUE(s.player->UseItem.Try(false, 0));
    // Short enough to look before a reload puts a new bolt in place.
    const nlohmann::json state = s.runFor(0.3);
    EXPECT_FALSE(launcher->ProjectileShown());
    // After 0.3 s the bolt may still fly, or have stuck or fallen, depending on what it met. The
    // sum is 1 in each case, and would be 0 with no shot and 2 with a double one.
    EXPECT_EQ(state["ShaftedProjectile"]["flying"].get<int>() + state["ShaftedProjectile"]["stuck"].get<int>() +
                  state["ShaftedProjectile"]["lying"].get<int>(),
              1)
        << state["ShaftedProjectile"];
    EXPECT_EQ(s.log.errors(), 0);
}

TEST(SandboxWeapons, AThrownGrenadeGoesOffOnItsFuseAndAMolotovSetsAFireWhereItLands)
{
    Sandbox s;
    Scene& scene = *s.rt.scenes().activeScene();
    ASSERT_TRUE(s.equip("Frag Grenade"));
    s.runFor(1.5);
    ASSERT_TRUE(s.player->UseItem.Try(false, 0));
    // One second after the throw the grenade must still be there; three more seconds, four in all,
    // must be enough for the fuse.
    s.runFor(1.0);
    EXPECT_EQ(scene.findObjectsOfType<Travane::Explosive>().size(), 1u) << "in flight";
    EXPECT_EQ(s.inventory->GetItemCount("Frag Grenade"), 0);
    s.runFor(3.0);
    EXPECT_TRUE(scene.findObjectsOfType<Travane::Explosive>().empty()) << "gone off";

    // Running for no time just reads the present state. Fires may already be burning in the
    // sandbox, so the check below asks for one more than before and not for a fixed number.
    const int litBefore = s.runFor(0.0)["Fire"]["lit"];
    ASSERT_TRUE(s.equip("Molotov Cocktail"));
    s.runFor(1.5);
    ASSERT_TRUE(s.player->UseItem.Try(false, 0));
    const nlohmann::json state = s.runFor(2.5);
    EXPECT_EQ(state["Fire"]["lit"].get<int>(), litBefore + 1) << state["Fire"];
    EXPECT_EQ(s.inventory->GetItemCount("Molotov Cocktail"), 0);
    EXPECT_EQ(s.log.errors(), 0);
}

} // namespace
} // namespace hf::test
