#pragma once
// A perspective camera. Of all enabled cameras on active objects, the one of
// highest depth draws the scene (ties: the one created first), so a level's
// tour camera can hand the screen to the player's camera by being switched
// off. Image-effect components on the same object apply to its picture.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

class Runtime;

class Camera : public Component
{
    HF_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 300.0f;
    Color backgroundColor{0.01f, 0.01f, 0.015f, 1.0f};
    float depth = 0.0f;

    Mat4 projectionMatrix(float aspect) const;
    Mat4 worldToCameraMatrix() const;
    // Pixels from the top-left of a w × h screen, and z the distance along
    // the view direction (negative: behind the camera).
    Vec3 worldToScreenPoint(Vec3 world, float w, float h) const;
    // World-space direction through a screen pixel (from the top-left).
    Vec3 screenPointToDirection(Vec2 pixel, float w, float h) const;

    // The camera that draws: highest depth among enabled cameras on active
    // objects in the kept-across-loads and the active scene; null when none.
    static Camera* current(Runtime& runtime);
};

// World-to-view for a pose (camera looks along the rotation's +z).
Mat4 viewMatrix(Vec3 position, Quat rotation);

} // namespace hf
