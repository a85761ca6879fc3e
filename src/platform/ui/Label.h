#pragma once
// A rich-text label (see RichText.h for the tags). Size is in canvas units.
// The layout is kept until the text, style or rectangle changes.
#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

#include <string>

namespace hf
{

enum class HorizontalOverflow
{
    Wrap,
    Overflow,
};

enum class VerticalOverflow
{
    Truncate,
    Overflow,
};

class Label : public Graphic
{
    HF_COMPONENT(Label)
public:
    float fontSize = 14.0f;
    bool bold = false;
    TextAlign alignment = TextAlign::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    bool richText = true;
    float lineSpacing = 1.0f;

    Label() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    // The layout for the element's current size (canvas units).
    const TextLayout& layout(const TextMetrics& metrics);
    // The size the text needs at the current width (for layout groups).
    Vec2 preferredSize(const TextMetrics& metrics);

    void draw(UiDrawContext& context, RectTransform& rect) override;

private:
    // Without the text, which is compared in place (copying a long one every
    // frame would allocate).
    struct Key
    {
        float fontSize;
        bool bold, rich, wrap, truncate;
        TextAlign align;
        float lineSpacing;
        Vec2 box;
        Color color;
        bool operator==(const Key&) const = default;
    };
    Key currentKey() const;

    std::string text_;
    std::string laidOutText_;
    std::vector<TextSpan> spans_;
    TextLayout layout_;
    Key key_{};
    bool hasLayout_ = false;
};

} // namespace hf
