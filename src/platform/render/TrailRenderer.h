#pragma once
// A ribbon behind a moving object: points are recorded as it moves and
// dropped once older than `time`. Drawn facing the camera.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

#include <deque>
#include <memory>

namespace hf
{

class TrailRenderer : public Component
{
    HF_COMPONENT(TrailRenderer)
public:
    bool visible = true;  // drawn at all
    bool emitting = true; // records new points
    float time = 0.5f;    // lifetime of a point, seconds
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0.0f);
    float minVertexDistance = 0.05f;
    std::shared_ptr<Material> material; // null: plain additive

    struct Point
    {
        Vec3 position;
        float birth;
    };
    const std::deque<Point>& points() const { return points_; }
    void clear() { points_.clear(); }
    // Width and colour at a point of the given age.
    float widthAt(float age) const;
    Color colorAt(float age) const;
    float now() const { return now_; }

    void lateUpdate() override;
    void onDisable() override { points_.clear(); }

private:
    std::deque<Point> points_;
    float now_ = 0.0f;
};

} // namespace hf
