/*
 * Restarts its age and shows its meshes each time it is enabled; update then ages it, moves it
 * along and hides the meshes once the time is up.
 */
#include "content/sandbox/equipment/ShotGlow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace hf::sandbox
{

void ShotGlow::onEnable()
{
    m_Age = 0.0f;
    Show(true);
}

void ShotGlow::update()
{
    // Already hidden: nothing moves until onEnable resets the age.
    if (m_Age > m_Visible)
        return;
    const float dt = time().deltaTime();
    m_Age += dt;
    if (m_Speed > 0.0f)
        transform().setPosition(transform().position() + transform().forward() * (m_Speed * dt));
    if (m_Age > m_Visible)
        Show(false);
}

void ShotGlow::Show(bool shown)
{
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>(true))
        r->setEnabled(shown);
}

} // namespace hf::sandbox
