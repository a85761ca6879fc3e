/*
 * Looks up the interface root on first use and keeps it for later calls.
 */
#include "framework/hud/UserInterfaceBehaviour.h"

#include "framework/hud/UIManager.h"
#include "platform/core/GameObject.h"

namespace Travane
{

Travane::UIManager* UserInterfaceBehaviour::UIManager()
{
    if (!m_UIManager)
    {
        Travane::UIManager* found = gameObject().getComponentInChildren<Travane::UIManager>(true);
        if (!found)
            found = gameObject().getComponentInParent<Travane::UIManager>(true);
        // A failed search leaves the reference empty, so the next call searches again.
        m_UIManager = hf::Ref<Travane::UIManager>(found);
    }
    return m_UIManager.get();
}

} // namespace Travane
