#pragma once
// The one channel through which anything in the world announces a camera
// shake (explosions). The camera rigs and the player audio listen.
//
// The event is process-wide, created on first use: senders need neither a
// player nor a scene to announce one. Listeners bound to components expire
// with them, and the camera removes its own when it is destroyed.
#include "framework/core/Message.h"
#include "platform/core/Math.h"

namespace Travane
{

enum class ShakeType
{
    Explosion = 0,
};

struct ShakeEventData
{
    ShakeEventData() = default;
    ShakeEventData(hf::Vec3 position, float radius, float scale, Travane::ShakeType shakeType)
        : Position(position), Radius(radius), Scale(scale), ShakeType(shakeType)
    {}

    hf::Vec3 Position;
    // Metres; no shake at or beyond it.
    float Radius = 0.0f;
    float Scale = 1.0f;
    Travane::ShakeType ShakeType = Travane::ShakeType::Explosion;
};

class ShakeManager
{
public:
    static Message<ShakeEventData>& ShakeEvent();
};

} // namespace Travane
