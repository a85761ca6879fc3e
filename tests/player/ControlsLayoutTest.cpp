/*
 * Builds the player's touch controls and the tour's panel into one scene, lays the interface out
 * for five screen sizes and checks the resulting rectangles. Each size gets its own runtime, so no
 * layout carries over to the next. The scene must be loaded before the layout pass, and the layout
 * pass must run before any rectangle is read. Elements are found by object name, so renaming one
 * in the templates makes its lookup fail here.
 */
#include "content/PlayerTemplate.h"
#include "content/TourTemplate.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace hf;

namespace
{

// Shared edges count as inside, so an element that exactly fills its container passes.
bool inside(const UiRect& inner, const UiRect& outer)
{
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// Strict comparisons: rectangles that only share an edge, such as x 0 to 100 and x 100 to 200, do
// not overlap.
bool overlap(const UiRect& a, const UiRect& b)
{
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Takes the first object of that name that has a RectTransform. A missing element records a
// failure and yields a default rectangle, so the test goes on to its other checks.
UiRect rectOf(Scene& s, const std::string& name)
{
    for (auto& o : s.objects())
        if (o->name() == name)
            if (RectTransform* r = o->getComponent<RectTransform>())
                return r->screenRect();
    ADD_FAILURE() << "no element " << name;
    return {};
}

} // namespace

// Phone screens both ways up and desktop windows: every control on screen,
// none over another, the thumb controls in their corners and big enough.
TEST(ControlsLayout, FitsPhonesInBothOrientationsAndDesktopWindows)
{
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}, Vec2{2400, 1080}, Vec2{1080, 2400}, Vec2{1920, 1080}})
    {
        Runtime rt(RuntimeConfig{true, 1, true, {}});
        installInput(rt);
        Scene* scene = nullptr;
        rt.scenes().registerScene({"layout", -1, [&](Scene& s) {
                                       scene = &s;
                                       PlayerSetup ps;
                                       ps.controlsShown = true;
                                       buildPlayer(s, ps);
                                       TourSetup ts;
                                       ts.shots = {{{0, 3, -5}, {0, 0, 0}}};
                                       buildTour(s, ts);
                                   }});
        rt.scenes().loadSceneNow("layout");
        uiService(rt).layout(screen);
        const std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        const UiRect whole{{0, 0}, screen};
        // The short side makes the size limit the same both ways up: 1280x720 and 720x1280 both
        // ask for controls at least 72 wide.
        const float shortSide = std::min(screen.x, screen.y);

        const UiRect stick = rectOf(*scene, "Joystick");
        const UiRect jump = rectOf(*scene, "JumpButton");
        const UiRect crouch = rectOf(*scene, "CrouchButton");
        for (const UiRect& r : {stick, jump, crouch})
        {
            EXPECT_TRUE(inside(r, whole)) << at;
            // A thumb is about a tenth of the short side; every control takes one.
            EXPECT_GE(r.width(), shortSide * 0.1f) << at;
        }
        EXPECT_FALSE(overlap(stick, jump)) << at;
        EXPECT_FALSE(overlap(stick, crouch)) << at;
        EXPECT_FALSE(overlap(jump, crouch)) << at;
        EXPECT_LT(stick.center().x, screen.x * 0.5f) << at;
        EXPECT_GT(jump.center().x, screen.x * 0.5f) << at;
        EXPECT_LT(stick.center().y, screen.y * 0.5f) << at;
        EXPECT_LT(jump.center().y, screen.y * 0.5f) << at;
        // The look area fills the screen and so lies under the stick and buttons, which is why it
        // takes no part in the overlap checks.
        EXPECT_EQ(rectOf(*scene, "LookArea").size(), screen) << at;

        const UiRect panel = rectOf(*scene, "StartPanel");
        EXPECT_TRUE(inside(panel, whole)) << at;
        for (const char* part : {"Title", "Hint", "DocCount", "CoinCount", "StartButton", "HideButton"})
            EXPECT_TRUE(inside(rectOf(*scene, part), panel)) << at << " " << part;
        EXPECT_FALSE(overlap(rectOf(*scene, "Title"), rectOf(*scene, "HideButton"))) << at;
        EXPECT_FALSE(overlap(rectOf(*scene, "DocCount"), rectOf(*scene, "CoinCount"))) << at;
        // Held against the screen, not the panel: this button is not among the panel's parts.
        EXPECT_TRUE(inside(rectOf(*scene, "ShowButton"), whole)) << at;
    }
}
