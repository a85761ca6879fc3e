#include "content/EnemyTemplates.h"
#include "content/LevelScene.h"
#include "content/Scenes.h"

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
}

} // namespace hf
