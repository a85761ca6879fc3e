#pragma once
// The pause panel of a level. Escape, the device's back key or a
// controller's B opens it while the level runs (and closes it again): game
// time stops, the view stops turning and the cursor is free. Its buttons
// resume, open the options and leave for the menu. It opens only in play:
// not during the intro tour, nor once the level is won or lost.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class LevelPauseManager : public Component
{
    HF_COMPONENT(LevelPauseManager)
public:
    Ref<GameObject> pausePanel;
    Ref<GameObject> optionsPanel; // inside or beside the pause panel

    void Pause();
    void Resume();
    void ShowOptions();
    void HideOptions();
    void BackToMenu();

    bool isPaused() const { return paused_; }

    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    bool levelOver() const;
    bool canPause() const;
    void restoreTime();
    bool paused_ = false;
    bool lookBefore_ = true;
};

} // namespace hf
