#pragma once
// The level's heads-up display and the run's two counters. While the run
// lasts it keeps both result screens filled with the stopwatch text, the
// counts and the progress, so they show the last running frame's values;
// once a result screen is up, its bar and percentage count up to the run's
// progress.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace hf
{

class Label;
class Slider;

class GamePlayUI : public Component
{
    HF_COMPONENT(GamePlayUI)
public:
    Ref<Label> countDocText;
    int maxDocNum = 0;
    int collectedNum = 0;
    Ref<Label> countCoinText;
    int maxCoinNum = 0;
    // Coins picked in this run; zeroed when a level's HUD starts.
    static inline int collectedCoinNum = 0;
    Ref<GameObject> moveUI;
    Ref<GameObject> gamePlayUI;
    Ref<GameObject> deadScreenUI;
    Ref<Label> timerDeadUI;
    Ref<Label> coinCounterDeadText;
    Ref<Label> docCounterDeadText;
    Ref<Label> progressDeadCount;
    Ref<GameObject> winScreenUI;
    Ref<Label> timerWinUI;
    Ref<Label> coinCounterWinText;
    Ref<Label> docCounterWinText;
    Ref<Label> progressWinCount;
    Ref<Label> timerText;
    float progress = 0.0f;
    float maxProgress = 0.0f;
    float playerGameProgress = 0.0f;
    Ref<Slider> progressSliderDeadScreen;
    Ref<Slider> progressSliderWinScreen;

    void SetTheMaxDocNumber(int maxNumber);
    void SetTheMaxCoinNumber(int maxNumber);
    void IncreaseDocCountNumber();
    void IncreaseCoinCountNumber();
    void ShowWinUI();
    void ShowDeadUI();
    void HideGameplayUI();

    void awake() override;
    void start() override;
    void update() override;

    // "picked/total"
    static std::string counterText(int picked, int total);
    // Two decimals and a percent sign: "37.50%".
    static std::string percentText(float percent);
    // picked / total × 100; 0 for a level with nothing to pick.
    static float progressPercent(float picked, float total);

private:
    void fillResultScreens();
    void countUp(Slider& slider, Label* text);
};

} // namespace hf
