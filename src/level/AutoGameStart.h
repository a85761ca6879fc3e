#pragma once
// Stands in for the intro camera tour until it exists: after `delay`
// seconds it shows the HUD and touch controls, brings music and ambience up,
// starts the stopwatch from zero and sets GameManager::isGameStart, then
// removes its object 3 s later, as the tour's start does.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{

class AudioSource;
class StopwatchTimer;

class AutoGameStart : public Component
{
    HF_COMPONENT(AutoGameStart)
public:
    float delay = 1.0f; // seconds before play begins
    Ref<GameObject> gameplayUI;
    Ref<GameObject> playerUI;
    Ref<AudioSource> sourceMusic;
    Ref<AudioSource> sourceAtmo;
    Ref<StopwatchTimer> gameTimer;

    void start() override;

private:
    Sequence StartGame();
};

} // namespace hf
