/*
 * Switches a cartridge between its full and spent renderers and sets a float property on their
 * materials. The full renderer's enabled flag is the only record of the state.
 */
#include "framework/equipment/CartridgeObject.h"

#include "platform/render/MeshRenderer.h"

namespace Travane
{

// True shows the full model and hides the spent one.
void CartridgeObject::ChangeState(bool enable)
{
    if (m_ObjectToDisable)
        m_ObjectToDisable->setEnabled(enable);
    if (m_ObjectToEnable)
        m_ObjectToEnable->setEnabled(!enable);
}

void CartridgeObject::SetFOV(float fov)
{
    for (hf::MeshRenderer* renderer : {m_ObjectToDisable.get(), m_ObjectToEnable.get()})
        if (renderer)
            if (const auto& material = renderer->sharedMaterial())
                material->setFloat(m_FOVProperty, fov);
}

bool CartridgeObject::IsFull() const { return !m_ObjectToDisable || m_ObjectToDisable->enabled(); }

} // namespace Travane
