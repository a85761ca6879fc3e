/*
 * Runs an entity's death once its health is reported as zero. The listener added in awake calls
 * Die, which plays the audio and animation, switches off the listed parts, schedules the entity's
 * destruction and then sends Death.
 */
#include "framework/player/EntityDeathHandler.h"

#include "framework/core/Entity.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace Travane
{

void EntityDeathHandler::awake()
{
    if (Travane::Entity* entity = Entity())
        entity->Health.AddChangeListener({this, &EntityDeathHandler::OnChanged_Health});
}

void EntityDeathHandler::OnChanged_Health(const float& health)
{
    // An exact comparison: a remainder such as 0.01 still counts as alive.
    if (health == 0.0f)
        Die();
}

void EntityDeathHandler::Die()
{
    Travane::Entity* entity = Entity();
    if (!entity)
        return;
    m_DeathAudio.Play(ItemSelection::Method::Random, m_AudioSource.get(), 1.0f);
    if (m_EnableDeathAnim && m_Animator)
        m_Animator->setTrigger("Die");
    for (const auto& object : m_ObjectsToDisable)
        if (object)
            object->setActive(false);
    for (const auto& behaviour : m_BehavioursToDisable)
    {
        if (!behaviour)
            continue;
        // Animators are destroyed, while other behaviours are only disabled and could be enabled
        // again.
        if (dynamic_cast<hf::Animator*>(behaviour.get()))
            scene().destroy(*behaviour);
        else
            behaviour->setEnabled(false);
    }
    for (const auto& collider : m_CollidersToDisable)
        if (collider)
            collider->setEnabled(false);
    scene().destroy(entity->gameObject(), m_DestroyTimer);
    // Sent last, so listeners find the listed parts already switched off.
    entity->Death.Send();
}

} // namespace Travane
