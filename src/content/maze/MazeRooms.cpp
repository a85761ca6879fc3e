#include "content/maze/MazeRooms.h"

#include "content/kit/LayoutBuilder.h"
#include "content/kit/Pieces.h"
#include "content/maze/MazeFurniture.h"
#include "content/maze/MazeLooks.h"
#include "content/maze/MazeRoomData.h"
#include "generation/RoomBehaviour.h"
#include "generation/RoomsPropsGenerator.h"
#include "platform/core/GameObject.h"

namespace hf
{

namespace
{

struct RoomRecipe
{
    MazeRoomLook look;
    std::shared_ptr<const MazeLooks> looks;
    std::shared_ptr<const kit::LevelMaterials> materials;
    std::vector<TemplateRef> props;
};

void buildRoom(GameObject& room, const RoomRecipe& r)
{
    Transform& root = room.transform();
    const BuiltLayout built =
        buildLayout(room.scene(), r.look.layout, r.materials, {.parent = &root, .rootName = "", .centred = true});
    room.addComponent<RoomBehaviour>([&](RoomBehaviour& b) {
        b.walls.assign(built.sideWalls.begin(), built.sideWalls.end());
        b.doors.assign(built.sideDoors.begin(), built.sideDoors.end());
    });
    for (int row = 0; row < MazeRoomLook::kSide; ++row)
        for (int column = 0; column < MazeRoomLook::kSide; ++column)
            placeFurniture(root, r.look.furniture[size_t(row)][size_t(column)], r.look.local(row, column), *r.looks);
    if (r.look.hasPlayerStart())
        kit::child(root, "PlayerStart", r.look.playerStart());
    // Last: its creation step puts the props on the anchors built above.
    room.addComponent<RoomsPropsGenerator>([&](RoomsPropsGenerator& g) {
        g.items = r.props;
        g.minChance = 0.0f;
        g.maxChance = 1.0f;
        g.itemsRandomPos = built.propAnchors;
    });
}

} // namespace

TemplateRef makeMazeRoomTemplate(const MazeRoomLook& look, std::shared_ptr<const MazeLooks> looks,
                                 std::vector<TemplateRef> props)
{
    auto recipe =
        std::make_shared<const RoomRecipe>(RoomRecipe{look, looks, looks->roomMaterials(look), std::move(props)});
    return makeTemplate(look.layout.name, [recipe](GameObject& room) { buildRoom(room, *recipe); });
}

} // namespace hf
