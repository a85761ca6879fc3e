#pragma once
// The player on a 100 m floor whose top is at y = 0, built as a level
// places it, with input driven through the input service. Sensitivity 0.2
// (the options' default), the gates as at process start.
#include "content/PlayerTemplate.h"
#include "platform/core/InputEvent.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiService.h"
#include "player/FirstPersonController.h"

#include <functional>
#include <string>

namespace hf::test
{

struct PlayerFixture
{
    Runtime rt;
    Input* input = nullptr;
    Scene* scene = nullptr;
    PlayerObjects player;

    // `setup` adjusts the player before it is built; `extra` adds to the scene.
    explicit PlayerFixture(bool touch = false, std::function<void(PlayerSetup&)> setup = {},
                           std::function<void(Scene&)> extra = {})
        : rt(RuntimeConfig{true, 1, touch, {}})
    {
        FirstPersonController::canMove = false;
        MouseLook::canLook = true;
        MouseLook::xSensOption = MouseLook::ySensOption = 0.2f;
        input = &installInput(rt);
        rt.scenes().registerScene({"player", -1, [=, this](Scene& s) {
                                       scene = &s;
                                       GameObject& floor = s.createObject("Floor");
                                       floor.transform().setPosition({0, -0.5f, 0});
                                       floor.addComponent<BoxCollider>([](BoxCollider& b) { b.size = {100, 1, 100}; });
                                       PlayerSetup ps;
                                       ps.controlsShown = true;
                                       if (setup)
                                           setup(ps);
                                       player = buildPlayer(s, ps);
                                       if (extra)
                                           extra(s);
                                   }});
        rt.scenes().loadSceneNow("player");
        frames(20); // settle on the floor
    }

    FirstPersonController& fpc() { return *player.controller; }
    Transform& root() { return player.root->transform(); }
    Transform& camera() { return player.camera->transform(); }
    Vec3 position() { return root().position(); }

    void frame() { rt.frame(1.0 / 60.0); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }

    // Screen coordinates are y up from the bottom left of the 1280 x 720
    // screen; events take window pixels (y down).
    void push(InputEventType type, float x = 0, float y = 0, int id = 0, std::string key = {})
    {
        InputEvent e;
        e.type = type;
        e.x = x;
        e.y = 720.0f - y;
        e.id = id;
        e.key = std::move(key);
        input->push(e);
    }
    void key(bool down, const std::string& name)
    {
        push(down ? InputEventType::KeyDown : InputEventType::KeyUp, 0, 0, 0, name);
    }
    void tap(const std::string& name)
    {
        key(true, name);
        frame();
        key(false, name);
        frame();
    }
    void touchDown(int id, Vec2 p) { push(InputEventType::TouchDown, p.x, p.y, id); }
    void touchMove(int id, Vec2 p) { push(InputEventType::TouchMove, p.x, p.y, id); }
    void touchUp(int id) { push(InputEventType::TouchUp, 0, 0, id); }
    // The centre of a control of the touch panel, on screen.
    Vec2 centreOf(const std::string& name) { return uiElementScreenCentre(rt, name).value_or(Vec2{-1, -1}); }
};

} // namespace hf::test
