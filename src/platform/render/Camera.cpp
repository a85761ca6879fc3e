/*
 * Turns a camera's pose and lens into view and projection matrices, converts between world space
 * and pixels, and picks the camera that draws. The view looks along +z, while pixel y grows
 * downwards, so both conversions flip y.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace hf
{

Mat4 viewMatrix(Vec3 position, Quat rotation)
{
    // Inverse of a rigid pose: rotate back, then move back.
    Quat inv = rotation.inverse();
    Mat4 r = Mat4::rotation(inv);
    // For an unrotated camera at (0, 0, -10) this is (0, 0, 10): the world origin lies 10 ahead.
    Vec3 t = inv * -position;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Mat4 Camera::projectionMatrix(float aspect) const
{
    float n = std::max(1e-4f, nearClipPlane);
    float f = std::max(n + 1e-3f, farClipPlane);
    return Mat4::perspective(Mathf::clamp(fieldOfView, 1.0f, 179.0f), aspect > 0 ? aspect : 1.0f, n, f);
}

Mat4 Camera::worldToCameraMatrix() const { return viewMatrix(transform().position(), transform().rotation()); }

Vec3 Camera::worldToScreenPoint(Vec3 world, float w, float h) const
{
    Vec3 view = worldToCameraMatrix().multiplyPoint3x4(world);
    Vec4 clip = projectionMatrix(w / h) * Vec4(view, 1.0f);
    // Dividing by a w this small would blow up, so the screen centre is returned instead.
    if (std::fabs(clip.w) < 1e-6f)
        return {w * 0.5f, h * 0.5f, view.z};
    float nx = clip.x / clip.w, ny = clip.y / clip.w;
    return {(nx * 0.5f + 0.5f) * w, (0.5f - ny * 0.5f) * h, view.z};
}

Vec3 Camera::screenPointToDirection(Vec2 pixel, float w, float h) const
{
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    float nx = pixel.x / w * 2.0f - 1.0f, ny = 1.0f - pixel.y / h * 2.0f;
    // The ray's end on the plane at distance 1: with a 90 degree field t is 1, so the right edge
    // of an 800 x 600 screen gives x = 1.33.
    Vec3 local{nx * t * (w / h), ny * t, 1.0f};
    return (transform().rotation() * local).normalized();
}

Camera* Camera::current(Runtime& runtime)
{
    Camera* best = nullptr;
    runtime.scenes().forEachScene([&](Scene& scene) {
        // Strictly greater, so on equal depth the camera met first stays.
        for (Camera* c : scene.findObjectsOfType<Camera>())
            if (c->isActiveAndEnabled() && (!best || c->depth > best->depth))
                best = c;
    });
    return best;
}

} // namespace hf
