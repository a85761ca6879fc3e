/*
 * Scrolls a texture by moving its vertical offset on a shared material, keeping the value bounded,
 * and sets the offset to zero on destruction.
 */
#include "level/WaterFall.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace hf
{

float WaterFall::advance(float offset, float delta)
{
    const float next = offset + delta;
    // 999.9 plus 0.3 gives 1000.2, which wraps to -0.2.
    return next > 1000.0f ? 1000.0f - next : next;
}

void WaterFall::start()
{
    if (MeshRenderer* renderer = gameObject().getComponent<MeshRenderer>())
        mat = renderer->sharedMaterial();
}

void WaterFall::update()
{
    if (!mat)
        return;
    Vec2 offset = mat->getTextureOffset(offsetMapName);
    offset.y = advance(offset.y, time().deltaTime() * fallSpeed);
    mat->setTextureOffset(offsetMapName, offset);
}

void WaterFall::onDestroy()
{
    if (mat)
        mat->setTextureOffset(offsetMapName, Vec2{0.0f, 0.0f});
}

} // namespace hf
