#include "content/EnemyTemplates.h"
#include "content/kit/Materials.h"
#include "content/levels/LevelSounds.h"
#include "content/LevelScene.h"
#include "content/Scenes.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace hf
{

namespace
{

// Slimed green brick over wet concrete.
std::shared_ptr<const kit::LevelMaterials> sewerLook()
{
    auto m = std::make_shared<kit::LevelMaterials>(*kit::makeLevelMaterials());
    m->wall = Material::create("SewerWall", Color(0.36f, 0.42f, 0.36f),
                               ProceduralTextures::brick(256, 41, Color::fromHex(0x3a4a38), Color::fromHex(0x2a302a)));
    m->floor = Material::create("SewerFloor", Color(0.4f, 0.44f, 0.42f),
                                ProceduralTextures::concrete(256, 42, Color::fromHex(0x5e6a64)));
    m->floor->setFloat("_Smoothness", 0.7f);
    m->ceiling = Material::create("SewerCeiling", Color(0.3f, 0.33f, 0.31f), ProceduralTextures::concrete(256, 43));
    return m;
}

} // namespace

void buildSewerLevel(Scene& scene)
{
    // Along the upper walkways, over the channels, then down into the lower
    // tunnel where the prisoner waits.
    buildLevelScene(scene, {.layout = "levels/sewer.txt",
                            .title = "SEWER",
                            .tourShots = {{{4.0f, 2.8f, 48.0f}, {36.0f, 1.2f, 48.0f}},
                                          {{8.0f, 2.4f, 34.0f}, {100.0f, 1.0f, 36.0f}},
                                          {{96.0f, 2.4f, 16.0f}, {10.0f, 1.0f, 12.0f}}},
                            .enemy = EnemyKind::Prisoner,
                            .materials = sewerLook()});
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
