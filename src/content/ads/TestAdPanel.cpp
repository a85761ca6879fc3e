/*
 * Draws the ad that the test network says is showing and passes presses back to the network.
 * buildTestAdPanel makes the objects in the persistent scene; lateUpdate then copies the network's
 * state into them, and the buttons reach CloseAd and ClickAd by their registered names. The panel
 * keeps no ad state of its own and looks the network up afresh whenever it needs it.
 */
#include "content/ads/TestAdPanel.h"

#include "content/kit/Ui.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdTestNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <cmath>

namespace hf
{

namespace
{
// Above every scene's canvases, the connection-lost panel included.
constexpr int kAdCanvasOrder = 1000;
} // namespace

// Null when the runtime has no SDK and also when its network is of another type, so callers have
// one pointer to test.
AdTestNetwork* TestAdPanel::network() const
{
    AdSdk* sdk = runtime().service<AdSdk>();
    return sdk ? dynamic_cast<AdTestNetwork*>(&sdk->network()) : nullptr;
}

void TestAdPanel::awake()
{
    // These names must match the texts given to the buttons in buildTestAdPanel.
    registerMethod("CloseAd", [this] { CloseAd(); });
    registerMethod("ClickAd", [this] { ClickAd(); });
}

void TestAdPanel::CloseAd()
{
    if (AdTestNetwork* n = network())
        n->close();
}

void TestAdPanel::ClickAd()
{
    if (AdTestNetwork* n = network())
        n->click();
}

void TestAdPanel::lateUpdate()
{
    AdTestNetwork* n = network();
    // Points into the network's own optional, so it must not be kept beyond this call.
    const TestAdShowing* shown = n && n->showing() ? &*n->showing() : nullptr;
    // Switched only on a change. This runs before the early return, so the screen also goes away
    // when the network itself is gone.
    if (screen && screen->activeSelf() != bool(shown))
        screen->setActive(bool(shown));
    if (!shown)
        return;
    if (format)
        format->setText(shown->format == AdFormat::Rewarded ? "REWARDED VIDEO" : "INTERSTITIAL");
    // Rounded up, so the count reaches 0 only when the time is over: 4.2 seconds left reads "Close
    // in 5" and 0.3 reads "Close in 1".
    const int left = int(std::ceil(shown->secondsLeft));
    if (countdown)
        countdown->setText(left > 0 ? "Close in " + std::to_string(left) : "");
    // Goes by the same rounded number as the countdown. For a new ad it also hides the button that
    // the last one left visible.
    if (closeButton && closeButton->activeSelf() != (left <= 0))
        closeButton->setActive(left <= 0);
}

// The player cannot close an ad whose screen is gone; it ends unwatched.
void TestAdPanel::onDestroy()
{
    if (AdTestNetwork* n = network())
        n->abandon();
}

void buildTestAdPanel(Runtime& runtime)
{
    AdSdk* sdk = runtime.service<AdSdk>();
    if (!sdk || !dynamic_cast<AdTestNetwork*>(&sdk->network()))
        return;
    Scene& s = runtime.scenes().persistentScene();
    if (s.findObjectOfType<TestAdPanel>(true))
        return;
    Scene::Batch batch(s);
    RectTransform& canvas = ui::canvas(s, "TestAdCanvas", kAdCanvasOrder);
    GameObject& holder = canvas.gameObject();
    TestAdPanel& panel = holder.addComponent<TestAdPanel>();
    Transform& c = canvas.transform();
    UiImage& back = ui::panel(s, "TestAd", c, ui::fill(), Color(0.05f, 0.06f, 0.09f, 1.0f));
    Transform& t = back.transform();
    ui::button(s, "TestAdBody", t, ui::fill(120), "", holder, "ClickAd", {.back = Color(0.1f, 0.13f, 0.2f, 1.0f)});
    ui::label(s, "TestAdLabel", t, ui::at({0, 1}, {40, -30}, {400, 60}, {0, 1}), "TEST AD",
              {.size = 44, .align = TextAlign::MiddleLeft, .color = ui::kGold, .bold = true});
    panel.format = Ref<Label>(ui::label(s, "TestAdFormat", t, ui::at({0.5f, 0.5f}, {0, 80}, {1000, 120}), "",
                                        {.size = 72, .color = ui::kInk, .bold = true}));
    ui::label(s, "TestAdNote", t, ui::at({0.5f, 0.5f}, {0, -30}, {1000, 60}), "An ad of the local test network",
              {.size = 34, .color = ui::kDim});
    panel.countdown = Ref<Label>(ui::label(s, "TestAdCountdown", t, ui::at({1, 1}, {-40, -30}, {400, 60}, {1, 1}), "",
                                           {.size = 40, .align = TextAlign::MiddleRight, .color = ui::kInk}));
    // Shares the top right corner with the countdown without a clash, because lateUpdate empties
    // that text when it shows this button.
    GameObject& close = ui::button(s, "TestAdClose", t, ui::at({1, 1}, {-30, -20}, {110, 110}, {1, 1}), "\u00d7",
                                   holder, "CloseAd", {.text = {.size = 64, .color = ui::kButtonInk, .bold = true}})
                            .gameObject();
    panel.closeButton = Ref<GameObject>(close);
    panel.screen = Ref<GameObject>(back.gameObject());
    // The component sits on the canvas object and not on this one, so it can turn the screen on
    // again.
    back.gameObject().setActive(false);
}

} // namespace hf
