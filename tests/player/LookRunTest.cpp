// The look as the executable plays it: the tutorial's options apply the
// default sensitivity, so a drag or a mouse move turns the view.
#include "player/TutorialRun.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

// Play begins after the tour's countdown, well before 6 s.
constexpr const char* kStart = "0.5 click StartButton\n";

TEST(LookRun, AHundredPixelDragOnTheLookAreaTurnsTheViewTwentyDegrees)
{
    TutorialRun run;
    const nlohmann::json dump = run.play(std::string(kStart) + "6.0 touch_down 0 640 360\n"
                                                               "6.1 touch_move 0 740 360\n"
                                                               "6.3 touch_up 0\n",
                                         7.0, "--touch");
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_FLOAT_EQ(dump["state"]["MouseLook.xSensOption"].get<float>(), 0.2f);
    // The tutorial starts facing east (90 degrees).
    EXPECT_NEAR(dump["state"]["FirstPersonController"]["yaw"].get<float>(), 110.0f, 1e-3f);
    EXPECT_FLOAT_EQ(dump["prefs"]["sensitivity"].get<float>(), 0.2f);
}

TEST(LookRun, AMouseMoveTurnsAndTiltsTheView)
{
    TutorialRun run;
    const nlohmann::json dump = run.play(std::string(kStart) + "6.0 mouse_move 100 0\n"
                                                               "6.2 mouse_move 0 -50\n",
                                         7.0);
    ASSERT_FALSE(dump.is_discarded());
    // The mouse axes are a tenth of the pixels.
    EXPECT_NEAR(dump["state"]["FirstPersonController"]["yaw"].get<float>(), 92.0f, 1e-3f);
    EXPECT_NEAR(dump["state"]["FirstPersonController"]["pitch"].get<float>(), 1.0f, 1e-3f);
}

} // namespace
} // namespace hf::test
