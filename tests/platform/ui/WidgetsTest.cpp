/*
 * Drives sliders, toggles, joysticks, filled images and labels the way a player would, and checks
 * both their state and what is drawn. Widget tests build elements through the fixture, push
 * pointer or touch events, run a frame, then read the widget, its moved parts or the list of
 * quads. The joystick direction and the radial fill are plain functions, so they are tested from
 * tables without a scene. Layout positions have y up, whereas drawn quads have y down, hence the
 * 720 - y in the drawing checks.
 */
#include "UiFixture.h"

#include "platform/render/Draw2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FixedJoystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"

#include <cmath>
#include <string>
#include <vector>

namespace hf::test
{
namespace
{

class Widgets : public UiFixture
{};

TEST_F(Widgets, SliderClampsRoundsAndNotifiesOnlyOnChange)
{
    load();
    RectTransform& r = element("Slider", nullptr, 100, 100, 200, 20);
    Slider& s = r.gameObject().addComponent<Slider>([](Slider& sl) { sl.setMaxValue(10); });
    // Filled by a listener that stays attached for the whole test, so later steps add to it too.
    std::vector<float> seen;
    s.onValueChanged.addListener([&](float v) { seen.push_back(v); });

    struct Step
    {
        float set;
        bool whole;
        float expected;
    };
    const Step steps[] = {
        {5.0f, false, 5.0f}, {12.0f, false, 10.0f}, {-3.0f, false, 0.0f},
        {2.4f, true, 2.0f},  {2.6f, true, 3.0f},    {3.4f, true, 3.0f},
    };
    for (const Step& st : steps)
    {
        // The rounding mode is set before the value, so that the value is rounded as it comes in.
        // When it first turns on, the slider holds 0, which is already whole, so the switch itself
        // adds no event.
        s.setWholeNumbers(st.whole);
        s.setValue(st.set);
        EXPECT_FLOAT_EQ(s.value(), st.expected) << st.set;
    }
    // 3.4 rounded to 3 equals the value held: no event for it.
    EXPECT_EQ(seen, (std::vector<float>{5, 10, 0, 2, 3}));

    // A listener that writes the slider back does not loop.
    int calls = 0;
    s.onValueChanged.addListener([&](float v) {
        ++calls;
        // By the time the listener runs the slider already holds 7, so writing 7 again is no
        // change and raises no second event.
        s.setValue(v);
    });
    s.setValue(7);
    EXPECT_EQ(calls, 1);

    // Lowering the maximum pulls the value in.
    s.setMaxValue(4);
    EXPECT_FLOAT_EQ(s.value(), 4.0f);
    s.setValueWithoutNotify(1);
    // Proves two things: lowering the maximum raised an event with 4, and the silent write of 1
    // raised none.
    EXPECT_EQ(seen.back(), 4.0f);
}

TEST_F(Widgets, SliderFollowsThePointerAndMovesItsFill)
{
    load();
    RectTransform& r = element("Slider", nullptr, 100, 100, 200, 20);
    RectTransform& area = element("FillArea", &r.transform(), 0, 0, 200, 20, false);
    // Stretching overrides the size given to element(), so the area covers the slider and the
    // fill's extent can be driven as a share of it.
    area.stretch();
    RectTransform& fill = element("Fill", &area.transform(), 0, 0, 0, 0);
    fill.stretch();
    Slider& s = r.gameObject().addComponent<Slider>([&](Slider& sl) {
        sl.setMaxValue(100);
        sl.fillRect = Ref<RectTransform>(fill);
    });
    frame();
    // The slider spans x 100 to 300, so (150 - 100) / 200 = 0.25, which is 25 of 100. The fill's
    // right edge ends up under the pointer.
    mouseTo(150, 110); // a quarter along
    mouseDown();
    frame();
    EXPECT_NEAR(s.value(), 25.0f, 1e-3f);
    EXPECT_NEAR(fill.screenRect().max.x, 150.0f, 1e-3f);
    // The button is still down, so the slider keeps following although the pointer has left its
    // rectangle; the value stops at the maximum.
    mouseTo(400, 110); // beyond the end
    frame();
    EXPECT_FLOAT_EQ(s.value(), 100.0f);
    mouseUp();
    frame();
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsMark)
{
    load();
    RectTransform& r = element("Toggle", nullptr, 0, 0, 50, 50);
    RectTransform& mark = element("Check", &r.transform(), 10, 10, 30, 30);
    // The mark covers the middle of the toggle, where the click lands. Taking it out of pointer
    // tests lets the toggle's own image receive the click.
    mark.graphic()->raycastTarget = false;
    Toggle& t = r.gameObject().addComponent<Toggle>([&](Toggle& tg) { tg.graphic = Ref<Graphic>(mark.graphic()); });
    std::vector<bool> seen;
    t.onValueChanged.addListener([&](bool on) { seen.push_back(on); });
    mouseTo(25, 25);
    mouseDown();
    frame();
    mouseUp();
    frame();
    // The toggle starts switched on, so the first click turns it off and disables the mark.
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(mark.graphic()->enabled());
    t.setIsOn(false); // no change, no event
    t.setIsOn(true);
    // The false comes from the click and the true from the second setIsOn() call; the call that
    // changed nothing left no entry.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(mark.graphic()->enabled());
}

TEST(JoystickDirection, DeadZoneAxisOptionsAndSnapping)
{
    struct Case
    {
        const char* what;
        // Pixels from the joystick's centre, divided by the radius of 100 to give the direction.
        Vec2 offset;
        // In order: dead zone as a share of the radius, allowed axes, snap x, snap y.
        JoystickSettings settings;
        Vec2 expected;
    };
    const float r = 100;
    // Clamping keeps the direction: (300, 400) is 500 long and becomes (0.6, 0.8). Past the dead
    // zone the value is not rescaled, so 30 pixels give 0.3. The axis choice comes before the dead
    // zone: (90, 10) kept to vertical leaves 0.1, which is under 0.2 and gives zero. Snapping both
    // axes weighs the angle, so (10, 60) becomes straight up and not a diagonal.
    const Case cases[] = {
        {"half way right", {50, 0}, {}, {0.5f, 0}},
        {"beyond the rim is clamped", {300, 400}, {}, {0.6f, 0.8f}},
        {"inside the dead zone", {10, 10}, {0.2f, JoystickAxis::Both, false, false}, {0, 0}},
        {"just past the dead zone", {30, 0}, {0.2f, JoystickAxis::Both, false, false}, {0.3f, 0}},
        {"horizontal only", {40, 70}, {0, JoystickAxis::Horizontal, false, false}, {0.4f, 0}},
        {"vertical only", {40, -70}, {0, JoystickAxis::Vertical, false, false}, {0, -0.7f}},
        {"dead zone on the kept axis", {90, 10}, {0.2f, JoystickAxis::Vertical, false, false}, {0, 0}},
        {"snapped diagonal", {30, 35}, {0, JoystickAxis::Both, true, true}, {1, 1}},
        {"snapped near vertical", {10, 60}, {0, JoystickAxis::Both, true, true}, {0, 1}},
        {"snapped near horizontal", {-60, 10}, {0, JoystickAxis::Both, true, true}, {-1, 0}},
        {"snap x only", {30, 35}, {0, JoystickAxis::Both, true, false}, {1, 35.0f / 100}},
        {"single axis snaps to sign", {20, 0}, {0, JoystickAxis::Horizontal, true, false}, {1, 0}},
    };
    for (const Case& c : cases)
    {
        Vec2 d = joystickDirection(c.offset, r, c.settings);
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.what;
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f) << c.what;
    }
}

TEST_F(Widgets, JoystickAndLookAreaWithTwoThumbs)
{
    load();
    RectTransform& base = element("Joystick", nullptr, 100, 100, 200, 200);
    RectTransform& handle = element("Handle", &base.transform(), 0, 0, 60, 60);
    // Moves the handle from the base's corner to its centre, so it rests at (200, 200) and its
    // offset can be read directly from its screen centre.
    handle.anchorMin = handle.anchorMax = handle.pivot = {0.5f, 0.5f};
    handle.anchoredPosition = {};
    // Lets touches on the handle reach the base, which carries the joystick.
    handle.graphic()->raycastTarget = false;
    FixedJoystick& stick =
        base.gameObject().addComponent<FixedJoystick>([&](FixedJoystick& j) { j.handle = Ref<RectTransform>(handle); });
    // A look area elsewhere with a button of its own under the other thumb.
    RectTransform& look = element("Look", nullptr, 640, 0, 640, 720);
    // Gives the second touch a widget of its own to hold, so the test covers two pointers in use
    // at once.
    Slider& other = look.gameObject().addComponent<Slider>();
    (void)other;
    frame();

    touchDown(0, 250, 200); // centre (200, 200), 50 px right: 0.5
    touchDown(1, 960, 360);
    frame();
    EXPECT_NEAR(stick.direction().x, 0.5f, 1e-4f);
    EXPECT_NEAR(stick.direction().y, 0.0f, 1e-4f);
    EXPECT_NEAR(handle.screenRect().center().x, 250.0f, 1e-3f);

    // The finger is now outside the base, which ends at y 300, yet the joystick still follows it
    // by its id.
    touchMove(0, 200, 400); // far up: clamped to 1
    touchMove(1, 1000, 300);
    frame();
    EXPECT_NEAR(stick.direction().y, 1.0f, 1e-4f);
    EXPECT_NEAR(stick.direction().x, 0.0f, 1e-4f);

    touchUp(1); // the other thumb lets go; the joystick stays held
    frame();
    EXPECT_TRUE(stick.isHeld());
    EXPECT_NEAR(stick.direction().y, 1.0f, 1e-4f);
    touchUp(0);
    frame();
    // Letting go resets the direction to exactly zero, and the handle returns to the centre.
    EXPECT_EQ(stick.direction(), Vec2{});
    EXPECT_NEAR(handle.screenRect().center().x, 200.0f, 1e-3f);
}

TEST(ImageFill, RadialCoverage)
{
    struct Case
    {
        // In a unit square with y up; the angle is measured around its centre (0.5, 0.5).
        Vec2 point;
        float fill;
        // 0 starts at the bottom and 2 at the top.
        int origin;
        bool clockwise;
        bool covered;
    };
    // Clockwise from the bottom, the left side is a quarter turn away and the right side three
    // quarters, so a fill of 0.3 covers the left point. The last two rows pin the ends: the same
    // point is bare at 0 and covered at 1.
    const Case cases[] = {
        {{0.5f, 0.1f}, 0.01f, 0, true, true}, // right at the bottom origin
        {{0.9f, 0.5f}, 0.2f, 0, true, false}, // a quarter turn on, from the bottom clockwise: left side first
        {{0.1f, 0.5f}, 0.3f, 0, true, true},
        {{0.9f, 0.5f}, 0.3f, 0, false, true},  // counter-clockwise reaches the right side first
        {{0.5f, 0.9f}, 0.45f, 0, true, false}, // the top needs half a turn
        {{0.5f, 0.9f}, 0.55f, 0, true, true},
        {{0.5f, 0.9f}, 0.05f, 2, true, true}, // origin at the top
        {{0.3f, 0.3f}, 0.0f, 0, true, false},
        {{0.3f, 0.3f}, 1.0f, 0, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(radialFillCovers(c.point, c.fill, c.origin, c.clockwise), c.covered)
            << c.point.x << "," << c.point.y << " fill " << c.fill;
}

TEST_F(Widgets, ImageFillIsClampedAndDrawnInPart)
{
    load();
    RectTransform& r = element("Bar", nullptr, 0, 0, 200, 100);
    // The cast holds because element() adds a UiImage unless told otherwise.
    auto* img = static_cast<UiImage*>(r.graphic());
    img->type = ImageType::Filled;
    img->setFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
    img->setFillAmount(0.25f);
    frame();

    Draw2DList list;
    uiService(rt_).draw(list, nullptr);
    // The canvas has no graphic: one quad, a quarter of the width, from the left.
    ASSERT_EQ(list.quads().size(), 1u);
    EXPECT_FLOAT_EQ(list.quads()[0].rect.x, 0.0f);
    EXPECT_FLOAT_EQ(list.quads()[0].rect.w, 50.0f);
    EXPECT_FLOAT_EQ(list.quads()[0].rect.y, 720.0f - 100.0f);

    img->fillMethod = FillMethod::Vertical;
    img->fillOrigin = 1; // from the top
    // Emptied so that the count and index 0 below refer to the second drawing alone. No frame is
    // needed in between, as the fill settings do not alter the layout.
    list.clear();
    uiService(rt_).draw(list, nullptr);
    ASSERT_EQ(list.quads().size(), 1u);
    EXPECT_FLOAT_EQ(list.quads()[0].rect.h, 25.0f);
    EXPECT_FLOAT_EQ(list.quads()[0].rect.y, 620.0f);
    EXPECT_FLOAT_EQ(list.quads()[0].uv.h, 0.25f);
    // The texture is cut along with the quad: a quarter fill from the top shows the top quarter of
    // the image, not the whole image squashed.
    EXPECT_FLOAT_EQ(list.quads()[0].uv.y, 0.0f);
}

TEST_F(Widgets, LabelsDrawTheirGlyphsInsideTheirRectangle)
{
    Overlay2D& overlay = rt_.addService<Overlay2D>(1280, 720);
    load();
    RectTransform& r = element("Counter", nullptr, 100, 100, 300, 60, false);
    Label& label = r.gameObject().addComponent<Label>([](Label& l) {
        l.fontSize = 30;
        l.alignment = TextAlign::MiddleCenter;
    });
    label.setText("<b>3</b>/<color=#ff0000>8</color>");
    frame();

    // A reference to the overlay's own list, which the next frame() changes, so these quads are
    // checked before it.
    const auto& quads = overlay.list().quads();
    ASSERT_EQ(quads.size(), 3u); // one per visible character
    for (const auto& q : quads)
    {
        EXPECT_NE(q.texture, 0u);
        EXPECT_GE(q.rect.x, 100.0f);
        EXPECT_LE(q.rect.x + q.rect.w, 400.0f);
        // The label covers y 100 to 160 from the bottom, which is 560 to 620 in display rows.
        EXPECT_GE(q.rect.y, 720.0f - 160.0f); // display rows run down from the top
        EXPECT_LE(q.rect.y + q.rect.h, 720.0f - 100.0f);
    }
    EXPECT_EQ(quads[2].color, Color::red());
    EXPECT_NE(quads[0].texture, quads[1].texture); // bold has its own face

    // Hidden by a transparent group: nothing drawn, yet still laid out.
    r.gameObject().addComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0; });
    frame();
    EXPECT_TRUE(overlay.list().empty());
    // text() returns the markup as it was set, tags included, even though only three characters
    // were drawn.
    EXPECT_EQ(label.text(), "<b>3</b>/<color=#ff0000>8</color>");
}

} // namespace
} // namespace hf::test
