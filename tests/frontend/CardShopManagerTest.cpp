/*
 * Checks buying and gifting of cards by their effect on the stored preferences, the labels, the
 * warnings and the scene that follows. Each test builds a CardShop with a callback that sets the
 * stored coins and counts, and the constructor runs one frame. The test then calls BuyCard or
 * GiftCard directly and reads the results back. Card indices 0 to 3 are valid; the tests use 0 for
 * the speed-up card and 1 for the magnet.
 */
#include "ShopFixture.h"

#include "cards/CardGiftManager.h"
#include "frontend/BuildIndex.h"
#include "frontend/CardShopManager.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

constexpr int kPrice = 300;

// The coin shop's scene with the card shop: speed-up for kPrice, its labels
// and the two warnings; a loading scene to go to.
struct CardShop
{
    CardShopManager* cards = nullptr;
    Label *price = nullptr, *count = nullptr;
    GameObject *maxWarning = nullptr, *coinWarning = nullptr;
    // Stays below the pointers that its scene callback fills in. Were it above them, their null
    // initialisers would run after its constructor and wipe out what a scene built there had
    // stored.
    ShopScene s;

    explicit CardShop(const std::function<void(PreferencesStore&)>& stored)
        : s(stored, [this](Scene& scene, ShopScene& shop) {
              price = &scene.createObject("Price").addComponent<Label>();
              count = &scene.createObject("Count").addComponent<Label>();
              maxWarning = &scene.createObject("Max");
              coinWarning = &scene.createObject("NoCoins");
              // Both warnings start hidden, so one found active later was shown by the call under
              // test.
              maxWarning->setActive(false);
              coinWarning->setActive(false);
              cards = &scene.createObject("Cards").addComponent<CardShopManager>([&](CardShopManager& c) {
                  c.shop = Ref<ShopManager>(shop.shop);
                  c.speedUpCardPrice = kPrice;
                  c.magnetCardPrice = 1500;
                  c.speedUpCardPriceText = Ref<Label>(price);
                  c.speedUpCountText = Ref<Label>(count);
                  c.maxCardUI = Ref<GameObject>(maxWarning);
                  c.noEnoughCurrancyUI = Ref<GameObject>(coinWarning);
              });
          })
    {
        // The loading scene's builder does nothing but count, which lets a test see that the scene
        // was entered and how often.
        s.rt.scenes().registerScene({"loading", BuildIndex::Loading, [this](Scene&) { ++loads; }});
        // The tests read labels and stored counts straight after construction, so the first frame
        // has to be run here.
        s.frames(1);
    }
    int loads = 0;
};

TEST(CardShopManager, FirstStartWritesEveryCountAndShowsPricesInOneForm)
{
    CardShop c({});
    for (const char* key : {"speedUpCard", "magnetCard", "invisible", "documentCard"})
        EXPECT_TRUE(c.s.store.hasKey(key)) << key;
    EXPECT_EQ(c.count->text(), "0");
    // A price under 1000 in plain decimal, never "0K".
    EXPECT_EQ(c.price->text(), "300");
}

TEST(CardShopManager, APurchaseNeedsTheWholePriceAndRoomUnderFive)
{
    struct Case
    {
        const char* what;
        int coins;
        int held;
        int coinsAfter;
        int heldAfter;
        bool coinWarning;
        bool maxWarning;
        Color priceColor;
    };
    const Color white(1, 1, 1, 1), red(1, 0, 0, 1);
    const Case cases[] = {
        {"exactly the price", kPrice, 0, 0, 1, false, false, white},
        {"one coin short", kPrice - 1, 0, kPrice - 1, 0, true, false, red},
        {"the fifth card", 1000, 4, 1000 - kPrice, 5, false, false, white},
        {"a sixth card", 1000, 5, 1000, 5, false, true, white},
        {"collected past five in a level", 1000, 7, 1000, 7, false, true, white},
        {"five held and too few coins: the coins are told", 10, 5, 10, 5, true, false, red},
    };
    for (const Case& k : cases)
    {
        CardShop c([&](PreferencesStore& p) {
            p.setInt("coins", k.coins);
            p.setInt("speedUpCard", k.held);
        });
        // Read before the purchase, so it reflects the coins at the start: 300 coins give white
        // although none are left afterwards, and 299 give red.
        EXPECT_EQ(c.price->color, k.priceColor) << k.what;
        c.cards->BuyCard(0);
        EXPECT_EQ(c.s.store.getInt("coins"), k.coinsAfter) << k.what;
        EXPECT_EQ(c.s.store.getInt("speedUpCard"), k.heldAfter) << k.what;
        // The component's own count, the store and the label must agree after a refusal too: 7
        // held stays 7 and is not cut down to 5.
        EXPECT_EQ(c.cards->speedUpCardCount, k.heldAfter) << k.what;
        EXPECT_EQ(c.count->text(), std::to_string(k.heldAfter)) << k.what;
        EXPECT_EQ(c.coinWarning->activeSelf(), k.coinWarning) << k.what;
        EXPECT_EQ(c.maxWarning->activeSelf(), k.maxWarning) << k.what;
    }
}

TEST(CardShopManager, AWarningHidesFourSecondsAfterItsFirstShowing)
{
    CardShop c({});
    c.cards->BuyCard(0);
    c.s.seconds(2.0);
    // A second refusal while the warning is up must not start the four seconds again. The check
    // comes 4.1 s after the first showing; a restarted wait would last until 6 s.
    c.cards->BuyCard(0);
    c.s.seconds(2.1);
    EXPECT_FALSE(c.coinWarning->activeSelf());
}

TEST(CardShopManager, AnIndexOutsideTheFourCardsBuysNothing)
{
    // With 5000 coins and no cards held, the index is the one reason left to refuse. The values -1
    // and 4 lie just outside the range.
    CardShop c([](PreferencesStore& p) { p.setInt("coins", 5000); });
    for (int index : {-1, 4})
        c.cards->BuyCard(index);
    EXPECT_EQ(c.s.store.getInt("coins"), 5000);
    EXPECT_FALSE(c.coinWarning->activeSelf());
}

TEST(CardShopManager, AGiftIsFreeUnlimitedAndGoesOnToTheLoadingScene)
{
    // Five held is where a purchase is refused, so reaching 6 shows that a gift skips that limit.
    CardShop c([](PreferencesStore& p) { p.setInt("magnetCard", 5); });
    c.cards->GiftCard(1);
    EXPECT_EQ(c.s.store.getInt("magnetCard"), 6);
    EXPECT_EQ(c.s.store.getInt("coins"), 0);
    c.s.frames(1);
    EXPECT_EQ(c.loads, 1);
}

TEST(CardShopManager, AGiftOfNoKnownCardGrantsNothingButStillGoesOn)
{
    CardShop c({});
    // Unlike BuyCard, which does nothing for a bad index, GiftCard still changes the scene; just
    // the grant is left out.
    c.cards->GiftCard(7);
    for (const char* key : {"speedUpCard", "magnetCard", "invisible", "documentCard"})
        EXPECT_EQ(c.s.store.getInt(key), 0) << key;
    c.s.frames(1);
    EXPECT_EQ(c.loads, 1);
}

} // namespace
} // namespace hf::test
