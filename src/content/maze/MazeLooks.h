#pragma once
// What the maze level's rooms, furniture and props look like: the kit's
// level materials (one variant per room look: its floor and wall tint) and
// the maze's own materials and meshes, each made once and shared by every
// room, so a large maze costs no more textures than a small one.
#include "content/maze/MazeRoomData.h"

#include <memory>

namespace hf
{

class Material;
class Mesh;

namespace kit
{
struct LevelMaterials;
}

struct MazeLooks
{
    std::shared_ptr<const kit::LevelMaterials> base;
    std::shared_ptr<Material> concrete, tiles, parquet;
    std::shared_ptr<Material> rack, desk, metal, porcelain, crate, barrel, cardboard, tape;
    // Furniture, in 2 m cells.
    std::shared_ptr<Mesh> rackFrame, rackBoard, rackStock, deskTop, deskLeg, sinkCabinet, basin, partition;
    // Props.
    std::shared_ptr<Mesh> crateShell, crateBand, barrelStaves, barrelHoop, chairSeat, chairBack, chairLeg, boxShell,
        boxTape;

    // The kit's materials for one room look.
    std::shared_ptr<const kit::LevelMaterials> roomMaterials(const MazeRoomLook& look) const;
};

std::shared_ptr<const MazeLooks> makeMazeLooks();

} // namespace hf
