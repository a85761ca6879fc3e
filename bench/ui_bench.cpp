// A canvas of 500 elements (panels with canvas groups and grid layouts,
// images, buttons, labels): one layout plus one pointer hit test, and a whole
// headless frame with a moving mouse.
#include "platform/core/InputEvent.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiService.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

using namespace hf;

constexpr int kPanels = 20;
constexpr int kPerPanel = 24; // 20 x (1 + 24) = 500 elements

// Passed to registerScene by Fixture as the scene's build function. The root RectTransform and
// Canvas come first because the panels are parented to that transform, and each item to its
// panel's.
void buildCanvas(Scene& s)
{
    GameObject& c = s.createObject("Canvas");
    RectTransform& root = c.addComponent<RectTransform>();
    c.addComponent<Canvas>();
    for (int p = 0; p < kPanels; ++p)
    {
        GameObject& panel = s.createObject("Panel" + std::to_string(p), &root.transform());
        panel.addComponent<RectTransform>([p](RectTransform& r) {
            r.anchorMin = r.anchorMax = {0, 0};
            r.pivot = {0, 0};
            // Five columns by four rows: panel 7 lands in column 2, row 1, at (760, 270). A step
            // of 380 by 270 leaves a gap of 10 around each 370 by 260 panel.
            r.anchoredPosition = {float(p % 5) * 380.0f, float(p / 5) * 270.0f};
            r.sizeDelta = {370, 260};
        });
        panel.addComponent<UiImage>();
        // False for panels 3, 10 and 17, so the hit test meets both kinds of group.
        panel.addComponent<CanvasGroup>([p](CanvasGroup& g) { g.blocksRaycasts = p % 7 != 3; });
        panel.addComponent<GridLayoutGroup>([](GridLayoutGroup& g) {
            g.cellSize = {56, 56};
            g.spacing = {4, 4};
        });
        for (int i = 0; i < kPerPanel; ++i)
        {
            GameObject& e = s.createObject("Item" + std::to_string(i), &panel.transform());
            e.addComponent<RectTransform>();
            // Items 2, 5, 8 up to 23 become labels, 8 in a panel; the other 16 are images.
            if (i % 3 == 2)
                e.addComponent<Label>([i](Label& l) { l.setText("<b>" + std::to_string(i) + "</b> x"); });
            else
            {
                // Every button sits on a raycast target, since a multiple of 4 is even. Items 8
                // and 20 are already labels, which leaves buttons on 0, 4, 12 and 16.
                e.addComponent<UiImage>([i](UiImage& img) { img.raycastTarget = i % 2 == 0; });
                if (i % 4 == 0)
                    e.addComponent<Button>();
            }
        }
    }
}

struct Fixture
{
    Runtime rt{RuntimeConfig{true, 1, false, {}}};
    Input* input;
    explicit Fixture(bool draw = false)
    {
        // Added ahead of the scene load, so the layer is present from the first frame on.
        if (draw)
            rt.addService<Overlay2D>(1920, 1080);
        input = &installInput(rt);
        rt.scenes().registerScene({"bench", -1, buildCanvas});
        rt.scenes().loadSceneNow("bench");
        // One frame runs here so that first-frame work stays out of the timed loops.
        rt.frame(1.0 / 60);
    }
};

void BM_LayoutAndHitTest(benchmark::State& state)
{
    Fixture f;
    UiService& ui = uiService(f.rt);
    float x = 0;
    for (auto _ : state)
    {
        ui.layout();
        // Sweeps the pointer along one line and starts again at 0 once past 1900, so successive
        // hit tests land on different elements.
        x = x > 1900 ? 0 : x + 7.3f;
        benchmark::DoNotOptimize(ui.raycast({x, 500.0f}));
    }
    state.counters["elements"] = double(ui.elementCount());
}
BENCHMARK(BM_LayoutAndHitTest)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameWithPointer(benchmark::State& state)
{
    Fixture f;
    int step = 0;
    for (auto _ : state)
    {
        InputEvent e;
        e.type = InputEventType::MouseMoveTo;
        // The two coordinates wrap separately, at 1280 and 720: step 100 gives (20, 700).
        e.x = float((step * 13) % 1280);
        e.y = float((step * 7) % 720);
        f.input->push(e);
        // Press at step 0, release at step 10, press at 20: the button is held for ten frames at a
        // time. The move is queued first, ahead of the button event.
        if (step % 10 == 0)
        {
            InputEvent b;
            b.type = (step / 10) % 2 ? InputEventType::MouseUp : InputEventType::MouseDown;
            f.input->push(b);
        }
        ++step;
        f.rt.frame(1.0 / 60);
    }
}
BENCHMARK(BM_HeadlessFrameWithPointer)->Unit(benchmark::kMicrosecond);

// The same frame with the 2D layer present, so the draw list (quads and
// glyphs of every label) is built too.
void BM_HeadlessFrameWithDrawList(benchmark::State& state)
{
    Fixture f(true);
    for (auto _ : state)
        f.rt.frame(1.0 / 60);
    // Read after the loop, so this is the size of the last frame's list, not a sum over frames.
    state.counters["quads"] = double(f.rt.service<Overlay2D>()->list().quads().size());
}
BENCHMARK(BM_HeadlessFrameWithDrawList)->Unit(benchmark::kMicrosecond);

} // namespace
