/*
 * A rotationSpeed of 0.5 turns 3 degrees a frame, 180 a second at 60 frames.
 */
#include "level/RotateItemAround.h"

#include "platform/core/Transform.h"

namespace hf
{

void RotateItemAround::update() { transform().rotate({0.0f, rotationSpeed * 6.0f, 0.0f}); }

} // namespace hf
