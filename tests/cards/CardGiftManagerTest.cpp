/*
 * Checks which gift the screen draws, that the draw is even, and that the screen is skipped when
 * nothing can be given. GiftScreen loads a small scene and runs one frame; a test then calls
 * ShowGiftCardUI and reads which panel became active or whether the loading scene opened. A kind
 * can be drawn while fewer than five of its cards are held.
 */
#include "cards/CardGiftManager.h"
#include "frontend/BuildIndex.h"
#include "frontend/CardShopManager.h"
#include "frontend/LoadingManager.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace hf::test
{
namespace
{

// The gift screen on its own: the shop's counts, four panels and the caption,
// with a loading scene to go on to.
struct GiftScreen
{
    Runtime rt;
    CardShopManager* shop = nullptr;
    CardGiftManager* gift = nullptr;
    // This order differs from CardKind in CardsFixture.h, where the document comes third, so the
    // two kinds of index can't be mixed.
    std::array<GameObject*, 4> panels{}; // speed-up, magnet, invisibility, document
    GameObject* caption = nullptr;
    bool loadingLoaded = false;

    // Counts in the shop's index order: speed-up, magnet, invisibility, document.
    explicit GiftScreen(std::array<int, 4> counts)
    {
        // The builder stays registered after the constructor returns, so it copies `counts`. It
        // reaches the members through `this`, so a GiftScreen must stay at the address where it
        // was built.
        rt.scenes().registerScene(
            {"gift", 0, [&, counts](Scene& s) {
                 Scene::Batch batch(s);
                 shop = &s.createObject("Shop").addComponent<CardShopManager>([&](CardShopManager& c) {
                     c.speedUpCardCount = counts[0];
                     c.magnetCardCount = counts[1];
                     c.invisibleCardCount = counts[2];
                     c.docCardCount = counts[3];
                 });
                 const char* names[] = {"SpeedUpGift", "MagnetGift", "InvisibleGift", "DocGift"};
                 for (size_t i = 0; i < 4; ++i)
                 {
                     panels[i] = &s.createObject(names[i]);
                     // All panels start hidden, so one found active later was shown by the gift
                     // manager.
                     panels[i]->setActive(false);
                 }
                 caption = &s.createObject("FreeGift");
                 gift = &s.createObject("Gift").addComponent<CardGiftManager>([&](CardGiftManager& g) {
                     g.cards = Ref<CardShopManager>(shop);
                     g.speedUpGiftCard = Ref<GameObject>(panels[0]);
                     g.magnetGiftCard = Ref<GameObject>(panels[1]);
                     g.invisibleGiftCard = Ref<GameObject>(panels[2]);
                     g.docGiftCard = Ref<GameObject>(panels[3]);
                     g.textFreeGift = Ref<GameObject>(caption);
                 });
             }});
        rt.scenes().registerScene({"loading", 1, [&](Scene&) { loadingLoaded = true; }});
        rt.scenes().loadSceneNow("gift");
        rt.frame(1.0 / 60.0);
    }

    // The index of the one panel shown, or -1.
    int shown() const
    {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (panels[size_t(i)]->activeSelf())
            {
                EXPECT_EQ(found, -1) << "two panels shown";
                found = i;
            }
        return found;
    }
};

TEST(CardGift, DrawsUniformlyAmongTheKindsHeldFewerThanFiveTimes)
{
    struct Case
    {
        std::array<int, 4> counts;
        std::array<bool, 4> eligible;
    };
    const Case cases[] = {
        {{5, 2, 5, 0}, {false, true, false, true}},
        {{0, 0, 0, 0}, {true, true, true, true}},
        {{4, 9, 6, 5}, {true, false, false, false}}, // above 5 counts as full
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.counts[0] << c.counts[1] << c.counts[2] << c.counts[3]);
        GiftScreen g(c.counts);
        // A fixed seed makes the draws, and so the result of the tolerance check, the same on each
        // run.
        Random::setSeed(11);
        std::array<int, 4> draws{};
        const int n = 400;
        // Showing again draws again from the same list; the shown panel is put away each time.
        for (int i = 0; i < n; ++i)
        {
            g.gift->ShowGiftCardUI();
            const int k = g.shown();
            ASSERT_GE(k, 0);
            ++draws[size_t(k)];
            g.panels[size_t(k)]->setActive(false);
        }
        EXPECT_TRUE(g.caption->activeSelf());
        // One frame gives a requested scene change the chance to happen before the check that none
        // did.
        g.rt.frame(1.0 / 60.0);
        EXPECT_FALSE(g.loadingLoaded);
        // The number of eligible kinds gives the expected share of 400 draws: 200 ± 50 for two
        // kinds, 100 ± 25 for four. With one kind all 400 must fall on it, since the others are
        // required to have none.
        int kinds = 0;
        for (bool e : c.eligible)
            kinds += e;
        for (size_t k = 0; k < 4; ++k)
            if (c.eligible[k])
                EXPECT_NEAR(draws[k], n / kinds, n / kinds * 0.25) << "kind " << k;
            else
                EXPECT_EQ(draws[k], 0) << "kind " << k;
    }
}

TEST(CardGift, EveryKindFullSkipsStraightToTheLoadingScene)
{
    for (std::array<int, 4> counts : {std::array<int, 4>{5, 5, 5, 5}, std::array<int, 4>{7, 5, 12, 6}})
    {
        GiftScreen g(counts);
        // The index is static and names the scene to load next. Skipping the gift must leave it
        // alone, or the player would end up in the wrong scene.
        LoadingManager::loadingSceneIndex = BuildIndex::Maze; // the target set before the gift step
        g.gift->ShowGiftCardUI();
        EXPECT_EQ(g.shown(), -1);
        EXPECT_FALSE(g.caption->activeSelf());
        g.rt.frame(1.0 / 60.0);
        EXPECT_TRUE(g.loadingLoaded);
        EXPECT_EQ(LoadingManager::loadingSceneIndex, BuildIndex::Maze) << "the loading scene goes on to it";
    }
}

// Counts 5, 1, 3, 5 drop the first and last kinds, so magnet and invisibility move up to places 0
// and 1 of the list.
TEST(CardGift, TheListKeepsItsOrderAndLosesOnlyFullKinds)
{
    GiftScreen g({5, 1, 3, 5});
    g.gift->ShowGiftCardUI();
    ASSERT_EQ(g.gift->giftCards.size(), 2u);
    EXPECT_EQ(g.gift->giftCards[0].get(), g.panels[1]);
    EXPECT_EQ(g.gift->giftCards[1].get(), g.panels[2]);
}

} // namespace
} // namespace hf::test
