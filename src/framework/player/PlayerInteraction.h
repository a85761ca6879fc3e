#pragma once
// Finds the interactive object the player looks at: the one the view ray
// hits within reach, else the visible one in reach nearest the centre of
// view within the largest angle. Publishes it as the bus value RaycastInfo
// (a new record only when the collider in view changes), tells objects when
// the gaze arrives and leaves, and runs press-and-hold interactions from the
// bus value Interact. An interaction ends only on release.
#include "framework/core/PlayerComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <cstdint>
#include <vector>

namespace hf
{
class Collider;
class Transform;
} // namespace hf

namespace Travane
{

class InteractiveObject;

enum class LoopingMethod
{
    EveryFrame = 0,
    EveryFrameFixed = 1,
    Periodically = 2,
};

class PlayerInteraction : public PlayerComponent
{
    HF_COMPONENT(PlayerInteraction)

public:
    // Set in the scene.
    uint32_t m_LayerMask = 0;
    LoopingMethod m_LoopingMethod = LoopingMethod::EveryFrame;
    float m_UpdateTime = 0.03f;
    float m_InteractionDistance = 2.0f;
    float m_MaxInteractionAngle = 30.0f;

    InteractiveObject* InteractedObject() const { return m_InteractedObject.get(); }
    InteractiveObject* ClosestObject() const { return m_ClosestObject.get(); }
    int Searches() const { return m_Searches; }

    // The search.
    void UpdateInteraction();

    void OnEntityStart() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void fixedUpdate() override;

private:
    void OnChanged_Interact(const bool& wants);
    void On_Death();
    bool FindByViewRay(hf::Vec3 origin, hf::Vec3 forward);
    void FindInProximity(hf::Vec3 origin, hf::Vec3 forward);
    bool Visible(hf::Vec3 origin, hf::Vec3 target, const hf::Collider& candidate);
    void Publish();
    hf::Sequence C_PeriodicLoop();

    hf::Ref<InteractiveObject> m_InteractedObject;
    hf::Ref<InteractiveObject> m_ClosestObject;
    std::vector<hf::Ref<hf::Collider>> m_CollidersInRange;
    hf::Ref<hf::Transform> m_WorldCamera;
    int m_ClosestObjectIndex = -1;
    float m_SmallestAngle = 1000.0f;
    int m_Searches = 0;
    bool m_ListeningToInteract = false;
};

} // namespace Travane
