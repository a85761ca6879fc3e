/*
 * Writes the player's pose and movement state into the JSON state dump. installPlayerDump()
 * registers a callback, which at dump time searches the active scene and passes the controller it
 * finds to dumpPlayerState().
 */
#include "player/PlayerDump.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateDump.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "player/FirstPersonController.h"

#include <nlohmann/json.hpp>

namespace hf
{

namespace
{

// Degrees into (-180, 180].
float signedAngle(float degrees) { return Mathf::deltaAngle(0.0f, degrees); }

} // namespace

void dumpPlayerState(const FirstPersonController& player, nlohmann::json& entry)
{
    const Transform& root = player.transform();
    entry["position"] = dumpVec3(root.position());
    entry["yaw"] = dumpFloat(root.localEulerAngles().y);
    float pitch = 0.0f;
    // A view raised by 10 degrees has an x angle of 350, which becomes -10 and, negated, 10.
    // Without a camera the pitch stays 0.
    if (const Camera* cam = player.camera())
        pitch = -signedAngle(cam->transform().localEulerAngles().x);
    entry["pitch"] = dumpFloat(pitch);
    entry["isGrounded"] = player.isGrounded();
    entry["isCrouching"] = player.isCrouching;
    entry["isMobile"] = player.isMobile;
    entry["m_WalkSpeed"] = dumpFloat(player.m_WalkSpeed);
    if (const CharacterController* cc = player.characterController())
        entry["height"] = dumpFloat(cc->height);
    entry["canMove"] = FirstPersonController::canMove;
    entry["canLook"] = MouseLook::canLook;
}

void installPlayerDump(Runtime& runtime)
{
    DumpRegistry* registry = runtime.service<DumpRegistry>();
    if (!registry)
        return;
    // The callback keeps a reference to the runtime, which must outlive it.
    registry->addStateContributor([&runtime](nlohmann::json& state) {
        Scene* scene = runtime.scenes().activeScene();
        if (!scene)
            return;
        // Indexing state creates the key, so it happens only after a controller was found.
        if (const FirstPersonController* player = scene->findObjectOfType<FirstPersonController>())
            dumpPlayerState(*player, state["FirstPersonController"]);
    });
}

} // namespace hf
