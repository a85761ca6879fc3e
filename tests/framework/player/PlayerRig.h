#pragma once
// A framework player standing on a 200 m floor whose top is at y = 0: the
// body (Player, character controller 1.8 m x 0.35 m, movement motor) at the
// origin, and helpers to add blocks and run frames at 60 per second. Tests
// add the other player components they need before start().
#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/player/PlayerMovement.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

#include <functional>
#include <string>

namespace fwtest
{

struct PlayerRig : SceneFixture
{
    hf::GameObject* body = nullptr;
    Travane::Player* player = nullptr;
    hf::CharacterController* controller = nullptr;
    Travane::PlayerMovement* movement = nullptr;

    explicit PlayerRig(hf::Vec3 feet = {}, std::function<void(Travane::PlayerMovement&)> tune = {})
    {
        block("Floor", {0, -0.5f, 0}, {200, 1, 200});
        body = &object("Body");
        body->transform().setPosition(feet);
        player = &body->addComponent<Travane::Player>();
        controller = &body->addComponent<hf::CharacterController>([](hf::CharacterController& c) {
            c.height = 1.8f;
            c.radius = 0.35f;
            c.center = {0, 0.9f, 0};
        });
        movement = &body->addComponent<Travane::PlayerMovement>([&](Travane::PlayerMovement& m) {
            m.m_Controller = hf::Ref<hf::CharacterController>(controller);
            if (tune)
                tune(m);
        });
    }

    hf::GameObject& block(const std::string& name, hf::Vec3 centre, hf::Vec3 size, hf::Vec3 euler = {})
    {
        hf::GameObject& o = object(name);
        o.transform().setPosition(centre);
        o.transform().setEulerAngles(euler);
        o.addComponent<hf::BoxCollider>([&](hf::BoxCollider& b) { b.size = size; });
        return o;
    }

    float now() { return Travane::FrameworkContext::Of(rt).Now(); }
    hf::Vec3 feet() { return body->transform().position(); }
    void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
    // Runs frames until `done` holds or `limit` seconds pass; true if it held.
    bool until(const std::function<bool()>& done, float limit = 5.0f)
    {
        for (int i = 0; i < int(limit * 60.0f); ++i)
        {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }
};

} // namespace fwtest
