/*
 * Turns marked-up text into placed lines in two passes. parseRichText cuts the text into styled
 * spans, keeping a stack of styles for nested tags. layoutText then decodes the spans into one
 * flat list of characters, picks line breaks on it and rebuilds styled runs for each line. Runs
 * refer to spans by index, so the layout must be read together with the span vector it was made
 * from.
 */
#include "platform/ui/RichText.h"

#include "platform/render/Font.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace hf
{

namespace
{

// Takes a hex value or a name from the table, optionally in double quotes; names are
// case-sensitive. No result makes the caller keep the tag as text.
std::optional<Color> parseColor(std::string_view v)
{
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2)
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#')
    {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        uint32_t value = 0;
        auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (ec != std::errc() || p != hex.data() + hex.size())
            return std::nullopt;
        if (hex.size() == 6)
            return Color::fromHex(value);
        // Eight digits carry alpha in the low byte: ff000080 gives colour ff0000 and alpha
        // 128/255, about 0.5.
        return Color::fromHex(value >> 8, float(value & 0xff) / 255.0f);
    }
    struct Named
    {
        std::string_view name;
        Color color;
    };
    static const Named kNamed[] = {
        {"white", Color::white()},   {"black", Color::black()},      {"red", Color::red()},
        {"green", Color::green()},   {"blue", Color::blue()},        {"yellow", Color::yellow()},
        {"grey", Color::gray()},     {"gray", Color::gray()},        {"orange", Color{1.0f, 0.65f, 0.0f, 1}},
        {"cyan", Color{0, 1, 1, 1}}, {"magenta", Color{1, 0, 1, 1}},
    };
    for (const auto& n : kNamed)
        if (n.name == v)
            return n.color;
    return std::nullopt;
}

std::optional<float> parseSize(std::string_view v)
{
    float f = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    if (ec != std::errc() || p != v.data() + v.size() || f <= 0)
        return std::nullopt;
    return f;
}

struct Style
{
    Color color;
    float size;
    bool bold;
};

enum class TagKind
{
    Bold,
    // Tracked so that its tags are removed, but Style has no field for it: the text looks the same
    // and is just split into another span.
    Italic,
    Color,
    Size
};

} // namespace

std::vector<TextSpan> parseRichText(std::string_view text, Color color, float size, bool bold, bool rich)
{
    std::vector<TextSpan> spans;
    std::vector<Style> stack{{color, size, bold}};
    std::vector<TagKind> open;
    std::string current;

    // Ends the current span with the style on top of the stack, so it has to run before the stack
    // changes. Two adjacent tags produce no empty span.
    auto flush = [&] {
        if (current.empty())
            return;
        const Style& s = stack.back();
        spans.push_back({std::move(current), s.color, s.size, s.bold});
        current.clear();
    };

    size_t i = 0;
    while (i < text.size())
    {
        if (!rich || text[i] != '<')
        {
            current += text[i++];
            continue;
        }
        size_t close = text.find('>', i);
        if (close == std::string_view::npos)
        {
            current += text[i++];
            continue;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        if (!tag.empty() && tag[0] == '/')
        {
            std::string_view name = tag.substr(1);
            std::optional<TagKind> kind;
            if (name == "b")
                kind = TagKind::Bold;
            else if (name == "i")
                kind = TagKind::Italic;
            else if (name == "color")
                kind = TagKind::Color;
            else if (name == "size")
                kind = TagKind::Size;
            // Only the innermost open tag can close. Closing bold while italic is innermost leaves
            // that closing tag as text, and bold stays on. Each entry in open has one in stack
            // above the base style, so both pop together and the base remains.
            if (kind && !open.empty() && open.back() == *kind)
            {
                flush();
                open.pop_back();
                stack.pop_back();
                handled = true;
            }
        }
        else
        {
            Style next = stack.back();
            std::optional<TagKind> kind;
            if (tag == "b")
            {
                next.bold = true;
                kind = TagKind::Bold;
            }
            else if (tag == "i")
                kind = TagKind::Italic;
            else if (tag.starts_with("color="))
            {
                if (auto c = parseColor(tag.substr(6)))
                {
                    // The tag's alpha is multiplied by the label's, so a label faded to 0.5 also
                    // fades its coloured words. It uses the base colour, not the enclosing tag's,
                    // so nested tags do not compound.
                    next.color = Color{c->r, c->g, c->b, c->a * color.a};
                    kind = TagKind::Color;
                }
            }
            else if (tag.starts_with("size="))
            {
                if (auto s = parseSize(tag.substr(5)))
                {
                    next.size = *s;
                    kind = TagKind::Size;
                }
            }
            if (kind)
            {
                flush();
                open.push_back(*kind);
                stack.push_back(next);
                handled = true;
            }
        }
        // An unrecognised tag gives up just its opening bracket as text; scanning resumes at the
        // next character, so a valid tag starting inside it is still found.
        if (handled)
            i = close + 1;
        else
            current += text[i++];
    }
    flush();
    return spans;
}

std::string stripRichText(std::string_view text)
{
    std::string out;
    for (const auto& s : parseRichText(text, Color::white(), 1, false))
        out += s.text;
    return out;
}

namespace
{

struct Item
{
    uint32_t cp;
    size_t span;
    size_t begin, end; // bytes in the span's text
    float advance;
};

} // namespace

TextLayout layoutText(const std::vector<TextSpan>& spans, const TextBox& box, const TextMetrics& metrics)
{
    std::vector<Item> items;
    for (size_t s = 0; s < spans.size(); ++s)
    {
        const std::string& t = spans[s].text;
        for (size_t i = 0; i < t.size();)
        {
            size_t at = i;
            uint32_t cp = decodeUtf8(t, i);
            float adv = cp == '\n' ? 0.0f : metrics.advance(cp, spans[s].size, spans[s].bold);
            items.push_back({cp, s, at, i, adv});
        }
    }

    // Break into lines of item ranges [begin, end).
    struct Range
    {
        size_t begin, end;
    };
    std::vector<Range> ranges;
    const bool wrap = box.wrap && box.width > 0;
    size_t lineStart = 0;
    float x = 0;
    constexpr size_t kNoSpace = ~size_t(0);
    size_t lastSpace = kNoSpace;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const Item& it = items[i];
        if (it.cp == '\n')
        {
            ranges.push_back({lineStart, i});
            lineStart = i + 1;
            x = 0;
            lastSpace = kNoSpace;
            continue;
        }
        // The slack of 1e-3 keeps rounding from breaking a line that just fits. A space does not
        // trigger a break and may hang past the edge. Requiring i > lineStart keeps a character
        // wider than the box from producing an empty line.
        if (wrap && x + it.advance > box.width + 1e-3f && i > lineStart && it.cp != ' ')
        {
            if (lastSpace != kNoSpace && lastSpace > lineStart)
            {
                // The break space belongs to neither line. With advances of 1 and width 5, "abc
                // def" overflows at e: the first line is items 0 to 2, the next starts at d, and x
                // is recounted as 1 for that d.
                ranges.push_back({lineStart, lastSpace});
                lineStart = lastSpace + 1;
            }
            else
            {
                ranges.push_back({lineStart, i});
                lineStart = i;
            }
            x = 0;
            for (size_t k = lineStart; k < i; ++k)
                x += items[k].advance;
            lastSpace = kNoSpace;
        }
        if (it.cp == ' ')
            lastSpace = i;
        x += it.advance;
    }
    // Runs for empty text too, so there is at least one range, and text ending in a newline gets
    // an empty last line.
    ranges.push_back({lineStart, items.size()});

    TextLayout out;
    float top = 0;
    float fallbackSize = spans.empty() ? 14.0f : spans.back().size;
    for (const Range& r : ranges)
    {
        TextLine line;
        float asc = 0, lh = 0;
        // Trailing spaces do not count for alignment.
        size_t end = r.end;
        while (end > r.begin && items[end - 1].cp == ' ')
            --end;
        for (size_t i = r.begin; i < end; ++i)
        {
            const Item& it = items[i];
            const TextSpan& sp = spans[it.span];
            if (line.runs.empty() || line.runs.back().span != it.span)
            {
                TextRun run;
                run.span = it.span;
                run.x = line.width;
                line.runs.push_back(std::move(run));
            }
            TextRun& run = line.runs.back();
            run.text.append(sp.text, it.begin, it.end - it.begin);
            run.width += it.advance;
            line.width += it.advance;
        }
        for (const TextRun& run : line.runs)
        {
            asc = std::max(asc, metrics.ascent(spans[run.span].size, spans[run.span].bold));
            lh = std::max(lh, metrics.lineHeight(spans[run.span].size, spans[run.span].bold));
        }
        // An empty or all-space line still takes up height, from the last span's size, or 14
        // without spans.
        if (line.runs.empty())
        {
            asc = metrics.ascent(fallbackSize, false);
            lh = metrics.lineHeight(fallbackSize, false);
        }
        line.height = lh * box.lineSpacing;
        line.baseline = asc;
        // The first line is kept even when taller than the box. The first later line that does not
        // fit ends the loop, so size covers just the kept lines.
        if (box.truncate && box.height > 0 && !out.lines.empty() && top + line.height > box.height + 1e-3f)
            break;
        line.top = top;
        top += line.height;
        out.size.x = std::max(out.size.x, line.width);
        out.lines.push_back(std::move(line));
    }
    out.size.y = top;

    // Alignment inside the box.
    const int column = int(box.align) % 3;
    const int row = int(box.align) / 3;
    // Text 40 high in a box of 100 moves down 30 for the middle row. Untruncated text taller than
    // the box gets a negative shift there and starts above it.
    float dy = row == 0 ? 0.0f : row == 1 ? (box.height - top) * 0.5f : box.height - top;
    for (TextLine& line : out.lines)
    {
        float dx = column == 0 ? 0.0f : column == 1 ? (box.width - line.width) * 0.5f : box.width - line.width;
        for (TextRun& run : line.runs)
            run.x += dx;
        line.top += dy;
    }
    return out;
}

} // namespace hf
