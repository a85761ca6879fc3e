/*
 * Each interaction flips the open state and the prompt, then starts a coroutine that turns the
 * parent hinge a little per frame. The current angle is kept between swings, so a door used
 * halfway turns back from where it stands.
 */
#include "content/sandbox/SandboxDoor.h"

#include "platform/core/Clock.h"
#include "platform/core/Transform.h"

namespace hf::sandbox
{

void SandboxDoor::OnInteractionStart(Travane::Humanoid* humanoid)
{
    InteractiveObject::OnInteractionStart(humanoid);
    m_Open = !m_Open;
    m_InteractionText = m_Open ? "Close the door" : "Open the door";
    InteractionText.Set(m_InteractionText);
    // An unfinished swing has to stop first, or two coroutines would pull m_Angle towards
    // different targets.
    stopSequence("C_Swing");
    startSequence(C_Swing(m_Open ? m_OpenAngle : 0.0f), "C_Swing");
}

Sequence SandboxDoor::C_Swing(float targetAngle)
{
    Transform* hinge = transform().parent();
    // The exact comparison ends the loop because moveTowards stops on the target without passing
    // it. At 180 degrees per second, opening to 100 takes about 0.56 s.
    while (hinge && m_Angle != targetAngle)
    {
        m_Angle = Mathf::moveTowards(m_Angle, targetAngle, m_SwingSpeed * time().deltaTime());
        hinge->setLocalRotation(Quat::euler(0.0f, m_Angle, 0.0f));
        co_await NextFrame();
    }
}

} // namespace hf::sandbox
