#pragma once
// Scrolls a texture of the object's renderer downwards. The material is
// shared, so the offset is put back when the component goes away.
#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace hf
{

class Material;

class WaterFall : public Component
{
    HF_COMPONENT(WaterFall)
public:
    std::string offsetMapName = "_BaseColorMap";
    float fallSpeed = 1.0f; // texture units per second
    std::shared_ptr<Material> mat;

    // The vertical offset after one frame; past 1000 it wraps to just below 0.
    static float advance(float offset, float delta);

    void start() override;
    void update() override;
    void onDestroy() override;
};

} // namespace hf
