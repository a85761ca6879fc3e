/*
 * Checks the two stages of rich text: parseRichText() cuts markup into styled spans, and
 * layoutText() sets those spans into lines inside a box. Fixed metrics stand in for a real font,
 * so that every position can be worked out by hand.
 */
#include "platform/ui/RichText.h"
#include "platform/render/Font.h"

#include <gtest/gtest.h>

namespace hf
{
namespace
{

// Every character 10 wide at size 10 (scaled with size), bold 12.
struct FixedMetrics : TextMetrics
{
    // The character itself is ignored, so a line's width is just its character count times the
    // size, or 1.2 times that in bold.
    float advance(uint32_t, float size, bool bold) const override { return size * (bold ? 1.2f : 1.0f); }
    // At size 10 a line is 15 high with its baseline 10 below the top; at size 20 these are 30 and
    // 20.
    float lineHeight(float size, bool) const override { return size * 1.5f; }
    float ascent(float size, bool) const override { return size; }
};

TEST(RichText, TagsSplitTheTextIntoStyledSpans)
{
    auto spans = parseRichText("a<b>b<color=#ff0000>c</color></b><size=20>d</size><i>e</i>", Color::white(), 10, false);
    // Stops the test here on a wrong count, since the checks below index the spans directly.
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_FALSE(spans[0].bold);
    EXPECT_EQ(spans[1].text, "b");
    EXPECT_TRUE(spans[1].bold);
    EXPECT_EQ(spans[2].text, "c");
    EXPECT_TRUE(spans[2].bold);
    EXPECT_EQ(spans[2].color, Color::red());
    EXPECT_EQ(spans[3].text, "d");
    EXPECT_FLOAT_EQ(spans[3].size, 20.0f);
    EXPECT_EQ(spans[4].text, "e");

    // Unknown or malformed tags, and unmatched closers, stay as text.
    const struct
    {
        // The last row is the counterpart to the rest: a colour name and an eight-digit colour are
        // accepted, so their tags vanish.
        const char* in;
        const char* out;
    } literal[] = {
        {"<u>x</u>", "<u>x</u>"},   {"<color=#12>x</color>", "<color=#12>x</color>"},
        {"1 < 2 > 0", "1 < 2 > 0"}, {"x</b>", "x</b>"},
        {"<size=0>x", "<size=0>x"}, {"<color=red>R</color> <color=#00ff0080>G</color>", "R G"},
    };
    for (const auto& c : literal)
        EXPECT_EQ(stripRichText(c.in), c.out) << c.in;
    auto alpha = parseRichText("<color=#00ff0080>G</color>", Color::white(), 10, false);
    // The fourth pair of hex digits is the alpha: 80 is 128 of 255.
    EXPECT_NEAR(alpha[0].color.a, 128.0f / 255.0f, 1e-4f);
}

TEST(RichText, WrapsAtSpacesAndAligns)
{
    FixedMetrics m;
    auto lines = [&](const char* text, float width, bool wrap, TextAlign align = TextAlign::UpperLeft) {
        TextBox box;
        box.width = width;
        // Tall enough that no line is cut for height in the cases using this helper.
        box.height = 1000;
        box.align = align;
        box.wrap = wrap;
        return layoutText(parseRichText(text, Color::white(), 10, false), box, m);
    };
    auto joined = [](const TextLine& l) {
        std::string s;
        for (const auto& r : l.runs)
            s += r.text;
        return s;
    };

    TextLayout a = lines("aaa bbb ccc", 75, true);
    ASSERT_EQ(a.lines.size(), 2u);
    // Seven characters take 70 of the 75; adding " ccc" would need 110. The space at the break
    // belongs to neither line.
    EXPECT_EQ(joined(a.lines[0]), "aaa bbb");
    EXPECT_EQ(joined(a.lines[1]), "ccc");
    EXPECT_FLOAT_EQ(a.lines[1].top, 15.0f);

    TextLayout noWrap = lines("aaa bbb ccc", 75, false);
    EXPECT_EQ(noWrap.lines.size(), 1u);
    // The single line keeps its full 11 x 10 width, past the box's 75.
    EXPECT_FLOAT_EQ(noWrap.size.x, 110.0f);

    TextLayout longWord = lines("abcdefgh", 35, true); // broken between characters
    ASSERT_EQ(longWord.lines.size(), 3u);
    // Three characters fit in 35, so the word falls into abc, def and gh.
    EXPECT_EQ(joined(longWord.lines[0]), "abc");

    TextLayout forced = lines("ab\ncd", 500, true);
    EXPECT_EQ(forced.lines.size(), 2u);

    TextLayout right = lines("ab", 100, true, TextAlign::MiddleRight);
    // Two characters are 20 wide, so right alignment starts them at 100 - 20 = 80.
    EXPECT_FLOAT_EQ(right.lines[0].runs[0].x, 80.0f);
    EXPECT_FLOAT_EQ(right.lines[0].top, (1000.0f - 15.0f) / 2);

    // Mixed sizes: the line is as tall as its largest run.
    TextLayout mixed = lines("a<size=20>B</size>", 500, true);
    EXPECT_FLOAT_EQ(mixed.lines[0].height, 30.0f);
    EXPECT_FLOAT_EQ(mixed.lines[0].baseline, 20.0f);
    EXPECT_FLOAT_EQ(mixed.lines[0].runs[1].x, 10.0f);

    // Truncation drops lines that do not fit; at least one line stays.
    TextBox small;
    small.width = 35;
    // Room for one line of 15; a second would end at 30.
    small.height = 20;
    small.align = TextAlign::UpperLeft;
    TextLayout cut = layoutText(parseRichText("aaa bbb ccc", Color::white(), 10, false), small, m);
    EXPECT_EQ(cut.lines.size(), 1u);
}

} // namespace
} // namespace hf
