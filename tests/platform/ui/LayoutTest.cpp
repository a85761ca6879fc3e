/*
 * Checks how the canvas scale, anchors, pivots and layout groups turn settings into screen
 * rectangles. The scale test calls Canvas directly with made-up screen sizes; the others load the
 * fixture's scene, add elements, run a frame and compare screenRect() with pixels worked out by
 * hand. Where a test changes a setting midway, it runs another frame before it looks again.
 */
#include "UiFixture.h"

#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <cmath>

namespace hf::test
{
namespace
{

// Takes the left, bottom, right and top edges with y up, whereas element() takes a corner plus
// width and height. The tolerance leaves room for widths such as 113.33 that have no exact float.
void expectRect(const UiRect& r, float x0, float y0, float x1, float y1)
{
    EXPECT_NEAR(r.min.x, x0, 1e-3f);
    EXPECT_NEAR(r.min.y, y0, 1e-3f);
    EXPECT_NEAR(r.max.x, x1, 1e-3f);
    EXPECT_NEAR(r.max.y, y1, 1e-3f);
}

TEST(CanvasScale, FollowsReferenceResolution)
{
    struct Case
    {
        Vec2 screen;
        float match;
        float expected;
    };
    // Reference 1920 x 1080.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},           // design size
        {{960, 540}, 0.5f, 0.5f},             // same shape, half size
        {{1080, 1920}, 0.0f, 1080.0f / 1920}, // portrait, follow width
        {{1080, 1920}, 1.0f, 1920.0f / 1080}, // portrait, follow height
        {{2340, 1080}, 1.0f, 1.0f},           // wide phone, follow height
        {{1080, 1920}, 0.5f, 1.0f},           // logarithmic blend of 0.5625 and 1.777
    };
    for (const Case& c : cases)
    {
        // No scene is needed, as scaleFactorFor() gets the screen size as an argument. The
        // reference resolution is not set, so the cases rest on the Canvas default.
        Canvas canvas;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactorFor(c.screen), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

class RectLayout : public UiFixture
{};

TEST_F(RectLayout, AnchorsPivotOffsetsAndScale)
{
    load();
    struct Case
    {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        float x0, y0, x1, y1;
    };
    // With split anchors the size is added to the anchor span: the stretched case is 1280 - 20 =
    // 1260 wide and 720 - 40 = 680 high, centred. With joined anchors it is the size itself: the
    // top-right pivot lands at (1270, 710) and the box reaches back to (1170, 660).
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, 590, 335, 690, 385},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, 1170, 660, 1270, 710},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, 10, 20, 1270, 700},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}, 0, 5, 1280, 85},
    };
    for (const Case& c : cases)
    {
        GameObject& o = scene_->createObject(c.what, &canvasRect_->transform());
        auto& r = o.addComponent<RectTransform>([&](RectTransform& rt) {
            rt.anchorMin = c.anchorMin;
            rt.anchorMax = c.anchorMax;
            rt.pivot = c.pivot;
            rt.anchoredPosition = c.position;
            rt.sizeDelta = c.size;
        });
        frame();
        // A failure inside expectRect() reports the helper's own line, so the trace is what tells
        // the cases apart.
        SCOPED_TRACE(c.what);
        expectRect(r.screenRect(), c.x0, c.y0, c.x1, c.y1);
    }

    // A parent scaled by 0.5 about its pivot scales its children with it.
    RectTransform& parent = element("parent", nullptr, 100, 100, 200, 200, false);
    // element() put the pivot at the lower-left corner. Moving it to the centre needs the position
    // moved to (200, 200) too, so that the unscaled box stays at 100..300; halved about 200 it
    // becomes 150..250.
    parent.pivot = {0.5f, 0.5f};
    parent.anchoredPosition = {200, 200};
    parent.transform().setLocalScale({0.5f, 0.5f, 1});
    RectTransform& child = element("child", &parent.transform(), 0, 0, 100, 100, false);
    frame();
    expectRect(parent.screenRect(), 150, 150, 250, 250);
    // The child starts at the parent's scaled lower-left corner, and its 100 units shrink to 50
    // pixels.
    expectRect(child.screenRect(), 150, 150, 200, 200);
}

TEST_F(RectLayout, CanvasScalesWithScreen)
{
    load();
    // The fixture sets ConstantPixelSize, under which the reference resolution would not double
    // anything, so the mode has to change first.
    canvas_->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas_->referenceResolution = {640, 360};
    canvas_->matchWidthOrHeight = 1.0f;
    RectTransform& r = element("box", nullptr, 10, 10, 100, 50, false);
    frame();
    // 1280 x 720 is twice the reference: everything doubles.
    EXPECT_FLOAT_EQ(canvas_->scaleFactor(), 2.0f);
    expectRect(r.screenRect(), 20, 20, 220, 120);
}

TEST_F(RectLayout, HorizontalAndVerticalGroups)
{
    load();
    RectTransform& row = element("row", nullptr, 0, 0, 400, 100, false);
    auto& h = row.gameObject().addComponent<HorizontalLayoutGroup>([](HorizontalLayoutGroup& g) {
        g.padding = {10, 10, 10, 10};
        g.spacing = 20;
        g.childControlWidth = true;
        g.childControlHeight = true;
    });
    RectTransform* cells[3];
    for (int i = 0; i < 3; ++i)
        cells[i] = &element("cell" + std::to_string(i), &row.transform(), 0, 0, 10, 10, false);
    // An ignored element keeps its own place.
    RectTransform& free = element("free", &row.transform(), 5, 5, 7, 7, false);
    // If this fourth child took part, the cells would be (400 - 20 - 60) / 4 = 80 wide instead of
    // 113.33.
    free.gameObject().addComponent<LayoutElement>([](LayoutElement& e) { e.ignoreLayout = true; });
    frame();
    // (400 - 20 padding - 40 spacing) / 3 = 113.33 each, full inner height.
    float w = (400.0f - 20 - 40) / 3;
    // Cell 1 starts at 10 + 133.33 = 143.33, and cell 2 ends at 390, exactly at the right padding.
    for (int i = 0; i < 3; ++i)
        expectRect(cells[i]->screenRect(), 10 + i * (w + 20), 10, 10 + i * (w + 20) + w, 90);
    expectRect(free.screenRect(), 5, 5, 12, 12);

    // Without size control, children keep their size and are aligned.
    h.childControlWidth = h.childControlHeight = false;
    // Expansion has to go as well, so that the children pack into one block that the alignment can
    // centre.
    h.childForceExpandWidth = false;
    h.childAlignment = TextAlign::MiddleCenter;
    for (auto* c : cells)
        c->sizeDelta = {50, 20};
    frame();
    // Block of 3 x 50 + 2 x 20 = 190, centred in 380 from x = 10: starts at 105.
    expectRect(cells[0]->screenRect(), 105, 40, 155, 60);
    // Each cell starts 50 + 20 = 70 after the one before, so cell 2 is at 105 + 140 = 245.
    // Vertically, 20 is centred in the inner 10..90, which gives 40..60.
    expectRect(cells[2]->screenRect(), 245, 40, 295, 60);

    RectTransform& column = element("column", nullptr, 500, 0, 100, 300, false);
    column.gameObject().addComponent<VerticalLayoutGroup>([](VerticalLayoutGroup& g) {
        g.spacing = 10;
        g.childForceExpandHeight = false;
    });
    RectTransform& a = element("a", &column.transform(), 0, 0, 100, 40, false);
    RectTransform& b = element("b", &column.transform(), 0, 0, 60, 30, false);
    frame();
    // Top down from the column's top edge (y = 300).
    expectRect(a.screenRect(), 500, 260, 600, 300);
    // One spacing of 10 below a's lower edge at 260 puts b's top at 250. Its own width of 60 is
    // kept, against the left edge.
    expectRect(b.screenRect(), 500, 220, 560, 250);
}

TEST_F(RectLayout, GridFillsRowsFromTheStartCorner)
{
    load();
    RectTransform& grid = element("grid", nullptr, 0, 0, 330, 500, false);
    auto& g = grid.gameObject().addComponent<GridLayoutGroup>([](GridLayoutGroup& gl) {
        gl.cellSize = {100, 50};
        gl.spacing = {10, 5};
    });
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(&element("c" + std::to_string(i), &grid.transform(), 0, 0, 1, 1, false));
    frame();
    // Three columns fit in 330; cell 3 starts the second row.
    expectRect(cells[0]->screenRect(), 0, 450, 100, 500);
    expectRect(cells[2]->screenRect(), 220, 450, 320, 500);
    expectRect(cells[3]->screenRect(), 0, 395, 100, 445);

    g.constraint = GridConstraint::FixedColumnCount;
    g.constraintCount = 2;
    // The start corner changes the order of filling, while the block itself stays at the grid's
    // upper left: 210 wide and 3 x 50 + 2 x 5 = 160 high, so its bottom is at 340. Cell 0 takes
    // the right column of that bottom row and cell 1 goes to its left.
    g.startCorner = GridCorner::LowerRight;
    frame();
    // Two columns, three rows, filled from the lower right.
    expectRect(cells[0]->screenRect(), 110, 340, 210, 390);
    expectRect(cells[1]->screenRect(), 0, 340, 100, 390);
}

} // namespace
} // namespace hf::test
