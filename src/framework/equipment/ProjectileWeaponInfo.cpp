/*
 * Builds animation curves with straight segments by giving the keys on both sides of a segment its
 * slope as their facing tangents.
 */
#include "framework/equipment/ProjectileWeaponInfo.h"

namespace Travane
{

hf::AnimationCurve LinearCurve(const std::vector<hf::Vec2>& points)
{
    std::vector<hf::Keyframe> keys;
    keys.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        hf::Keyframe key{points[i].x, points[i].y, 0.0f, 0.0f};
        // Two points at the same x, or in falling x order, give a flat slope instead of a division
        // by zero.
        auto slope = [&](std::size_t a, std::size_t b) {
            const float dt = points[b].x - points[a].x;
            return dt > 0.0f ? (points[b].y - points[a].y) / dt : 0.0f;
        };
        if (i > 0)
            key.inTangent = slope(i - 1, i);
        if (i + 1 < points.size())
            key.outTangent = slope(i, i + 1);
        keys.push_back(key);
    }
    return hf::AnimationCurve(std::move(keys));
}

hf::AnimationCurve LinearCurve(std::initializer_list<hf::Vec2> points)
{
    return LinearCurve(std::vector<hf::Vec2>(points));
}

} // namespace Travane
