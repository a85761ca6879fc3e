#pragma once
// The level's interface: the in-play counters and stopwatch, the pick-up
// flash and death overlay, the pause panel, and the win and dead screens
// with their coin doubling and leave buttons.
#include "platform/core/Ref.h"

namespace hf
{

class Scene;
class GameObject;
class Label;
class Slider;
class GamePlayUI;
class CoinsCollectedManager;

struct LevelHud
{
    GameObject* pickFlash = nullptr;
    GameObject* deadEffect = nullptr;
    GameObject* gamePlayPanel = nullptr;
    GameObject* pauseMenu = nullptr;
    GameObject* speedUpIcon = nullptr;
    GameObject* speedUpEffect = nullptr;
    GameObject* winScreen = nullptr;
    GameObject* deadScreen = nullptr;
    Label* timerText = nullptr;
    Label* docCounter = nullptr;
    Label* coinCounter = nullptr;
    struct Result
    {
        Label* timer = nullptr;
        Label* coins = nullptr;
        Label* docs = nullptr;
        Label* percent = nullptr;
        Slider* bar = nullptr;
        GameObject* doubleButton = nullptr;
    } win, dead;
    CoinsCollectedManager* bank = nullptr;

    // Sets the HUD's references; moveUI (the player's touch controls) is the level's.
    void wire(GamePlayUI& hud) const;
};

// Builds the canvas; the screens start hidden.
LevelHud buildLevelHud(Scene& scene);

} // namespace hf
