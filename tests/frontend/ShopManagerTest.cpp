/*
 * Checks ShopManager through its visible effects: the stored balance, the balance label, the
 * feedback text and the look of the reward cards. Most tests prepare the store and clock, let
 * ShopScene start the shop, call one of its reward methods and compare the store with the scene. A
 * restart on the same store shows what survives a new menu. The first two tests cover the free
 * functions for coin text and price colour, which need no scene.
 */
#include "ShopFixture.h"

#include "frontend/ProgressKeys.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace hf::test
{
namespace
{

// Thousands are cut, not rounded: 1999 gives 1 whole thousand and reads 1K, while 999 is still
// below the limit and is written out.
TEST(CoinText, ThousandsShowAsKAndLessInPlainDecimal)
{
    struct Case
    {
        int64_t amount;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{300, "300"}, Case{999, "999"}, Case{1000, "1K"}, Case{1500, "1K"},
                          Case{1999, "1K"}, Case{25400, "25K"}})
        EXPECT_EQ(coinText(c.amount), c.text) << c.amount;
}

TEST(PriceColor, WhiteFromExactlyThePriceRedBelow)
{
    EXPECT_EQ(priceColor(500, 500), Color(1, 1, 1, 1));
    // One coin short is enough for red; the equal case above shows that the comparison includes
    // the price itself.
    EXPECT_EQ(priceColor(499, 500), Color(1, 0, 0, 1));
}

TEST(ShopManager, FirstStartWritesABalanceOfZeroAndStoredBalancesShow)
{
    // No callback is given, so the store starts empty and the key found below can only come from
    // the shop's own start.
    ShopScene fresh;
    EXPECT_EQ(fresh.shop->playerCoinsValue, 0);
    EXPECT_TRUE(fresh.store.hasKey("coins"));
    EXPECT_EQ(fresh.balance->text(), "0");

    ShopScene rich([](PreferencesStore& s) { s.setInt("coins", 25400); });
    EXPECT_EQ(rich.shop->playerCoinsValue, 25400);
    EXPECT_EQ(rich.balance->text(), "25K");
}

TEST(ShopManager, EveryChangeIsStoredShownAndFedBackForTwoSecondsFromTheFirst)
{
    ShopScene s([](PreferencesStore& p) { p.setInt("coins", 900); });
    // 900 + 150 = 1050, which also moves the label from plain digits to 1K.
    s.shop->AddCurrancy(150);
    EXPECT_EQ(s.store.getInt("coins"), 1050);
    EXPECT_EQ(s.balance->text(), "1K");
    EXPECT_EQ(s.feedbackText->text(), "+ 150 $");
    EXPECT_TRUE(s.feedback->activeSelf());
    s.seconds(1.0);
    // Takes exactly the whole balance, the largest amount that can be paid without going below
    // zero.
    s.shop->SubstractCurrancy(1050);
    EXPECT_EQ(s.store.getInt("coins"), 0);
    EXPECT_EQ(s.balance->text(), "0");
    EXPECT_EQ(s.feedbackText->text(), "- 1050 $");
    // About 2.1 s have now passed since the first change and 1.1 s since the second. Only the
    // first one's two seconds are over, so a hidden text here shows that a later change does not
    // extend the display.
    s.seconds(1.1);
    // The first change's sequence ends first and hides the second's text.
    EXPECT_FALSE(s.feedback->activeSelf());
}

TEST(ShopManager, TheBalanceStopsAtTheEndsOfItsRangeInsteadOfWrapping)
{
    // Ten below the top of the 32-bit range, so adding 100 would overshoot by 90 and wrap to a
    // negative number if it were not clamped.
    ShopScene s([](PreferencesStore& p) { p.setInt("coins", std::numeric_limits<int32_t>::max() - 10); });
    s.shop->AddCurrancy(100);
    EXPECT_EQ(s.store.getInt("coins"), std::numeric_limits<int32_t>::max());
}

// The daily gift, by the stored local time and the device's clock.
TEST(ShopManager, DailyGiftOpensAFullDayAfterItWasTaken)
{
    struct Case
    {
        const char* stored;
        const char* now;
        bool open;
    };
    const Case cases[] = {
        {"2026-12-24 00:00:00", "2026-12-24 23:59:59", false}, // a second short of a day
        {"2026-12-24 00:00:00", "2026-12-25 00:00:00", true},  // exactly a day
        {"2026-12-24 23:59:59", "2026-12-25 00:00:00", false}, // midnight passed, not a day
        {"2026-12-24 09:30:00", "2026-12-25 09:29:59", false}, {"2026-12-24 09:30:00", "2026-12-25 09:30:00", true},
        {"2026-12-24 10:00:00", "2026-12-23 10:00:00", false}, // clock set back behind the stored time
        {"2026-12-24 10:00:00", "2026-12-20 10:00:00", false},
    };
    for (const Case& c : cases)
    {
        // Goes through formatDateTime so that the store holds the text form the device services
        // write, whatever form the table uses.
        const std::string stored = DeviceServices::formatDateTime(localTime(c.stored));
        ShopScene s([&](PreferencesStore& p) { p.setString("CollectFreeCoinPerDayDate", stored); }, {},
                    localTime(c.now));
        EXPECT_EQ(s.shop->dailyGiftOpen(), c.open) << c.stored << " -> " << c.now;
        // The shop's answer, the card and the badge are checked against the same flag, since each
        // could go wrong without the others.
        EXPECT_EQ(s.dailyTaken(), !c.open) << c.stored << " -> " << c.now;
        EXPECT_EQ(s.badge->activeSelf(), c.open) << c.stored << " -> " << c.now;
    }
}

TEST(ShopManager, CollectingTheDailyGiftStoresTheTimeAndItStaysTakenUntilTheMenuStartsADayLater)
{
    ShopScene s({}, {}, localTime("2026-12-24 09:30:00"));
    EXPECT_FALSE(s.dailyTaken());
    s.shop->AddRewardFreeCoinsPerDay(100);
    EXPECT_EQ(s.store.getInt("coins"), 100);
    EXPECT_TRUE(s.dailyTaken());
    EXPECT_FALSE(s.badge->activeSelf());
    // Compared as a parsed time, so the test does not depend on the stored text's layout.
    EXPECT_EQ(DeviceServices::parseDateTime(s.store.getString("CollectFreeCoinPerDayDate")),
              localTime("2026-12-24 09:30:00"));

    // Left open past the day, the card keeps its look; a new start opens it.
    s.device.setClockOverride(localTime("2026-12-25 09:30:00"));
    // Frames alone must not reopen the card even though a full day has passed on the clock; the
    // restart below makes the shop look again.
    s.frames(2);
    EXPECT_TRUE(s.dailyTaken());
    s.restart();
    EXPECT_FALSE(s.dailyTaken());
    EXPECT_TRUE(s.badge->activeSelf());
}

TEST(ShopManager, AStoredDateThatCannotBeReadOpensTheGiftWithAWarning)
{
    // One of these has the right shape but impossible fields, month 13 and hour 99, so checking
    // the layout alone would not be enough.
    for (const char* text : {"", "yesterday", "2026-13-45 99:99:99", "24/12/2026"})
    {
        // Created before the scene so that it catches what is logged while the shop starts.
        LogCapture log;
        ShopScene s([&](PreferencesStore& p) { p.setString("CollectFreeCoinPerDayDate", text); });
        EXPECT_TRUE(s.shop->dailyGiftOpen()) << text;
        EXPECT_FALSE(s.dailyTaken()) << text;
        // The count covers the start and the dailyGiftOpen() call above together, so asking again
        // must not repeat the warning.
        EXPECT_EQ(log.warnings(), 1) << text;
    }
}

TEST(ShopManager, WithoutAStoredDateTheGiftIsOpenAndTheBadgeKeepsItsSceneState)
{
    ShopScene s;
    EXPECT_FALSE(s.dailyTaken());
    EXPECT_FALSE(s.badge->activeSelf()); // the fixture's scene starts it hidden
}

TEST(ShopManager, AFollowRewardPaysOnceAndItsCardStaysTakenOnLaterStarts)
{
    ShopScene s;
    s.shop->AddFreeCurrancyInsta(150);
    EXPECT_EQ(s.store.getInt("coins"), 150);
    EXPECT_TRUE(s.store.hasKey("instCoinsCollected"));
    EXPECT_TRUE(s.instaMark->activeSelf());
    EXPECT_FALSE(s.instaButton->activeSelf());
    EXPECT_EQ(s.instaCard->color, Color(0.5f, 0.5f, 0.5f, 1));
    // The new scene begins with the mark hidden and the button shown, so the taken look afterwards
    // must come from the stored key.
    s.restart();
    EXPECT_TRUE(s.instaMark->activeSelf());
    EXPECT_FALSE(s.instaButton->activeSelf());
}

TEST(ShopManager, TheRatingRewardPaysOnlyOnceEvenAfterARestart)
{
    ShopScene s;
    s.shop->CollectGiftRateGame(250);
    EXPECT_EQ(s.store.getInt("coins"), 250);
    EXPECT_FALSE(s.rate->activeSelf());
    s.restart();
    EXPECT_FALSE(s.rate->activeSelf());
    // A second payment would make 500. Both the balance in memory and the stored one are checked,
    // as either could change alone.
    s.shop->CollectGiftRateGame(250);
    EXPECT_EQ(s.shop->playerCoinsValue, 250);
    EXPECT_EQ(s.store.getInt("coins"), 250);
}

} // namespace
} // namespace hf::test
