/*
 * Builds the tour scene with a single camera shot, lays its UI out at a landscape, a portrait and
 * a wide screen size, and measures the gap between each icon and its texts. The scene is handed
 * out by the builder callback, so the lookups must follow the load and the layout pass.
 */
#include "content/TourTemplate.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

// A miss fails the test but still returns a default rectangle, so the remaining checks go on.
UiRect rectOf(Scene& s, const std::string& name)
{
    for (auto& o : s.objects())
        if (o->name() == name)
            if (RectTransform* r = o->getComponent<RectTransform>())
                return r->screenRect();
    ADD_FAILURE() << "no element " << name;
    return {};
}

// Each count's icon stands clear of its caption and number, on every screen.
TEST(StartPanelLayout, IconsKeepClearOfTheirCaptionsAndCounts)
{
    for (Vec2 screen : {Vec2{1280, 720}, Vec2{720, 1280}, Vec2{2400, 1080}})
    {
        Runtime rt;
        installInput(rt);
        Scene* scene = nullptr;
        rt.scenes().registerScene({"panel", -1, [&](Scene& s) {
                                       scene = &s;
                                       buildTour(s, {.shots = {{{0, 3, -5}, {0, 0, 0}}}});
                                   }});
        rt.scenes().loadSceneNow("panel");
        uiService(rt).layout(screen);
        // Takes the panel as 920 units wide: drawn at 460 px it gives 0.5 px per unit, and the gap
        // of 8 units becomes 4 px.
        const float unit = rectOf(*scene, "StartPanel").width() / 920.0f; // pixels per canvas unit
        for (auto [icon, caption, count] :
             {std::tuple{"DocIcon", "DocCaption", "DocCount"}, std::tuple{"CoinIcon", "CoinCaption", "CoinCount"}})
        {
            const UiRect i = rectOf(*scene, icon);
            for (const char* text : {caption, count})
                EXPECT_GE(rectOf(*scene, text).min.x - i.max.x, 8.0f * unit)
                    << icon << " and " << text << " at " << screen.x << "x" << screen.y;
        }
    }
}

} // namespace
} // namespace hf::test
