/*
 * Searches for the interactive object in view and drives the callbacks of the objects involved.
 * m_LoopingMethod selects which of update, fixedUpdate or C_PeriodicLoop calls UpdateInteraction.
 * Each search resets the shared result fields, fills them from the view ray or else from the
 * proximity scan, and lets Publish compare them with the record on the bus. OnChanged_Interact
 * works from that published record, so a press acts on what the latest search published.
 */
#include "framework/player/PlayerInteraction.h"

#include "framework/core/RaycastInfo.h"
#include "framework/player/InteractiveObject.h"
#include "framework/player/PlayerCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <memory>

namespace Travane
{

namespace
{
constexpr const char* PeriodicLoopName = "C_PeriodicLoop";
// Larger than any real angle (at most 180), so it marks a search that found nothing.
constexpr float NoAngle = 1000.0f;
// Keeps the periodic loop waiting between searches even when m_UpdateTime is 0 or negative.
constexpr float LeastPeriod = 0.01f;
constexpr float BeyondPivot = 0.05f;

InteractiveObject* InteractiveOn(const hf::Collider& collider)
{
    return collider.gameObject().getComponent<InteractiveObject>();
}

float AngleBetween(hf::Vec3 a, hf::Vec3 b)
{
    // No angle is defined for a zero vector; an object whose pivot lies exactly at the view origin
    // counts as dead centre.
    if (a.sqrLength() == 0.0f || b.sqrLength() == 0.0f)
        return 0.0f;
    return hf::Vec3::angle(a, b);
}
} // namespace

void PlayerInteraction::OnEntityStart()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    player->Death.AddListener({this, &PlayerInteraction::On_Death});
    // If no camera is found, m_WorldCamera stays empty and searches use this object's own
    // transform.
    if (const PlayerCamera* look = player->Camera())
        if (hf::Camera* camera = look->WorldCamera())
            m_WorldCamera = hf::Ref<hf::Transform>(&camera->transform());
}

void PlayerInteraction::onEnable()
{
    Travane::Player* player = Player();
    // The flag is set only once a player was there to listen to, so an enable without one leaves
    // the next enable free to register.
    if (player && !m_ListeningToInteract)
    {
        player->Interact.AddChangeListener({this, &PlayerInteraction::OnChanged_Interact});
        m_ListeningToInteract = true;
    }
    if (m_LoopingMethod == LoopingMethod::Periodically)
    {
        // A loop from before a quick disable and enable may still be waiting; stopping it first
        // keeps a single loop running.
        stopSequence(PeriodicLoopName);
        startSequence(C_PeriodicLoop(), PeriodicLoopName);
    }
}

// Re-enabling must not add a second listener.
void PlayerInteraction::onDisable()
{
    if (Travane::Player* player = Player(); player && m_ListeningToInteract)
        player->Interact.RemoveChangeListener({this, &PlayerInteraction::OnChanged_Interact});
    m_ListeningToInteract = false;
}

// Ends the periodic search only; the per-frame modes are not affected, and onEnable starts the
// loop again.
void PlayerInteraction::On_Death() { stopSequence(PeriodicLoopName); }

void PlayerInteraction::update()
{
    if (m_LoopingMethod == LoopingMethod::EveryFrame)
        UpdateInteraction();
}

void PlayerInteraction::fixedUpdate()
{
    if (m_LoopingMethod == LoopingMethod::EveryFrameFixed)
        UpdateInteraction();
}

hf::Sequence PlayerInteraction::C_PeriodicLoop()
{
    // Checked after each wait, so a disabled component's loop ends by itself when it next resumes.
    while (isActiveAndEnabled())
    {
        UpdateInteraction();
        co_await hf::Wait(std::max(m_UpdateTime, LeastPeriod));
    }
}

// Fills the result as a list of one with angle 0, so Publish handles it just like a proximity
// result. Returns false when the first thing hit is not interactive, which sends the search on to
// FindInProximity.
bool PlayerInteraction::FindByViewRay(hf::Vec3 origin, hf::Vec3 forward)
{
    hf::RaycastHit hit;
    if (!scene().system<hf::PhysicsWorld>().raycast(origin, forward, hit, m_InteractionDistance, m_LayerMask,
                                                    hf::QueryTriggerInteraction::Collide))
        return false;
    InteractiveObject* object = hit.collider ? InteractiveOn(*hit.collider) : nullptr;
    if (!object)
        return false;
    m_ClosestObject = hf::Ref<InteractiveObject>(object);
    m_CollidersInRange.assign(1, hit.collider);
    m_ClosestObjectIndex = 0;
    m_SmallestAngle = 0.0f;
    return true;
}

// The candidate is visible if it is the first collider the line meets. The line runs 0.05 past the
// pivot, since a pivot lying right on the surface could otherwise end the line short of a hit: a
// pivot 1.5 away is tested to 1.55.
bool PlayerInteraction::Visible(hf::Vec3 origin, hf::Vec3 target, const hf::Collider& candidate)
{
    const hf::Vec3 toTarget = target - origin;
    // Too short a distance has no usable direction, so the line is then not extended.
    const hf::Vec3 direction = toTarget.length() > 1e-5f ? toTarget.normalized() : hf::Vec3{};
    hf::RaycastHit hit;
    return scene().system<hf::PhysicsWorld>().linecast(origin, target + direction * BeyondPivot, hit, m_LayerMask,
                                                       hf::QueryTriggerInteraction::Collide) &&
           hit.collider.get() == &candidate;
}

void PlayerInteraction::FindInProximity(hf::Vec3 origin, hf::Vec3 forward)
{
    m_CollidersInRange = scene().system<hf::PhysicsWorld>().overlapSphere(origin, m_InteractionDistance, m_LayerMask,
                                                                          hf::QueryTriggerInteraction::Collide);
    // Keeps the smallest angle so far, starting from NoAngle, so the first visible object is
    // accepted. With angles 25, 10 and 10 the second wins, because an equal angle does not replace
    // it.
    for (int i = 0; i < int(m_CollidersInRange.size()); ++i)
    {
        const hf::Collider* candidate = m_CollidersInRange[size_t(i)].get();
        InteractiveObject* object = candidate ? InteractiveOn(*candidate) : nullptr;
        if (!object)
            continue;
        const hf::Vec3 pivot = object->transform().position();
        if (!Visible(origin, pivot, *candidate))
            continue;
        const float angle = AngleBetween(forward, pivot - origin);
        if (angle < m_SmallestAngle)
        {
            m_SmallestAngle = angle;
            m_ClosestObject = hf::Ref<InteractiveObject>(object);
            // Has to be an index into m_CollidersInRange, because Publish uses it to fetch the
            // collider.
            m_ClosestObjectIndex = i;
        }
    }
}

void PlayerInteraction::Publish()
{
    Travane::Player* player = Player();
    // Holds its own pointer, so the old record survives the Set calls below and its object can
    // still be told that the gaze left.
    const RaycastInfoPtr previous = player->RaycastInfo.Get();
    // An accepted angle also means m_ClosestObjectIndex is valid, provided the limit stays below
    // NoAngle. With a limit of 30, an angle of 12 is published and the 1000 of an empty search
    // clears the record.
    if (m_SmallestAngle < m_MaxInteractionAngle)
    {
        const hf::Ref<hf::Collider>& inView = m_CollidersInRange[size_t(m_ClosestObjectIndex)];
        // The same collider keeps its record, so InteractionEnabled is sampled when the gaze
        // arrives and not again while it rests there.
        if (previous && previous->Collider.get() == inView.get())
            return;
        InteractiveObject* object = m_ClosestObject.get();
        auto info =
            std::make_shared<const RaycastInfo>(inView, m_ClosestObject, object && object->InteractionEnabled());
        // Set before the callbacks, so an object that reads the bus from them sees the new record.
        player->RaycastInfo.Set(info);
        if (info->IsInteractive)
            object->OnRaycastStart(player);
        if (previous && previous->InteractiveObject)
            previous->InteractiveObject->OnRaycastEnd(player);
    }
    else if (m_SmallestAngle > m_MaxInteractionAngle)
    {
        player->RaycastInfo.Set(nullptr);
        if (previous && previous->IsInteractive && previous->InteractiveObject)
            previous->InteractiveObject->OnRaycastEnd(player);
    }
}

void PlayerInteraction::UpdateInteraction()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    ++m_Searches;
    // Reset before each search; a leftover angle from the last one would shut out candidates that
    // are farther from the centre.
    m_ClosestObject = {};
    m_SmallestAngle = NoAngle;
    m_ClosestObjectIndex = -1;
    const hf::Transform* camera = m_WorldCamera.get();
    const hf::Vec3 origin = camera ? camera->position() : transform().position();
    const hf::Vec3 forward = camera ? camera->forward() : transform().forward();
    if (!FindByViewRay(origin, forward))
        FindInProximity(origin, forward);
    Publish();
    // Runs at the rate of the searches, and goes on while Interact is held even if the gaze has
    // moved elsewhere.
    if (InteractiveObject* interacted = m_InteractedObject.get())
        interacted->OnInteractionUpdate(player);
}

void PlayerInteraction::OnChanged_Interact(const bool& wants)
{
    Travane::Player* player = Player();
    if (!player)
        return;
    // The previous value separates press from release; a change that is neither does nothing.
    const bool was = player->Interact.GetPreviousValue();
    if (!was && wants)
    {
        const RaycastInfoPtr& info = player->RaycastInfo.Get();
        if (info && info->IsInteractive && info->InteractiveObject)
        {
            info->InteractiveObject->OnInteractionStart(player);
            m_InteractedObject = info->InteractiveObject;
        }
    }
    else if (was && !wants && m_InteractedObject)
    {
        InteractiveObject* interacted = m_InteractedObject.get();
        // Cleared before the callback, so InteractedObject() is already null while the object
        // handles the end.
        m_InteractedObject = {};
        interacted->OnInteractionEnd(player);
    }
}

} // namespace Travane
