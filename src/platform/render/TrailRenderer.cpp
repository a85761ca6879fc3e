/*
 * Records the object's path as timed points after each update, dropping old ones from the front,
 * and blends width and colour by age.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Clock.h"
#include "platform/core/Transform.h"

namespace hf
{

float TrailRenderer::widthAt(float age) const
{
    return Mathf::lerp(startWidth, endWidth, time > 0 ? age / time : 1.0f);
}

Color TrailRenderer::colorAt(float age) const
{
    return Color::lerp(startColor, endColor, time > 0 ? age / time : 1.0f);
}

void TrailRenderer::lateUpdate()
{
    now_ = this->Component::time().time();
    while (!points_.empty() && now_ - points_.front().birth > time)
        points_.pop_front();
    if (!emitting)
        return;
    Vec3 p = transform().position();
    // Points closer than the minimum are not added; instead the newest one's age is held to half
    // the lifetime while emitting.
    if (points_.empty() || Vec3::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now_});
    else
        points_.back().birth = std::max(points_.back().birth, now_ - time * 0.5f);
}

} // namespace hf
