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

// Runs the executable's application from `scene` with the script and
// returns the dump at the end.
nlohmann::json runScript(const std::string& script, const std::string& scene, double seconds)
{
    test::TempDir dir;
    std::ostringstream out;
    CommandLine c;
    c.headless = true;
    c.dataDir = dir.file("data");
    c.dumpPath = "-";
    c.scene = scene;
    c.seed = 1;
    c.seconds = seconds;
    c.inputScript = std::string(HF_TEST_ASSET_DIR) + "/../tests/scripts/" + script;
    Application app(std::move(c), out);
    EXPECT_EQ(app.run(), ExitOk) << app.failure();
    SpawnNPCManager::npcIndex = 0;
    return nlohmann::json::parse(out.str());
}

// The store holds these keys and no other, each with its one type.
void expectTheStoredKeys(const nlohmann::json& prefs)
{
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
    // One speed-up bought, one gift card of some kind.
    EXPECT_EQ(prefs["speedUpCard"].get<int>() + prefs["magnetCard"].get<int>() + prefs["invisible"].get<int>() +
                  prefs["documentCard"].get<int>(),
              2);
    EXPECT_GE(prefs["speedUpCard"].get<int>(), 1);
    for (const char* flag : {"enemyTwo", "instCoinsCollected", "twitterCoinsCollected"})
        EXPECT_EQ(prefs[flag], 0) << flag;
}

void expectTheMazeWithPrisoner(const nlohmann::json& dump)
{
    EXPECT_EQ(dump["scene"]["name"], "Maze");
    EXPECT_EQ(dump["state"]["SpawnNPCManager"]["npcIndex"], 1);
    EXPECT_EQ(dump["state"]["SpawnNPCManager"]["enemy"], "Prisoner");
}

TEST(ShopRun, CoinsEarnedInTheShopsBuyACardAndTheChosenEnemyWaitsInTheMaze)
{
    const nlohmann::json dump = runScript("frontend_shop_to_maze.txt", "2", 16.0);
    expectTheMazeWithPrisoner(dump);
    expectTheStoredKeys(dump["prefs"]);
    EXPECT_EQ(dump["prefs"]["coins"], 100) << "100 + 150 + 150 earned, 300 paid";
}

// From a cold start: the shops' coins, the tutorial won with four coins
// doubled and banked, a card, Prisoner, the maze.
TEST(ShopRun, AColdStartWinsTheTutorialBanksItsCoinsAndTakesPrisonerIntoTheMaze)
{
    const nlohmann::json dump = runScript("frontend_whole_game.txt", "", 70.0);
    expectTheMazeWithPrisoner(dump);
    expectTheStoredKeys(dump["prefs"]);
    EXPECT_EQ(dump["prefs"]["coins"], 108) << "100 + 150 + 150 and 2 x 4 from the tutorial earned, 300 paid";
}

} // namespace
} // namespace hf
