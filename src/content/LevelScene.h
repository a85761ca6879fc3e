#pragma once
// A playable level scene from a layout file: the rooms and their contents
// (the kit's layout builder), the player with the kill presentation, the
// HUD and result screens, the level's controllers (GameManager, GamePlayUI,
// stopwatch, music and ambience, the abilities' level components), the intro
// tour, the navigation mesh and the enemy at the patrol point furthest into
// the map.
//
//   void buildSewerLevel(Scene& scene)
//   {
//       buildLevelScene(scene, {.layout = "levels/sewer.txt", .title = "SEWER", .tourShots = {...}});
//   }
//
// A layout that cannot be read logs "file:line: reason" as an error, builds
// nothing and asks the runtime to stop.
#include "content/TourTemplate.h"

#include <string>
#include <vector>

namespace hf
{

class Scene;

struct LevelSceneSetup
{
    std::string layout;                // under the asset root
    std::string title = "TUTORIAL";    // the start panel's
    std::string hint = TourSetup{}.hint;
    // Over the level; the paths may cross walls, the shots cut.
    std::vector<TourShot> tourShots;
    float walkSpeed = 8.0f;
    float runSpeed = 12.0f;
};

void buildLevelScene(Scene& scene, const LevelSceneSetup& setup);

} // namespace hf
