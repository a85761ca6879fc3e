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

// Bare grey block walls over old boards.
std::shared_ptr<const kit::LevelMaterials> basementLook()
{
    auto m = std::make_shared<kit::LevelMaterials>(*kit::makeLevelMaterials());
    m->wall = Material::create("BasementWall", Color(0.46f, 0.45f, 0.43f), ProceduralTextures::concrete(256, 51));
    m->floor =
        Material::create("BasementFloor", Color(0.42f, 0.32f, 0.22f),
                         ProceduralTextures::noise(256, 52, Color::fromHex(0x3a2616), Color::fromHex(0x6e4c2e), 24.0f));
    return m;
}

} // namespace

void buildBasementLevel(Scene& scene)
{
    // Through the store rooms, along the middle hall, past the boiler and
    // into the back cellar where the butcher works.
    buildLevelScene(scene, {.layout = "levels/basement.txt",
                            .title = "BASEMENT",
                            .tourShots = {{{4.0f, 2.0f, 54.0f}, {44.0f, 1.2f, 52.0f}},
                                          {{4.0f, 1.9f, 36.0f}, {96.0f, 1.2f, 34.0f}},
                                          {{96.0f, 1.9f, 6.0f}, {6.0f, 1.0f, 4.0f}}},
                            .enemy = EnemyKind::Butcher,
                            .materials = basementLook()});
    // The flickering tube lights hum over the hall and the back cellars.
    placeLoops(scene, {{"light_hum", {10.0f, 2.2f, 32.0f}, 0.5f},
                       {"light_hum", {52.0f, 2.2f, 14.0f}, 0.5f},
                       {"light_hum", {84.0f, 2.2f, 2.0f}, 0.5f},
                       {"water_drip", {80.0f, 2.0f, 22.0f}, 0.6f}});
}

} // namespace hf
