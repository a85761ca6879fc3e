#pragma once
// A material is a shader's inputs by name: colours, floats and textures (each
// texture with an offset and scale). Materials are shared between renderers;
// MeshRenderer::material() gives an object its own copy.
//
// Names the built-in lit shader reads:
//   "_BaseColor"        colour, multiplies the texture (sRGB)
//   "_BaseColorMap"     texture, with its offset and scale
//   "_EmissionColor"    colour added unlit (sRGB, may exceed 1)
//   "_Smoothness"       float 0..1, specular sharpness
//   "_Unlit"            float, 1 skips lighting (screens, glowing signs)
//   "_ASEOutlineWidth"  float, world-space outline shell thickness (0: none)
//   "_OutlineColor"     colour of that shell
//   "_LineTransparency" float 0..1, strength of a rim highlight
// Other names are kept and readable, for game code and future shaders.
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hf
{

class Material
{
public:
    explicit Material(std::string name = "Material");
    // A copy with a new identity (batches and caches tell them apart).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    static std::shared_ptr<Material> create(std::string name, Color baseColor = Color::white(),
                                            std::shared_ptr<Texture> baseMap = nullptr);
    std::shared_ptr<Material> clone(std::string newName) const;

    std::string name;

    void setColor(std::string_view property, Color c);
    Color getColor(std::string_view property, Color fallback = Color::white()) const;
    void setFloat(std::string_view property, float v);
    float getFloat(std::string_view property, float fallback = 0.0f) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> getTexture(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureScale(std::string_view property, Vec2 scale);
    Vec2 getTextureScale(std::string_view property) const;
    bool hasProperty(std::string_view property) const;

    // The main colour and picture ("_BaseColor", "_BaseColorMap").
    Color color() const { return getColor("_BaseColor"); }
    void setColor(Color c) { setColor("_BaseColor", c); }
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_BaseColorMap"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_BaseColorMap", std::move(t)); }

    // Transparent materials draw after opaque ones, blended, without depth writes.
    bool transparent = false;
    // Additive blending (glows, sparks); implies transparent.
    bool additive = false;
    bool doubleSided = false;

    uint64_t serial() const { return serial_; }

private:
    struct TextureSlot
    {
        std::shared_ptr<Texture> texture;
        Vec2 offset{0, 0};
        Vec2 scale{1, 1};
    };
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    uint64_t serial_;
};

} // namespace hf
