#pragma once
// Textures for 3D materials: a CPU image in sRGB colour, shared by materials,
// uploaded by a drawing backend on first use (never in headless runs).
#include "platform/render/Draw2D.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace hf
{

enum class TextureWrap
{
    Repeat,
    Clamp,
};

class Texture
{
public:
    explicit Texture(Image image, std::string name = {});
    // The picture is made the first time it is read: headless runs upload
    // nothing and so never make it.
    Texture(std::function<Image()> make, std::string name);

    const std::string& name() const { return name_; }
    const Image& image() const
    {
        if (make_)
            image_ = std::exchange(make_, nullptr)();
        return image_;
    }
    int width() const { return image().w; }
    int height() const { return image().h; }
    void setImage(Image image);
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;

    uint64_t serial() const { return serial_; }
    uint32_t version() const { return version_; }

private:
    std::string name_;
    mutable Image image_;
    mutable std::function<Image()> make_;
    uint64_t serial_;
    uint32_t version_ = 1;
};

// Tileable pictures generated from a seed so levels look like places.
namespace ProceduralTextures
{
std::shared_ptr<Texture> noise(int size, uint32_t seed, Color dark, Color light, float scale = 8.0f);
std::shared_ptr<Texture> brick(int size, uint32_t seed, Color brickColor = Color::fromHex(0x7a3b2e),
                               Color mortarColor = Color::fromHex(0x9a948a));
std::shared_ptr<Texture> concrete(int size, uint32_t seed, Color base = Color::fromHex(0x8a8780));
std::shared_ptr<Texture> tiles(int size, uint32_t seed, Color tileColor = Color::fromHex(0xc8c8c0),
                               Color groutColor = Color::fromHex(0x4a4a48), int tilesPerSide = 4);
std::shared_ptr<Texture> paper(int size, uint32_t seed, Color base = Color::fromHex(0xe8dfc8));
std::shared_ptr<Texture> rust(int size, uint32_t seed);
// Opaque white 1×1, for materials without a picture.
std::shared_ptr<Texture> white();
} // namespace ProceduralTextures

// Tileable value noise in [0, 1]: fractal sum of `octaves` layers, with a
// period of `period` cells so it wraps at the image edge.
float tileableNoise(float x, float y, int period, uint32_t seed, int octaves = 4);

} // namespace hf
