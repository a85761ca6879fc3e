/*
 * Resets the compass rose's local rotation to identity on each update.
 */
#include "content/sandbox/equipment/RoseRest.h"

#include "platform/core/Transform.h"

namespace hf::sandbox
{

void RoseRest::update()
{
    if (m_Rose)
        m_Rose->setLocalRotation(Quat::identity());
}

} // namespace hf::sandbox
