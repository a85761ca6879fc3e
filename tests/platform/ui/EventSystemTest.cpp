/*
 * Checks how a pointer position finds its UI element and which handlers run as a result, from
 * raycasts through press, drag, drop and click to Button operations and tints. Elements come from
 * the UiFixture helpers, mouse and touch calls supply the input, and frame() has the UI act on it,
 * so expectations follow a frame. Recorders on different elements append to one log, which makes
 * the order of events across elements visible.
 */
#include "UiFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"

#include <string>
#include <vector>

namespace hf::test
{
namespace
{

// Records every pointer event it receives as "name:event".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler,
                 public DropHandler
{
    HF_COMPONENT(Recorder)
public:
    // Belongs to the fixture and must point to a live vector before the first event, since note
    // writes through it.
    std::vector<std::string>* log = nullptr;
    // Gets one pointer id per event of this recorder, in order of arrival; the shared log holds
    // names alone.
    std::vector<int> ids;

    void note(const char* what, const PointerEventData& e)
    {
        log->push_back(gameObject().name() + ":" + what);
        ids.push_back(e.pointerId);
    }
    void onPointerDown(PointerEventData& e) override { note("down", e); }
    void onPointerUp(PointerEventData& e) override { note("up", e); }
    void onPointerClick(PointerEventData& e) override { note("click", e); }
    void onPointerEnter(PointerEventData& e) override { note("enter", e); }
    void onPointerExit(PointerEventData& e) override { note("exit", e); }
    void onBeginDrag(PointerEventData& e) override { note("begin", e); }
    void onDrag(PointerEventData& e) override { note("drag", e); }
    void onEndDrag(PointerEventData& e) override { note("end", e); }
    void onDrop(PointerEventData& e) override { note("drop", e); }
};

class Raycasts : public UiFixture
{};

// Probes points whose owner follows from the layout: panel covers 100 to 300 on both axes and
// inner, placed at 50 within it, covers 150 to 250. So (200, 200) hits inner, (120, 120) panel and
// (10, 10) back.
TEST_F(Raycasts, TopMostTargetThroughGroupsAndPassThroughElements)
{
    load();
    RectTransform& back = element("back", nullptr, 0, 0, 400, 400);
    RectTransform& panel = element("panel", nullptr, 100, 100, 200, 200);
    CanvasGroup& group = panel.gameObject().addComponent<CanvasGroup>();
    RectTransform& inner = element("inner", &panel.transform(), 50, 50, 100, 100);
    RectTransform& deco = element("deco", nullptr, 0, 0, 400, 400);
    // deco is created last and covers the same area as back, so it would win the probes inside it
    // if it still took raycasts.
    deco.graphic()->raycastTarget = false;
    (void)back;
    (void)inner;
    frame();

    // raycast returns null where nothing is hit; the word "none" lets that case be compared as
    // text too.
    auto hit = [&](float x, float y) {
        GameObject* o = uiService(rt_).raycast({x, y});
        return o ? o->name() : std::string("none");
    };
    EXPECT_EQ(hit(200, 200), "inner"); // drawn last among those that take raycasts
    EXPECT_EQ(hit(120, 120), "panel");
    EXPECT_EQ(hit(10, 10), "back");
    EXPECT_EQ(hit(500, 500), "none");

    // A group that stops raycasts lets the pointer through the whole subtree;
    // a nested group cannot turn them back on unless it ignores its parents.
    group.blocksRaycasts = false;
    CanvasGroup& innerGroup = inner.gameObject().addComponent<CanvasGroup>();
    frame();
    EXPECT_EQ(hit(200, 200), "back");
    innerGroup.ignoreParentGroups = true;
    frame();
    EXPECT_EQ(hit(200, 200), "inner");
    // panel stays in the group that lets the pointer through; just the subtree of inner has opted
    // out.
    EXPECT_EQ(hit(120, 120), "back");

    // Interactable false and alpha 0 still catch the pointer.
    group.blocksRaycasts = true;
    group.interactable = false;
    group.alpha = 0;
    frame();
    EXPECT_EQ(hit(120, 120), "panel");

    // Inactive and disabled elements do not.
    panel.gameObject().setActive(false);
    frame();
    EXPECT_EQ(hit(200, 200), "back");
    back.graphic()->setEnabled(false);
    frame();
    // deco still lies over this point but takes no raycasts, so nothing is left to hit.
    EXPECT_EQ(hit(200, 200), "none");
}

// Two elements cover the same area on separate root canvases, and the higher sortingOrder decides.
// With 5, TopCanvas is in front; raising the fixture's canvas to 10 brings "low" forward from the
// next frame on.
TEST_F(Raycasts, HigherSortingOrderCanvasIsHitFirst)
{
    load();
    element("low", nullptr, 0, 0, 100, 100);
    GameObject& top = scene_->createObject("TopCanvas");
    RectTransform& topRect = top.addComponent<RectTransform>();
    top.addComponent<Canvas>([](Canvas& c) {
        c.scaleMode = CanvasScaleMode::ConstantPixelSize;
        c.sortingOrder = 5;
    });
    element("high", &topRect.transform(), 0, 0, 100, 100);
    // The first canvas is created first but sorted above when its order is higher.
    frame();
    EXPECT_EQ(uiService(rt_).raycast({50, 50})->name(), "high");
    canvas_->sortingOrder = 10;
    frame();
    EXPECT_EQ(uiService(rt_).raycast({50, 50})->name(), "low");
}

// Holder starts at (100, 100), so InNested covers 100 to 150 and is hit at (140, 140); as a root
// of its own it would cover 0 to 50 and catch (20, 20). Later covers 100 to 120 and wins at (110,
// 110), being drawn after Holder.
TEST_F(Raycasts, NestedCanvasBelongsToItsParentsTree)
{
    load();
    RectTransform& holder = element("Holder", nullptr, 100, 100, 200, 200, false);
    holder.gameObject().addComponent<Canvas>([](Canvas& c) { c.sortingOrder = -5; });
    element("InNested", &holder.transform(), 0, 0, 50, 50);
    element("Later", nullptr, 100, 100, 20, 20);
    frame();
    // Laid out inside the parent, not as a screen-sized root of its own, and
    // drawn in the parent's order whatever its sortingOrder.
    EXPECT_EQ(uiService(rt_).raycast({140, 140})->name(), "InNested");
    EXPECT_EQ(uiService(rt_).raycast({110, 110})->name(), "Later");
    EXPECT_EQ(uiService(rt_).raycast({20, 20}), nullptr);
}

class PointerEvents : public UiFixture
{
protected:
    // Points the recorder at the fixture's log while it is being added, so the events of several
    // elements form one sequence.
    Recorder& recorder(RectTransform& r)
    {
        return r.gameObject().addComponent<Recorder>([this](Recorder& c) { c.log = &log_; });
    }
    std::vector<std::string> log_;
};

// Drags from A to B with the button held, one step a frame. A took the press, so it keeps
// receiving the drag and the release, while B sees the hover and the drop.
TEST_F(PointerEvents, PressDragReleaseThatLeavesThePressedElement)
{
    load();
    RectTransform& a = element("A", nullptr, 0, 0, 100, 100);
    RectTransform& b = element("B", nullptr, 200, 0, 100, 100);
    recorder(a);
    recorder(b);

    mouseTo(50, 50);
    frame();
    mouseDown();
    frame();
    mouseTo(55, 50); // below the drag threshold: no drag yet
    frame();
    // 30 pixels from the press point and past the threshold: begin and the first drag arrive in
    // the same frame.
    mouseTo(80, 50);
    frame();
    mouseTo(250, 50); // over B
    frame();
    mouseUp();
    frame();

    const std::vector<std::string> expected = {
        "A:enter", "A:down",  "A:begin", "A:drag", // press, then drag past the threshold
        "A:exit",  "B:enter", "A:drag",            // hover moves before the drag step
        "A:up",    "B:drop",  "A:end",             // released over B: no click
    };
    EXPECT_EQ(log_, expected);
}

// The point (20, 20) lies on Caption, which covers 10 to 60 by 10 to 30, yet the log names Button.
// Press and release resolve to the same handler, which makes them a click.
TEST_F(PointerEvents, ClickGoesToTheNearestHandlerAboveTheTarget)
{
    load();
    RectTransform& button = element("Button", nullptr, 0, 0, 200, 100);
    recorder(button);
    // The caption takes raycasts but handles nothing: events bubble to the button.
    element("Caption", &button.transform(), 10, 10, 50, 20);
    mouseTo(20, 20);
    // Move and press go into one frame here, and enter still comes before down.
    mouseDown();
    frame();
    mouseUp();
    frame();
    const std::vector<std::string> expected = {"Button:enter", "Button:down", "Button:up", "Button:click"};
    EXPECT_EQ(log_, expected);
}

// Touches 3 and 7 are followed separately, so dragging or lifting one leaves the other's press
// alone. Within a frame the events of finger 3 come first. A lifted finger also leaves its
// element, hence the exit after end, which a released mouse does not cause.
TEST_F(PointerEvents, TwoFingersHoldTwoControlsAtOnce)
{
    load();
    RectTransform& left = element("Left", nullptr, 0, 0, 300, 300);
    RectTransform& right = element("Right", nullptr, 900, 0, 300, 300);
    Recorder& l = recorder(left);
    Recorder& r = recorder(right);

    touchDown(3, 100, 100);
    touchDown(7, 1000, 100);
    frame();
    touchMove(3, 150, 120);
    touchMove(7, 950, 150);
    frame();
    touchUp(7);
    frame();
    touchUp(3);
    frame();

    const std::vector<std::string> expected = {
        "Left:enter",
        "Left:down",
        "Right:enter",
        "Right:down",
        "Left:begin",
        "Left:drag",
        "Right:begin",
        "Right:drag",
        // Lifting one finger leaves the other pressed. Released over the element
        // that took both press and drag: a click, and the drop lands on it too.
        "Right:up",
        "Right:click",
        "Right:drop",
        "Right:end",
        "Right:exit",
        "Left:up",
        "Left:click",
        "Left:drop",
        "Left:end",
        "Left:exit",
    };
    EXPECT_EQ(log_, expected);
    // The names in the log cannot show which finger caused an event; the ids prove that neither
    // recorder got one from the other finger.
    for (int id : l.ids)
        EXPECT_EQ(id, 3);
    for (int id : r.ids)
        EXPECT_EQ(id, 7);
}

// Offers a button two named operations that note their calls, one without an argument and one
// with.
class Operations : public Component
{
    HF_COMPONENT(Operations)
public:
    std::vector<std::string> calls;
    void awake() override
    {
        registerMethod("Play", [this] { calls.push_back("Play"); });
        // The argument travels as std::any, and any_cast throws for a type other than int, so the
        // value bound to "Load" has to be an int.
        registerMethod("Load", Method([this](const std::any& a) {
                           calls.push_back("Load " + std::to_string(std::any_cast<int>(a)));
                       }));
    }
};

// Bindings run in the order they were made, and a name the manager lacks is logged after the two
// before it have run. A click does nothing while the button, or a CanvasGroup on its object, is
// not interactable.
TEST_F(PointerEvents, ButtonRunsItsOperationOnlyWhenInteractable)
{
    load();
    GameObject& manager = scene_->createObject("Manager");
    Operations& ops = manager.addComponent<Operations>();
    RectTransform& r = element("Play", nullptr, 0, 0, 100, 100);
    Button& button = r.gameObject().addComponent<Button>();
    button.onClick.bind(manager, "Play");
    button.onClick.bind(manager, "Load", 3);
    button.onClick.bind(manager, "Missing");

    // Down and up fall in separate frames over the same point, so the button sees a whole click.
    auto click = [&] {
        mouseTo(50, 50);
        mouseDown();
        frame();
        mouseUp();
        frame();
    };
    LogCapture capture;
    click();
    EXPECT_EQ(ops.calls, (std::vector<std::string>{"Play", "Load 3"}));
    EXPECT_TRUE(capture.contains("'Manager' has no operation 'Missing'"));

    button.interactable = false;
    click();
    // Still the two calls of the first click; ops.calls is not cleared in between.
    EXPECT_EQ(ops.calls.size(), 2u);

    button.interactable = true;
    r.gameObject().addComponent<CanvasGroup>([](CanvasGroup& g) { g.interactable = false; });
    click();
    EXPECT_EQ(ops.calls.size(), 2u);
}

// Takes the button through its states one step at a time. The tint is read after a frame, which is
// when a new state shows.
TEST_F(PointerEvents, ButtonTintFollowsHoverAndPress)
{
    load();
    RectTransform& r = element("B", nullptr, 0, 0, 100, 100);
    Button& button = r.gameObject().addComponent<Button>();
    Graphic& g = *r.graphic();
    frame();
    EXPECT_EQ(g.tint(), button.colors.normal);
    mouseTo(50, 50);
    frame();
    EXPECT_EQ(g.tint(), button.colors.highlighted);
    mouseDown();
    frame();
    EXPECT_EQ(g.tint(), button.colors.pressed);
    mouseTo(500, 500); // still held, but off the button
    frame();
    EXPECT_EQ(g.tint(), button.colors.normal);
    mouseUp();
    // Release and disabling go into the same frame, and the disabled tint is the one that shows.
    button.interactable = false;
    frame();
    EXPECT_EQ(g.tint(), button.colors.disabled);
    EXPECT_EQ(g.color, Color::white()); // the colour itself is left alone
}

} // namespace
} // namespace hf::test
