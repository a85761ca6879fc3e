// The catch as the executable plays it: the tutorial's losing route walks
// into the enemy's hall and is caught.
#include "player/TutorialRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace hf::test
{
namespace
{

TEST(CatchRun, TheCaughtPlayerStaysWhereTheEnemyCaughtThem)
{
    TutorialRun run;
    const nlohmann::json dump = run.playScript("tutorial_lose.txt", 16.0);
    ASSERT_FALSE(dump.is_discarded());
    const nlohmann::json& enemy = dump["state"]["enemy"];
    ASSERT_EQ(enemy["isKillPlayer"], true);
    ASSERT_EQ(dump["state"]["GameManager"]["isPlayerDead"], true);
    // The enemy's last destination is where the player stood at the catch.
    const nlohmann::json& caughtAt = enemy["agentDestination"];
    const nlohmann::json& player = dump["state"]["FirstPersonController"]["position"];
    EXPECT_NEAR(player[0].get<float>(), caughtAt[0].get<float>(), 0.05f);
    EXPECT_NEAR(player[2].get<float>(), caughtAt[2].get<float>(), 0.05f);
    const float apart = std::hypot(player[0].get<float>() - enemy["position"][0].get<float>(),
                                   player[2].get<float>() - enemy["position"][2].get<float>());
    EXPECT_LT(apart, 2.0f) << "the view turns to a head close by";
}

} // namespace
} // namespace hf::test
