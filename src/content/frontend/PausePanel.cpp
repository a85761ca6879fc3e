/*
 * Builds a level's pause screen and connects its buttons to controllers that it creates on a new
 * object. Clicks go through a Ref to LevelPauseManager and do nothing once that Ref is empty. The
 * shared options panel reaches its OptionManager through OptionScreenLink, which also receives the
 * panel's controls.
 */
#include "content/frontend/PausePanel.h"

#include "content/frontend/OptionsPanel.h"
#include "content/kit/Ui.h"
#include "frontend/LevelPauseManager.h"
#include "frontend/LevelRumble.h"
#include "frontend/OptionScreenLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"

namespace hf
{

using namespace ui;

void buildPausePanel(Scene& scene, GameObject& pauseMenu, GameObject& gamePlayPanel)
{
    GameObject& controllers = scene.createObject("LevelFrontend");
    LevelPauseManager& pause = controllers.addComponent<LevelPauseManager>();
    controllers.addComponent<LevelRumble>();
    OptionScreenLink& link = controllers.addComponent<OptionScreenLink>();
    Ref<LevelPauseManager> p(pause);
    Ref<OptionScreenLink> l(link);

    Transform& menu = pauseMenu.transform();
    // All three buttons share this offset; they are 96 high and 120 apart, which leaves gaps of
    // 24.
    const float x = 0.0f;
    button(scene, "PauseResume", menu, at({0.5f, 0.5f}, {x, 40}, {460, 96}), "RESUME", [p] {
        if (p)
            p->Resume();
    });
    button(scene, "PauseOptions", menu, at({0.5f, 0.5f}, {x, -80}, {460, 96}), "OPTIONS", [p] {
        if (p)
            p->ShowOptions();
    });
    button(scene, "PauseMenuButton", menu, at({0.5f, 0.5f}, {x, -200}, {460, 96}), "MENU", [p] {
        if (p)
            p->BackToMenu();
    });

    GameObject& options = rect(scene, "PauseOptionsPanel", menu, fill()).gameObject();
    panel(scene, "PauseOptionsShade", options.transform(), fill(), Color(0, 0, 0, 0.7f));
    // The manager is asked for at each use, not captured here; an empty link yields null, which
    // the options callbacks accept.
    link.controls = buildOptionsPanel(
        scene, options.transform(), [l] { return l ? l->target() : nullptr; },
        [p] {
            if (p)
                p->HideOptions();
        });
    // Hidden after its contents are built; PauseOptions asks the pause manager to show it.
    options.setActive(false);

    pause.pausePanel = Ref<GameObject>(pauseMenu);
    pause.optionsPanel = Ref<GameObject>(options);

    // Touch screens have no Escape key.
    button(scene, "PauseButton", gamePlayPanel.transform(), at({0.5f, 1}, {240, -60}, {96, 80}), "II",
           [p] {
               if (p)
                   p->Pause();
           },
           {.text = {.size = 40.0f, .color = kButtonInk, .bold = true}});
}

} // namespace hf
