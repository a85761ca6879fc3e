/*
 * Plays out the player's death once the Health bus value hits 0, and undoes it on revival.
 * OnEntityStart records the rest poses of the camera and the head, which RestoreCameraAndHead puts
 * back later, so it has to run before the first death. C_OnDeath and the public Respawn both lead
 * to Revive, which either restarts the scene or resets this player in place. Steps that need the
 * camera or the head are skipped when it is absent.
 */
#include "framework/player/PlayerDeath.h"

#include "framework/core/FrameworkContext.h"
#include "framework/hud/GameManager.h"
#include "framework/player/PlayerCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace Travane
{

namespace
{
constexpr const char* DeathSequenceName = "C_OnDeath";
constexpr float HeadPushShare = 0.5f;
constexpr float HeadPushMax = 10.0f;
constexpr float HeadSpin = 35.0f;

// Shifts a 0..1 roll to be centred on zero, so the spin can go either way: a roll of 0.9 gives 14,
// and the range is -17.5 to 17.5.
float RandomSpin() { return (hf::Random::range(0.0f, 1.0f) - 0.5f) * HeadSpin; }
} // namespace

// Null without a player or a camera, so callers test the result before using it.
hf::Transform* PlayerDeath::CameraTransform()
{
    const Travane::Player* player = Player();
    PlayerCamera* camera = player ? player->Camera() : nullptr;
    return camera ? &camera->transform() : nullptr;
}

void PlayerDeath::OnEntityStart()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    player->Health.AddChangeListener({this, &PlayerDeath::OnChanged_Health});
    if (hf::Rigidbody* head = m_Head.get())
    {
        // The head stays kinematic and inactive until MoveCameraToHead releases it.
        head->setIsKinematic(true);
        head->gameObject().setActive(false);
        m_HeadStartPosition = head->transform().localPosition();
        m_HeadStartRotation = head->transform().localRotation();
    }
    if (hf::Transform* camera = CameraTransform())
    {
        m_CameraStartParent = hf::Ref<hf::Transform>(camera->parent());
        m_CameraStartRotation = camera->localRotation();
        m_CameraStartPosition = camera->localPosition();
    }
}

void PlayerDeath::OnChanged_Health(const float& health)
{
    // Exactly 0 counts as death; other changes, such as the refill to 100 in Revive, end here.
    if (health != 0.0f)
        return;
    m_Dying = true;
    startSequence(C_OnDeath(), DeathSequenceName);
}

hf::Sequence PlayerDeath::C_OnDeath()
{
    Travane::Player* player = Player();
    player->DropItem.Try(player->EquippedItem.Get());
    // The drop gets a frame to itself before SetEnabled switches the listed parts off.
    co_await hf::NextFrame();

    SetEnabled(false, "PlayerDeath");
    MoveCameraToHead();
    // Needs MoveCameraToHead first: a body that is still kinematic does not respond to forces.
    PushHead();
    player->Death.Send();
    // Without automatic respawn the sequence ends here and the player stays dead until Respawn is
    // called.
    if (!m_Respawn)
        co_return;
    co_await hf::Wait(m_RespawnDuration);
    // Calls Revive rather than Respawn, which would stop the very sequence that is running.
    Revive();
}

void PlayerDeath::MoveCameraToHead()
{
    hf::Rigidbody* head = m_Head.get();
    if (!head)
        return;
    if (hf::Transform* camera = CameraTransform())
        camera->setParent(&head->transform(), true);
    head->gameObject().setActive(true);
    head->setIsKinematic(false);
}

void PlayerDeath::PushHead()
{
    hf::Rigidbody* head = m_Head.get();
    if (!head)
        return;
    // Half the body's velocity, capped at length 10: a speed of 8 gives a push of 4, a speed of 30
    // gives 10 instead of 15.
    const hf::Vec3 push = hf::Vec3::clampMagnitude(Player()->Velocity.Get() * HeadPushShare, HeadPushMax);
    head->addForce(push, hf::ForceMode::Force);
    head->addRelativeTorque({RandomSpin(), RandomSpin(), RandomSpin()}, hf::ForceMode::Force);
}

void PlayerDeath::Respawn()
{
    // Called directly, it ends a death sequence still waiting to respawn.
    stopSequence(DeathSequenceName);
    Revive();
}

void PlayerDeath::Revive()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    // A restart skips the in-place reset below, so m_Dying stays set on this player.
    if (m_RestartSceneOnRespawn)
    {
        RestartScene();
        return;
    }
    MoveToSpawnPoint();
    RestoreCameraAndHead();
    player->Respawn.Send();
    SetEnabled(true);
    // Clears what was active at death, so the revived player does not resume a climb, run, stance
    // or swim.
    StopMovementActivities(*player);
    player->MoveInput.Set({});
    player->RaycastInfo.Set(nullptr);
    player->Health.Set(100.0f);
    player->Stamina.Set(100.0f);
    // Cleared last, so Dying() is still true for listeners called by the steps above.
    m_Dying = false;
}

void PlayerDeath::RestoreCameraAndHead()
{
    if (hf::Transform* camera = CameraTransform())
    {
        // Reparent first: the recorded pose is local to the original parent.
        camera->setParent(m_CameraStartParent.get(), false);
        camera->setLocalPositionAndRotation(m_CameraStartPosition, m_CameraStartRotation);
    }
    if (hf::Rigidbody* head = m_Head.get())
    {
        head->setIsKinematic(true);
        head->transform().setLocalPositionAndRotation(m_HeadStartPosition, m_HeadStartRotation);
        head->gameObject().setActive(false);
    }
}

void PlayerDeath::StopMovementActivities(Travane::Player& player)
{
    if (player.OnLadder.Active())
        player.OnLadder.TryStop();
    // Run ends before the stances because PlayerMovement refuses to change the controller height
    // during a run.
    if (player.Run.Active())
        player.Run.ForceStop();
    if (player.Crouch.Active())
        player.Crouch.TryStop();
    if (player.Prone.Active())
        player.Prone.TryStop();
    if (player.Swimming.Active())
        player.Swimming.TryStop();
}

// Without a game manager the player comes back where it fell, as the
// manager itself would place it without spawn points.
void PlayerDeath::MoveToSpawnPoint()
{
    if (GameManager* manager = FrameworkContext::Of(*this).Find<GameManager>())
        manager->SetPlayerPosition();
}

void PlayerDeath::RestartScene()
{
    // Without a game manager, the active scene is loaded again by name.
    if (GameManager* manager = FrameworkContext::Of(*this).Find<GameManager>())
        manager->StartGame(-1);
    else if (const hf::Scene* scene = runtime().scenes().activeScene())
        runtime().scenes().loadSceneAsync(scene->name());
}

} // namespace Travane
