#pragma once
// The player's controller: a capsule character controller moved every
// physics step from a two-axis walk input, with gravity, ground stick,
// jumping, a toggled crouch, footsteps timed by distance walked, a landing
// sound and dip, head bob, an optional field-of-view kick between walking and
// running, and pushing loose bodies it runs into. It turns the body and the
// camera through its MouseLook every frame.
//
// The object carrying it is the player's root, tagged "Player", and is the
// centre of the capsule (the controller's centre offset is zero); the camera
// is a child at eye height. In touch mode (isMobile) the inputs come from
// the touch bridge (walkAxies, isJump, isCrouch, m_MouseLook.lookAxies); in
// desktop mode from the named axes "Horizontal"/"Vertical", the "Jump"
// button, Left Shift (run) and Left Control (crouch). P switches modes.
//
// Per frame: mode toggle, then (while canMove) crouch, arm animation, look,
// the pending desktop jump and landing. Per physics step (while canMove):
// input, move, steps, camera bob, cursor lock.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"
#include "player/CurveControlledBob.h"
#include "player/FOVKick.h"
#include "player/LerpControlledBob.h"
#include "player/MouseLook.h"

#include <vector>

namespace hf
{

class AudioSource;
class Camera;
class CharacterController;
class Input;
class PlayerAnimationsManager;
class PlayerBreathVoiceManager;

class FirstPersonController : public Component
{
    HF_COMPONENT(FirstPersonController)
public:
    // Gate for all movement: closed until a controller starts.
    static inline bool canMove = false;

    // Heights of the capsule and of the camera above the root, standing and crouched.
    static constexpr float kStandHeight = 1.75f;
    static constexpr float kCrouchHeight = 0.875f;
    static constexpr float kStandCameraY = 0.8f;
    static constexpr float kCrouchCameraY = 0.239f;
    static constexpr float kDefaultWalkSpeed = 8.0f;
    static constexpr float kBoostedWalkSpeed = 14.0f;

    bool m_IsWalking = true;
    float m_WalkSpeed = kDefaultWalkSpeed; // m/s
    float m_RunSpeed = 12.0f;              // m/s
    float m_RunstepLenghten = 0.7f;        // speed factor for steps and bob while running
    float m_JumpSpeed = 6.0f;              // m/s
    float m_StickToGroundForce = 10.0f;    // m/s held down while grounded
    float m_GravityMultiplier = 2.0f;
    MouseLook m_MouseLook;
    bool m_UseFovKick = true;
    FOVKick m_FovKick;
    bool m_UseHeadBob = true;
    CurveControlledBob m_HeadBob;
    LerpControlledBob m_JumpBob;
    float m_StepInterval = 5.0f; // step "distance"; also the bob's base interval
    // At least two; index 0 holds the clip played last.
    std::vector<AudioClipRef> m_FootstepSounds;
    AudioClipRef m_JumpSound;
    AudioClipRef m_LandSound;
    bool isCrouching = false;
    // Touch inputs, written every frame by the touch bridge.
    Vec2 walkAxies;
    bool isJump = false;
    bool isCrouch = false;
    bool isMobile = false;
    Ref<PlayerAnimationsManager> playerArmAnimations;
    Ref<PlayerBreathVoiceManager> playerVoice;
    // Holds walking, looking, jumping and crouching (gravity still pulls) while
    // the level's controller exists and its level is not running (the intro
    // tour, the result screens), so keys pressed then do not move the player
    // and the cursor is free for the panels. A catch by the enemy holds the
    // player either way.
    bool waitForGameStart = false;

    // The speed-up ability: 14 while it runs, and back to the levels' 8
    // (whatever the scene set) when it ends.
    void SpeedPlayerx2() { m_WalkSpeed = kBoostedWalkSpeed; }
    void SpeedPlayerDef() { m_WalkSpeed = kDefaultWalkSpeed; }

    // --- State, for the touch bridge, the dump and tests ---
    Camera* camera() const { return m_Camera.get(); }
    CharacterController* characterController() const { return m_CharacterController.get(); }
    bool isGrounded() const;
    bool isJumping() const { return m_Jumping; }
    bool jumpPending() const { return m_Jump; }
    Vec3 moveDir() const { return m_MoveDir; }
    CollisionFlags collisionFlags() const { return m_CollisionFlags; }
    float stepCycle() const { return m_StepCycle; }
    float nextStep() const { return m_NextStep; }
    // Whether start() bound everything (false after a failed set-up).
    bool isReady() const { return ready_; }
    // Input is held for the intro, the result screens or a catch (see waitForGameStart).
    bool isHeld() const;

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onControllerColliderHit(const ControllerHit& hit) override;

private:
    void ToggleMode();
    void Crouch();
    void GetInput(float& speed);
    void ProgressStepCycle(float speed);
    void PlayFootStepAudio();
    void UpdateCameraPosition(float speed);
    void PlayLandingSound();
    void PlayJumpSound();
    Vec3 DesiredMove() const;
    Input* input() const;
    void playClip(const AudioClipRef& clip);

    Ref<Camera> m_Camera;
    bool m_Jump = false;
    Vec2 m_Input;
    Vec3 m_MoveDir;
    Ref<CharacterController> m_CharacterController;
    CollisionFlags m_CollisionFlags = CollisionNone;
    bool m_PreviouslyGrounded = false;
    Vec3 m_OriginalCameraPosition;
    float m_StepCycle = 0.0f;
    float m_NextStep = 0.0f;
    bool m_Jumping = false;
    Ref<AudioSource> m_AudioSource;

    bool crouchHeldBefore_ = false;
    bool wasHeld_ = false;
    bool ready_ = false;
};

} // namespace hf
