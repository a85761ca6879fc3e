/*
 * Adds the active scene's player to the runtime's state dump as JSON. The installed contributor
 * finds the player and hands it to DumpFrameworkPlayer, which runs four helpers. Each helper fills
 * a top-level key of its own, so their order does not matter to the result. They read the player
 * and the components reached from it and write only to the JSON.
 */
#include "framework/player/FrameworkPlayerDump.h"

#include "framework/core/Player.h"
#include "framework/player/PlayerCamera.h"
#include "framework/player/PlayerMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace Travane
{

namespace
{

// Carries no data: its presence on a runtime records that the contributor is already registered
// there.
class FrameworkPlayerDumpInstalled : public hf::RuntimeService
{};

nlohmann::json Vec2Json(hf::Vec2 v) { return {hf::dumpFloat(v.x), hf::dumpFloat(v.y)}; }

// Prone is tested before Crouch, so it wins if both are active.
const char* Stance(const Player& player)
{
    if (player.Prone.Active())
        return "prone";
    if (player.Crouch.Active())
        return "crouching";
    return "standing";
}

nlohmann::json Activities(const Player& player)
{
    // The order here is the order of the names in the dump, whichever activity started first.
    const std::pair<const char*, const ActivityCore*> all[] = {
        {"Walk", &player.Walk},         {"Run", &player.Run},           {"Crouch", &player.Crouch},
        {"Prone", &player.Prone},       {"Jump", &player.Jump},         {"Aim", &player.Aim},
        {"Reload", &player.Reload},     {"Healing", &player.Healing},   {"Pause", &player.Pause},
        {"Swimming", &player.Swimming}, {"OnLadder", &player.OnLadder}, {"Sliding", &player.Sliding},
    };
    // Made an array explicitly, so that with nothing running the dump holds an empty list and not
    // null.
    nlohmann::json running = nlohmann::json::array();
    for (const auto& [name, activity] : all)
        if (activity->Active())
            running.push_back(name);
    return running;
}

void DumpMovement(Player& player, nlohmann::json& state)
{
    nlohmann::json& m = state["PlayerMovement"];
    m["position"] = hf::dumpVec3(player.transform().position());
    m["velocity"] = hf::dumpVec3(player.Velocity.Get());
    m["grounded"] = player.IsGrounded.Get();
    m["stance"] = Stance(player);
    // The height is left out when there is no movement component or it has no controller.
    if (const PlayerMovement* movement = player.gameObject().getComponentInChildren<PlayerMovement>(true))
        if (const hf::CharacterController* cc = movement->m_Controller.get())
            m["height"] = hf::dumpFloat(cc->height);
}

void DumpBus(const Player& player, nlohmann::json& state)
{
    nlohmann::json& p = state["Player"];
    p["activities"] = Activities(player);
    p["moveInput"] = Vec2Json(player.MoveInput.Get());
    p["lookInput"] = Vec2Json(player.LookInput.Get());
    p["paused"] = player.Pause.Active();
    p["viewLocked"] = player.ViewLocked.Get();
}

void DumpVitals(const Player& player, nlohmann::json& state)
{
    nlohmann::json& v = state["PlayerVitals"];
    v["health"] = hf::dumpFloat(player.Health.Get());
    v["stamina"] = hf::dumpFloat(player.Stamina.Get());
    v["alive"] = player.Health.Get() > 0.0f;
}

void DumpLook(const Player& player, nlohmann::json& state)
{
    // Without a camera component the whole PlayerCamera key is absent; without a world camera only
    // fieldOfView is.
    const PlayerCamera* look = player.Camera();
    if (!look)
        return;
    nlohmann::json& c = state["PlayerCamera"];
    c["pitch"] = hf::dumpFloat(look->LookAngles().x);
    c["yaw"] = hf::dumpFloat(look->LookAngles().y);
    if (const hf::Camera* camera = look->WorldCamera())
        c["fieldOfView"] = hf::dumpFloat(camera->fieldOfView);
}

} // namespace

void DumpFrameworkPlayer(Player& player, nlohmann::json& state)
{
    DumpMovement(player, state);
    DumpBus(player, state);
    DumpVitals(player, state);
    DumpLook(player, state);
}

void InstallFrameworkPlayerDump(hf::Runtime& runtime)
{
    // A second call finds the marker service and returns, so the player is not written twice per
    // dump.
    auto* registry = runtime.service<hf::DumpRegistry>();
    if (!registry || runtime.service<FrameworkPlayerDumpInstalled>())
        return;
    runtime.addService<FrameworkPlayerDumpInstalled>();
    // The contributor keeps this pointer, so it must not run after the runtime is gone.
    hf::Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) {
        // With no active scene or no player in it, the state is left untouched.
        if (const hf::Scene* scene = rt->scenes().activeScene())
            if (Player* player = scene->findObjectOfType<Player>())
                DumpFrameworkPlayer(*player, state);
    });
}

} // namespace Travane
