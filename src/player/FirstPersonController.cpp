/*
 * Turns keyboard or touch input into a character that walks, jumps and crouches, with its camera,
 * sounds and arm animations. update handles the look, crouching, the jump press and landings;
 * fixedUpdate builds m_MoveDir, moves the CharacterController, then drives footsteps and camera
 * from the resulting velocity. m_Jump carries a press from the first to the second. Until start
 * has set ready_, only the mode toggle works. While isHeld is true the player's input is ignored,
 * but gravity and the move itself go on.
 */
#include "player/FirstPersonController.h"

#include "enemy/NPC_Behave.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/PlayerAnimationsManager.h"
#include "player/PlayerBreathVoiceManager.h"

#include <cmath>
#include <limits>

namespace hf
{

namespace
{

Vec3 projectOnPlane(Vec3 v, Vec3 normal)
{
    // The normal need not have unit length, because the division by its squared length corrects
    // for that. A zero normal returns the vector unchanged, which DesiredMove relies on when its
    // probe hits nothing.
    const float sqr = Vec3::dot(normal, normal);
    if (sqr < std::numeric_limits<float>::min())
        return v;
    return v - normal * (Vec3::dot(v, normal) / sqr);
}

Vec3 normalizedOrZero(Vec3 v)
{
    const float length = v.length();
    return length > 1e-5f ? v / length : Vec3{};
}

} // namespace

void FirstPersonController::awake()
{
    // The mode the scene chose applies to the look as well.
    m_MouseLook.isMobile = isMobile;
    if (isMobile)
        m_MouseLook.lockCursor = false;
}

void FirstPersonController::start()
{
    m_CharacterController = Ref<CharacterController>(gameObject().getComponent<CharacterController>());
    // A camera in the player's own hierarchy wins; the tagged one is only a fallback.
    Camera* cam = gameObject().getComponentInChildren<Camera>(true);
    if (!cam)
        if (GameObject* tagged = scene().findWithTag("MainCamera"))
            cam = tagged->getComponent<Camera>();
    m_Camera = Ref<Camera>(cam);
    if (cam)
        m_OriginalCameraPosition = cam->transform().localPosition();

    // Setup fails on a null camera, so cam can be dereferenced further down. After a failure
    // ready_ stays false and the player does not move.
    if (!m_FovKick.Setup(cam))
        return;
    m_HeadBob.Setup(m_OriginalCameraPosition, m_StepInterval);
    m_StepCycle = 0.0f;
    m_NextStep = 0.0f;
    m_Jumping = false;
    // Placed on the floor, the first frame is no landing.
    m_PreviouslyGrounded = true;
    m_AudioSource = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
    m_MouseLook.Init(transform(), cam->transform());
    MouseLook::canLook = true;
    canMove = true;
    ready_ = true;
}

Input* FirstPersonController::input() const { return runtime().service<Input>(); }

bool FirstPersonController::isGrounded() const { return m_CharacterController && m_CharacterController->isGrounded(); }

bool FirstPersonController::isHeld() const
{
    // Caught, the player stands where the enemy got them while the view turns
    // to its head, instead of walking on through the kill.
    if (NPC_Behave* enemy = NPC_Behave::instance.get(); enemy && enemy->isKillPlayer)
        return true;
    // With waitForGameStart off, the level's state never holds the player. A scene without a
    // GameManager does not either.
    if (!waitForGameStart)
        return false;
    GameManager* level = GameManager::instance.get();
    return level && !level->levelRunning();
}

void FirstPersonController::update()
{
    Input* in = input();
    if (in && in->getKeyDown(KeyCode::P))
        ToggleMode();
    if (!canMove || !ready_)
        return;

    const bool held = isHeld();
    // Acts only on the frame the hold begins, so the cursor is freed once and not forced again on
    // later frames.
    if (held && !wasHeld_ && in)
    {
        in->setCursorLockState(CursorLockMode::None);
        in->setCursorVisible(true);
    }
    wasHeld_ = held;
    if (!held)
        Crouch();
    if (PlayerAnimationsManager* arm = playerArmAnimations.get(); arm && m_CharacterController)
        arm->SetWalkAnimation(int(std::floor(m_CharacterController->velocity().length())));
    if (!held && m_Camera)
        m_MouseLook.LookRotation(transform(), m_Camera->transform(), in, time().deltaTime());
    // The press is latched because fixed steps do not line up with frames and could miss it. It
    // stays set until a grounded step uses it or a hold clears it, so a press in mid-air jumps on
    // landing.
    if (!m_Jump && !held && in)
        m_Jump = in->getButtonDown("Jump");

    const bool grounded = isGrounded();
    // In the air last frame and on the ground now means a landing.
    if (!m_PreviouslyGrounded && grounded)
    {
        startSequence(m_JumpBob.DoBobCycle(time()), "DoBobCycle");
        PlayLandingSound();
        m_MoveDir.y = 0.0f;
        m_Jumping = false;
    }
    // Walking off a ledge clears the downward stick force, so the fall starts from zero vertical
    // speed.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded)
        m_MoveDir.y = 0.0f;
    // Must follow both tests above, which compare this frame with the previous one.
    m_PreviouslyGrounded = grounded;
}

void FirstPersonController::ToggleMode()
{
    isMobile = !isMobile;
    m_MouseLook.isMobile = isMobile;
    m_MouseLook.lockCursor = !isMobile;
    // The touch controls need a free cursor; the lock update no longer runs
    // in touch mode, so release it here.
    if (isMobile)
        if (Input* in = input())
        {
            in->setCursorLockState(CursorLockMode::None);
            in->setCursorVisible(true);
        }
}

void FirstPersonController::Crouch()
{
    bool trigger = false;
    // isCrouch stays true while the touch button is down, so the change from false to true is
    // detected here and one hold toggles once. getKeyDown already reports only the press.
    if (isMobile)
        trigger = isCrouch && !crouchHeldBefore_;
    else if (Input* in = input())
        trigger = in->getKeyDown(KeyCode::LeftControl);
    crouchHeldBefore_ = isCrouch;
    if (!trigger)
        return;

    isCrouching = !isCrouching;
    if (m_CharacterController)
        m_CharacterController->setHeight(isCrouching ? kCrouchHeight : kStandHeight);
    if (m_Camera)
    {
        Transform& cam = m_Camera->transform();
        Vec3 p = cam.localPosition();
        // UpdateCameraPosition returns early while crouching, so the crouched height set here is
        // not overwritten by the head bob.
        p.y = isCrouching ? kCrouchCameraY : kStandCameraY;
        cam.setLocalPosition(p);
    }
}

void FirstPersonController::fixedUpdate()
{
    if (!canMove || !ready_ || !m_CharacterController)
        return;
    CharacterController& cc = *m_CharacterController;
    const float dt = time().deltaTime();

    const bool held = isHeld();
    // Drops a press latched before the hold, which would otherwise cause a jump when the hold
    // ends.
    if (held)
        m_Jump = false;
    float speed = 0.0f;
    GetInput(speed);

    const Vec3 move = DesiredMove();
    // Only x and z are replaced; y carries the vertical speed from one step to the next.
    m_MoveDir.x = move.x * speed;
    m_MoveDir.z = move.z * speed;

    if (cc.isGrounded())
    {
        // A constant downward push keeps the capsule in contact with the floor on slopes and
        // steps; a jump replaces it below.
        m_MoveDir.y = -m_StickToGroundForce;
        // m_Jump is used up by one jump, while isJump is only read, so keeping it set jumps again
        // after each landing.
        if (m_Jump || (isJump && !held))
        {
            m_MoveDir.y = m_JumpSpeed;
            PlayJumpSound();
            if (PlayerAnimationsManager* arm = playerArmAnimations.get())
                arm->SetJumpAnimation(true);
            if (PlayerBreathVoiceManager* voice = playerVoice.get())
                voice->PlayJumpVoice();
            m_Jump = false;
            m_Jumping = true;
        }
    }
    else
    {
        m_MoveDir += Physics::of(runtime()).gravity() * m_GravityMultiplier * dt;
    }
    m_CollisionFlags = cc.move(m_MoveDir * dt);

    // Runs after the move because the step cycle and the camera bob both read the velocity it
    // produced.
    ProgressStepCycle(speed);
    // Held, the camera is left where the level put it (the death view).
    if (!held)
        UpdateCameraPosition(speed);
    m_MouseLook.UpdateCursorLock(held ? nullptr : input());
}

Vec3 FirstPersonController::DesiredMove() const
{
    Vec3 desired = transform().forward() * m_Input.y + transform().right() * m_Input.x;
    const CharacterController& cc = *m_CharacterController;
    RaycastHit hit;
    Vec3 normal{};
    // The probe starts at the capsule's centre: leave the capsule itself out.
    if (scene().system<PhysicsWorld>().sphereCast(transform().position(), cc.radius, Vec3::down(), hit,
                                                  cc.height * 0.5f, LayerMask::Everything,
                                                  QueryTriggerInteraction::Ignore, {.collider = &cc}))
        normal = hit.normal;
    // Following the ground plane tilts the direction: uphill on a 30 degree slope its horizontal
    // part is 0.87, and fixedUpdate uses only that part. Normalizing also drops the input's
    // strength, so a half-tilted stick asks for full speed.
    return normalizedOrZero(projectOnPlane(desired, normal));
}

void FirstPersonController::GetInput(float& speed)
{
    float horizontal = 0.0f;
    float vertical = 0.0f;
    Input* in = input();
    if (isMobile)
    {
        horizontal = walkAxies.x;
        vertical = walkAxies.y;
    }
    else if (in)
    {
        horizontal = in->getAxis("Horizontal");
        vertical = in->getAxis("Vertical");
    }
    if (isHeld())
        horizontal = vertical = 0.0f;

    const bool wasWalking = m_IsWalking;
    // Touch mode always counts as walking, so m_RunSpeed is reached only with the keyboard's shift
    // key.
    m_IsWalking = isMobile || !in || !in->getKey(KeyCode::LeftShift);
    speed = m_IsWalking ? m_WalkSpeed : m_RunSpeed;

    m_Input = {horizontal, vertical};
    // Keeps diagonals from being faster: (1, 1) becomes about (0.71, 0.71), while shorter inputs
    // pass unchanged.
    if (m_Input.sqrLength() > 1.0f)
        m_Input = m_Input.normalized();

    if (m_IsWalking != wasWalking && m_UseFovKick && m_CharacterController->velocity().sqrLength() > 0.0f)
    {
        // Stops a kick still running the other way, so two sequences do not write the same field
        // of view. This also cuts off a jump bob partway, hence the Reset.
        stopAllSequences();
        m_JumpBob.Reset();
        startSequence(m_IsWalking ? m_FovKick.FOVKickDown(time()) : m_FovKick.FOVKickUp(time()));
    }
}

void FirstPersonController::ProgressStepCycle(float speed)
{
    const CharacterController& cc = *m_CharacterController;
    // Velocity and chosen speed are added together: walking at 5 with a speed of 5 adds 10 per
    // second, so an m_StepInterval of 5 gives two steps a second.
    const float stride = cc.velocity().length() + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten);
    if (cc.velocity().sqrLength() > 0.0f && (m_Input.x != 0.0f || m_Input.y != 0.0f))
        m_StepCycle += stride * time().deltaTime();
    if (!(m_StepCycle > m_NextStep))
        return;
    // Counted from the present cycle value, not the old threshold, so at most one footstep plays
    // per call however far the cycle advanced.
    m_NextStep = m_StepCycle + m_StepInterval;
    PlayFootStepAudio();
}

void FirstPersonController::PlayFootStepAudio()
{
    if (isCrouching || !isGrounded())
        return;
    const int count = int(m_FootstepSounds.size());
    if (count == 0)
        return;
    // The draw below starts at index 1, so a single clip has to be handled apart.
    if (count == 1)
    {
        playClip(m_FootstepSounds[0]);
        return;
    }
    // Never the clip played last (index 0): it swaps into place after playing.
    const int n = Random::range(1, count);
    playClip(m_FootstepSounds[size_t(n)]);
    std::swap(m_FootstepSounds[size_t(n)], m_FootstepSounds[0]);
}

void FirstPersonController::UpdateCameraPosition(float speed)
{
    if (isCrouching || !m_UseHeadBob || !m_Camera)
        return;
    const CharacterController& cc = *m_CharacterController;
    Transform& cam = m_Camera->transform();
    Vec3 position;
    if (cc.velocity().length() > 0.0f && cc.isGrounded())
    {
        const float stride = cc.velocity().length() + speed * (m_IsWalking ? 1.0f : m_RunstepLenghten);
        position = m_HeadBob.DoHeadBob(stride, time().deltaTime());
        position.y -= m_JumpBob.Offset();
    }
    else
    {
        // Standing or airborne, the bob cycle pauses and the sideways offset stays as it was; only
        // the height returns to rest, less the jump bob.
        position = cam.localPosition();
        position.y = m_OriginalCameraPosition.y - m_JumpBob.Offset();
    }
    cam.setLocalPosition(position);
}

void FirstPersonController::PlayLandingSound()
{
    playClip(m_LandSound);
    // Puts the next footstep 0.5 cycle units ahead, so it does not sound together with the
    // landing.
    m_NextStep = m_StepCycle + 0.5f;
    if (PlayerAnimationsManager* arm = playerArmAnimations.get())
        arm->SetJumpAnimation(false);
}

void FirstPersonController::PlayJumpSound() { playClip(m_JumpSound); }

void FirstPersonController::playClip(const AudioClipRef& clip)
{
    // Jumps, landings and footsteps share this one source, so each new sound replaces the clip set
    // before it. A missing source or clip means silence, not an error.
    AudioSource* source = m_AudioSource.get();
    if (!source || !clip)
        return;
    source->setClip(clip);
    source->play();
}

void FirstPersonController::onControllerColliderHit(const ControllerHit& hit)
{
    // Standing on something and touching nothing else: no push.
    if (m_CollisionFlags == CollisionBelow)
        return;
    Rigidbody* body = hit.rigidbody.get();
    // Kinematic bodies do not respond to forces, so there is nothing to push.
    if (!body || body->isKinematic)
        return;
    // The velocity the step asked for: the controller's measured velocity is
    // what was left after the body blocked it, which is nothing once in
    // contact. The downward stick is not motion and pushes nothing.
    Vec3 push = m_MoveDir;
    if (m_CharacterController && m_CharacterController->isGrounded())
        push.y = 0.0f;
    // A tenth of the requested velocity is used as the impulse: walking at 5 m/s gives 0.5, which
    // changes a 1 kg body's speed by 0.5 m/s. Applied at the contact point, it can also spin the
    // body.
    body->addForceAtPosition(push * 0.1f, hit.point, ForceMode::Impulse);
}

} // namespace hf
