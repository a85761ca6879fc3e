#pragma once
// The level's intro as a level places it: the tour camera (a camera above
// the player's by depth, with the rig driver), the tour's virtual cameras,
// the start panel (title, document and coin counts, start and hide
// controls), the control that brings the panel back, the countdown, the
// intro music, and the level music and ambience, all wired to one
// ShotlineWorldManager.
//
//   PlayerObjects player = buildPlayer(scene, {...});
//   TourObjects tour = buildTour(scene, {
//       .shots = {{{0, 6, -14}, {0, 1, 0}}, {{8, 3, 6}, {0, 1, 0}}, {{-9, 4, 2}, {2, 0, 0}}},
//       .gameplayUI = Ref<GameObject>(hudPanel),
//       .playerUI = Ref<GameObject>(player.playerUI),
//       .gameTimer = Ref<StopwatchTimer>(stopwatch)});
//
// The level controller's musicSrc / AtmoSrc can take tour.music and
// tour.ambience objects when the level has no music of its own.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace hf
{

class AudioSource;
class GameObject;
class Label;
class Scene;
class ShotlineWorldManager;
class StopwatchTimer;

struct TourShot
{
    Vec3 position;
    Vec3 lookAt;
    float fieldOfView = 55.0f;
};

struct TourSetup
{
    std::vector<TourShot> shots; // the tour, in order; three or more read well
    std::string title = "TUTORIAL";
    // The enemy notices whoever comes near, seen or not.
    std::string hint = "Find every document. Keep your distance from it.";
    float dwellSeconds = 5.0f;     // each shot
    float countdownSeconds = 4.0f; // "3", "2", "1", "GO!"
    // Between shots. The blend moves in a straight line, so shots whose
    // path crosses a wall read better as cuts (0).
    float blendSeconds = 1.0f;
    float lanternIntensity = 1.6f; // the tour camera's own soft light (0: none)
    Ref<GameObject> gameplayUI;    // the HUD panel, shown when play begins
    Ref<GameObject> playerUI;      // the touch controls panel
    Ref<StopwatchTimer> gameTimer; // the level stopwatch
    // The level's own music and ambience; made here when absent.
    Ref<AudioSource> sourceMusic;
    Ref<AudioSource> sourceAtmo;
    std::string musicClip = "music_world";
    std::string ambienceClip = "ambience_drone";
};

struct TourObjects
{
    ShotlineWorldManager* manager = nullptr;
    GameObject* tourCamera = nullptr; // camera and rig driver
    std::vector<GameObject*> shots;   // the virtual cameras
    GameObject* canvas = nullptr;
    GameObject* startPanel = nullptr;
    GameObject* startButton = nullptr; // "StartButton": TurnOffSceneTour
    GameObject* hideButton = nullptr;  // "HideButton": HideStartUI
    GameObject* showButton = nullptr;  // "ShowButton": ShowStartUI
    GameObject* countdown = nullptr;
    Label* docText = nullptr;
    Label* coinText = nullptr;
    GameObject* introMusic = nullptr;
    AudioSource* music = nullptr; // inactive until play begins
    AudioSource* ambience = nullptr;
};

TourObjects buildTour(Scene& scene, const TourSetup& setup);

} // namespace hf
