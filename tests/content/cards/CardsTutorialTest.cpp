// The cards on the real tutorial, as a player meets them: the runner
// replaying input scripts, and the executable's dump.
#include "app/App.h"
#include "app/TempDir.h"
#include "cards/CardsInventoryManager.h"
#include "cards/InvisibleCardManager.h"
#include "cards/ShowDocsManager.h"
#include "enemy/NPC_Behave.h"
#include "frontend/BuildIndex.h"
#include "level/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Outline.h"
#include "platform/services/PreferencesStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <sys/wait.h>

namespace hf::test
{
namespace
{

const std::string kScripts = HF_TEST_ASSET_DIR "/../tests/scripts/";

// A data directory whose store holds the given card counts.
void storeCards(const std::string& dir, std::initializer_list<std::pair<const char*, int>> counts)
{
    // The counts must be flushed to disk before this store goes away, since the run under test
    // reads them back from the directory. ASSERT_TRUE returns from the enclosing function, which
    // therefore has to return void.
    PreferencesStore store;
    ASSERT_TRUE(store.open(dir));
    for (auto [key, value] : counts)
        store.setInt(key, value);
    ASSERT_TRUE(store.flush());
}

TEST(CardsTutorial, AnInvisibilityCardKeepsTheEnemyFromChasingForTwentySeconds)
{
    TempDir dir;
    storeCards(dir.file("data"), {{"invisible", 1}});
    CommandLine c;
    c.headless = true;
    c.scene = std::to_string(BuildIndex::Tutorial);
    c.seed = 1;
    // Long enough to see the effect end: the card is used about 5 s in and lasts twenty, so it is
    // over near 25 s.
    c.seconds = 27.0;
    c.dataDir = dir.file("data");
    c.inputScript = kScripts + "tutorial_invisible.txt";
    std::ostringstream out;
    Application app(std::move(c), out);
    ASSERT_TRUE(app.start()) << app.failure();
    Runtime& rt = *app.runtime();

    // Negative means not seen yet. If the effect never ends, endedAt stays at -1 and the
    // difference checked below is negative, which fails the test.
    double usedAt = -1.0, endedAt = -1.0;
    float closest = std::numeric_limits<float>::max(), sight = 0.0f;
    bool chasedWhileInvisible = false;
    while (app.step())
    {
        auto* card = rt.scenes().activeScene()->findObjectOfType<InvisibleCardManager>();
        NPC_Behave* npc = NPC_Behave::instance.get();
        GameManager* gm = GameManager::instance.get();
        ASSERT_TRUE(card && npc && gm);
        const double now = rt.clock().timeAsDouble();
        if (card->isInvisible && usedAt < 0)
            usedAt = now;
        if (!card->isInvisible && usedAt >= 0 && endedAt < 0)
            endedAt = now;
        sight = npc->seeDistance;
        if (card->isInvisible)
        {
            chasedWhileInvisible |= npc->isChasing || npc->isKillPlayer;
            // Distances count only while the card is active. They show that the enemy had a chance
            // to chase: without a pass inside seeDistance, the absence of a chase would prove
            // nothing about the card.
            closest = std::min(closest, (npc->transform().position() - gm->fpc->position()).length());
        }
    }
    app.finish();
    ASSERT_GT(usedAt, 0.0) << "the use button was not there to click";
    // Both times are read after a whole step, so either may lie a frame late; the tolerance takes
    // that up.
    EXPECT_NEAR(endedAt - usedAt, InvisibleCardManager::invisibleSeconds, 0.05);
    EXPECT_FALSE(chasedWhileInvisible);
    EXPECT_LT(closest, sight) << "the route never came within the enemy's sight";
}

class CardsExecutable : public ::testing::Test
{
protected:
    // Runs the executable and parses the dump it writes to standard output. The extra text goes in
    // unquoted, so it can carry whole options. ASSERT_ macros cannot be used in a method that
    // returns a value, so callers check is_discarded() themselves.
    nlohmann::json dumpAfter(const std::string& script, double seconds, const std::string& extra = "")
    {
        const std::string command =
            "HUSHFALL_ASSET_DIR='" HF_TEST_ASSET_DIR "' '" HF_HUSHFALL_EXE "' --headless --scene " +
            std::to_string(BuildIndex::Tutorial) + " --seed 1 --seconds " + std::to_string(seconds) + " --data-dir '" +
            dir.file("data") + "' --input '" + kScripts + script + "' --dump - " + extra + " >'" + dir.file("stdout") +
            "' 2>'" + dir.file("stderr") + "'";
        const int raw = std::system(command.c_str());
        // std::system gives a wait status rather than an exit code, so it has to be taken apart
        // first.
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << readFile(dir.file("stderr"));
        // The final false turns exceptions off: output that is not JSON gives a discarded value
        // instead of a throw.
        return nlohmann::json::parse(readFile(dir.file("stdout")), nullptr, false);
    }
    TempDir dir;
};

TEST_F(CardsExecutable, TheDumpShowsTheInvisibilityRunningAndTheEnemyNotChasing)
{
    storeCards(dir.file("data"), {{"invisible", 1}, {"magnetCard", 2}});
    const nlohmann::json dump = dumpAfter("tutorial_invisible.txt", 15.0, "--captions");
    ASSERT_FALSE(dump.is_discarded()) << readFile(dir.file("stdout"));
    const nlohmann::json& state = dump["state"];
    EXPECT_EQ(state["InvisibleCardManager"]["isInvisible"], true);
    // Used about 5 s in, the card has spent 10 of its twenty seconds by 15 s, which leaves 10.
    EXPECT_NEAR(state["InvisibleCardManager"]["secondsLeft"].get<double>(), 10.0, 0.3);
    EXPECT_EQ(state["enemy"]["isChasing"], false);
    EXPECT_EQ(state["enemy"]["isKillPlayer"], false);
    // One card stored and one used leaves 0, while the two magnet cards stay untouched. The prefs
    // check below shows that the spent card also left the store.
    EXPECT_EQ(state["CardsInventoryManager"]["invisibleCount"], 0);
    EXPECT_EQ(state["CardsInventoryManager"]["magnetCount"], 2);
    EXPECT_EQ(state["MagnetAbility"]["pickDistance"], 1.0);
    EXPECT_EQ(state["SpeedUpItemManager"]["isSpeedUp"], false);
    EXPECT_EQ(state["ShowDocsManager"]["isAllDocShowed"], false);
    EXPECT_EQ(state["SoundCaptions"]["enabled"], true);
    EXPECT_EQ(dump["prefs"]["invisible"], 0);
    EXPECT_EQ(dump["log"]["errors"], 0);
}

TEST_F(CardsExecutable, TheOKeyRevealsEveryDocumentForFifteenSeconds)
{
    const nlohmann::json dump = dumpAfter("tutorial_reveal.txt", 12.0);
    ASSERT_FALSE(dump.is_discarded()) << readFile(dir.file("stdout"));
    const nlohmann::json& reveal = dump["state"]["ShowDocsManager"];
    EXPECT_EQ(reveal["isAllDocShowed"], true);
    EXPECT_EQ(reveal["docs"], 4);
    EXPECT_EQ(reveal["outlined"], 4);
    // The key goes down at 5.5 s, so by 12 s the reveal has run for 6.5 of its 15 s and 8.5
    // remain.
    EXPECT_NEAR(reveal["secondsLeft"].get<double>(), 15.0 - (12.0 - 5.5), 0.3);
}

} // namespace
} // namespace hf::test
