#pragma once
// Lines drawn over the scene while debug lines are on (F4): collider shapes,
// navigation meshes, anything a system wants to show. Producers check
// enabled() and push each frame; the list is cleared when a frame begins.
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"

#include <vector>

namespace hf
{

struct DebugLine
{
    Vec3 a, b;
    Color color;
};

class DebugLines : public RuntimeService
{
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    void line(Vec3 a, Vec3 b, Color color) { lines_.push_back({a, b, color}); }
    // Wire box of the given half extents at a pose.
    void box(Vec3 center, Vec3 halfExtents, Quat rotation, Color color);
    void sphere(Vec3 center, float radius, Color color, int segments = 16);
    const std::vector<DebugLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    void beginFrame() override { lines_.clear(); }

private:
    bool enabled_ = false;
    std::vector<DebugLine> lines_;
};

} // namespace hf
