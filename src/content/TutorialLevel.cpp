#include "content/LevelScene.h"
#include "content/Scenes.h"

namespace hf
{

void buildTutorialLevel(Scene& scene)
{
    // Over the start room, across the middle room, and down the long hall to
    // the enemy waiting at its end. The paths cross walls, so the shots cut.
    buildLevelScene(scene, {.layout = "levels/tutorial.txt",
                            .tourShots = {{{11.0f, 2.6f, 21.0f}, {3.0f, 0.8f, 27.0f}},
                                          {{17.0f, 2.6f, 17.0f}, {28.0f, 0.5f, 26.0f}},
                                          {{34.0f, 2.2f, 5.0f}, {44.0f, 1.0f, 2.0f}}}});
}

} // namespace hf
