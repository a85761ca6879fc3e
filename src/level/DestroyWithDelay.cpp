/*
 * Hands the object to the scene's delayed destroy once, at start.
 */
#include "level/DestroyWithDelay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hf
{

void DestroyWithDelay::start() { scene().destroy(gameObject(), m_Delay); }

} // namespace hf
