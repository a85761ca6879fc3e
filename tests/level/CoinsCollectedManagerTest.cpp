/*
 * Checks how a run's coins are mirrored, doubled and added to the stored balance. The static
 * collectedCoinNum is the input: a frame copies it to coinsCollected, CoinsDoubleRewardVideo
 * doubles that copy, and CollectCoins adds it to the store. Each test therefore sets the static,
 * runs a frame, and only then doubles or banks. Every BankFixture has its own Runtime and Store,
 * so balances don't carry over between fixtures, but the static does.
 */
#include "level/CoinsCollectedManager.h"
#include "frontend/ProgressKeys.h"
#include "level/GamePlayUI.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace hf::test
{
namespace
{

// Joins the two bases so that the Runtime can hold the preferences as a service.
struct Store : RuntimeService, PreferencesStore
{};

struct BankFixture
{
    Runtime rt;
    // Must stay declared after rt, whose service it is. Member initialisers run before the
    // constructor body, so the store is there when the scene loads.
    Store* store = &rt.addService<Store>();
    CoinsCollectedManager* bank = nullptr;
    GameObject* doubleWin = nullptr;

    BankFixture()
    {
        rt.scenes().registerScene(
            {"result", -1, [this](Scene& s) {
                 doubleWin = &s.createObject("DoubleWin");
                 bank = &s.createObject("Coins").addComponent<CoinsCollectedManager>([&](CoinsCollectedManager& c) {
                     c.coinTextWinScreen = Ref<Label>(s.createObject("WinText").addComponent<Label>());
                     c.rewardDoubleCoinWin = Ref<GameObject>(doubleWin);
                 });
             }});
        rt.scenes().loadSceneNow("result");
    }
    void frame() { rt.frame(1.0 / 60.0); }
    int coins() const { return progress::read(*store, progress::Coins); }
};

TEST(CoinsCollectedManager, DoublingThenBankingAddsTwiceTheRunsCoinsEachTime)
{
    BankFixture f;
    GamePlayUI::collectedCoinNum = 6;
    f.frame();
    EXPECT_EQ(f.bank->coinsCollected, 6);
    f.bank->CoinsDoubleRewardVideo();
    EXPECT_EQ(f.bank->coinsCollected, 12);
    EXPECT_FALSE(f.doubleWin->activeSelf());
    EXPECT_EQ(f.bank->coinTextWinScreen->text(), "12");
    // The mirror stops once doubled.
    f.frame();
    // The test leaves collectedCoinNum at 6, so a mirror that was still running would bring the 12
    // back down to 6.
    EXPECT_EQ(f.bank->coinsCollected, 12);

    // Doubling alone stores nothing; the key first appears when the coins are banked.
    EXPECT_FALSE(f.store->hasKey("coins"));
    f.bank->CollectCoins();
    EXPECT_EQ(f.coins(), 12);
    // No guard: a second bank adds again.
    f.bank->CollectCoins();
    EXPECT_EQ(f.coins(), 24);
}

TEST(CoinsCollectedManager, BanksOntoTheStoredBalanceAndDoublesTwiceAsFour)
{
    BankFixture f;
    progress::write(*f.store, progress::Coins, 5);
    GamePlayUI::collectedCoinNum = 3;
    f.frame();
    f.bank->CoinsDoubleRewardVideo();
    f.bank->CoinsDoubleRewardVideo();
    EXPECT_EQ(f.bank->coinsCollected, 12);
    f.bank->CollectCoins();
    // 3 coins doubled twice make 12, and the 5 already stored bring the balance to 17.
    EXPECT_EQ(f.coins(), 17);

    GamePlayUI::collectedCoinNum = 0;
    BankFixture empty;
    empty.frame();
    empty.bank->CollectCoins();
    EXPECT_EQ(empty.coins(), 0);
    // Banking zero coins still writes the key, so a stored 0 differs from a balance that was never
    // banked.
    EXPECT_TRUE(empty.store->hasKey("coins"));
}

TEST(CoinsCollectedManager, SumsStopAtTheLimitOfTheBalance)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case
    {
        const char* name;
        int32_t stored;
        int32_t collected;
        int doublings;
        int32_t total;   // after the doublings
        int32_t balance; // after banking
    };
    // Sums past the int32_t limit stop at kMax instead of wrapping. In the third case kMax / 2 + 1
    // is 2^30, whose double is one more than kMax. In the last, the first doubling already reaches
    // the limit, the next two must keep it there, and banking onto 7 must too.
    const Case cases[] = {
        {"a full balance banks a lost run", kMax, 1, 1, 2, kMax},
        {"banking up to the limit exactly", kMax - 4, 2, 1, 4, kMax},
        {"doubling past the limit", 0, kMax / 2 + 1, 1, kMax, kMax},
        {"doubling three times", 7, 1 << 30, 3, kMax, kMax},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BankFixture f;
        progress::write(*f.store, progress::Coins, c.stored);
        GamePlayUI::collectedCoinNum = c.collected;
        f.frame();
        for (int i = 0; i < c.doublings; ++i)
            f.bank->CoinsDoubleRewardVideo();
        EXPECT_EQ(f.bank->coinsCollected, c.total);
        EXPECT_EQ(f.bank->coinTextWinScreen->text(), std::to_string(c.total));
        f.bank->CollectCoins();
        EXPECT_EQ(f.coins(), c.balance);
    }
    GamePlayUI::collectedCoinNum = 0;
}

TEST(CoinsCollectedManager, AStoredBalanceThatIsNoCountBanksOntoZeroWithAWarning)
{
    struct Case
    {
        const char* name;
        PreferencesStore::Value stored;
    };
    const Case cases[] = {
        {"negative", int32_t(-5)},
        {"text", std::string("lots")},
        {"a decimal", 2.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BankFixture f;
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // Picks the setter by the type the case holds, so the store receives a value of
                // that very type. The last branch takes whatever is neither int32_t nor float,
                // here the string.
                if constexpr (std::is_same_v<V, int32_t>)
                    f.store->setInt("coins", v);
                else if constexpr (std::is_same_v<V, float>)
                    f.store->setFloat("coins", v);
                else
                    f.store->setString("coins", v);
            },
            c.stored);
        GamePlayUI::collectedCoinNum = 3;
        f.frame();
        // Opened after the load and the frame, so the one expected warning comes from banking. The
        // following read adds none, because the bad value has by then been replaced by 3.
        LogCapture log;
        f.bank->CollectCoins();
        EXPECT_EQ(f.coins(), 3);
        EXPECT_EQ(log.warnings(), 1);
    }
    GamePlayUI::collectedCoinNum = 0;
}

TEST(CoinsCollectedManager, ButtonsReachItByName)
{
    BankFixture f;
    GamePlayUI::collectedCoinNum = 2;
    f.frame();
    // The methods are looked up by these strings, so renaming either one in the class breaks the
    // lookup without a compile error.
    EXPECT_TRUE(f.bank->gameObject().sendMessage("CoinsDoubleRewardVideo"));
    EXPECT_TRUE(f.bank->gameObject().sendMessage("CollectCoins"));
    EXPECT_EQ(f.coins(), 4);
}

} // namespace
} // namespace hf::test
