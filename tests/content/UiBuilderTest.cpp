/*
 * Builds a small options menu with the UI kit and checks the controls before and after their
 * values change. The builder callback stores pointers to the controls, and the change callbacks
 * append to vectors, so the test sees both the values and how often a change was reported. A
 * layout pass has to run before the screen rectangles are compared; y grows upward there, so the
 * lower control has the smaller values.
 */
#include "content/kit/Ui.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiService.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf::test
{
namespace
{

// The controls a menu is made of, wired as built: their start values, their
// change callbacks and what they show.
TEST(UiBuilder, ControlsStartWhereTheyWereSetAndReportChanges)
{
    Runtime rt;
    installInput(rt);
    std::vector<float> volumes;
    std::vector<bool> vibrations;
    Slider* volume = nullptr;
    Toggle* vibrate = nullptr;
    CanvasGroup* fade = nullptr;
    rt.scenes().registerScene(
        {"ui", -1, [&](Scene& s) {
             Transform& root = ui::canvas(s, "Canvas", 0).transform();
             fade = &ui::fadingPanel(s, "Options", root, ui::fill(), ui::kShade, 0.0f);
             Transform& list = ui::column(s, "List", fade->transform(), ui::fill(), {.spacing = 10}).transform();
             volume = &ui::slider(s, "Volume", list, ui::at({0, 1}, {}, {600, 40}),
                                  {.min = 0, .max = 1, .value = 0.25f}, [&](float v) { volumes.push_back(v); });
             vibrate = &ui::toggle(s, "Vibration", list, ui::at({0, 1}, {}, {600, 60}), "VIBRATION", false,
                                   [&](bool on) { vibrations.push_back(on); });
         }});
    rt.scenes().loadSceneNow("ui");
    uiService(rt).layout({1280, 720});

    EXPECT_FLOAT_EQ(fade->alpha, 0.0f);
    EXPECT_FLOAT_EQ(volume->value(), 0.25f);
    EXPECT_FALSE(vibrate->isOn());
    ASSERT_TRUE(vibrate->graphic);
    EXPECT_FALSE(vibrate->graphic->enabled()) << "the check mark shows only while on";
    // Checked before any setter runs, so a callback fired by the initial 0.25 or the initial off
    // state would be caught.
    EXPECT_TRUE(volumes.empty() && vibrations.empty()) << "building reports no change";

    volume->setValue(0.75f);
    vibrate->setIsOn(true);
    // Comparing whole vectors also proves that each setter reported exactly once.
    EXPECT_EQ(volumes, std::vector<float>{0.75f});
    EXPECT_EQ(vibrations, std::vector<bool>{true});
    EXPECT_TRUE(vibrate->graphic->enabled());
    // The fill's right anchor follows the value's share of the range: (0.75 - 0) / (1 - 0) = 0.75.
    EXPECT_FLOAT_EQ(volume->fillRect->anchorMax.x, 0.75f);
    // The column stacked them: the toggle below the slider.
    EXPECT_LT(vibrate->gameObject().getComponent<RectTransform>()->screenRect().max.y,
              volume->gameObject().getComponent<RectTransform>()->screenRect().min.y + 1.0f);
}

} // namespace
} // namespace hf::test
