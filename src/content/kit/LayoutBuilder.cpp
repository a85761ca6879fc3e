/*
 * Turns the grid of a LevelLayout into scene objects in two passes over its cells: first the fixed
 * structure, then the pick-ups, lamps and markers. The constructor settles the root and the offset
 * that place each cell; eachCell then hands one Site per cell to the matching function of
 * LayoutPieces. Each pass fills its part of the shared meshes before it visits the cells, and the
 * pieces record what others need in built_. The contents pass can run alone, but when both run the
 * structure goes first.
 */
#include "content/kit/LayoutBuilder.h"

#include "content/cards/CardPieces.h"
#include "content/EnemyTemplates.h"
#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/LampFlicker.h"
#include "content/sounds/GameSounds.h"
#include "level/CoinItemManager.h"
#include "level/DestroyWithDelay.h"
#include "level/DocumentItemManager.h"
#include "level/RotateItemAround.h"
#include "level/WaterFall.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace hf
{

namespace
{

constexpr float kDoorHeight = 2.2f;
constexpr float kCrateHeight = 1.4f;
constexpr float kShelfHeight = 2.1f;
constexpr float kShelfDepth = 0.55f; // of a cell, across the run
constexpr float kShelfBox = 0.4f;
constexpr float kBoilerHeight = 1.9f;
// One trigger size for documents, coins and speed-ups. It is far larger than the models, so a
// pick-up need not be touched exactly.
const Vec3 kPickupTrigger{1.0f, 1.8f, 1.0f};

// A short-lived glow for pick-ups.
TemplateRef glowBurst(std::string name, Color color, float intensity)
{
    // Captures by value, because the template's function may run after glowBurst has returned.
    return makeTemplate(std::move(name), [=](GameObject& root) {
        kit::light(root, {.color = color, .intensity = intensity, .range = 4.0f});
        root.addComponent<DestroyWithDelay>([](DestroyWithDelay& d) { d.m_Delay = 0.6f; });
    });
}

// Structure never moves: its renderers merge into the scene's static batches.
GameObject& fixedInPlace(GameObject& o)
{
    // Use it only on pieces that stay put: door leaves, pick-ups and flowing water are left out.
    for (MeshRenderer* r : o.getComponents<MeshRenderer>())
        r->isStatic = true;
    return o;
}

// A piece built of parts on its own children.
void partsFixedInPlace(GameObject& piece)
{
    // Reaches the piece and its direct children only; a renderer nested deeper would not be
    // marked.
    fixedInPlace(piece);
    for (Transform* part : piece.transform().children())
        fixedInPlace(part->gameObject());
}

// Goes on a model child, not on the pick-up's root, so the root with its trigger and sound is not
// what turns.
void spin(GameObject& model, float speed)
{
    model.addComponent<RotateItemAround>([&](RotateItemAround& s) { s.rotationSpeed = speed; });
}

} // namespace

// Meshes, templates and clips every cell of one build shares.
struct LayoutBuilder::Shared
{
    // buildStructure fills the structure's meshes and buildContents those of the contents. A
    // member is null until its pass has begun, so a piece must not use a mesh that belongs to the
    // other pass.
    std::shared_ptr<Mesh> floorTile, ceilingTile, sheet, disc, capsule, lampBox, emergencyBox, water, pipeUp,
        pipeAcross;
    std::shared_ptr<Mesh> standPost, standTop, standFoot, crate;
    std::shared_ptr<Material> drain;
    std::shared_ptr<Mesh> grateBar, grateFrame, deckPlate, deckRib, shelfPost, shelfBoard, boilerDrum, boilerFlue,
        boilerDoor;
    TemplateRef docBurst, moneyBurst, speedBurst;
    AudioClipRef pickDocument, pickCoin;
};

// One builder per kind of cell. The structure pass runs structure(), the
// contents pass contents(), each over the cells in map order.
struct LayoutPieces
{
    using Site = LayoutBuilder::Site;

    // A wall fills its whole cell and needs no floor or ceiling; a void cell gets nothing. Every
    // other kind gets both tiles first, then its own piece if it has one. Kinds that belong to the
    // contents pass fall through to the default.
    static void structure(const Site& s)
    {
        const CellKind k = s.b.layout_.at(s.row, s.column);
        if (k == CellKind::Wall)
            return wall(s);
        if (k == CellKind::Void)
            return;
        floorAndCeiling(s);
        switch (k)
        {
        case CellKind::DoorNorthSouth: door(s, *s.b.root_, true, s.tag); break;
        case CellKind::DoorEastWest: door(s, *s.b.root_, false, s.tag); break;
        case CellKind::DoorSlot: doorSlot(s); break;
        case CellKind::Water: water(s); break;
        case CellKind::FlowingWater: flowingWater(s); break;
        case CellKind::Crate: crate(s); break;
        case CellKind::Grate: grate(s); break;
        case CellKind::Walkway: walkway(s); break;
        case CellKind::Shelf: shelf(s); break;
        case CellKind::Boiler: boiler(s); break;
        case CellKind::PipeUpright:
        case CellKind::PipeEastWest:
        case CellKind::PipeNorthSouth: pipe(s, k); break;
        default: break;
        }
        // Runs after the switch, so the deck comes on top of whatever the cell already has.
        // Walkway cells are excluded because the switch has already built theirs.
        if (k != CellKind::Walkway && s.b.layout_.walkable(s.row, s.column) && onWalkwayLine(s))
            walkway(s);
    }

    // Kinds already handled by the structure pass fall to the default, so running both passes
    // builds nothing twice.
    static void contents(const Site& s)
    {
        switch (s.b.layout_.at(s.row, s.column))
        {
        case CellKind::Document: document(s); break;
        case CellKind::Coin: coin(s); break;
        case CellKind::Lamp: lamp(s, true); break;
        case CellKind::SteadyLamp: lamp(s, false); break;
        case CellKind::EmergencyLamp: emergencyLamp(s); break;
        case CellKind::PatrolPoint: patrolPoint(s); break;
        case CellKind::SpeedUp: speedUp(s); break;
        case CellKind::Obstacle: obstacle(s); break;
        case CellKind::PropAnchor: propAnchor(s); break;
        default: break;
        }
    }

    // --- Structure ---------------------------------------------------------------

    static void wall(const Site& s)
    {
        const float c = s.b.layout_.cell, h = s.b.layout_.height;
        // s.at lies at floor level and the block is centred on its position, hence the lift by
        // half the height.
        fixedInPlace(kit::block(*s.b.root_, "Wall_" + s.tag, s.at + Vec3{0, h * 0.5f, 0}, {c, h, c}, s.b.m_->wall));
    }

    static void floorAndCeiling(const Site& s)
    {
        const auto& sh = *s.b.shared_;
        GameObject& tile = kit::child(*s.b.root_, "Floor_" + s.tag, s.at);
        kit::mesh(tile, sh.floorTile, s.b.m_->floor, kit::NoShadows).isStatic = true;
        GameObject& top = s.b.scene_.createObject("Ceiling_" + s.tag, s.b.root_);
        // The ceiling is a plane like the floor tile, turned half over about x so that it faces
        // down into the room.
        top.transform().setLocalPositionAndRotation(s.at + Vec3{0, s.b.layout_.height, 0},
                                                    Quat::euler(180.0f, 0.0f, 0.0f));
        kit::mesh(top, sh.ceilingTile, s.b.m_->ceiling, kit::NoShadows).isStatic = true;
    }

    // A frame in the wall and a leaf standing open against it.
    static void door(const Site& s, Transform& parent, bool passageNorthSouth, const std::string& at)
    {
        const float c = s.b.layout_.cell, h = s.b.layout_.height;
        const float jamb = 0.25f;
        // `across` spans the opening and `along` follows the passage. size() takes its measures in
        // these terms, so one set of sums serves both directions: a jamb of (0.25, 2.2, 1.2)
        // becomes x 0.25, z 1.2 for a north-south passage and the reverse for an east-west one.
        const Vec3 across = passageNorthSouth ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
        const Vec3 along = passageNorthSouth ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
        auto size = [&](float a, float y, float b) { return across * a + along * b + Vec3{0, y, 0}; };
        const Vec3 p = s.at;
        // Fills the wall from the door's top to the ceiling. With a height of 3 it is 0.8 high and
        // centred at 2.6. The layout must be higher than 2.2, or the lintel has no height.
        fixedInPlace(kit::block(parent, "DoorLintel_" + at, p + Vec3{0, (kDoorHeight + h) * 0.5f, 0},
                                size(c, h - kDoorHeight, c), s.b.m_->wall));
        for (float side : {-1.0f, 1.0f})
            fixedInPlace(kit::block(parent, "DoorJamb_" + at,
                                    p + across * (side * (c * 0.5f - jamb * 0.5f)) + Vec3{0, kDoorHeight * 0.5f, 0},
                                    size(jamb, kDoorHeight, c * 0.6f), s.b.m_->frame));
        // The clear opening between the jambs: 1.5 for a cell of 2.
        const float width = c - 2.0f * jamb;
        // For a cell of 2 the leaf is centred 0.72 to the side, and with its thickness of 0.05 it
        // ends at 0.745, just short of the jamb at 0.75. Along the passage it is centred at 0.15
        // and runs from -0.6, where the jamb begins, to 0.9.
        GameObject& leaf = kit::child(parent, "Door_" + at,
                                      p + across * (c * 0.5f - jamb - 0.03f) + along * (width * 0.5f - c * 0.3f) +
                                          Vec3{0, kDoorHeight * 0.5f - 0.02f, 0});
        leaf.setTag("Door");
        kit::mesh(leaf, Meshes::box(size(0.05f, kDoorHeight - 0.05f, width)), s.b.m_->door);
        // Leaves in door slots are listed here too, even while their side is shut.
        s.b.built_.doors.push_back(Ref<GameObject>(leaf));
    }

    // A wall while the side is shut, a door once the maze opens it.
    static void doorSlot(const Site& s)
    {
        RoomSide side;
        if (!s.b.layout_.sideOf(s.row, s.column, side))
            return; // the parser refuses slots off the edge
        const int i = int(side);
        BuiltLayout& out = s.b.built_;
        // The first slot of a side creates the two parents and later slots of that side join them.
        // Switching one wall parent and one door parent therefore changes the whole side at once.
        if (!out.sideWalls[i])
        {
            out.sideWalls[i] = Ref<GameObject>(kit::child(*s.b.root_, std::string("Wall") + roomSideName(side)));
            out.sideDoors[i] = Ref<GameObject>(kit::child(*s.b.root_, std::string("Door") + roomSideName(side)));
        }
        const float c = s.b.layout_.cell, h = s.b.layout_.height;
        fixedInPlace(kit::block(out.sideWalls[i]->transform(), "SlotWall_" + s.tag, s.at + Vec3{0, h * 0.5f, 0},
                                {c, h, c}, s.b.m_->wall));
        // A slot in the north or south wall is passed through from north to south.
        const bool northSouth = side == RoomSide::North || side == RoomSide::South;
        door(s, out.sideDoors[i]->transform(), northSouth, s.tag);
    }

    static void water(const Site& s)
    {
        // Raised 0.06 so that the water does not share a plane with the floor tile beneath it.
        GameObject& o = kit::child(*s.b.root_, "Water_" + s.tag, s.at + Vec3{0, 0.06f, 0});
        kit::mesh(o, s.b.shared_->water, s.b.m_->water, kit::NoShadows);
    }

    static void flowingWater(const Site& s)
    {
        GameObject& o = kit::child(*s.b.root_, "FlowingWater_" + s.tag, s.at + Vec3{0, 0.06f, 0});
        kit::mesh(o, s.b.shared_->water, s.b.m_->flowingWater, kit::NoShadows);
        // The component receives the material that all flowing cells share, so a change made to it
        // shows on every one of them.
        o.addComponent<WaterFall>([&](WaterFall& w) {
            w.mat = s.b.m_->flowingWater;
            w.fallSpeed = 0.25f;
        });
    }

    // Stacked goods: lower than the ceiling, so light passes over them.
    static void crate(const Site& s)
    {
        // Must match the shared crate mesh from buildStructure, or the crate would collide where
        // it is not seen.
        const Vec3 size{s.b.layout_.cell * 0.85f, kCrateHeight, s.b.layout_.cell * 0.85f};
        GameObject& o = kit::child(*s.b.root_, "Crate_" + s.tag, s.at + Vec3{0, kCrateHeight * 0.5f, 0});
        kit::mesh(o, s.b.shared_->crate, s.b.m_->door);
        kit::solid(o, size);
    }

    // Iron bars over a dark drain, flush with the floor: walked over.
    static void grate(const Site& s)
    {
        const auto& sh = *s.b.shared_;
        const float c = s.b.layout_.cell;
        GameObject& o = kit::child(*s.b.root_, "Grate_" + s.tag, s.at);
        // The plate is 0.02 thick, so at 0.012 it lies from 0.002 to 0.022, just clear of the
        // floor tile. The bars above reach 0.06.
        kit::part(o.transform(), "Drain", sh.grateFrame, {0, 0.012f, 0}, Vec3::one(), sh.drain, {}, kit::NoShadows);
        const int bars = 7;
        for (int i = 0; i < bars; ++i)
        {
            // Spreads the bars evenly over 0.8 of the cell. With a cell of 2 the first is at -0.8,
            // the middle one at 0 and the last at 0.8.
            const float x = (float(i) - float(bars - 1) * 0.5f) * c * 0.8f / float(bars - 1);
            kit::part(o.transform(), "Bar", sh.grateBar, {x, 0.035f, 0}, Vec3::one(), s.b.m_->pipe, {},
                      kit::NoShadows);
        }
        partsFixedInPlace(o);
    }

    // A lamp, a pick-up, a ceiling pipe or a patrol point drawn in a line of
    // walkway stands on its deck: the line does not break under it.
    static bool onWalkwayLine(const Site& s)
    {
        // On the edge of the map this asks at() for a row or column outside it, so at() must
        // answer there with some other kind.
        auto deck = [&](int r, int c) { return s.b.layout_.at(r, c) == CellKind::Walkway; };
        // The two decks must lie on opposite sides; a cell at a corner between them does not
        // count.
        return (deck(s.row, s.column - 1) && deck(s.row, s.column + 1)) ||
               (deck(s.row - 1, s.column) && deck(s.row + 1, s.column));
    }

    // A deck of ribbed plates a hand above the floor. No collider: a step
    // this low is walked over, and the navigation mesh stays flat.
    static void walkway(const Site& s)
    {
        const auto& sh = *s.b.shared_;
        const float c = s.b.layout_.cell;
        GameObject& o = kit::child(*s.b.root_, "Walkway_" + s.tag, s.at);
        // The plate's top is at 0.08. The ribs, 0.015 thick and centred at 0.085, sink slightly
        // into it and so show no gap.
        kit::part(o.transform(), "Plate", sh.deckPlate, {0, 0.04f, 0}, Vec3::one(), s.b.m_->frame, {},
                  kit::NoShadows);
        for (float z : {-0.3f, 0.0f, 0.3f})
            kit::part(o.transform(), "Rib", sh.deckRib, {0, 0.085f, z * c}, Vec3::one(), s.b.m_->pipe, {},
                      kit::NoShadows);
        partsFixedInPlace(o);
    }

    // Shelves run along a line of shelf cells; a lone one runs east-west.
    static bool shelfRunsNorthSouth(const Site& s)
    {
        auto shelf = [&](int r, int c) { return s.b.layout_.at(r, c) == CellKind::Shelf; };
        // East and west neighbours are looked at first, so where two lines cross the shelf runs
        // east-west.
        if (shelf(s.row, s.column - 1) || shelf(s.row, s.column + 1))
            return false;
        return shelf(s.row - 1, s.column) || shelf(s.row + 1, s.column);
    }

    // Four posts and four boards, goods left on them; one box to collide.
    static void shelf(const Site& s)
    {
        const auto& sh = *s.b.shared_;
        const float c = s.b.layout_.cell;
        // Keeps at least 0.15 free under the ceiling: a layout 2 high gets shelves of 1.85.
        const float h = std::min(kShelfHeight, s.b.layout_.height - 0.15f);
        GameObject& o = kit::child(*s.b.root_, "Shelf_" + s.tag, s.at);
        // Turns the whole object, so the parts and the collider below can be laid out along x in
        // either case.
        if (shelfRunsNorthSouth(s))
            o.transform().setLocalRotation(Quat::euler(0.0f, 90.0f, 0.0f));
        const float along = c * 0.47f, across = c * kShelfDepth * 0.5f - 0.03f;
        // The post mesh is 1 high and is stretched to the shelf's height here; the width stays as
        // it is.
        for (float x : {-along, along})
            for (float z : {-across, across})
                kit::part(o.transform(), "Post", sh.shelfPost, {x, h * 0.5f, z}, {1.0f, h, 1.0f}, s.b.m_->stand);
        // Spaced evenly from 0.12 up to 0.08 below the top. At the full 2.1 they lie at 0.12,
        // 0.75, 1.39 and 2.02.
        for (int i = 0; i < 4; ++i)
            kit::part(o.transform(), "Board", sh.shelfBoard, {0, 0.12f + float(i) * (h - 0.2f) / 3.0f, 0},
                      Vec3::one(), s.b.m_->door);
        // A box on every other board, moved along by the cell so rows differ.
        for (int i = 0; i < 3; i += 2)
        {
            // Board height, plus half the board's thickness, plus half the box, so the box rests
            // on the board: 0.34 for the lowest.
            const float y = 0.12f + float(i) * (h - 0.2f) / 3.0f + 0.02f + kShelfBox * 0.5f;
            // The remainder gives five positions from -0.3 to 0.3 of a cell. Row 1, column 2 puts
            // the lower box at 5 % 5 = 0, thus -0.3, and the upper one at 7 % 5 = 2, in the
            // middle. It depends only on the cell, so a rebuilt level looks the same.
            const float x = (float((s.row * 3 + s.column + i) % 5) - 2.0f) * c * 0.15f;
            // Reuses the crate mesh, scaled by 0.4 / 1.4 in all directions so that it ends up 0.4
            // high.
            kit::part(o.transform(), "Goods", sh.crate, {x, y, 0}, Vec3::one() * (kShelfBox / kCrateHeight),
                      s.b.m_->frame);
        }
        kit::solid(o, {c * 0.98f, h, c * kShelfDepth}, {0, h * 0.5f, 0});
        partsFixedInPlace(o);
    }

    // A riveted drum with its firebox glowing and a flue to the ceiling.
    static void boiler(const Site& s)
    {
        const auto& sh = *s.b.shared_;
        const float c = s.b.layout_.cell, h = s.b.layout_.height;
        // Leaves at least 0.5 for the flue under a low ceiling. With a height of 3 the drum is 1.9
        // high and the flue fills the other 1.1, centred at 2.45.
        const float drum = std::min(kBoilerHeight, h - 0.5f);
        GameObject& o = kit::child(*s.b.root_, "Boiler_" + s.tag, s.at);
        kit::part(o.transform(), "Drum", sh.boilerDrum, {0, drum * 0.5f, 0}, {1.0f, drum, 1.0f}, s.b.m_->pipe);
        kit::part(o.transform(), "Flue", sh.boilerFlue, {0, drum + (h - drum) * 0.5f, 0}, {1.0f, h - drum, 1.0f},
                  s.b.m_->pipe);
        // Slightly more than the drum's radius of 0.38 of a cell. For a cell of 2 the firebox
        // door, 0.08 thick, starts right at the drum's surface at 0.76 and stands out to 0.84.
        const float front = c * 0.4f;
        kit::part(o.transform(), "Firebox", sh.boilerDoor, {0, 0.45f, -front}, Vec3::one(), s.b.m_->emergencyLamp);
        GameObject& glow = kit::child(o.transform(), "Glow", {0, 0.5f, -front - 0.3f});
        kit::light(glow, {.color = Color(1.0f, 0.45f, 0.15f), .intensity = 1.2f, .range = 4.5f});
        // One box from floor to ceiling covers the drum and the flue.
        kit::solid(o, {c * 0.85f, h, c * 0.85f}, {0, h * 0.5f, 0});
        partsFixedInPlace(o);
    }

    static void pipe(const Site& s, CellKind kind)
    {
        const float h = s.b.layout_.height;
        const auto& sh = *s.b.shared_;
        // An upright pipe stands in the player's way and gets a collider, a square of 0.36 around
        // its radius of 0.18. The pipes under the ceiling get none.
        if (kind == CellKind::PipeUpright)
        {
            GameObject& o = kit::child(*s.b.root_, "Pipe_" + s.tag, s.at + Vec3{0, h * 0.5f, 0});
            kit::mesh(o, sh.pipeUp, s.b.m_->pipe);
            kit::solid(o, {0.36f, h, 0.36f});
            return;
        }
        // Cylinders stand along y: laid along x or z under the ceiling.
        const Vec3 euler = kind == CellKind::PipeEastWest ? Vec3{0, 0, 90} : Vec3{90, 0, 0};
        GameObject& o = s.b.scene_.createObject("Pipe_" + s.tag, s.b.root_);
        // With a radius of 0.12 the pipe hangs 0.18 clear of the ceiling.
        o.transform().setLocalPositionAndRotation(s.at + Vec3{0, h - 0.3f, 0}, Quat::euler(euler));
        kit::mesh(o, sh.pipeAcross, s.b.m_->pipe);
    }

    // --- Contents ----------------------------------------------------------------

    static GameObject& pickup(const Site& s, const std::string& name, const char* tag, float volume)
    {
        // The part that documents and coins have in common. The sound belongs on this object
        // because both callers then fetch its AudioSource from here. The visible model is left to
        // them, as a child.
        GameObject& o = kit::child(*s.b.root_, name, s.at);
        o.setTag(tag);
        kit::trigger(o, kPickupTrigger);
        kit::sound(o, {.volume = volume});
        return o;
    }

    static void document(const Site& s)
    {
        auto& sh = *s.b.shared_;
        GameObject& o = pickup(s, "Document_" + std::to_string(++s.b.docs_), "Doc", 1.0f);
        GameObject& model = s.b.scene_.createObject("Model", &o.transform());
        model.transform().setLocalPositionAndRotation({0, 1.0f, 0}, Quat::euler(-25.0f, 0, 0));
        kit::mesh(model, sh.sheet, s.b.m_->paper);
        spin(model, 0.25f);
        addRevealOutline(model);
        o.addComponent<DocumentItemManager>([&](DocumentItemManager& d) {
            d.itemModle = Ref<GameObject>(model);
            // Taken from the wiring, which buildContents stores before it visits the first cell.
            d.gameplayManager = s.b.wiring_.hud;
            d.src = Ref<AudioSource>(o.getComponent<AudioSource>());
            d.pickSound = sh.pickDocument;
            d.pickEffectVfx = sh.docBurst;
        });
        s.b.built_.documents.push_back(Ref<GameObject>(o));
        // Takes the number the document has just been given, so the two names match. The stand is
        // a child of the level root, not of the pick-up, and so does not depend on what happens to
        // the document.
        documentStand(s, s.b.docs_);
    }

    // A small table under the sheet: a document reads as a place to walk up
    // to, not a sheet seen edge-on. No collider, so it never stands between
    // the player and the pick.
    static void documentStand(const Site& s, int index)
    {
        const auto& sh = *s.b.shared_;
        GameObject& stand = kit::child(*s.b.root_, "DocumentStand_" + std::to_string(index), s.at);
        // The parts meet from the floor up: the foot ends at 0.03, the post runs from 0.02 to 0.84
        // and the top from there to 0.88. The sheet floats above it at 1.0.
        kit::part(stand.transform(), "Foot", sh.standFoot, {0, 0.015f, 0}, Vec3::one(), s.b.m_->stand);
        kit::part(stand.transform(), "Post", sh.standPost, {0, 0.43f, 0}, Vec3::one(), s.b.m_->stand);
        kit::part(stand.transform(), "Top", sh.standTop, {0, 0.86f, 0}, Vec3::one(), s.b.m_->stand);
    }

    static void coin(const Site& s)
    {
        auto& sh = *s.b.shared_;
        GameObject& o = pickup(s, "Coin_" + std::to_string(++s.b.coins_), "Coin", 0.8f);
        GameObject& model = kit::child(o.transform(), "Model", {0, 0.9f, 0});
        // The quarter turn that stands the disc on its edge is on a child of its own, so the spin
        // added to the model does not have to deal with it.
        GameObject& face = s.b.scene_.createObject("Face", &model.transform());
        face.transform().setLocalRotation(Quat::euler(90.0f, 0, 0));
        kit::mesh(face, sh.disc, s.b.m_->coin);
        spin(model, 0.5f);
        o.addComponent<CoinItemManager>([&](CoinItemManager& k) {
            k.itemModle = Ref<GameObject>(model);
            k.gameplayManager = s.b.wiring_.hud;
            k.src = Ref<AudioSource>(o.getComponent<AudioSource>());
            k.pickSound = sh.pickCoin;
            k.moneyVfx = sh.moneyBurst;
        });
        s.b.built_.coins.push_back(Ref<GameObject>(o));
    }

    // The common part of the three lamp kinds. They share one counter and one list, so lamp
    // numbers follow map order whatever the kind. Light sources are added by the callers.
    static GameObject& lampFixture(const Site& s, const std::shared_ptr<Mesh>& mesh,
                                   const std::shared_ptr<Material>& glow)
    {
        const int index = ++s.b.lamps_;
        GameObject& o =
            kit::child(*s.b.root_, "Lamp_" + std::to_string(index), s.at + Vec3{0, s.b.layout_.height - 0.12f, 0});
        kit::mesh(o, mesh, glow, kit::NoShadows);
        s.b.built_.lamps.push_back(Ref<GameObject>(o));
        return o;
    }

    static void lamp(const Site& s, bool flickers)
    {
        GameObject& o = lampFixture(s, s.b.shared_->lampBox, flickers ? s.b.m_->lamp : s.b.m_->warmLamp);
        GameObject& bulb = kit::child(o.transform(), "Light", {0, -0.3f, 0});
        Light& light = kit::light(bulb, {.color = Color(1.0f, 0.78f, 0.5f), .intensity = 2.4f, .range = 12.0f});
        // A steady lamp is complete at this point: its light keeps the intensity set above.
        if (!flickers)
            return;
        const int index = s.b.lamps_;
        o.addComponent<LampFlicker>([&](LampFlicker& f) {
            f.lamp = Ref<Light>(light);
            f.baseIntensity = light.intensity;
            // Derived from the lamp's number, so lamps of one build get different seeds and the
            // same map gets the same ones each time: 7.3 for lamp 1, 14.6 for lamp 2.
            f.seed = float(index) * 7.3f;
        });
    }

    static void emergencyLamp(const Site& s)
    {
        GameObject& o = lampFixture(s, s.b.shared_->emergencyBox, s.b.m_->emergencyLamp);
        GameObject& bulb = kit::child(o.transform(), "Light", {0, -0.2f, 0});
        kit::light(bulb, {.color = Color(1.0f, 0.15f, 0.1f), .intensity = 1.1f, .range = 5.0f});
    }

    static void patrolPoint(const Site& s)
    {
        GameObject& o = kit::child(*s.b.root_, "PatrolPoint_" + std::to_string(++s.b.points_), s.at);
        o.setTag("npcpatrolpoint");
        // Records the position at this moment, not the object, so the root must already be where
        // it belongs when the contents are built.
        s.b.built_.patrolPoints.push_back(o.transform().position());
    }

    static void speedUp(const Site& s)
    {
        // Speed-ups and obstacles draw on one counter, so their numbers run on across both and
        // neither series is free of gaps.
        GameObject& o = kit::child(*s.b.root_, "SpeedUp_" + std::to_string(++s.b.other_), s.at);
        o.setTag("SpeedUp");
        kit::trigger(o, kPickupTrigger);
        GameObject& model = kit::child(o.transform(), "Model", {0, 0.9f, 0});
        kit::mesh(model, s.b.shared_->capsule, s.b.m_->speed);
        spin(model, 0.6f);
        GameObject& glow = kit::child(o.transform(), "Glow", {0, 0.9f, 0});
        kit::light(glow, {.color = Color(0.3f, 0.7f, 1.0f), .intensity = 0.8f, .range = 3.0f});
        addSpeedUpPickUp(o, model, glow, s.b.shared_->speedBurst);
        s.b.built_.speedUps.push_back(Ref<GameObject>(o));
    }

    static void obstacle(const Site& s)
    {
        const float c = s.b.layout_.cell;
        // Takes the place from world(), unlike the other pieces, which use s.at in the root's
        // space.
        GameObject& o =
            placeDeadlyObstacle(s.b.scene_, s.b.world(s.row, s.column), {c * 0.8f, 0.6f, c * 0.8f}, s.b.root_);
        o.setName("Obstacle_" + std::to_string(++s.b.other_));
        s.b.built_.obstacles.push_back(Ref<GameObject>(o));
    }

    static void propAnchor(const Site& s)
    {
        // An empty object that only marks a place; the list holds its Transform so that props can
        // be put there later.
        GameObject& o = kit::child(*s.b.root_, "PropAnchor_" + std::to_string(++s.b.anchors_), s.at);
        s.b.built_.propAnchors.push_back(Ref<Transform>(o.transform()));
    }
};

// Without materials the builder makes a set of its own. Nothing is built here except, where
// needed, the root object.
LayoutBuilder::LayoutBuilder(Scene& scene, const LevelLayout& layout,
                             std::shared_ptr<const kit::LevelMaterials> materials, const LayoutPlacement& placement)
    : scene_(scene), layout_(layout), m_(materials ? std::move(materials) : kit::makeLevelMaterials())
{
    const Vec3 centring = placement.centred ? layout.middle() : Vec3{};
    // Without a root name the pieces go straight into the parent. Its own position must not
    // change, so the origin goes into the offset; a new root carries the origin itself. Origin
    // (10, 0, 0) with a middle of (4, 0, 4) gives an offset of (6, 0, -4) here and (-4, 0, -4)
    // below, and a cell lands on the same spot either way.
    if (placement.rootName.empty() && placement.parent)
    {
        root_ = placement.parent;
        offset_ = placement.origin - centring;
    }
    else
    {
        GameObject& root =
            scene.createObject(placement.rootName.empty() ? "Level" : placement.rootName, placement.parent);
        root.transform().setLocalPosition(placement.origin);
        root_ = &root.transform();
        offset_ = -centring;
    }
    built_.root = Ref<GameObject>(root_->gameObject());
    built_.facingDegrees = layout.facingDegrees;
    // Has to come after root_ and offset_ are set, because world() uses both. If a map has several
    // starts the last one in map order counts; with none, hasPlayerStart is not set.
    for (int r = 0; r < layout.rowCount(); ++r)
        for (int c = 0; c < layout.columnCount(); ++c)
            if (layout.at(r, c) == CellKind::PlayerStart)
            {
                built_.hasPlayerStart = true;
                built_.playerStart = world(r, c);
            }
}

// In the root's space, the one that s.at and most pieces use; world() goes on through the root's
// transform.
Vec3 LayoutBuilder::local(int row, int column) const { return layout_.centre(row, column) + offset_; }

Vec3 LayoutBuilder::world(int row, int column) const { return root_->transformPoint(local(row, column)); }

// Goes row by row, left to right, which fixes the order of the numbered names and of the lists in
// built_. The tag is row and column, so row 2, column 5 gives "2_5".
void LayoutBuilder::eachCell(void (*piece)(const Site&))
{
    for (int r = 0; r < layout_.rowCount(); ++r)
        for (int c = 0; c < layout_.columnCount(); ++c)
            piece(Site{*this, r, c, local(r, c), std::to_string(r) + "_" + std::to_string(c)});
}

void LayoutBuilder::buildStructure()
{
    // Starts a fresh set, which would drop anything the contents pass had put in it.
    shared_ = std::make_shared<Shared>();
    const float c = layout_.cell, h = layout_.height;
    shared_->floorTile = Meshes::plane(c, c);
    shared_->ceilingTile = Meshes::plane(c, c);
    shared_->water = Meshes::plane(c, c);
    shared_->pipeUp = Meshes::cylinder(0.18f, h, 16);
    shared_->pipeAcross = Meshes::cylinder(0.12f, c, 12);
    shared_->crate = Meshes::box({c * 0.85f, kCrateHeight, c * 0.85f});
    shared_->grateFrame = Meshes::box({c * 0.9f, 0.02f, c * 0.9f});
    shared_->grateBar = Meshes::box({0.08f, 0.05f, c * 0.86f});
    shared_->drain = kit::material("Drain", Color(0.015f, 0.017f, 0.016f));
    shared_->deckPlate = Meshes::box({c, 0.08f, c});
    shared_->deckRib = Meshes::box({c * 0.96f, 0.015f, 0.05f});
    // Posts, drum and flue are made 1 high, because their final height is worked out per piece and
    // applied as a scale.
    shared_->shelfPost = Meshes::box({0.06f, 1.0f, 0.06f});
    shared_->shelfBoard = Meshes::box({c * 0.98f, 0.04f, c * kShelfDepth});
    shared_->boilerDrum = Meshes::cylinder(c * 0.38f, 1.0f, 24);
    shared_->boilerFlue = Meshes::cylinder(0.16f, 1.0f, 12);
    shared_->boilerDoor = Meshes::box({0.5f, 0.4f, 0.08f});
    // One slab under the whole map for walking; tiles on top for looks.
    const Vec3 far = layout_.centre(0, layout_.columnCount() - 1);
    // The sums take the corner cell opposite `far` to be centred at zero. With cells of 2 and
    // `far` at (8, 0, 6) the slab is centred at (4, -0.25, 3) and measures 10 by 8, half a cell
    // beyond the outer centres on each side. Being 0.5 thick, its top lies at floor level, 0.
    GameObject& ground = kit::child(*root_, "Ground", offset_ + Vec3{far.x * 0.5f, -0.25f, far.z * 0.5f});
    kit::solid(ground, {far.x + c, 0.5f, far.z + c});
    eachCell(&LayoutPieces::structure);
    // Must follow the cells, which create these parents. Every side starts shut, with its walls
    // showing and its doors off; a side without slots has no parent to switch.
    for (const Ref<GameObject>& door : built_.sideDoors)
        if (door)
            door->setActive(false);
}

void LayoutBuilder::buildContents(const CollectibleWiring& wiring)
{
    // Keeps the set from the structure pass if there is one. A build of contents alone, such as a
    // single collectible, starts its own.
    if (!shared_)
        shared_ = std::make_shared<Shared>();
    // Stored before the cells are visited, since documents and coins read the hud from it.
    wiring_ = wiring;
    Runtime& rt = scene_.runtime();
    shared_->pickDocument = gameSound(rt, "pickup_document");
    shared_->pickCoin = gameSound(rt, "pickup_coin");
    // Each burst template is made once per build and shared by the pick-ups of its kind.
    shared_->docBurst = glowBurst("DocBurst", Color(1.0f, 0.95f, 0.8f), 3.0f);
    shared_->moneyBurst = glowBurst("MoneyBurst", Color(1.0f, 0.8f, 0.3f), 2.0f);
    shared_->speedBurst = glowBurst("SpeedBurst", Color(0.3f, 0.7f, 1.0f), 4.0f);
    shared_->sheet = Meshes::box({0.32f, 0.02f, 0.42f});
    shared_->standFoot = Meshes::box({0.32f, 0.03f, 0.32f});
    shared_->standPost = Meshes::cylinder(0.035f, 0.82f, 10);
    shared_->standTop = Meshes::box({0.48f, 0.04f, 0.48f});
    shared_->disc = Meshes::cylinder(0.18f, 0.04f, 20);
    shared_->capsule = Meshes::capsule(0.12f, 0.45f);
    shared_->lampBox = Meshes::box({0.5f, 0.06f, 0.2f});
    shared_->emergencyBox = Meshes::box({0.25f, 0.08f, 0.12f});
    eachCell(&LayoutPieces::contents);
}

// Runs both passes in the order they need. The result is returned by value, so it outlives the
// builder, while the objects it refers to belong to the scene.
BuiltLayout buildLayout(Scene& scene, const LevelLayout& layout, std::shared_ptr<const kit::LevelMaterials> materials,
                        const LayoutPlacement& placement, const CollectibleWiring& wiring)
{
    LayoutBuilder b(scene, layout, std::move(materials), placement);
    b.buildStructure();
    b.buildContents(wiring);
    return b.built();
}

} // namespace hf
