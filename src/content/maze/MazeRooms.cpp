/*
 * Prepares all that a room look needs once, in a RoomRecipe, and builds each room of that look
 * from it. makeMazeRoomTemplate splits the look into a bare layout and a list of collectible
 * places, and its template keeps the recipe alive. buildRoom then sets up the layout, places,
 * walls and doors, furniture and props under the room's root. Positions are relative to the room's
 * middle, which the centred layout puts at the root.
 */
#include "content/maze/MazeRooms.h"

#include "content/kit/LayoutBuilder.h"
#include "content/kit/Pieces.h"
#include "content/maze/CollectiblePlace.h"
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

struct Place
{
    CollectiblePlace::Kind kind;
    Vec3 at; // local to the room's middle
};

// Shared and constant: every room built from one template reads the same recipe, so building must
// not change it.
struct RoomRecipe
{
    MazeRoomLook look; // its layout without documents and coins: those are places
    std::vector<Place> places;
    std::shared_ptr<const MazeLooks> looks;
    std::shared_ptr<const kit::LevelMaterials> materials;
    std::vector<TemplateRef> props;
};

// The look's documents and coins become bare floor and places.
std::vector<Place> takePlaces(MazeRoomLook& look)
{
    std::vector<Place> places;
    for (int row = 0; row < look.layout.rowCount(); ++row)
        for (int column = 0; column < look.layout.columnCount(); ++column)
        {
            CellKind& cell = look.layout.rows[size_t(row)][size_t(column)];
            if (cell != CellKind::Document && cell != CellKind::Coin)
                continue;
            places.push_back({cell == CellKind::Document ? CollectiblePlace::Kind::Document
                                                         : CollectiblePlace::Kind::Coin,
                              look.local(row, column)});
            // Cleared after its position is taken, so the kit lays plain floor and does not build
            // the item itself; CollectiblePlace stands there instead.
            cell = CellKind::Floor;
        }
    return places;
}

void buildPlaces(Transform& root, const RoomRecipe& r)
{
    int documents = 0, coins = 0;
    for (const Place& p : r.places)
    {
        const bool document = p.kind == CollectiblePlace::Kind::Document;
        // Documents and coins are numbered apart, each from 1 in row order, as only the chosen
        // branch raises its counter: DocumentPlace_1, CoinPlace_1, CoinPlace_2.
        const std::string name =
            document ? "DocumentPlace_" + std::to_string(++documents) : "CoinPlace_" + std::to_string(++coins);
        kit::child(root, name, p.at).addComponent<CollectiblePlace>([&](CollectiblePlace& c) {
            c.kind = p.kind;
            c.materials = r.materials;
        });
    }
}

void buildRoom(GameObject& room, const RoomRecipe& r)
{
    // The layout comes first, because its result supplies the side walls and doors for
    // RoomBehaviour and the prop anchors for the generator.
    Transform& root = room.transform();
    const BuiltLayout built =
        buildLayout(room.scene(), r.look.layout, r.materials, {.parent = &root, .rootName = "", .centred = true});
    buildPlaces(root, r);
    room.addComponent<RoomBehaviour>([&](RoomBehaviour& b) {
        b.walls.assign(built.sideWalls.begin(), built.sideWalls.end());
        b.doors.assign(built.sideDoors.begin(), built.sideDoors.end());
    });
    // Empty cells and the player's start are passed on too; placeFurniture receives the kind of
    // every cell.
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
    // takePlaces changes the layout, so it gets a copy and the caller's look stays whole.
    MazeRoomLook bare = look;
    std::vector<Place> places = takePlaces(bare);
    // looks is copied and not moved: the members are initialised from left to right, and a moved
    // pointer would be null when roomMaterials is called on it. That call makes the materials once
    // per template, not per room.
    auto recipe = std::make_shared<const RoomRecipe>(
        RoomRecipe{std::move(bare), std::move(places), looks, looks->roomMaterials(look), std::move(props)});
    return makeTemplate(look.layout.name, [recipe](GameObject& room) { buildRoom(room, *recipe); });
}

} // namespace hf
