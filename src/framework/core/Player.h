#pragma once
// The human-controlled humanoid.
#include "framework/core/Humanoid.h"
#include "framework/core/RaycastInfo.h"

#include <string>

namespace hf
{
class Collider;
}

namespace Travane
{

class PlayerCamera;

class Player : public Humanoid
{
    HF_COMPONENT(Player)

public:
    Activity<> Pause;
    // Phase of the step cycle while moving on ground.
    Value<float> MoveCycle;
    Message<> MoveCycleEnded;
    Value<RaycastInfoPtr> RaycastInfo;
    Value<hf::Ref<hf::Collider>> ObjectInProximity;
    // Look and move input are frozen (a wheel or menu is open).
    Value<bool> ViewLocked;
    // 0 to 100.
    Value<float> Stamina{100.0f};
    // x strafe, y forward, each -1 to 1.
    Value<hf::Vec2> MoveInput;
    Value<hf::Vec2> LookInput;
    Value<float> ScrollValue;
    Attempt<> DestroyEquippedItem;
    Attempt<> ChangeUseMode;
    Activity<> Swimming;
    Activity<> OnLadder;
    Activity<> Sliding;

    // Set in the scene.
    hf::Ref<PlayerCamera> m_PlayerCamera;
    PlayerCamera* Camera() const { return m_PlayerCamera.get(); }
};

} // namespace Travane
