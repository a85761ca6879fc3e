/*
 * Makes the maze's materials and meshes once, then derives a set of level materials from them for
 * each room look. makeMazeLooks fills every member before it hands the object out as const, so
 * roomMaterials can count on the base set and the three floor materials being there. Sets differ
 * from the base only in floor and, for a tinted look, wall.
 */
#include "content/maze/MazeLooks.h"

#include "content/kit/Materials.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace hf
{

std::shared_ptr<const kit::LevelMaterials> MazeLooks::roomMaterials(const MazeRoomLook& look) const
{
    // Works on a copy, because the base set is shared by all looks and must keep its own floor and
    // wall.
    auto m = std::make_shared<kit::LevelMaterials>(*base);
    switch (look.floor)
    {
    case RoomFloor::Concrete: m->floor = concrete; break;
    case RoomFloor::Tiles: m->floor = tiles; break;
    case RoomFloor::Wood: m->floor = parquet; break;
    }
    // Each call for a tinted look makes a new brick texture and material, so call this once per
    // look and not once per room. An untinted look keeps the wall of the base set.
    if (look.tinted)
        m->wall = Material::create("Wall" + look.layout.name, Color(0.8f, 0.8f, 0.8f),
                                   ProceduralTextures::brick(256, 41, look.wallTint, Color::fromHex(0x6a665e)));
    return m;
}

std::shared_ptr<const MazeLooks> makeMazeLooks()
{
    auto l = std::make_shared<MazeLooks>();
    l->base = kit::makeLevelMaterials();
    l->concrete = Material::create("Concrete", Color(0.45f, 0.45f, 0.43f), ProceduralTextures::concrete(256, 31));
    l->tiles =
        Material::create("WashroomTiles", Color(0.55f, 0.57f, 0.56f),
                         ProceduralTextures::tiles(256, 32, Color::fromHex(0x9aa4a2), Color::fromHex(0x2a2e2e), 8));
    l->parquet =
        Material::create("Parquet", Color(0.42f, 0.3f, 0.2f),
                         ProceduralTextures::noise(256, 33, Color::fromHex(0x3a2616), Color::fromHex(0x6e4c2e), 24.0f));
    l->rack = Material::create("Rack", Color(0.35f, 0.37f, 0.4f), ProceduralTextures::rust(128, 37));
    l->desk = kit::material("Desk", Color(0.4f, 0.32f, 0.24f));
    l->metal = kit::material("Metal", Color(0.5f, 0.52f, 0.55f));
    l->metal->setFloat("_Smoothness", 0.6f);
    l->porcelain = kit::material("Porcelain", Color(0.85f, 0.86f, 0.84f));
    l->porcelain->setFloat("_Smoothness", 0.8f);
    l->crate = Material::create("Crate", Color(0.5f, 0.38f, 0.22f),
                                ProceduralTextures::noise(128, 39, Color::fromHex(0x4a3418), Color::fromHex(0x8a6a3c)));
    l->barrel = Material::create("Barrel", Color(0.3f, 0.22f, 0.14f), ProceduralTextures::rust(128, 38));
    l->cardboard = kit::material("Cardboard", Color(0.55f, 0.42f, 0.28f));
    l->tape = kit::material("Tape", Color(0.75f, 0.7f, 0.6f));

    l->rackFrame = Meshes::box({1.6f, 2.2f, 1.6f});
    l->rackBoard = Meshes::box({1.64f, 0.04f, 1.64f});
    l->rackStock = Meshes::box({0.5f, 0.35f, 0.6f});
    l->deskTop = Meshes::box({1.6f, 0.06f, 1.0f});
    l->deskLeg = Meshes::box({0.06f, 0.72f, 0.06f});
    l->sinkCabinet = Meshes::box({1.6f, 0.85f, 0.9f});
    l->basin = Meshes::box({0.6f, 0.08f, 0.5f});
    l->partition = Meshes::box({2.0f, 2.0f, 0.08f});
    l->crateShell = Meshes::box({0.8f, 0.8f, 0.8f});
    // 0.84 around a 0.8 shell: with both centred on one axis the band stands 2 cm proud on each
    // side, so their faces never coincide and flicker.
    l->crateBand = Meshes::box({0.84f, 0.1f, 0.84f});
    l->barrelStaves = Meshes::cylinder(0.3f, 0.9f, 16);
    // The radius is 1 cm more than the staves', for the same reason as the crate's band.
    l->barrelHoop = Meshes::cylinder(0.31f, 0.05f, 16);
    l->chairSeat = Meshes::box({0.5f, 0.06f, 0.5f});
    l->chairBack = Meshes::box({0.5f, 0.45f, 0.05f});
    l->chairLeg = Meshes::box({0.05f, 0.45f, 0.05f});
    l->boxShell = Meshes::box({0.5f, 0.4f, 0.45f});
    l->boxTape = Meshes::box({0.08f, 0.42f, 0.46f});
    return l;
}

} // namespace hf
