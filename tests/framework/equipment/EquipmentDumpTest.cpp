/*
 * Dumps the player's equipment to JSON with empty hands and again with a half-loaded rifle in the
 * middle of a reload, and compares the fields.
 */
#include "GunRig.h"

#include "framework/equipment/EquipmentDump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Travane;

namespace
{

TEST(EquipmentDump, ShowsTheHeldGunsAmmunitionFireModeAimAndReload)
{
    fwtest::GunRig r([](fwtest::GunInfos& i) {
        i.rifle->Aiming.Enabled = true;
        i.rifle->Shooting.Modes = int(FireMode::All);
    });
    // One object takes both dumps, so the second has to replace the empty values of the first.
    nlohmann::json state;
    DumpEquipment(*r.player, state);
    EXPECT_EQ(state["Equipment"]["item"], "");
    EXPECT_TRUE(state["Equipment"]["weapon"].is_null());

    r.Ammo("9mm", 20);
    r.Hold("Rifle", 7, int(FireMode::Burst));
    // No time passes after this, so the magazine still holds 7 and the reserve 20.
    ASSERT_TRUE(r.player->Reload.TryStart());
    DumpEquipment(*r.player, state);
    const nlohmann::json& e = state["Equipment"];
    EXPECT_EQ(e["item"], "Rifle");
    EXPECT_EQ(e["equipmentItem"], "Rifle");
    EXPECT_EQ(e["reloading"], true);
    EXPECT_EQ(e["aiming"], false);
    EXPECT_EQ(e["weapon"]["magazine"], 7);
    EXPECT_EQ(e["weapon"]["reserve"], 20);
    EXPECT_EQ(e["weapon"]["magazineSize"], 30);
    EXPECT_EQ(e["weapon"]["fireMode"], "Burst");
}

} // namespace
