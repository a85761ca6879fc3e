// A whole run from the menu's shops into the maze with the chosen enemy.
#include "../app/TempDir.h"
#include "app/App.h"
#include "generation/SpawnNPCManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

namespace hf
{
namespace
{

TEST(ShopRun, CoinsEarnedInTheShopsBuyACardAndTheChosenEnemyWaitsInTheMaze)
{
    test::TempDir dir;
    std::ostringstream out;
    CommandLine c;
    c.headless = true;
    c.dataDir = dir.file("data");
    c.dumpPath = "-";
    c.scene = "2";
    c.seed = 1;
    c.seconds = 16.0;
    c.inputScript = std::string(HF_TEST_ASSET_DIR) + "/../tests/scripts/frontend_shop_to_maze.txt";
    Application app(std::move(c), out);
    ASSERT_EQ(app.run(), ExitOk) << app.failure();
    SpawnNPCManager::npcIndex = 0;
    const nlohmann::json dump = nlohmann::json::parse(out.str());

    EXPECT_EQ(dump["scene"]["name"], "Maze");
    EXPECT_EQ(dump["state"]["SpawnNPCManager"]["npcIndex"], 1);
    EXPECT_EQ(dump["state"]["SpawnNPCManager"]["enemy"], "Prisoner");

    // The store holds these keys and no other, each with its one type.
    const nlohmann::json& prefs = dump["prefs"];
    const std::map<std::string, nlohmann::json::value_t> expected{
        {"coins", nlohmann::json::value_t::number_integer},
        {"speedUpCard", nlohmann::json::value_t::number_integer},
        {"magnetCard", nlohmann::json::value_t::number_integer},
        {"invisible", nlohmann::json::value_t::number_integer},
        {"documentCard", nlohmann::json::value_t::number_integer},
        {"enemyTwo", nlohmann::json::value_t::number_integer},
        {"instCoinsCollected", nlohmann::json::value_t::number_integer},
        {"twitterCoinsCollected", nlohmann::json::value_t::number_integer},
        {"CollectFreeCoinPerDayDate", nlohmann::json::value_t::string},
        {"quality", nlohmann::json::value_t::number_integer},
        {"effect", nlohmann::json::value_t::number_integer},
        {"vibration", nlohmann::json::value_t::number_integer},
        {"volume", nlohmann::json::value_t::number_float},
        {"brightness", nlohmann::json::value_t::number_float},
        {"sensitivity", nlohmann::json::value_t::number_float},
    };
    std::map<std::string, nlohmann::json::value_t> found;
    for (const auto& [key, value] : prefs.items())
        found[key] = value.type() == nlohmann::json::value_t::number_unsigned ? nlohmann::json::value_t::number_integer
                                                                              : value.type();
    EXPECT_EQ(found, expected);
    // 100 + 150 + 150 earned, 300 paid; one speed-up bought, one gift card of some kind.
    EXPECT_EQ(prefs["coins"], 100);
    EXPECT_EQ(prefs["speedUpCard"].get<int>() + prefs["magnetCard"].get<int>() + prefs["invisible"].get<int>() +
                  prefs["documentCard"].get<int>(),
              2);
    EXPECT_GE(prefs["speedUpCard"].get<int>(), 1);
    for (const char* flag : {"enemyTwo", "instCoinsCollected", "twitterCoinsCollected"})
        EXPECT_EQ(prefs[flag], 0) << flag;
}

} // namespace
} // namespace hf
