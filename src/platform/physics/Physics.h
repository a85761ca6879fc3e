#pragma once
// Runtime-wide physics settings: layer names, the layer collision matrix,
// gravity and the default trigger handling of queries. One per runtime; every
// scene's PhysicsWorld reads it (changes apply from the next step).
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hf
{

class Physics : public RuntimeService
{
public:
    static constexpr int LayerCount = 32;

    Physics();

    // The runtime's settings, created with defaults on first use.
    static Physics& of(Runtime& runtime);

    // Layers: "Default", "TransparentFX", "Ignore Raycast", "Water" and "UI"
    // at 0, 1, 2, 4 and 5; the rest are unnamed until set.
    const std::string& layerName(int layer) const;
    void setLayerName(int layer, std::string name);
    // -1 when no layer has that name.
    int nameToLayer(std::string_view name) const;
    // Mask of the named layers; unknown names are skipped with a warning.
    uint32_t getMask(std::initializer_list<std::string_view> names) const;

    // Symmetric; every pair collides by default.
    void setLayerCollision(int a, int b, bool collide);
    bool getLayerCollision(int a, int b) const;
    // Bit j set when layer `layer` collides with layer j.
    uint32_t collisionMask(int layer) const;

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // Bumped on every change worlds must mirror (matrix, gravity).
    uint32_t version() const { return version_; }

private:
    std::array<std::string, LayerCount> names_;
    std::array<uint32_t, LayerCount> matrix_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    uint32_t version_ = 1;
};

} // namespace hf
