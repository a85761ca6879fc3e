/*
 * Checks how StopwatchTimer turns seconds into text and how the component, driven by Runtime
 * frames, starts, stops, resets and keeps its Label in step. Time advances in fixed steps of 0.1
 * s, so tests need not wait in real time.
 */
#include "platform/services/StopwatchTimer.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace hf
{
namespace
{

// Fractions are cut, not rounded, so 59.999 gives 00:59. Minutes run on past the hour, 4503 = 75 *
// 60 + 3 giving 75:03, and negative time shows as zero.
TEST(StopwatchFormat, MinutesAndSecondsAsAPlayerReadsThem)
{
    const struct
    {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},   {0.99, "00:00"}, {7.5, "00:07"},  {59.999, "00:59"}, {60, "01:00"},
        {187, "03:07"}, {3599, "59:59"}, {4503, "75:03"}, {-3, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StopwatchTimer::format(c.seconds), c.text) << c.seconds;
}

TEST(Stopwatch, StartStopResetAndItsLabel)
{
    Runtime rt;
    Scene* scene = nullptr;
    rt.scenes().registerScene({"s", -1, [&](Scene& s) { scene = &s; }});
    // Loading runs the callback that fills in scene, so it must come before the first
    // createObject.
    rt.scenes().loadSceneNow("s");
    GameObject& textObject = scene->createObject("timerText");
    textObject.addComponent<RectTransform>();
    Label& label = textObject.addComponent<Label>();
    GameObject& o = scene->createObject("timer");
    StopwatchTimer& timer = o.addComponent<StopwatchTimer>([&](StopwatchTimer& t) {
        t.label = Ref<Label>(label);
        t.runOnStart = false;
    });
    EXPECT_EQ(label.text(), "00:00");

    auto seconds = [&](double s) {
        // Adding 0.5 before the cut rounds to the nearest count: 65 s become 650 frames.
        for (int i = 0; i < int(s * 10 + 0.5); ++i)
            rt.frame(0.1);
    };
    seconds(2);
    EXPECT_FLOAT_EQ(timer.elapsed(), 0.0f); // not started
    timer.startTimer();
    seconds(65);
    EXPECT_NEAR(timer.elapsed(), 65.0f, 1e-3f);
    EXPECT_EQ(label.text(), "01:05");
    timer.stopTimer();
    seconds(10);
    EXPECT_EQ(label.text(), "01:05");
    timer.resetTimer();
    EXPECT_EQ(label.text(), "00:00");
    EXPECT_FALSE(timer.isRunning());
    timer.startTimer();
    // Counts from zero again, which shows that the reset dropped the earlier 65 s.
    seconds(3);
    EXPECT_EQ(label.text(), "00:03");

    // Paused game time stops it too.
    rt.clock().setTimeScale(0);
    seconds(5);
    EXPECT_EQ(timer.text(), "00:03");
}

} // namespace
} // namespace hf
