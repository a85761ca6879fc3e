/*
 * Assembles the maze level: room data first, then the player and screen shell, the difficulty
 * buttons and the generator object. Loading comes before any building, so a failure leaves the
 * scene without a half-made level and asks the runtime to quit. The shell's tour cameras are made
 * at placeholder spots and handed to the maze as transforms.
 */
#include "content/kit/AssetRoot.h"
#include "content/kit/Ui.h"
#include "content/LevelScene.h"
#include "content/maze/MazeBuild.h"
#include "content/maze/MazeLooks.h"
#include "content/Scenes.h"
#include "level/SharedState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#include <cmath>

namespace hf
{

namespace
{

// Stand-ins until the maze exists; MazeTour moves them over its rooms.
std::vector<TourShot> placeholderShots()
{
    return {{{0, 2.5f, 0}, {1, 0.6f, -1}}, {{0, 2.5f, 0}, {1, 0.6f, -1}}, {{0, 2.5f, 0}, {1, 0.6f, -1}}};
}

// Harder and easier either side of the coin doubling on both result screens,
// narrow enough for a phone held upright; the next maze (play again) is
// built with the new numbers.
void difficultyControls(Scene& s, const LevelShell& shell)
{
    using namespace ui;
    GameObject& wave = *shell.waveSimulator;
    for (auto [screen, prefix] : {std::pair{shell.hud.winScreen, "Win"}, std::pair{shell.hud.deadScreen, "Dead"}})
    {
        Transform& t = screen->transform();
        // The method is found by its registered name, so the string must match that spelling
        // exactly. The two buttons reach from 280 to 490 units either side of the centre, which
        // leaves 560 free between them and makes the row 980 wide.
        button(s, std::string(prefix) + "Easier", t, at({0.5f, 0}, {-385, 250}, {210, 80}), "EASIER", wave,
               "DeacreseLevelGameplay");
        button(s, std::string(prefix) + "Harder", t, at({0.5f, 0}, {385, 250}, {210, 80}), "HARDER", wave,
               "IncreaseLevelGameplay");
    }
}

// Yaw in degrees that turns the player from `feet` towards the origin, with 0 facing +z: feet at
// (0, 0, -4) give 0, feet at (4, 0, 0) give -90.
float yawTowardsMiddle(Vec3 feet) { return std::atan2(-feet.x, -feet.z) * Mathf::Rad2Deg; }

// Only asks for the quit and then returns, so the caller must stop building by itself.
bool fail(Scene& scene, const std::string& reason)
{
    Log::error(reason);
    scene.runtime().requestQuit(reason);
    return false;
}

} // namespace

void buildMazeLevel(Scene& scene)
{
    const std::string directory = assetPath(scene.runtime(), "rooms");
    if (directory.empty())
    {
        fail(scene, "maze: the runtime has no asset directory");
        return;
    }
    MazeDataResult loaded = loadMazeData(directory, makeMazeLooks());
    if (auto* error = std::get_if<LayoutError>(&loaded))
    {
        fail(scene, "maze rooms " + error->message());
        return;
    }
    const MazeData& data = std::get<MazeData>(loaded);
    installLevelDump(scene.runtime());
    // Stays open until the function returns. The maze is laid out when it closes, by which time
    // the shell, the cameras and the generator's references are in place.
    Scene::Batch batch(scene);
    LevelShellSetup shellSetup;
    shellSetup.playerFeet = data.playerStart;
    shellSetup.yaw = yawTowardsMiddle(data.playerStart);
    shellSetup.title = "MAZE";
    shellSetup.hint = "The rooms change every time. Find every document.";
    shellSetup.tourShots = placeholderShots();
    const LevelShell shell = buildLevelShell(scene, shellSetup);
    difficultyControls(scene, shell);
    MazeSetup setup;
    // One entry per placeholder shot, in the same order; MazeTour gets the transforms and moves
    // these same cameras.
    for (GameObject* shot : shell.tour.shots)
        setup.tourShots.emplace_back(shot->transform());
    setup.tourCamera = Ref<Transform>(shell.tour.tourCamera->transform());
    setup.bakeThreads = mazeBakeThreads();
    buildMaze(scene, data, setup);
}

} // namespace hf
