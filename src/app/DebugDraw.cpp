/*
 * Wraps the runtime's DebugLines service in a DebugLineSink and hands it to the physics and
 * navigation worlds of each scene, so both draw through one interface without knowing the
 * renderer.
 */
#include "app/DebugDraw.h"

#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/DebugLineSink.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/DebugLines.h"

namespace hf
{
namespace
{
class ToDebugLines : public DebugLineSink
{
public:
    explicit ToDebugLines(DebugLines& lines) : lines_(lines) {}
    void line(Vec3 a, Vec3 b, Color c) override { lines_.line(a, b, c); }

private:
    DebugLines& lines_;
};
} // namespace

void DebugDrawBridge::render()
{
    DebugLines* lines = runtime_.service<DebugLines>();
    // A missing service or switched-off lines end the call before any scene is walked.
    if (!lines || !lines->enabled())
        return;
    // The sink lives on the stack and holds a reference, so it is valid for this call alone.
    ToDebugLines sink(*lines);
    runtime_.scenes().forEachScene([&](Scene& scene) {
        if (const PhysicsWorld* physics = scene.findSystem<PhysicsWorld>())
            physics->drawDebug(sink);
        if (const NavigationWorld* navigation = scene.findSystem<NavigationWorld>())
            navigation->drawDebug(sink);
    });
}

} // namespace hf
