/*
 * Covers font loading, text measurement, wrapping, alignment, UTF-8 decoding and the 2D draw list
 * that text and quads go into. The font tests share one default font and mostly compare
 * measurements with each other, so they hold without knowing exact glyph sizes. The last test
 * follows an overlay through a frame, then follows a texture id from registration through update
 * and release to reuse.
 */
#include "platform/render/Font.h"
#include "platform/core/Log.h"
#include "platform/render/Draw2D.h"

#include <gtest/gtest.h>

namespace hf
{

namespace
{
// The font is loaded on the first call and then shared. A failed load is kept as well, so each
// later call would return the same null pointer.
std::shared_ptr<Font> font()
{
    static std::shared_ptr<Font> f = Font::loadDefault();
    return f;
}

Rect boundsOf(const std::vector<GlyphQuad>& q)
{
    // The bounds start inside out, so the first quad replaces all four. An empty list would give a
    // large negative size.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const GlyphQuad& g : q)
    {
        x0 = std::min(x0, g.rect.x);
        y0 = std::min(y0, g.rect.y);
        x1 = std::max(x1, g.rect.x + g.rect.w);
        y1 = std::max(y1, g.rect.y + g.rect.h);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

TEST(Font, LoadsTheDefaultFontIntoAnAtlas)
{
    ASSERT_TRUE(font());
    EXPECT_GT(font()->atlas().w, 0);
    EXPECT_GT(font()->lineHeight(20), 19.5f);
    EXPECT_GT(font()->advance('W', 20), font()->advance('i', 20));
}

TEST(Font, MissingFileIsAnErrorNotACrash)
{
    LogCapture log;
    EXPECT_FALSE(Font::load("/nonexistent/font.ttf"));
    // Neither load may return a font, and the two failures together must log exactly one error.
    EXPECT_FALSE(Font::fromMemory({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(log.errors(), 1u);
}

TEST(Font, MeasureScalesWithSizeAndCountsLines)
{
    Vec2 one = font()->measure("Hello", 20);
    Vec2 two = font()->measure("Hello", 40);
    EXPECT_NEAR(two.x, one.x * 2, 0.01f);
    Vec2 lines = font()->measure("Hello\nworld, longer", 20);
    // Height is the number of lines times the line height, while width is that of the widest line.
    EXPECT_NEAR(lines.y, font()->lineHeight(20) * 2, 0.01f);
    EXPECT_GT(lines.x, one.x);
    EXPECT_EQ(font()->measure("", 20).x, 0.0f);
}

TEST(Font, WrapBreaksAtSpacesWithinTheWidth)
{
    std::string text = "the quick brown fox jumps over the lazy dog";
    // One extra unit keeps rounding from pushing "brown" to the next line. The text then breaks
    // into "the quick brown", "fox jumps over" and "the lazy dog", which gives the three lines
    // expected below.
    float width = font()->measure("the quick brown", 20).x + 1;
    Vec2 wrapped = font()->measure(text, 20, width);
    EXPECT_LE(wrapped.x, width);
    EXPECT_NEAR(wrapped.y, font()->lineHeight(20) * 3, 0.01f);
    // A single word longer than the width stays whole on its line.
    EXPECT_NEAR(font()->measure("unbreakable", 20, 5).y, font()->lineHeight(20), 0.01f);
}

TEST(Font, AlignmentPlacesTheTextInItsBox)
{
    Rect box{100, 50, 400, 200};
    struct Case
    {
        TextAlign align;
        int column, row; // 0 start, 1 centre, 2 end
    };
    for (Case c : {Case{TextAlign::UpperLeft, 0, 0}, Case{TextAlign::MiddleCenter, 1, 1},
                   Case{TextAlign::LowerRight, 2, 2}, Case{TextAlign::UpperRight, 2, 0}})
    {
        Rect b = boundsOf(font()->layout("Hushfall", box, 30, c.align));
        float cx = b.x + b.w / 2, cy = b.y + b.h / 2;
        float expectX = c.column == 0 ? box.x + b.w / 2 : c.column == 1 ? box.x + box.w / 2 : box.x + box.w - b.w / 2;
        // The 20 is a rough half line at size 30, giving centres near 70, 150 and 230. The
        // tolerance is wider than for x because the bounds depend on which letters rise or hang.
        float expectY = c.row == 0 ? box.y + 20 : c.row == 1 ? box.y + box.h / 2 : box.y + box.h - 20;
        EXPECT_NEAR(cx, expectX, 6.0f) << int(c.align);
        EXPECT_NEAR(cy, expectY, 12.0f) << int(c.align);
    }
}

TEST(Font, GlyphsKeepTheirTextOffsetsAndSkipSpaces)
{
    // Four characters in five bytes give three quads, because the space has none. Offsets count
    // bytes and include the space, so "b" is at 2.
    auto q = font()->layout("a b\xC3\xA9", {0, 0, 300, 50}, 20, TextAlign::UpperLeft);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].textOffset, 0u);
    EXPECT_EQ(q[1].textOffset, 2u);
    EXPECT_EQ(q[2].textOffset, 3u) << "é starts at byte 3";
    for (const GlyphQuad& g : q)
    {
        EXPECT_GT(g.uv.w, 0);
        EXPECT_LE(g.uv.x + g.uv.w, 1.0f);
    }
}

TEST(Font, Utf8DecodingReplacesBrokenSequences)
{
    struct Case
    {
        std::string text;
        uint32_t cp;
        size_t next;
    };
    // A lead byte without its continuation and a stray continuation byte each give U+FFFD and
    // advance one byte, so a loop over broken text still moves forward.
    for (const Case& c : {Case{"A", 'A', 1}, Case{"\xC3\xA9", 0xE9, 2}, Case{"\xE2\x82\xAC", 0x20AC, 3},
                          Case{"\xC3", 0xFFFD, 1}, Case{"\x80", 0xFFFD, 1}})
    {
        size_t i = 0;
        EXPECT_EQ(decodeUtf8(c.text, i), c.cp);
        EXPECT_EQ(i, c.next);
    }
}

TEST(Draw2D, ListKeepsOrderClipsAndTextures)
{
    Overlay2D overlay;
    Image img(2, 2);
    TextureId id = overlay.registerTexture(img);
    EXPECT_NE(id, 0u);
    Draw2DList& l = overlay.list();
    l.quad({0, 0, 10, 10}, Color::red());
    l.pushClip({0, 0, 100, 100});
    l.pushClip({50, 50, 100, 100});
    l.quad({1, 1, 2, 2}, Color::white(), id);
    l.popClip();
    l.popClip();
    l.quad({3, 3, 2, 2}, Color::blue());
    ASSERT_EQ(l.quads().size(), 3u);
    // A quad stores an index into clips(), with -1 for no clip. The last quad gets -1 again once
    // both clips are popped.
    EXPECT_EQ(l.quads()[0].clip, -1);
    EXPECT_EQ(l.clips()[size_t(l.quads()[1].clip)], Rect(50, 50, 50, 50)) << "nested clips intersect";
    EXPECT_EQ(l.quads()[1].texture, id);
    EXPECT_EQ(l.quads()[2].clip, -1);
    overlay.beginFrame();
    EXPECT_TRUE(overlay.list().empty());

    uint32_t v = overlay.textures().version(id);
    EXPECT_TRUE(overlay.updateTexture(id, Image(4, 4)));
    // The id stays the same when the image is replaced, even at another size, so the version is
    // what tells a user of the texture that it changed.
    EXPECT_GT(overlay.textures().version(id), v);
    overlay.releaseTexture(id);
    EXPECT_FALSE(overlay.textures().find(id));
    EXPECT_FALSE(overlay.updateTexture(id, img));
    EXPECT_EQ(overlay.registerTexture(img), id) << "freed ids are reused";
}

} // namespace hf
