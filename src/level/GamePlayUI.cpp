/*
 * Holds the run's document and coin counts and writes them to the HUD and both result screens. The
 * setters and the Increase methods redraw a counter when its number changes, while update refills
 * the result screens until GameManager reports a win or a death. playerGameProgress links the two
 * phases: fillResultScreens computes it and countUp eases the visible screen's bar towards it.
 */
#include "level/GamePlayUI.h"

#include "level/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

#include <cstdio>

namespace hf
{

namespace
{

void setText(const Ref<Label>& label, std::string text)
{
    if (label)
        label->setText(std::move(text));
}

void setActive(const Ref<GameObject>& object, bool active)
{
    if (object)
        object->setActive(active);
}

bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

} // namespace

std::string GamePlayUI::counterText(int picked, int total)
{
    return std::to_string(picked) + "/" + std::to_string(total);
}

std::string GamePlayUI::percentText(float percent)
{
    char buffer[32];
    // snprintf cuts off text that does not fit the buffer instead of writing past it.
    std::snprintf(buffer, sizeof buffer, "%.2f%%", double(percent));
    return buffer;
}

float GamePlayUI::progressPercent(float picked, float total)
{
    // Nothing to pick: 0 rather than 0/0.
    if (total <= 0.0f)
        return 0.0f;
    // 3 of 8 items give 37.5, which percentText shows as "37.50%".
    return picked / total * 100.0f;
}

void GamePlayUI::awake()
{
    registerMethod("HideGameplayUI", [this] { HideGameplayUI(); });
}

void GamePlayUI::start()
{
    // The coin count is static and would carry over from the previous level; collectedNum is a
    // member and starts at 0 with each HUD.
    collectedCoinNum = 0;
    // Both bars start empty so that countUp has a distance to climb.
    if (progressSliderDeadScreen)
        progressSliderDeadScreen->setValue(0.0f);
    if (progressSliderWinScreen)
        progressSliderWinScreen->setValue(0.0f);
}

void GamePlayUI::SetTheMaxDocNumber(int maxNumber)
{
    maxDocNum = maxNumber;
    // Redrawn with the current count, so the total may arrive before or after the first pick.
    setText(countDocText, counterText(collectedNum, maxDocNum));
}

void GamePlayUI::SetTheMaxCoinNumber(int maxNumber)
{
    maxCoinNum = maxNumber;
    setText(countCoinText, counterText(collectedCoinNum, maxCoinNum));
}

void GamePlayUI::IncreaseDocCountNumber()
{
    // This number decides the win: GameManager compares it with docNumber every frame.
    ++collectedNum;
    setText(countDocText, counterText(collectedNum, maxDocNum));
}

void GamePlayUI::IncreaseCoinCountNumber()
{
    ++collectedCoinNum;
    setText(countCoinText, counterText(collectedCoinNum, maxCoinNum));
}

void GamePlayUI::ShowWinUI()
{
    setActive(moveUI, false);
    setActive(gamePlayUI, false);
    setActive(winScreenUI, true);
}

void GamePlayUI::ShowDeadUI()
{
    setActive(moveUI, false);
    setActive(gamePlayUI, false);
    setActive(deadScreenUI, true);
}

void GamePlayUI::HideGameplayUI()
{
    setActive(gamePlayUI, false);
    setActive(moveUI, false);
}

void GamePlayUI::update()
{
    GameManager* manager = GameManager::instance.get();
    // Without a controller the run counts as going on, and the screens keep being filled.
    const bool runLasts = !manager || (!manager->isPlayerDead && !manager->isPlayerWin);
    if (runLasts)
        fillResultScreens();
    if (shown(deadScreenUI) && progressSliderDeadScreen)
        countUp(*progressSliderDeadScreen, progressDeadCount.get());
    if (shown(winScreenUI) && progressSliderWinScreen)
        countUp(*progressSliderWinScreen, progressWinCount.get());
}

void GamePlayUI::fillResultScreens()
{
    if (timerText)
    {
        setText(timerWinUI, timerText->text());
        setText(timerDeadUI, timerText->text());
    }
    setText(coinCounterWinText, std::to_string(collectedCoinNum));
    setText(coinCounterDeadText, std::to_string(collectedCoinNum));
    setText(docCounterWinText, std::to_string(collectedNum));
    setText(docCounterDeadText, std::to_string(collectedNum));
    // Documents and coins weigh the same: 2 of 5 documents and 10 of 35 coins make 12 / 40, or
    // 30%.
    progress = float(collectedNum) + float(collectedCoinNum);
    maxProgress = float(maxDocNum) + float(maxCoinNum);
    playerGameProgress = progressPercent(progress, maxProgress);
    // Gives the win label a value before its screen appears; countUp overwrites it from then on.
    setText(progressWinCount, percentText(playerGameProgress));
}

void GamePlayUI::countUp(Slider& slider, Label* text)
{
    const float value = slider.value();
    // At 60 frames per second the step is 5 / 60, about 0.083, so a bar heading for 60 moves from
    // 0 to 5 and then to about 9.58. A frame of 0.2 s or more lands on the target, and the clamp
    // keeps it from going past.
    const float step = Mathf::clamp(time().deltaTime() * 5.0f, 0.0f, 1.0f);
    slider.setValue(value + (playerGameProgress - value) * step);
    // Read back from the slider, so the percentage matches the bar.
    if (text)
        text->setText(percentText(slider.value()));
}

} // namespace hf
