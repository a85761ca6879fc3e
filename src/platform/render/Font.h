#pragma once
// TrueType text rasterised once into an atlas, then measured and laid out on
// the CPU: usable headless (the UI lays out text without a display). One bake
// size serves every drawn size by scaling.
#include "platform/render/Draw2D.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

enum class TextAlign
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct GlyphQuad
{
    Rect rect;         // screen pixels
    Rect uv;           // in the atlas
    size_t textOffset; // byte offset of the glyph's character in the text
};

class Font
{
public:
    // Null (and an error line) when the file is missing or not a font.
    static std::shared_ptr<Font> load(const std::string& ttfPath, float bakePixelSize = 48.0f);
    static std::shared_ptr<Font> fromMemory(std::vector<uint8_t> ttf, float bakePixelSize = 48.0f);
    // DejaVu Sans, as installed by the set-up.
    static std::string defaultPath();
    static std::shared_ptr<Font> loadDefault();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // White glyphs with coverage in alpha.
    const Image& atlas() const { return atlas_; }
    TextureId texture() const { return texture_; }
    void setTexture(TextureId id) { texture_ = id; }

    float lineHeight(float pixelSize) const;
    float ascent(float pixelSize) const;
    float advance(uint32_t codepoint, float pixelSize) const;
    // Width of the widest line and height of all lines; with wrapWidth > 0,
    // lines break at spaces to stay within it.
    Vec2 measure(std::string_view text, float pixelSize, float wrapWidth = 0.0f) const;
    // Glyph quads of the text aligned inside box. '\n' starts a line.
    std::vector<GlyphQuad> layout(std::string_view text, Rect box, float pixelSize, TextAlign align,
                                  bool wrap = false) const;
    // One line without breaks from its top-left corner, each glyph's quad
    // added to the list in `color`: what layout() gives for UpperLeft, with
    // nothing allocated but the list's own growth.
    void drawLine(Draw2DList& list, std::string_view text, Vec2 topLeft, float pixelSize, Color color) const;

private:
    Font() = default;
    struct Glyph;
    struct Line
    {
        size_t begin, end; // byte range
        float width;
    };
    bool bake(float bakePixelSize);
    const Glyph* glyph(uint32_t codepoint) const;
    std::vector<Line> breakLines(std::string_view text, float pixelSize, float wrapWidth) const;
    float width(std::string_view text, size_t begin, size_t end, float pixelSize) const;

    std::vector<uint8_t> ttf_;
    std::vector<Glyph> glyphs_;
    Image atlas_;
    float bakeSize_ = 0;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0; // at bake size
    TextureId texture_ = 0;
};

// Next code point of UTF-8 text at i, advancing i; U+FFFD for bad bytes.
uint32_t decodeUtf8(std::string_view text, size_t& i);

} // namespace hf
