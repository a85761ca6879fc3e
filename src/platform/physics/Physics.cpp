/*
 * Keeps one runtime's layer names, collision matrix and gravity. The matrix holds a 32-bit mask
 * per layer, and both halves of a pair are written together. Setters refuse an out-of-range layer
 * with a warning, while getters answer with an empty name, false or an empty mask. Changes to the
 * matrix or gravity raise version_, which a world compares with the version it last applied.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsTypes.h"

namespace hf
{

namespace
{
bool validLayer(int layer) { return layer >= 0 && layer < Physics::LayerCount; }
} // namespace

Physics::Physics()
{
    matrix_.fill(0xffffffffu);
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

Physics& Physics::of(Runtime& runtime)
{
    if (Physics* p = runtime.service<Physics>())
        return *p;
    return runtime.addService<Physics>();
}

const std::string& Physics::layerName(int layer) const
{
    // Static, because a reference to it is returned.
    static const std::string none;
    return validLayer(layer) ? names_[size_t(layer)] : none;
}

void Physics::setLayerName(int layer, std::string name)
{
    if (!validLayer(layer))
    {
        Log::warning("physics layer " + std::to_string(layer) + " is out of range 0-31");
        return;
    }
    names_[size_t(layer)] = std::move(name);
}

int Physics::nameToLayer(std::string_view name) const
{
    // Unnamed layers hold an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty())
        return -1;
    // If two layers share a name, the lower index wins.
    for (int i = 0; i < LayerCount; ++i)
        if (names_[size_t(i)] == name)
            return i;
    return -1;
}

uint32_t Physics::getMask(std::initializer_list<std::string_view> names) const
{
    uint32_t mask = 0;
    for (std::string_view n : names)
    {
        int layer = nameToLayer(n);
        if (layer < 0)
            Log::warning("physics layer '" + std::string(n) + "' is not defined");
        else
            mask |= 1u << layer;
    }
    return mask;
}

void Physics::setLayerCollision(int a, int b, bool collide)
{
    if (!validLayer(a) || !validLayer(b))
    {
        Log::warning("layer collision " + std::to_string(a) + "/" + std::to_string(b) + " is out of range 0-31");
        return;
    }
    if (collide)
    {
        // Pair 4/5 sets bit 5 in row 4 and bit 4 in row 5, so either row gives the same answer.
        matrix_[size_t(a)] |= 1u << b;
        matrix_[size_t(b)] |= 1u << a;
    }
    else
    {
        matrix_[size_t(a)] &= ~(1u << b);
        matrix_[size_t(b)] &= ~(1u << a);
    }
    ++version_;
}

bool Physics::getLayerCollision(int a, int b) const
{
    if (!validLayer(a) || !validLayer(b))
        return false;
    return (matrix_[size_t(a)] >> b) & 1u;
}

uint32_t Physics::collisionMask(int layer) const { return validLayer(layer) ? matrix_[size_t(layer)] : 0u; }

void Physics::setGravity(Vec3 g)
{
    gravity_ = g;
    ++version_;
}

int LayerMask::nameToLayer(const Physics& physics, std::string_view name) { return physics.nameToLayer(name); }

uint32_t LayerMask::getMask(const Physics& physics, std::initializer_list<std::string_view> names)
{
    return physics.getMask(names);
}

} // namespace hf
