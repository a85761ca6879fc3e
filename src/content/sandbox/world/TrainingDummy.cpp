/*
 * Turns a drop of the dummy's health to zero into a ragdoll fall and a timed reset. awake stores
 * each part's rest pose and subscribes to Health; the listener loosens the parts and starts
 * C_Respawn, which waits, then undoes it all. m_Rest runs parallel to m_Parts, so the parts must
 * be set before awake and keep their order and number afterwards.
 */
#include "content/sandbox/world/TrainingDummy.h"

#include "framework/core/Entity.h"
#include "framework/player/GenericVitals.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hf::sandbox
{

void TrainingDummy::awake()
{
    m_Entity = Ref<Travane::Entity>(gameObject().getComponent<Travane::Entity>());
    m_Vitals = Ref<Travane::GenericVitals>(gameObject().getComponent<Travane::GenericVitals>());
    // A null part still gets an empty pose, which keeps index i the same in both lists.
    for (const Ref<Rigidbody>& part : m_Parts)
        m_Rest.push_back(part ? RestPose{part->transform().localPosition(), part->transform().localRotation()}
                              : RestPose{});
    if (m_Entity)
        m_Entity->Health.AddChangeListener({this, &TrainingDummy::OnChanged_Health});
}

void TrainingDummy::onDestroy()
{
    if (m_Entity)
        m_Entity->Health.RemoveChangeListener({this, &TrainingDummy::OnChanged_Health});
}

void TrainingDummy::OnChanged_Health(const float& health)
{
    // m_Down stays set until the respawn, so further health changes on a fallen dummy neither
    // count another death nor start a second sequence.
    if (health > 0.0f || m_Down)
        return;
    m_Down = true;
    ++m_Deaths;
    SetRagdoll(true);
    startSequence(C_Respawn(), "respawn");
}

void TrainingDummy::SetRagdoll(bool loose)
{
    for (size_t i = 0; i < m_Parts.size(); ++i)
    {
        Rigidbody* part = m_Parts[i].get();
        if (!part)
            continue;
        if (!loose)
        {
            part->transform().setLocalPositionAndRotation(m_Rest[i].position, m_Rest[i].rotation);
            part->setVelocity({});
            part->setAngularVelocity({});
        }
        part->setIsKinematic(!loose);
    }
    // Rebuilt at once: the killing blow's push follows in the same call.
    scene().system<PhysicsWorld>().syncTransforms();
}

Sequence TrainingDummy::C_Respawn()
{
    co_await Wait(m_RespawnDelay);
    SetRagdoll(false);
    // Cleared before the vitals and Respawn calls, so whatever they trigger already sees a
    // standing dummy.
    m_Down = false;
    if (m_Vitals)
        m_Vitals->SetOriginalMaxHealth();
    if (m_Entity)
        m_Entity->Respawn.Send();
}

} // namespace hf::sandbox
