/*
 * Builds wire boxes and spheres out of single line() calls; neither shape checks enabled(), which
 * is left to the caller.
 */
#include "platform/render/DebugLines.h"

namespace hf
{

void DebugLines::box(Vec3 c, Vec3 h, Quat r, Color color)
{
    Vec3 corner[8];
    // Bits 0, 1 and 2 of the index pick the sign of x, y and z: corner 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        corner[i] = c + r * Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit))
                line(corner[i], corner[i | bit], color);
}

void DebugLines::sphere(Vec3 c, float radius, Color color, int segments)
{
    segments = std::max(4, segments);
    for (int axis = 0; axis < 3; ++axis)
        for (int s = 0; s < segments; ++s)
        {
            auto point = [&](int k) {
                float a = float(k) / float(segments) * 2.0f * Mathf::Pi;
                float u = std::cos(a) * radius, v = std::sin(a) * radius;
                return axis == 0 ? c + Vec3{0, u, v} : axis == 1 ? c + Vec3{u, 0, v} : c + Vec3{u, v, 0};
            };
            // The last point lies at a full turn, which closes the circle.
            line(point(s), point(s + 1), color);
        }
}

} // namespace hf
