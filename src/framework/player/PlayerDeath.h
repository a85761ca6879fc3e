#pragma once
// The player's death and respawn. When health reaches 0: the held item is
// dropped, the next frame the disable lists are switched off, the camera
// moves onto a physical head that falls with the body's momentum, and Death
// is sent; after m_RespawnDuration the player comes back at a spawn point
// with full health and stamina (or the scene restarts).
//
// Respawn listeners run while health is still 0 and the parts are still off.
#include "framework/core/PlayerComponent.h"
#include "framework/player/DisableLists.h"
#include "platform/core/Math.h"
#include "platform/core/Sequence.h"

namespace hf
{
class Rigidbody;
class Transform;
} // namespace hf

namespace Travane
{

class PlayerDeath : public PlayerComponent, public DisableLists
{
    HF_COMPONENT(PlayerDeath)

public:
    // Set in the scene: the physical head that carries the camera while dead.
    hf::Ref<hf::Rigidbody> m_Head;
    bool m_Respawn = true;
    // Seconds.
    float m_RespawnDuration = 5.0f;
    bool m_RestartSceneOnRespawn = false;

    bool Dying() const { return m_Dying; }

    void Respawn();

    void OnEntityStart() override;
    void OnChanged_Health(const float& health);

private:
    hf::Sequence C_OnDeath();
    void Revive();
    void MoveCameraToHead();
    void PushHead();
    void RestoreCameraAndHead();
    void StopMovementActivities(Travane::Player& player);
    void MoveToSpawnPoint();
    void RestartScene();
    hf::Transform* CameraTransform();

    hf::Ref<hf::Transform> m_CameraStartParent;
    hf::Quat m_CameraStartRotation;
    hf::Vec3 m_CameraStartPosition;
    hf::Vec3 m_HeadStartPosition;
    hf::Quat m_HeadStartRotation;
    bool m_Dying = false;
};

} // namespace Travane
