#pragma once
// A player and an interface root with display widgets under it, attached as
// the game manager would once the widgets are in place.
#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace fwtest
{

struct DisplayRig : SceneFixture
{
    hf::GameObject& playerObject = object("Player");
    Travane::Player& player = playerObject.addComponent<Travane::Player>();
    hf::GameObject& hud = object("Hud");
    Travane::UIManager& root = hud.addComponent<Travane::UIManager>();

    DisplayRig()
    {
        // Every change of health is approved; the vitals are not under test.
        player.ChangeHealth.SetTryer({&player, [](const Travane::DamageInfo&) { return true; }});
    }

    hf::GameObject& widget(const std::string& name, hf::GameObject* parent = nullptr)
    {
        hf::GameObject& o = object(name, parent ? parent : &hud);
        o.addComponent<hf::RectTransform>();
        return o;
    }
    hf::UiImage& image(const std::string& name, hf::GameObject* parent = nullptr)
    {
        return widget(name, parent).addComponent<hf::UiImage>();
    }
    hf::CanvasGroup& group(hf::GameObject& o) { return o.addComponent<hf::CanvasGroup>(); }

    void attach() { root.AttachToPlayer(&player); }
    void hurt(float delta, hf::Vec3 hitPoint = {})
    {
        player.ChangeHealth.Try(Travane::DamageInfo(delta, hitPoint, {}, 0.0f, nullptr, nullptr));
    }
};

} // namespace fwtest
