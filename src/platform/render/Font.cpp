/*
 * Turns TrueType data into an atlas image and a sorted glyph table, then places text from these
 * two without reading the font bytes again. load and fromMemory hand out a Font after bake has
 * succeeded, so the other methods can divide by bakeSize_. Text goes through decodeUtf8 to a code
 * point, through glyph to its packed box, and then into widths or quads. breakLines holds the
 * wrapping rules that measure and layout share, while drawLine skips it. drawLine puts texture_ on
 * its quads, so setTexture has to come first.
 */
#include "platform/render/Font.h"

#include "platform/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <fstream>
#include <iterator>

namespace hf
{

// Defined here so that the header needs no stb_truetype type.
struct Font::Glyph
{
    uint32_t codepoint;
    stbtt_packedchar packed;
};

namespace
{

// A run of consecutive code points: {0x2018, 2} stands for U+2018 and U+2019. The runs in kRanges
// must stay ascending and apart, because glyph does a binary search in the table built from them.
struct CodeRange
{
    int first, count;
};

// Latin text with the usual typographic extras.
constexpr CodeRange kRanges[] = {
    {32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1},
};

// Not in kRanges, so a bad byte ends up drawn as '?' through the fallback in glyph.
constexpr uint32_t kReplacement = 0xFFFD;

} // namespace

// Needs i < text.size() on entry and moves i on by at least one byte, so loops over text end even
// on bad input. Example: 0xC3 0xA9 has one extra byte; 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 gives
// 233, which is é.
uint32_t decodeUtf8(std::string_view text, size_t& i)
{
    auto byte = [&](size_t k) { return uint8_t(text[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80)
        return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
    if (extra < 0)
        return kReplacement;
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k)
    {
        // The byte that breaks the sequence isn't consumed, so it is read afresh as the start of
        // the next character. A sequence cut off by the end of the text stops here too.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

std::shared_ptr<Font> Font::load(const std::string& ttfPath, float bakePixelSize)
{
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in)
    {
        Log::error("Font: cannot open '" + ttfPath + "'");
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = fromMemory(std::move(bytes), bakePixelSize);
    if (!font)
        Log::error("Font: '" + ttfPath + "' is not a usable TrueType font");
    return font;
}

std::shared_ptr<Font> Font::fromMemory(std::vector<uint8_t> ttf, float bakePixelSize)
{
    if (ttf.size() < 12 || bakePixelSize <= 0.0f)
        return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->ttf_ = std::move(ttf);
    if (!font->bake(bakePixelSize))
        return nullptr;
    return font;
}

std::string Font::defaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::shared_ptr<Font> Font::loadDefault() { return load(defaultPath()); }

// Stands in this file because destroying glyphs_ needs the complete Glyph.
Font::~Font() = default;

// Fills atlas_, glyphs_ and the vertical metrics. False when the data can't be read as a font or
// the glyphs don't fit even in a 4096 x 4096 atlas; fromMemory then drops the half-filled Font.
bool Font::bake(float bakePixelSize)
{
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(ttf_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, ttf_.data(), offset))
        return false;
    bakeSize_ = bakePixelSize;
    float scale = stbtt_ScaleForPixelHeight(&info, bakePixelSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = float(asc) * scale;
    descent_ = float(desc) * scale;
    lineGap_ = float(gap) * scale;

    constexpr size_t rangeCount = std::size(kRanges);
    int total = 0;
    for (const CodeRange& r : kRanges)
        total += r.count;
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(total));

    // Tries 512, 1024, 2048 and 4096 texels a side and keeps the first that holds all 200 glyphs.
    // Two texels of padding keep linear filtering from picking up a neighbour's edge.
    for (int side = 512; side <= 4096; side *= 2)
    {
        std::vector<uint8_t> alpha(size_t(side) * size_t(side), 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 2, nullptr))
            return false;
        stbtt_pack_range ranges[rangeCount];
        int at = 0;
        for (size_t i = 0; i < rangeCount; ++i)
        {
            ranges[i] = {};
            ranges[i].font_size = bakePixelSize;
            ranges[i].first_unicode_codepoint_in_range = kRanges[i].first;
            ranges[i].num_chars = kRanges[i].count;
            // The runs lie end to end in packed: the second starts at 95, the third at 95 + 96 =
            // 191. The loop that fills glyphs_ walks them in the same order.
            ranges[i].chardata_for_range = packed.data() + at;
            at += kRanges[i].count;
        }
        int ok = stbtt_PackFontRanges(&pc, ttf_.data(), 0, ranges, int(rangeCount));
        stbtt_PackEnd(&pc);
        if (!ok)
            continue;

        atlas_ = Image(side, side);
        for (size_t p = 0; p < alpha.size(); ++p)
        {
            uint8_t* px = &atlas_.rgba[p * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = alpha[p];
        }
        glyphs_.clear();
        at = 0;
        for (const CodeRange& r : kRanges)
            for (int k = 0; k < r.count; ++k)
                glyphs_.push_back({uint32_t(r.first + k), packed[size_t(at++)]});
        return true;
    }
    return false;
}

// Falls back to '?' for a code point outside the table. The call repeats once at most, since a
// failed search for '?' itself gives null, as with an empty table.
const Font::Glyph* Font::glyph(uint32_t codepoint) const
{
    // Ranges are ascending, so the glyph table is sorted.
    auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                               [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
    if (it != glyphs_.end() && it->codepoint == codepoint)
        return &*it;
    if (codepoint != '?')
        return glyph('?');
    return nullptr;
}

float Font::lineHeight(float pixelSize) const { return (ascent_ - descent_ + lineGap_) * (pixelSize / bakeSize_); }

float Font::ascent(float pixelSize) const { return ascent_ * (pixelSize / bakeSize_); }

float Font::advance(uint32_t codepoint, float pixelSize) const
{
    const Glyph* g = glyph(codepoint);
    return g ? g->packed.xadvance * (pixelSize / bakeSize_) : 0.0f;
}

float Font::width(std::string_view text, size_t begin, size_t end, float pixelSize) const
{
    float w = 0;
    for (size_t i = begin; i < end;)
        w += advance(decodeUtf8(text, i), pixelSize);
    return w;
}

// Cuts at '\n' first, then at spaces when wrapWidth is above zero; the newline or space at a cut
// belongs to neither line. Empty text gives no lines, while an "a" followed by '\n' gives two, the
// second empty.
std::vector<Font::Line> Font::breakLines(std::string_view text, float pixelSize, float wrapWidth) const
{
    std::vector<Line> lines;
    if (text.empty())
        return lines;
    size_t pos = 0;
    while (true)
    {
        size_t nl = text.find('\n', pos);
        size_t paraEnd = nl == std::string_view::npos ? text.size() : nl;
        size_t lineStart = pos;
        if (wrapWidth > 0.0f)
        {
            size_t i = pos;
            size_t lastBreak = std::string_view::npos;
            while (i < paraEnd)
            {
                size_t wordEnd = text.find(' ', i);
                if (wordEnd == std::string_view::npos || wordEnd > paraEnd)
                    wordEnd = paraEnd;
                // Example with words 20 wide, spaces 5 wide and a limit of 50: "aa bb" is 45 and
                // fits, "aa bb cc" is 70, so the line ends at byte 5 and the next starts at byte
                // 6. A single word over the limit has no earlier space to cut at and sticks out.
                if (width(text, lineStart, wordEnd, pixelSize) > wrapWidth && lastBreak != std::string_view::npos)
                {
                    lines.push_back({lineStart, lastBreak, width(text, lineStart, lastBreak, pixelSize)});
                    lineStart = lastBreak + 1;
                    lastBreak = std::string_view::npos;
                    continue; // the same word again, now first on its line
                }
                if (wordEnd >= paraEnd)
                    break;
                lastBreak = wordEnd;
                i = wordEnd + 1;
            }
        }
        lines.push_back({lineStart, paraEnd, width(text, lineStart, paraEnd, pixelSize)});
        if (nl == std::string_view::npos)
            break;
        pos = nl + 1;
    }
    return lines;
}

Vec2 Font::measure(std::string_view text, float pixelSize, float wrapWidth) const
{
    auto lines = breakLines(text, pixelSize, wrapWidth);
    float w = 0;
    for (const Line& l : lines)
        w = std::max(w, l.width);
    return {w, float(lines.size()) * lineHeight(pixelSize)};
}

void Font::drawLine(Draw2DList& list, std::string_view text, Vec2 topLeft, float pixelSize, Color color) const
{
    const float s = pixelSize / bakeSize_;
    const float iw = float(atlas_.w), ih = float(atlas_.h);
    const float baseline = topLeft.y + ascent(pixelSize);
    float x = topLeft.x;
    for (size_t i = 0; i < text.size();)
    {
        const Glyph* g = glyph(decodeUtf8(text, i));
        if (!g)
            continue;
        const stbtt_packedchar& p = g->packed;
        // A glyph without ink, such as a space, has an empty box: it moves the pen but adds no
        // quad.
        if (p.x1 > p.x0 && p.y1 > p.y0)
            list.quad({x + p.xoff * s, baseline + p.yoff * s, (p.xoff2 - p.xoff) * s, (p.yoff2 - p.yoff) * s}, color,
                      texture_, {p.x0 / iw, p.y0 / ih, (p.x1 - p.x0) / iw, (p.y1 - p.y0) / ih});
        x += p.xadvance * s;
    }
}

std::vector<GlyphQuad> Font::layout(std::string_view text, Rect box, float pixelSize, TextAlign align, bool wrap) const
{
    std::vector<GlyphQuad> out;
    auto lines = breakLines(text, pixelSize, wrap ? box.w : 0.0f);
    if (lines.empty())
        return out;
    const float s = pixelSize / bakeSize_;
    const float lh = lineHeight(pixelSize);
    const float total = lh * float(lines.size());
    // Relies on the order in TextAlign: LowerCenter is 7, so column is 7 % 3 = 1 and row is 7 / 3
    // = 2.
    const int column = int(align) % 3; // left, centre, right
    const int row = int(align) / 3;    // upper, middle, lower
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - total) * 0.5f : box.y + box.h - total;
    const float iw = float(atlas_.w), ih = float(atlas_.h);

    for (const Line& line : lines)
    {
        float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - line.width) * 0.5f : box.x + box.w - line.width;
        float baseline = y + ascent(pixelSize);
        for (size_t i = line.begin; i < line.end;)
        {
            size_t at = i;
            const Glyph* g = glyph(decodeUtf8(text, i));
            if (!g)
                continue;
            const stbtt_packedchar& p = g->packed;
            if (p.x1 > p.x0 && p.y1 > p.y0)
            {
                Rect rect{x + p.xoff * s, baseline + p.yoff * s, (p.xoff2 - p.xoff) * s, (p.yoff2 - p.yoff) * s};
                Rect uv{p.x0 / iw, p.y0 / ih, (p.x1 - p.x0) / iw, (p.y1 - p.y0) / ih};
                out.push_back({rect, uv, at});
            }
            x += p.xadvance * s;
        }
        y += lh;
    }
    return out;
}

} // namespace hf
