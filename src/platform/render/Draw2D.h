#pragma once
// Screen-space drawing shared by the renderer and the user interface. The UI
// fills the frame's list during lateUpdate; the display draws it after the 3D
// scene and its image effects. Everything here is CPU data, usable headless.
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/core/ScreenSize.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace hf
{

class Font;
enum class TextAlign;

// 0 is "no texture": the quad is drawn in its flat colour.
using TextureId = uint32_t;

// CPU image, rows from the top, 4 bytes per pixel.
struct Image
{
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int width, int height) : w(width), h(height), rgba(size_t(width) * size_t(height) * 4, 0) {}
    bool empty() const { return w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// Pixels from the top-left of the screen; for uv, 0..1 of the texture with v
// down (row 0 of the image at v = 0).
struct Rect
{
    float x = 0, y = 0, w = 0, h = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool operator==(const Rect&) const = default;
};

// A turn of the screen plane in pixels from the top-left: p -> R p + offset.
// about(angle, pivot) turns counter-clockwise as seen on the screen.
struct Turn2D
{
    float cos = 1, sin = 0;
    Vec2 offset{};

    static Turn2D about(float radians, Vec2 pivot);
    Vec2 apply(Vec2 p) const { return {cos * p.x + sin * p.y + offset.x, -sin * p.x + cos * p.y + offset.y}; }
    // This turn after `inner`.
    Turn2D after(const Turn2D& inner) const;
    bool identity() const { return cos == 1 && sin == 0 && offset.x == 0 && offset.y == 0; }
};

struct Draw2DQuad
{
    Rect rect;
    Color color = Color::white(); // multiplies the texture
    TextureId texture = 0;
    Rect uv{0, 0, 1, 1};
    int clip = -1; // index into Draw2DList::clips(), -1 for none
    Turn2D turn;   // applied to the rectangle's corners; clips stay upright
};

// The quad's corners on the screen: top-left, top-right, bottom-right, bottom-left.
std::array<Vec2, 4> quadCorners(const Draw2DQuad& quad);

// One frame's screen-space quads, drawn in the order they were added.
class Draw2DList
{
public:
    void quad(Rect rect, Color color, TextureId texture = 0, Rect uv = {0, 0, 1, 1});
    // Turned counter-clockwise (as seen) by `radians` about `pivot` (pixels).
    void rotatedQuad(Rect rect, float radians, Vec2 pivot, Color color, TextureId texture = 0,
                     Rect uv = {0, 0, 1, 1});
    // Text laid out by the font inside box (see Font::layout); the font must
    // have been registered so it has an atlas texture.
    void text(const Font& font, std::string_view text, Rect box, float pixelSize, Color color, TextAlign align,
              bool wrap = false);
    // Later quads are cut to the rectangle (intersected with the enclosing one).
    void pushClip(Rect rect);
    void popClip();
    // Later quads are turned as well (after the enclosing turn).
    void pushTurn(const Turn2D& turn);
    void popTurn();

    void clear();
    const std::vector<Draw2DQuad>& quads() const { return quads_; }
    const std::vector<Rect>& clips() const { return clips_; }
    bool empty() const { return quads_.empty(); }

private:
    std::vector<Draw2DQuad> quads_;
    std::vector<Rect> clips_;
    std::vector<int> clipStack_;
    std::vector<Turn2D> turnStack_;
};

// CPU-side texture store. Pictures live here as images; a display backend
// uploads each on first use and again when its version changes.
class TextureRegistry
{
public:
    TextureId add(Image image);
    // False when the id is unknown.
    bool update(TextureId id, Image image);
    void remove(TextureId id);
    const Image* find(TextureId id) const;
    uint32_t version(TextureId id) const;
    size_t size() const;

private:
    struct Entry
    {
        Image image;
        uint32_t version = 0;
        bool live = false;
    };
    std::vector<Entry> entries_; // index = id - 1
};

// The frame's 2D layer as a runtime service. installDisplay adds one; tests
// and headless tools may add it themselves. The list is cleared when a frame
// begins, so after Runtime::frame() it still holds that frame's quads.
class Overlay2D : public RuntimeService, public ScreenSize
{
public:
    Overlay2D(int screenWidth = 1280, int screenHeight = 720) : width_(screenWidth), height_(screenHeight) {}

    Draw2DList& list() { return list_; }
    const Draw2DList& list() const { return list_; }

    TextureId registerTexture(const Image& image) { return textures_.add(image); }
    bool updateTexture(TextureId id, const Image& image) { return textures_.update(id, image); }
    void releaseTexture(TextureId id) { textures_.remove(id); }
    // Uploads the font's atlas and gives the font its texture id.
    TextureId registerFont(Font& font);
    TextureRegistry& textures() { return textures_; }
    const TextureRegistry& textures() const { return textures_; }

    // Size of the drawable area in pixels (the window or offscreen target).
    int screenWidth() const override { return width_; }
    int screenHeight() const override { return height_; }
    void setScreenSize(int w, int h)
    {
        width_ = w;
        height_ = h;
    }

    void beginFrame() override { list_.clear(); }

private:
    Draw2DList list_;
    TextureRegistry textures_;
    int width_, height_;
};

} // namespace hf
