/*
 * Checks the rules that make a wave harder or easier, and what creating the simulator does to the
 * card abilities. The difficulty is a pair of static values, maze size and random item time, which
 * the tests write, step and read back as one Pair. Because the pair outlives any scene, each test
 * first takes a Restore guard. The steps are run on a bare object, then in a loaded scene, where
 * creation clears abilities and controls call the operations by name.
 */
#include "level/GameplayWaveSimulator.h"

#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SpeedUpItemManager.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <utility>

using namespace hf;

namespace
{

using Pair = std::pair<int, int>;

// The order is maze size first, item time second, in now(), set() and every table below.
Pair now() { return {GameplayWaveSimulator::mazeSize, GameplayWaveSimulator::maxTimeRandomItems}; }
void set(Pair p)
{
    GameplayWaveSimulator::mazeSize = p.first;
    GameplayWaveSimulator::maxTimeRandomItems = p.second;
}

// Keeps the static pair as it was at construction and writes it back on scope exit, even when a
// test ends early. It has to be declared before the first set(), or it would save the test's own
// values.
struct Restore
{
    Pair saved = now();
    ~Restore() { set(saved); }
};

} // namespace

TEST(GameplayWaveSimulator, Steps)
{
    Restore restore;
    // No scene or game object is needed here, as the three operations are called directly and
    // judged by the statics alone.
    GameplayWaveSimulator w;
    struct Case
    {
        const char* what;
        Pair from;
        std::vector<char> steps; // '+' increase, '-' decrease, 'r' reset
        std::vector<Pair> after;
    };
    // Each value has its own limits. Going up, size stops at 6 while time runs on to 16, so {6, 7}
    // becomes {6, 8}. Going down, time has a floor of 4, so {2, 3} becomes {1, 4}: the size falls
    // while the time rises.
    const Case cases[] = {
        {"up five times", {2, 3}, {'+', '+', '+', '+', '+'}, {{3, 4}, {4, 5}, {5, 6}, {6, 7}, {6, 8}}},
        {"passes go on to 16", {6, 14}, {'+', '+', '+'}, {{6, 15}, {6, 16}, {6, 16}}},
        {"down to one and stays", {2, 3}, {'-', '-'}, {{1, 4}, {1, 4}}},
        {"up then down", {2, 3}, {'+', '-'}, {{3, 4}, {2, 4}}},
        {"down clamps from above", {40, 40}, {'-'}, {{19, 24}}},
        {"up clamps small values", {-3, -3}, {'+'}, {{3, 4}}},
        {"reset", {6, 16}, {'r'}, {{2, 5}}},
    };
    for (const Case& c : cases)
    {
        set(c.from);
        // The steps build on each other, so `after` needs one entry for each step.
        for (size_t k = 0; k < c.steps.size(); ++k)
        {
            if (c.steps[k] == '+')
                w.IncreaseLevelGameplay();
            else if (c.steps[k] == '-')
                w.DeacreseLevelGameplay();
            else
                w.RestStartWave();
            EXPECT_EQ(now(), c.after[k]) << c.what << ", step " << k;
        }
    }
}

TEST(GameplayWaveSimulator, CreationClearsTheAbilitiesAndRepairsZeroes)
{
    Restore restore;
    // A zero in either place replaces the whole pair with (2, 3), so {4, 0} loses its 4 as well.
    // {4, 7} has no zero and is kept.
    for (Pair start : {Pair{0, 7}, Pair{4, 0}, Pair{4, 7}})
    {
        set(start);
        SpeedUpItemManager::isSpeedUp = true;
        SpeedUpItemManager::isUseTheSpeedCard = true;
        MagnetAbility::isMagnet = true;
        Runtime rt;
        InvisibleCardManager* invisible = nullptr;
        ShowDocsManager* docs = nullptr;
        rt.scenes().registerScene(
            {"level", -1, [&](Scene& s) {
                 Scene::Batch batch(s);
                 GameObject& cards = s.createObject("Cards");
                 // The flags are raised while the cards are set up, so finding them lowered later
                 // shows that the simulator did it.
                 invisible =
                     &cards.addComponent<InvisibleCardManager>([](InvisibleCardManager& c) { c.isInvisible = true; });
                 docs = &cards.addComponent<ShowDocsManager>([](ShowDocsManager& d) { d.isAllDocShowed = true; });
                 // Comes after the cards because its references are taken from the two pointers
                 // filled in just above.
                 s.createObject("Wave").addComponent<GameplayWaveSimulator>([&](GameplayWaveSimulator& w) {
                     w.invisible = Ref<InvisibleCardManager>(invisible);
                     w.docs = Ref<ShowDocsManager>(docs);
                 });
             }});
        rt.scenes().loadSceneNow("level");
        // No frame has run since the load: creating the simulator is enough to clear the
        // abilities.
        EXPECT_FALSE(invisible->isInvisible);
        EXPECT_FALSE(docs->isAllDocShowed);
        EXPECT_FALSE(SpeedUpItemManager::isSpeedUp);
        EXPECT_FALSE(SpeedUpItemManager::isUseTheSpeedCard);
        EXPECT_FALSE(MagnetAbility::isMagnet);
        const bool zero = start.first == 0 || start.second == 0;
        EXPECT_EQ(now(), zero ? Pair(2, 3) : start);
    }
}

TEST(GameplayWaveSimulator, ControlsReachTheOperationsByName)
{
    Restore restore;
    set({2, 3});
    Runtime rt;
    rt.scenes().registerScene(
        {"level", -1, [](Scene& s) { s.createObject("Wave").addComponent<GameplayWaveSimulator>(); }});
    rt.scenes().loadSceneNow("level");
    GameObject& wave = *rt.scenes().activeScene()->find("Wave");
    // The method is found by its text name, so renaming it would still compile but break the
    // controls. These strings must match the methods' spelling.
    EXPECT_TRUE(wave.sendMessage("IncreaseLevelGameplay"));
    EXPECT_EQ(now(), Pair(3, 4));
    EXPECT_TRUE(wave.sendMessage("DeacreseLevelGameplay"));
    EXPECT_TRUE(wave.sendMessage("RestStartWave"));
    // Down from (3, 4) gives (2, 4), so the 5 can only come from the reset.
    EXPECT_EQ(now(), Pair(2, 5));
}
