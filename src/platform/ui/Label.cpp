/*
 * Lays out rich text once and draws it from the stored result. layout() compares the text and a
 * Key of style, box and colour with those of the last run, and parses and lays out again only when
 * more than the colour differs. draw() and preferredSize() both go through it, so measuring and
 * drawing share one layout.
 */
#include "platform/ui/Label.h"

#include "platform/render/Draw2D.h"
#include "platform/ui/UiFonts.h"

namespace hf
{

// Whatever affects the layout or the spans must be in the key, or a change to it would leave the
// old result in use.
Label::Key Label::currentKey() const
{
    RectTransform* rt = rectTransform();
    Vec2 box = rt ? rt->size() : Vec2{};
    return {fontSize,
            bold,
            richText,
            horizontalOverflow == HorizontalOverflow::Wrap,
            verticalOverflow == VerticalOverflow::Truncate,
            alignment,
            lineSpacing,
            box,
            color};
}

const TextLayout& Label::layout(const TextMetrics& metrics)
{
    Key key = currentKey();
    if (hasLayout_ && text_ == laidOutText_)
    {
        if (key == key_)
            return layout_;
        // A new colour alone (a hover tint) recolours the spans drawn in
        // the label's colour; the layout stays.
        Key recoloured = key;
        // Borrowing the old colour makes the comparison ignore colour alone.
        recoloured.color = key_.color;
        if (recoloured == key_)
        {
            for (TextSpan& span : spans_)
                if (span.color == key_.color)
                    span.color = key.color;
            key_ = key;
            return layout_;
        }
    }
    key_ = key;
    laidOutText_ = text_;
    hasLayout_ = true;
    // The runs in layout_ refer to spans_ by index, so the two must be replaced together.
    spans_ = parseRichText(text_, color, fontSize, bold, richText);
    TextBox box;
    box.width = key.box.x;
    box.height = key.box.y;
    box.align = alignment;
    box.wrap = key.wrap;
    box.truncate = key.truncate;
    box.lineSpacing = lineSpacing;
    layout_ = layoutText(spans_, box, metrics);
    return layout_;
}

// Wrapping uses the element's present width, so the height returned belongs to that width.
Vec2 Label::preferredSize(const TextMetrics& metrics) { return layout(metrics).size; }

void Label::draw(UiDrawContext& context, RectTransform& rect)
{
    const TextLayout& lay = layout(context.fonts);
    if (lay.lines.empty())
        return;
    if (context.overlay)
        context.fonts.registerWith(*context.overlay);

    const Vec2 s = rect.screenScale();
    const UiRect r = rect.screenRect();
    // Local layout runs down from the box's top; the display's y runs down too.
    const float left = r.min.x;
    const float top = context.screenHeight - r.max.y;
    for (const TextLine& line : lay.lines)
    {
        for (const TextRun& run : line.runs)
        {
            const TextSpan& span = spans_[run.span];
            const Font* font = context.fonts.face(span.bold);
            if (!font)
                continue;
            Color c = span.color * tint();
            c.a *= context.alpha;
            if (c.a <= 0)
                continue;
            // The glyph size follows the vertical scale: a 14 unit span at scale 2 is drawn at 28
            // pixels.
            float px = span.size * s.y;
            float baseline = top + (line.top + line.baseline) * s.y;
            // Subtracting each run's own ascent puts runs of different sizes on the line's common
            // baseline.
            float runTop = baseline - font->ascent(px);
            font->drawLine(context.list, run.text, {left + run.x * s.x, runTop}, px, c);
        }
    }
}

} // namespace hf
