/*
 * Checks the numbers the player reads: the live counters, and the result screens that count up to
 * the run's progress. Progress is documents and coins picked over documents and coins placed, as a
 * percentage. The HUD follows the run until the referee decides it, then holds the last values, so
 * the tests change its sources afterwards and expect no effect. The coin count is static and
 * survives from one level to the next until the HUD starts again.
 */
#include "LevelFixture.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

TEST(GamePlayUI, Formats)
{
    struct Case
    {
        float picked, total;
        const char* text;
    };
    // An empty level gives 0 of 0, which must read 0.00% and not the result of a division by zero.
    for (const Case& c :
         {Case{3, 8, "37.50%"}, Case{0, 0, "0.00%"}, Case{8, 8, "100.00%"}, Case{1, 3, "33.33%"}, Case{2, 3, "66.67%"}})
        EXPECT_EQ(GamePlayUI::percentText(GamePlayUI::progressPercent(c.picked, c.total)), c.text);
    EXPECT_EQ(GamePlayUI::counterText(12, 40), "12/40");
}

TEST(GamePlayUI, CountersReadZeroOfZeroUntilTheTotalsAreSet)
{
    LevelFixture l([](LevelFixture& f) {
        f.doc("Doc", {30, 0, 0});
        // A marker text, so that a label the HUD never wrote to could not pass for a counter.
        // build() has already set hud when this runs.
        f.hud->countDocText->setText("?");
    });
    EXPECT_EQ(l.hud->maxDocNum, 0);
    // Setting a total rewrites the label at once, with no frame in between.
    l.hud->SetTheMaxCoinNumber(0);
    EXPECT_EQ(l.text("CoinCounter"), "0/0");
    l.frame();
    EXPECT_EQ(l.text("DocCounter"), "0/1");
}

// 3 documents and 5 coins; 2 documents and 1 coin picked, then the last
// document is "picked" by the counter alone so the win screen shows 3 of 8.
TEST(GamePlayUI, ResultScreenCountsUpToTheRunsProgress)
{
    // Documents stand at z = 0 and coins at z = 20, so each walk below picks exactly one item: two
    // documents and one coin, 3 of 8 or 37.5%.
    LevelFixture l([](LevelFixture& f) {
        for (int i = 0; i < 3; ++i)
            f.doc("Doc" + std::to_string(i), {10.0f * float(i + 1), 0, 0});
        for (int i = 0; i < 5; ++i)
            f.coin("Coin" + std::to_string(i), {10.0f * float(i + 1), 0, 20});
    });
    l.frame();
    l.walkTo({10, 0, 0});
    l.walkTo({20, 0, 0});
    l.walkTo({10, 0, 20});
    l.frame();
    EXPECT_EQ(l.text("ProgressWin"), "37.50%");
    EXPECT_EQ(l.text("DocsWin"), "2");
    EXPECT_EQ(l.text("CoinsWin"), "1");

    // Ends the run by the dead screen, whose bar starts at 0.
    l.gm->isPlayerDead = true;
    l.seconds(2.5f);
    l.frame();
    ASSERT_TRUE(l.deadScreen->activeSelf());
    float last = 0.0f;
    const float first = l.hud->progressSliderDeadScreen->value();
    // The bar runs to 100, so a value under 5 means the count-up has only just begun.
    EXPECT_LT(first, 5.0f);
    // Four seconds of frames: the bar may pause but must not fall back, and it has to arrive by
    // the end.
    for (int i = 0; i < 240; ++i)
    {
        l.frame();
        const float v = l.hud->progressSliderDeadScreen->value();
        EXPECT_GE(v, last);
        last = v;
    }
    EXPECT_EQ(l.text("ProgressDead"), "37.50%");
    EXPECT_FLOAT_EQ(l.hud->playerGameProgress, 37.5f);
}

TEST(GamePlayUI, ResultScreensKeepTheLastRunningFrame)
{
    LevelFixture l([](LevelFixture& f) {
        f.doc("Doc", {0, 0, 0});
        f.coin("Coin", {5, 0, 0});
    });
    l.timer->startTimer();
    l.seconds(2.0f);
    l.walkTo({0, 0, 0});
    ASSERT_TRUE(l.gm->isPlayerWin);
    const std::string frozen = l.text("TimerWin");
    EXPECT_EQ(frozen, l.text("TimerText"));
    // Whatever happens after the outcome does not reach the result screens.
    l.scene->find("TimerText")->getComponent<Label>()->setText("99:99");
    // Without the freeze, 7 coins would show up in both the coin label and the progress.
    GamePlayUI::collectedCoinNum = 7;
    l.frames(5);
    EXPECT_EQ(l.text("TimerWin"), frozen);
    EXPECT_EQ(l.text("TimerDead"), frozen);
    EXPECT_EQ(l.text("CoinsWin"), "0");
    // One document and no coin out of two items makes 50.
    EXPECT_FLOAT_EQ(l.hud->playerGameProgress, 50.0f);
    l.seconds(4.0f);
    EXPECT_EQ(l.text("ProgressWin"), "50.00%");
}

TEST(GamePlayUI, StartZeroesTheRunsCoinsAndBars)
{
    // Stands for coins left over from an earlier run, set before the level is even built.
    GamePlayUI::collectedCoinNum = 9;
    LevelFixture l;
    l.hud->progressSliderWinScreen->setValue(40.0f);
    l.frame();
    EXPECT_EQ(GamePlayUI::collectedCoinNum, 0);
    EXPECT_EQ(l.hud->progressSliderWinScreen->value(), 0.0f);
}

} // namespace
} // namespace hf::test
