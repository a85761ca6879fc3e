#include "content/EnemyTemplates.h"
#include "content/LevelScene.h"
#include "content/Scenes.h"
#include "content/levels/LevelSounds.h"

namespace hf
{

void buildBasementLevel(Scene& scene)
{
    // Through the store rooms, along the middle hall, past the boiler and
    // into the back cellar where the butcher works.
    buildLevelScene(scene, {.layout = "levels/basement.txt",
                            .title = "BASEMENT",
                            .tourShots = {{{4.0f, 2.0f, 54.0f}, {44.0f, 1.2f, 52.0f}},
                                          {{4.0f, 1.9f, 36.0f}, {96.0f, 1.2f, 34.0f}},
                                          {{96.0f, 1.9f, 6.0f}, {6.0f, 1.0f, 4.0f}}},
                            .enemy = EnemyKind::Butcher});
    // The flickering tube lights hum over the hall and the back cellars.
    placeLoops(scene, {{"light_hum", {10.0f, 2.2f, 32.0f}, 0.5f},
                       {"light_hum", {52.0f, 2.2f, 14.0f}, 0.5f},
                       {"light_hum", {84.0f, 2.2f, 2.0f}, 0.5f},
                       {"water_drip", {80.0f, 2.0f, 22.0f}, 0.6f}});
}

} // namespace hf
