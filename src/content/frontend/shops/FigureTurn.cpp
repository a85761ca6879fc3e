#include "content/frontend/shops/FigureTurn.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace hf
{

void FigureTurn::onEnable()
{
    // Every showing starts face on.
    angle_ = 0.0f;
    apply();
}

void FigureTurn::update()
{
    angle_ = std::fmod(angle_ + degreesPerSecond * time().deltaTime(), 360.0f);
    apply();
}

void FigureTurn::apply()
{
    const float c = std::cos(angle_ * 3.14159265f / 180.0f);
    // Never quite edge on: a figure of zero width would vanish for a frame.
    const float width = std::max(std::abs(c), 0.06f);
    Vec3 scale = transform().localScale();
    transform().setLocalScale({width, scale.y, scale.z});
    if (face)
        face->setActive(c > 0.0f);
}

} // namespace hf
