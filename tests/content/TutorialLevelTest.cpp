#include "content/Content.h"
#include "content/LevelLayout.h"
#include "level/CoinsCollectedManager.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "level/SharedState.h"
#include "frontend/ProgressKeys.h"
#include "platform/core/InputEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace hf::test
{
namespace
{

struct Store : RuntimeService, PreferencesStore
{
};

struct Tutorial
{
    LogCapture log;
    Runtime rt;
    Input* input = nullptr;
    Store* store = nullptr;

    explicit Tutorial(std::string assets = HF_TEST_ASSET_DIR)
    {
        setContentAssetDirectory(std::move(assets));
        store = &rt.addService<Store>();
        rt.addService<DumpRegistry>();
        input = &installInput(rt);
        installLevelDump(rt);
        registerGameScenes(rt.scenes());
        rt.scenes().loadSceneNow(kTutorialBuildIndex);
    }
    ~Tutorial() { setContentAssetDirectory({}); }

    Scene& scene() { return *rt.scenes().activeScene(); }
    GameManager& gm() { return *GameManager::instance; }
    GamePlayUI& hud() { return *gm().gamePlayUI; }
    void seconds(float s)
    {
        for (int i = 0, n = int(s * 60.0f + 0.5f); i < n; ++i)
            rt.frame(1.0 / 60.0);
    }
    void key(bool down, const std::string& name)
    {
        InputEvent e;
        e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.key = name;
        input->push(e);
    }
    // Active or not.
    GameObject& named(const std::string& name)
    {
        for (auto& o : scene().objects())
            if (o->alive() && o->name() == name)
                return *o;
        ADD_FAILURE() << "no object " << name;
        throw std::runtime_error(name);
    }
    Transform& player() { return named("Player").transform(); }
    std::string text(const std::string& name) { return named(name).getComponent<Label>()->text(); }
    nlohmann::json state() { return makeStateDump(rt, store, &log)["state"]; }
};

TEST(TutorialLevel, TheLayoutHoldsWhatTheLevelNeeds)
{
    LayoutResult r = loadLevelLayout(std::string(HF_TEST_ASSET_DIR) + "/levels/tutorial.txt");
    ASSERT_TRUE(std::holds_alternative<LevelLayout>(r)) << std::get<LayoutError>(r).message();
    const LevelLayout& l = std::get<LevelLayout>(r);
    EXPECT_GE(l.count(CellKind::Document), 3);
    EXPECT_GE(l.count(CellKind::Coin), 3);
    EXPECT_GE(l.count(CellKind::PatrolPoint), 2);
    EXPECT_GE(l.count(CellKind::Lamp), 3);
}

TEST(TutorialLevel, StartsItselfAfterTheIntroDelay)
{
    Tutorial t;
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(t.scene().buildIndex(), kTutorialBuildIndex);
    t.seconds(0.5f);
    EXPECT_FALSE(t.gm().isGameStart);
    EXPECT_EQ(t.gm().docNumber, 4);
    EXPECT_EQ(t.gm().coinNumber, 5);
    EXPECT_EQ(t.text("DocCounter"), "0/4");
    EXPECT_EQ(t.scene().findGameObjectsWithTag("npcpatrolpoint").size(), 2u);
    EXPECT_FALSE(t.named("GamePlayPanel").activeSelf());
    t.seconds(0.6f);
    EXPECT_TRUE(t.gm().isGameStart);
    EXPECT_TRUE(t.named("GamePlayPanel").activeSelf());
    EXPECT_TRUE(t.named("Music").activeSelf());
    t.seconds(2.0f);
    EXPECT_EQ(t.text("TimerText"), "00:02");
    EXPECT_EQ(t.log.errors(), 0);
}

TEST(TutorialLevel, WalkingForwardFromTheStartPicksTheFirstDocument)
{
    Tutorial t;
    t.seconds(1.2f);
    t.key(true, "W");
    t.seconds(2.0f);
    t.key(false, "W");
    t.seconds(0.2f);
    EXPECT_EQ(t.hud().collectedNum, 1);
    EXPECT_EQ(t.text("DocCounter"), "1/4");
}

TEST(TutorialLevel, EveryDocumentPickedWinsWithTheStopwatchFrozen)
{
    Tutorial t;
    t.seconds(1.5f);
    std::vector<Vec3> docs;
    for (GameObject* d : t.scene().findGameObjectsWithTag("Doc"))
        docs.push_back(d->transform().position());
    for (Vec3 p : docs)
    {
        t.player().setPosition(p);
        t.seconds(0.25f);
    }
    ASSERT_TRUE(t.gm().isPlayerWin);
    const std::string frozen = t.text("WinTimeValue");
    t.seconds(2.0f);
    EXPECT_EQ(t.text("WinTimeValue"), frozen);
    EXPECT_EQ(t.text("TimerText"), frozen);

    nlohmann::json s = t.state();
    EXPECT_EQ(s["GameManager"]["isPlayerWin"], true);
    EXPECT_EQ(s["GameManager"]["isPlayerDead"], false);
    EXPECT_EQ(s["GamePlayUI"]["countDocText"], "4/4");
    EXPECT_EQ(s["GamePlayUI"]["winScreenActive"], true);
    EXPECT_EQ(s["GamePlayUI"]["timerWinUI"], frozen);
    EXPECT_EQ(s["GameManager.instance"], "GameManager");
    EXPECT_EQ(t.log.errors(), 0);
}

TEST(TutorialLevel, DeathShowsTheDeadScreenAndItsButtonsBankAndReplay)
{
    Tutorial t;
    t.seconds(1.5f);
    GamePlayUI::collectedCoinNum = 3;
    t.gm().isPlayerDead = true;
    t.seconds(2.4f);
    EXPECT_FALSE(t.named("DeadScreen").activeSelf());
    t.seconds(0.2f);
    ASSERT_TRUE(t.named("DeadScreen").activeSelf());
    EXPECT_FALSE(t.named("GamePlayPanel").activeSelf());

    t.named("DeadDoubleCoins").getComponent<Button>()->press();
    EXPECT_EQ(t.text("DeadCoinsValue"), "6");
    t.named("DeadReplay").getComponent<Button>()->press();
    EXPECT_EQ(progress::read(*t.store, progress::Coins), 6);
    Scene* before = &t.scene();
    t.seconds(0.1f);
    EXPECT_NE(&t.scene(), before);
    EXPECT_EQ(t.scene().buildIndex(), kTutorialBuildIndex);
    EXPECT_FALSE(t.gm().isPlayerDead);
}

TEST(TutorialLevel, AMalformedLayoutStopsTheLoad)
{
    const auto dir = std::filesystem::temp_directory_path() / "hf-level-layout-test";
    std::filesystem::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "tutorial.txt") << "cell 2\nmap\n#P#\n#%#\nend\n";
    Tutorial t(dir.string());
    EXPECT_TRUE(t.log.contains((dir / "levels" / "tutorial.txt").string() + ":4: unknown map character '%'"));
    EXPECT_TRUE(t.rt.quitRequested());
    EXPECT_EQ(t.scene().objectCount(), 0u);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace hf::test
