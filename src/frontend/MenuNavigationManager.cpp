/*
 * Keeps a record for each panel it has shown or hidden, plus a list of the open ones in order of
 * opening. ShowMenu() and HideMenu() update both and start the fades, while sequences do the
 * delayed work: deactivating, promoting and quitting. update() polls input and the main menu's
 * state, but only while the menu scene is active. A panel leaves the open list as soon as it is
 * hidden, although its object stays active until the fade is over, so the two states can differ.
 */
#include "frontend/MenuNavigationManager.h"

#include "frontend/BuildIndex.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace hf
{

// Finds the panel's record or adds one. The reference points into a vector, so a later call that
// adds a record may invalidate it.
MenuNavigationManager::Panel& MenuNavigationManager::panelFor(GameObject& menu)
{
    for (Panel& p : panels_)
        if (p.object.get() == &menu)
            return p;
    Panel panel;
    panel.object = Ref<GameObject>(menu);
    panels_.push_back(panel);
    return panels_.back();
}

void MenuNavigationManager::fadeTo(Panel& panel, float alpha)
{
    // The latest fade alone drives the panel: one still running from the
    // opposite call would end by writing its own end value.
    if (panel.fade)
        Tween::kill(scene(), panel.fade);
    // Cleared so that a panel without a CanvasGroup does not keep the handle of a killed tween.
    panel.fade = {};
    if (CanvasGroup* group = panel.object->getComponent<CanvasGroup>())
        panel.fade = Tween::fade(*group, alpha, kFadeSeconds);
}

void MenuNavigationManager::ShowMenu(GameObject& menu)
{
    Panel& panel = panelFor(menu);
    ++panel.showings;
    const uint64_t frame = time().frameCount();
    // A panel counts as the one replaced only if it was hidden earlier in this same frame, so
    // callers must hide the old panel before they show the new one.
    panel.cameFrom = lastHiddenFrame_ == frame && lastHidden_.get() != &menu ? lastHidden_ : Ref<GameObject>();
    panel.shownFrame = frame;
    // Removing the panel first keeps it in the list once and moves it to the end when it is shown
    // again; destroyed objects are dropped on the way.
    std::erase_if(opened_, [&](const Ref<GameObject>& o) { return !o || o.get() == &menu; });
    opened_.push_back(Ref<GameObject>(menu));
    menu.setActive(true);
    fadeTo(panel, 1.0f);
}

void MenuNavigationManager::HideMenu(GameObject& menu)
{
    Panel& panel = panelFor(menu);
    std::erase_if(opened_, [&](const Ref<GameObject>& o) { return !o || o.get() == &menu; });
    lastHidden_ = Ref<GameObject>(menu);
    lastHiddenFrame_ = time().frameCount();
    fadeTo(panel, 0.0f);
    // Passes the current count as a stamp. If it is 1 and the panel is shown again within the
    // wait, the count becomes 2, the stamps differ and the panel stays active.
    startSequence(C_DeactivateLater(Ref<GameObject>(menu), panel.showings));
}

Sequence MenuNavigationManager::C_DeactivateLater(Ref<GameObject> menu, uint64_t showings)
{
    co_await Wait(kDeactivateSeconds);
    // Shown again since this hide: the player wants it open.
    if (menu && panelFor(*menu).showings == showings)
        menu->setActive(false);
}

void MenuNavigationManager::OpenLink(const std::string& link)
{
    if (auto* device = runtime().service<DeviceServices>())
        device->openUrl(link);
    else
        Log::warning("MenuNavigationManager: no device services to open \"" + link + "\"");
}

void MenuNavigationManager::QuitGame()
{
    // A second request would start another quit sequence.
    if (quitting_)
        return;
    quitting_ = true;
    if (exitBlackPanel)
        exitBlackPanel->setActive(true);
    startSequence(C_Quit());
}

Sequence MenuNavigationManager::C_Quit()
{
    co_await Wait(kQuitDelay);
    if (auto* device = runtime().service<DeviceServices>())
        device->quit();
    else
        runtime().requestQuit();
}

void MenuNavigationManager::GoBack()
{
    if (quitting_)
        return;
    // Being active is not enough: a panel that is fading out still is, and would swallow a second
    // press.
    if (PlayGamesPanel && PlayGamesPanel->activeSelf() &&
        std::any_of(opened_.begin(), opened_.end(), [&](const Ref<GameObject>& o) { return o == PlayGamesPanel; }))
    {
        HideMenu(*PlayGamesPanel);
        return;
    }
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
    {
        GameObject* top = it->get();
        // The title and the main menu are the base screens, so going back never closes them.
        if (!top || top == mainMenu.get() || top == startMenu.get())
            continue;
        Ref<GameObject> back = panelFor(*top).cameFrom;
        HideMenu(*top);
        if (back)
            ShowMenu(*back);
        return;
    }
}

bool MenuNavigationManager::backPressed() const
{
    const Input* input = runtime().service<Input>();
    return input && input->getButtonDown("Cancel");
}

void MenuNavigationManager::update()
{
    if (runtime().scenes().activeSceneIndex() != BuildIndex::Menu)
        return;
    if (backPressed())
        GoBack();
    updateTitle();
    updatePromotion();
}

void MenuNavigationManager::updateTitle()
{
    if (!startMenu || !startMenu->activeSelf() || !mainMenu)
        return;
    const Input* input = runtime().service<Input>();
    // Only while the title is on its way in or shown: the tap that hid it
    // must not hide it again.
    if (!input || !input->anyKeyDown())
        return;
    // The main menu enters the open list in the same call that hides the title, while the title
    // object is still active.
    if (std::none_of(opened_.begin(), opened_.end(), [&](const Ref<GameObject>& o) { return o == mainMenu; }))
    {
        HideMenu(*startMenu);
        ShowMenu(*mainMenu);
        if (menuMusicSrc)
            menuMusicSrc->setVolume(kMenuMusicVolume);
    }
}

void MenuNavigationManager::updatePromotion()
{
    if (!mainMenu)
        return;
    // The flag is re-armed only once the main menu is really inactive, so hiding and reopening it
    // before its deactivation does not count as a new visit.
    if (!mainMenu->activeSelf())
    {
        showPlayGamesPopUp = false;
        return;
    }
    if (showPlayGamesPopUp)
        return;
    // Set before the sequence starts, so the following frames do not start more.
    showPlayGamesPopUp = true;
    ++promotionsStarted_;
    startSequence(C_Promotion());
}

Sequence MenuNavigationManager::C_Promotion()
{
    co_await Wait(kPromotionDelay);
    // One draw decides both objects, so exactly one of them is switched on: 1 gives tarnwickGrove,
    // otherwise velmora.
    const bool second = Random::range(0, 2) == 1;
    if (velmora)
        velmora->setActive(!second);
    if (tarnwickGrove)
        tarnwickGrove->setActive(second);
    if (PlayGamesPanel)
        ShowMenu(*PlayGamesPanel);
}

} // namespace hf
