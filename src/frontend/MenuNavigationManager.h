#pragma once
// The menu scene's navigation: the title screen that waits for a tap, the
// main menu and the panels it opens and closes by fading them, the
// promotion panel eight seconds into each visit of the main menu, outside
// links and quitting behind a black panel.
//
// Panels fade their CanvasGroup to 1 when shown and to 0 when hidden; a
// hidden panel is deactivated 0.5 s later unless it was shown again in the
// meantime (a panel the player reopens at once stays open).
//
// Escape, the device's back key and a controller's B go back one step: the
// promotion panel closes, else the panel opened last closes and the one it
// replaced comes back.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/services/Tween.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hf
{

class AudioSource;

class MenuNavigationManager : public Component
{
    HF_COMPONENT(MenuNavigationManager)
public:
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kDeactivateSeconds = 0.5f;
    static constexpr float kPromotionDelay = 8.0f;
    static constexpr float kQuitDelay = 1.1f;
    static constexpr float kMenuMusicVolume = 0.7f;

    Ref<GameObject> startMenu; // may be left unset
    Ref<GameObject> mainMenu;
    Ref<GameObject> exitBlackPanel;
    Ref<GameObject> PlayGamesPanel;
    Ref<GameObject> velmora;
    Ref<GameObject> tarnwickGrove;
    Ref<AudioSource> menuMusicSrc;
    bool showPlayGamesPopUp = false;

    void ShowMenu(GameObject& menu);
    void HideMenu(GameObject& menu);
    // An http or https address, handed to the device's link handler.
    void OpenLink(const std::string& link);
    void QuitGame();
    // One step back, as Escape does.
    void GoBack();

    void update() override;

    // How many promotion sequences this component has started (for the dump).
    int promotionsStarted() const { return promotionsStarted_; }

private:
    struct Panel
    {
        Ref<GameObject> object;
        uint64_t showings = 0; // bumped by every ShowMenu: a pending deactivation compares it
        TweenHandle fade;
        Ref<GameObject> cameFrom; // hidden in the frame this one was shown: what back returns to
        uint64_t shownFrame = 0;
    };
    Panel& panelFor(GameObject& menu);
    void updateTitle();
    void updatePromotion();
    bool backPressed() const;
    void fadeTo(Panel& panel, float alpha);
    Sequence C_DeactivateLater(Ref<GameObject> menu, uint64_t showings);
    Sequence C_Promotion();
    Sequence C_Quit();

    std::vector<Panel> panels_;
    std::vector<Ref<GameObject>> opened_; // shown panels, the latest last
    Ref<GameObject> lastHidden_;
    uint64_t lastHiddenFrame_ = 0;
    int promotionsStarted_ = 0;
    bool quitting_ = false;
};

} // namespace hf
