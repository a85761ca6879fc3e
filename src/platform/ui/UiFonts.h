#pragma once
// The interface's two faces (regular and bold), loaded on first use. Text is
// measured through TextMetrics so layout works headless and, when a font file
// is missing, falls back to fixed proportions instead of failing.
#include <cstdint>
#include <memory>

namespace hf
{

class Font;
class Overlay2D;

struct TextMetrics
{
    virtual ~TextMetrics() = default;
    virtual float advance(uint32_t codepoint, float size, bool bold) const = 0;
    virtual float lineHeight(float size, bool bold) const = 0;
    virtual float ascent(float size, bool bold) const = 0;
};

class UiFonts : public TextMetrics
{
public:
    UiFonts();
    ~UiFonts() override;

    float advance(uint32_t codepoint, float size, bool bold) const override;
    float lineHeight(float size, bool bold) const override;
    float ascent(float size, bool bold) const override;

    // Null when the face could not be loaded.
    const Font* face(bool bold) const;
    // Makes sure the face's atlas is a texture of the overlay.
    void registerWith(Overlay2D& overlay);

private:
    void load() const;
    mutable bool loaded_ = false;
    mutable std::shared_ptr<Font> regular_, bold_;
    Overlay2D* registeredWith_ = nullptr;
};

} // namespace hf
