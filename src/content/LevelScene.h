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
#include "content/cards/LevelCards.h"
#include "content/EnemyTemplates.h"
#include "content/kit/LevelLayout.h"
#include "content/LevelHud.h"
#include "content/PlayerTemplate.h"
#include "content/TourTemplate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hf
{

class GamePlayUI;
class Scene;

namespace kit
{
struct LevelMaterials;
}

struct LevelSceneSetup
{
    std::string layout;             // under the asset root, or an absolute path
    std::string title = "TUTORIAL"; // the start panel's
    std::string hint = TourSetup{}.hint;
    // Over the level; the paths may cross walls, the shots cut.
    std::vector<TourShot> tourShots;
    float walkSpeed = 8.0f;
    float runSpeed = 12.0f;
    // The level's own enemy; none: the one chosen in the shop.
    std::optional<EnemyKind> enemy;
    // The level's own walls, floors and ceilings; none: the kit's set.
    std::shared_ptr<const kit::LevelMaterials> materials;
};

void buildLevelScene(Scene& scene, const LevelSceneSetup& setup);

// The level around its rooms: the lighting, the player with the kill
// presentation, the HUD and result screens, the controllers, the abilities'
// level components and the intro tour. buildLevelScene builds it between a
// layout's structure and its contents; the maze level builds it before its
// generator lays out the rooms.
struct LevelShellSetup
{
    Vec3 playerFeet{};
    float yaw = 0.0f; // degrees clockwise from +z
    std::string title = "TUTORIAL";
    std::string hint = TourSetup{}.hint;
    std::vector<TourShot> tourShots;
    float walkSpeed = 8.0f;
    float runSpeed = 12.0f;
    // Ambient light and fog; a layout file sets its own.
    LevelLook look;
};

struct LevelShell
{
    PlayerObjects player;
    LevelHud hud;
    GamePlayUI* gamePlayUI = nullptr;
    GameObject* waveSimulator = nullptr; // holds GameplayWaveSimulator, for difficulty controls
    LevelCards cards;
    TourObjects tour;
};

// `materials` none: a set of its own.
LevelShell buildLevelShell(Scene& scene, const LevelShellSetup& setup,
                           std::shared_ptr<const kit::LevelMaterials> materials = nullptr);

} // namespace hf
