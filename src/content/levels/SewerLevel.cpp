#include "content/EnemyTemplates.h"
#include "content/LevelScene.h"
#include "content/Scenes.h"
#include "content/levels/LevelSounds.h"

namespace hf
{

void buildSewerLevel(Scene& scene)
{
    // Along the upper walkways, over the channels, then down into the lower
    // tunnel where the prisoner waits.
    buildLevelScene(scene, {.layout = "levels/sewer.txt",
                            .title = "SEWER",
                            .tourShots = {{{4.0f, 2.8f, 48.0f}, {36.0f, 1.2f, 48.0f}},
                                          {{8.0f, 2.4f, 34.0f}, {100.0f, 1.0f, 36.0f}},
                                          {{96.0f, 2.4f, 16.0f}, {10.0f, 1.0f, 12.0f}}},
                            .enemy = EnemyKind::Prisoner});
    // Water running in the three channels and the lower tunnel, drops
    // falling from the pipes over the walkways.
    placeLoops(scene, {{"water_flow", {20.0f, 0.5f, 38.0f}, 0.8f},
                       {"water_flow", {80.0f, 0.5f, 38.0f}, 0.8f},
                       {"water_flow", {50.0f, 0.5f, 14.0f}, 0.7f},
                       {"water_drip", {14.0f, 2.5f, 46.0f}},
                       {"water_drip", {60.0f, 2.5f, 34.0f}},
                       {"water_drip", {12.0f, 2.5f, 6.0f}}});
}

} // namespace hf
