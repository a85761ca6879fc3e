#include "UiFixture.h"

#include "platform/render/Draw2D.h"

#include <array>

namespace hf::test
{

namespace
{

void expectCorners(const Draw2DQuad& q, std::array<Vec2, 4> expected)
{
    const std::array<Vec2, 4> corners = quadCorners(q);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f) << "corner " << i;
    }
}

} // namespace

TEST(TurnedQuads, TurnCounterClockwiseAsSeenAboutTheirPivot)
{
    Draw2DList list;
    // A 20 x 10 bar right of (100, 100), turned a quarter: it points up
    // (smaller y, rows run down the screen).
    list.rotatedQuad({100, 95, 20, 10}, Mathf::Pi / 2, {100, 100}, Color::white());
    list.quad({0, 0, 4, 4}, Color::white());
    ASSERT_EQ(list.quads().size(), 2u);
    expectCorners(list.quads()[0], {Vec2{95, 100}, Vec2{95, 80}, Vec2{105, 80}, Vec2{105, 100}});
    expectCorners(list.quads()[1], {Vec2{0, 0}, Vec2{4, 0}, Vec2{4, 4}, Vec2{0, 4}});
}

TEST(TurnedQuads, NestedTurnsCompose)
{
    Draw2DList list;
    list.pushTurn(Turn2D::about(Mathf::Pi / 2, {0, 0}));
    list.pushTurn(Turn2D::about(Mathf::Pi / 2, {10, 0}));
    list.quad({10, 0, 0, 0}, Color::white());
    list.popTurn();
    list.quad({10, 0, 0, 0}, Color::white());
    list.popTurn();
    list.popTurn(); // one too many is harmless
    list.quad({10, 0, 0, 0}, Color::white());
    // (10, 0) stays under the inner turn; the outer one takes it to (0, -10).
    EXPECT_NEAR(quadCorners(list.quads()[0])[0].x, 0.0f, 1e-4f);
    EXPECT_NEAR(quadCorners(list.quads()[0])[0].y, -10.0f, 1e-4f);
    EXPECT_NEAR(quadCorners(list.quads()[1])[0].y, -10.0f, 1e-4f);
    EXPECT_TRUE(list.quads()[2].turn.identity());
}

class TurnedElements : public UiFixture
{};

TEST_F(TurnedElements, AnElementsRotationTurnsItAndItsChildrenAboutItsPivot)
{
    load();
    // A 100 x 100 frame at (200, 200) with its pivot at its centre (250, 250)
    // and a bar along its right edge.
    RectTransform& frameRect = element("Frame", nullptr, 200, 200, 100, 100, false);
    frameRect.pivot = {0.5f, 0.5f};
    frameRect.anchoredPosition = {250, 250};
    element("Right", &frameRect.transform(), 90, 45, 10, 10);
    frameRect.rotation = 90.0f;
    frame();

    Draw2DList list;
    uiService(rt_).draw(list, nullptr);
    ASSERT_EQ(list.quads().size(), 1u);
    // The right edge's bar now sits on top: screen y 250 + 45 .. 250 + 50 up.
    const std::array<Vec2, 4> c = quadCorners(list.quads()[0]);
    float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
    for (Vec2 p : c)
    {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 245.0f, 1e-3f);
    EXPECT_NEAR(maxX, 255.0f, 1e-3f);
    EXPECT_NEAR(minY, 720.0f - 300.0f, 1e-3f);
    EXPECT_NEAR(maxY, 720.0f - 290.0f, 1e-3f);
    // Pointer tests ignore the turn: the bar is still hit where it was laid out.
    EXPECT_EQ(uiService(rt_).raycast({295, 250}), &frameRect.transform().child(0)->gameObject());
}

} // namespace hf::test
