/*
 * Keeps a material's inputs in three maps keyed by property name: colours, floats, and textures
 * with their offset and scale. Setters add an entry when the name is new. Getters only look up and
 * return a fallback, so reading a property never creates it. Every constructor, copying included,
 * draws a fresh serial from one shared counter, and create() and clone() build on those
 * constructors.
 */
#include "platform/render/Material.h"

#include <atomic>

namespace hf
{

namespace
{
// Atomic, so materials made on different threads still get distinct serials.
std::atomic<uint64_t> nextMaterialSerial{1};
}

Material::Material(std::string name_) : name(std::move(name_)), serial_(nextMaterialSerial++) {}

// Members are listed by hand because serial_ must not be copied; a field added to the class has to
// be added here too or clones lose it. The texture pointers are copied, so both materials share
// the Texture objects but have separate offsets and scales.
Material::Material(const Material& other)
    : name(other.name), transparent(other.transparent), additive(other.additive), doubleSided(other.doubleSided),
      colors_(other.colors_), floats_(other.floats_), textures_(other.textures_), serial_(nextMaterialSerial++)
{}

std::shared_ptr<Material> Material::create(std::string name, Color baseColor, std::shared_ptr<Texture> baseMap)
{
    auto m = std::make_shared<Material>(std::move(name));
    m->setColor(baseColor);
    // Without a picture no "_BaseColorMap" entry is made, so hasProperty() stays false for it.
    if (baseMap)
        m->setMainTexture(std::move(baseMap));
    return m;
}

std::shared_ptr<Material> Material::clone(std::string newName) const
{
    auto m = std::make_shared<Material>(*this);
    m->name = std::move(newName);
    return m;
}

void Material::setColor(std::string_view property, Color c) { colors_.insert_or_assign(std::string(property), c); }

Color Material::getColor(std::string_view property, Color fallback) const
{
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view property, float v) { floats_.insert_or_assign(std::string(property), v); }

float Material::getFloat(std::string_view property, float fallback) const
{
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

// Replacing a texture keeps the slot's offset and scale. Passing null empties the slot but does
// not remove it, so hasProperty() still finds the name.
void Material::setTexture(std::string_view property, std::shared_ptr<Texture> texture)
{
    auto it = textures_.find(property);
    if (it == textures_.end())
        textures_.emplace(std::string(property), TextureSlot{std::move(texture)});
    else
        it->second.texture = std::move(texture);
}

std::shared_ptr<Texture> Material::getTexture(std::string_view property) const
{
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.texture;
}

// May be called before the texture is set: the new slot holds a null texture and scale 1,1, and a
// later setTexture() fills it in without losing this offset.
void Material::setTextureOffset(std::string_view property, Vec2 offset)
{
    auto it = textures_.find(property);
    if (it == textures_.end())
        it = textures_.emplace(std::string(property), TextureSlot{}).first;
    it->second.offset = offset;
}

Vec2 Material::getTextureOffset(std::string_view property) const
{
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2{0, 0} : it->second.offset;
}

void Material::setTextureScale(std::string_view property, Vec2 scale)
{
    auto it = textures_.find(property);
    if (it == textures_.end())
        it = textures_.emplace(std::string(property), TextureSlot{}).first;
    it->second.scale = scale;
}

Vec2 Material::getTextureScale(std::string_view property) const
{
    auto it = textures_.find(property);
    return it == textures_.end() ? Vec2{1, 1} : it->second.scale;
}

bool Material::hasProperty(std::string_view property) const
{
    return colors_.find(property) != colors_.end() || floats_.find(property) != floats_.end() ||
           textures_.find(property) != textures_.end();
}

} // namespace hf
