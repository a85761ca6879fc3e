/*
 * Collects the screen-space quads of a frame as plain CPU data and keeps the textures they refer
 * to. Each quad stores the clip and turn that are on top of their stacks when it is added, so a
 * push or pop affects only later quads; text and rotated quads take the same path. Texture ids are
 * slot numbers plus one, which leaves 0 free for no texture.
 */
#include "platform/render/Draw2D.h"

#include "platform/render/Font.h"

#include <cmath>

namespace hf
{

Turn2D Turn2D::about(float radians, Vec2 pivot)
{
    // The offset brings the pivot back to its place. A quarter turn about (10, 0) first moves it
    // to (0, -10), so the offset becomes (10, 10).
    Turn2D t{std::cos(radians), std::sin(radians), {}};
    const Vec2 moved = t.apply(pivot);
    t.offset = {pivot.x - moved.x, pivot.y - moved.y};
    return t;
}

Turn2D Turn2D::after(const Turn2D& inner) const
{
    // R_o (R_i p + t_i) + t_o
    Turn2D t{cos * inner.cos - sin * inner.sin, sin * inner.cos + cos * inner.sin, {}};
    const Vec2 moved = apply(inner.offset);
    t.offset = moved;
    return t;
}

std::array<Vec2, 4> quadCorners(const Draw2DQuad& q)
{
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.w, y1 = q.rect.y + q.rect.h;
    return {q.turn.apply({x0, y0}), q.turn.apply({x1, y0}), q.turn.apply({x1, y1}), q.turn.apply({x0, y1})};
}

void Draw2DList::quad(Rect rect, Color color, TextureId texture, Rect uv)
{
    int clip = clipStack_.empty() ? -1 : clipStack_.back();
    quads_.push_back({rect, color, texture, uv, clip, turnStack_.empty() ? Turn2D{} : turnStack_.back()});
}

void Draw2DList::rotatedQuad(Rect rect, float radians, Vec2 pivot, Color color, TextureId texture, Rect uv)
{
    pushTurn(Turn2D::about(radians, pivot));
    quad(rect, color, texture, uv);
    popTurn();
}

void Draw2DList::pushTurn(const Turn2D& turn)
{
    turnStack_.push_back(turnStack_.empty() ? turn : turnStack_.back().after(turn));
}

void Draw2DList::popTurn()
{
    if (!turnStack_.empty())
        turnStack_.pop_back();
}

void Draw2DList::text(const Font& font, std::string_view text, Rect box, float pixelSize, Color color, TextAlign align,
                      bool wrap)
{
    for (const GlyphQuad& g : font.layout(text, box, pixelSize, align, wrap))
        quad(g.rect, color, font.texture(), g.uv);
}

void Draw2DList::pushClip(Rect rect)
{
    if (!clipStack_.empty())
    {
        // The outer clip is already cut to its own parents, so one intersection is enough. Spans 0
        // to 100 and 80 to 150 leave 80 to 100; separate ones leave size 0.
        const Rect& outer = clips_[size_t(clipStack_.back())];
        float x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
        float x1 = std::min(rect.x + rect.w, outer.x + outer.w);
        float y1 = std::min(rect.y + rect.h, outer.y + outer.h);
        rect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(rect);
    clipStack_.push_back(int(clips_.size()) - 1);
}

void Draw2DList::popClip()
{
    // The rectangle itself stays in clips_, since quads refer to it by index until clear().
    if (!clipStack_.empty())
        clipStack_.pop_back();
}

void Draw2DList::clear()
{
    quads_.clear();
    clips_.clear();
    clipStack_.clear();
    turnStack_.clear();
}

TextureId TextureRegistry::add(Image image)
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].live)
        {
            // A freed slot is used again under its old id, and the higher version tells a backend
            // that its uploaded copy is out of date.
            entries_[i] = {std::move(image), entries_[i].version + 1, true};
            return TextureId(i + 1);
        }
    entries_.push_back({std::move(image), 1, true});
    return TextureId(entries_.size());
}

bool TextureRegistry::update(TextureId id, Image image)
{
    if (id == 0 || id > entries_.size() || !entries_[id - 1].live)
        return false;
    entries_[id - 1].image = std::move(image);
    ++entries_[id - 1].version;
    return true;
}

void TextureRegistry::remove(TextureId id)
{
    if (id == 0 || id > entries_.size())
        return;
    Entry& e = entries_[id - 1];
    e.live = false;
    // Frees the pixels but keeps the slot, so the other ids stay valid.
    e.image = {};
    ++e.version;
}

const Image* TextureRegistry::find(TextureId id) const
{
    if (id == 0 || id > entries_.size() || !entries_[id - 1].live)
        return nullptr;
    return &entries_[id - 1].image;
}

uint32_t TextureRegistry::version(TextureId id) const
{
    return (id == 0 || id > entries_.size()) ? 0 : entries_[id - 1].version;
}

size_t TextureRegistry::size() const
{
    size_t n = 0;
    for (auto& e : entries_)
        n += e.live ? 1 : 0;
    return n;
}

TextureId Overlay2D::registerFont(Font& font)
{
    // A font whose atlas is still registered keeps its id; after a release the atlas is added
    // anew.
    if (font.texture() != 0 && textures_.find(font.texture()))
        return font.texture();
    TextureId id = textures_.add(font.atlas());
    font.setTexture(id);
    return id;
}

} // namespace hf
