/*
 * Loads the regular and bold faces once, answers text measurements from them and registers them
 * with an overlay. Measuring and registering both go through load, so callers need no set-up call.
 */
#include "platform/ui/UiFonts.h"

#include "platform/render/Draw2D.h"
#include "platform/render/Font.h"

namespace hf
{

UiFonts::UiFonts() = default;
UiFonts::~UiFonts() = default;

void UiFonts::load() const
{
    if (loaded_)
        return;
    // Set before the attempt, so a missing font file is not looked for again at each measurement.
    loaded_ = true;
    regular_ = Font::loadDefault();
    std::string boldPath = Font::defaultPath();
    auto at = boldPath.rfind(".ttf");
    // "Name.ttf" becomes "Name-Bold.ttf".
    if (at != std::string::npos)
        boldPath.insert(at, "-Bold");
    bold_ = Font::load(boldPath);
    if (!bold_)
        bold_ = regular_;
}

const Font* UiFonts::face(bool bold) const
{
    load();
    return bold ? bold_.get() : regular_.get();
}

float UiFonts::advance(uint32_t codepoint, float size, bool bold) const
{
    const Font* f = face(bold);
    return f ? f->advance(codepoint, size) : size * 0.55f;
}

float UiFonts::lineHeight(float size, bool bold) const
{
    const Font* f = face(bold);
    return f ? f->lineHeight(size) : size * 1.2f;
}

float UiFonts::ascent(float size, bool bold) const
{
    const Font* f = face(bold);
    return f ? f->ascent(size) : size * 0.9f;
}

void UiFonts::registerWith(Overlay2D& overlay)
{
    load();
    if (registeredWith_ == &overlay)
        return;
    registeredWith_ = &overlay;
    if (regular_)
        overlay.registerFont(*regular_);
    // When bold fell back to regular, both pointers share one font, which must not be registered
    // twice.
    if (bold_ && bold_ != regular_)
        overlay.registerFont(*bold_);
}

} // namespace hf
