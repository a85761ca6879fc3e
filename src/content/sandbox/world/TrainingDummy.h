#pragma once
// The sandbox's target dummy: an entity whose hitboxes (head, torso, limbs)
// take what the player throws at it. At death its parts fall as a loose
// ragdoll; m_RespawnDelay seconds later they are put back, health is full
// again and the entity sends Respawn (which re-arms the hitboxes).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <vector>

namespace hf
{
class Rigidbody;
}

namespace Travane
{
class Entity;
class GenericVitals;
} // namespace Travane

namespace hf::sandbox
{

class TrainingDummy : public Component
{
    HF_COMPONENT(TrainingDummy)

public:
    // Set in the scene.
    float m_RespawnDelay = 3.0f;
    // The bodies of its parts, kinematic while it stands.
    std::vector<Ref<Rigidbody>> m_Parts;

    int Deaths() const { return m_Deaths; }
    bool Down() const { return m_Down; }

    void awake() override;
    void onDestroy() override;

private:
    struct RestPose
    {
        Vec3 position;
        Quat rotation;
    };

    void OnChanged_Health(const float& health);
    Sequence C_Respawn();
    void SetRagdoll(bool loose);

    Ref<Travane::Entity> m_Entity;
    Ref<Travane::GenericVitals> m_Vitals;
    std::vector<RestPose> m_Rest;
    int m_Deaths = 0;
    bool m_Down = false;
};

} // namespace hf::sandbox
