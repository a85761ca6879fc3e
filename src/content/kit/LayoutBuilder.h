#pragma once
// Builds a level or a room from a LevelLayout: one piece builder per kind of
// cell (walls, floors, doors, room sides, water, pipes, lamps, documents,
// coins, pick-ups, obstacles, patrol points, prop anchors), all placed under
// one root at an origin. The level's own wiring (player, HUD, enemy, tour)
// is not the builder's: it reads what was built from BuiltLayout.
//
// A whole level, everything under a new root "Level" at the world origin:
//   BuiltLayout built = buildLayout(scene, layout, kit::makeLevelMaterials());
//
// A maze room template, under the template's root, its middle at the root:
//   makeTemplate("Room", [=](GameObject& root) {
//       BuiltLayout b = buildLayout(root.scene(), layout, materials,
//                                   {.parent = &root.transform(), .rootName = "", .centred = true});
//       ... RoomBehaviour walls = b.sideWalls, doors = b.sideDoors ...
//   });
//
// Or in two steps, when the contents need something built in between (the
// tutorial builds its player and HUD between the rooms and their contents):
//   LayoutBuilder b(scene, layout, materials);
//   b.buildStructure();  ...  b.buildContents({.hud = hudRef});
#include "content/kit/LevelLayout.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace hf
{

class GameObject;
class GamePlayUI;
class Scene;
class Transform;

namespace kit
{
struct LevelMaterials;
}

struct LayoutPlacement
{
    // Where the layout hangs; none: the scene's root.
    Transform* parent = nullptr;
    // A new object of this name holds everything, at `origin` under the
    // parent; empty: the pieces go straight under the parent, offset by `origin`.
    std::string rootName = "Level";
    // Local to the parent: where the layout's origin (the south-western
    // cell's centre on the floor) lands.
    Vec3 origin{};
    // The grid's middle at `origin` instead (room templates).
    bool centred = false;
};

// What the level's wiring needs from its collectibles.
struct CollectibleWiring
{
    // The HUD counting pick-ups; none: each finds the level's when it starts.
    Ref<GamePlayUI> hud;
};

// What a build made, for the level's wiring. Positions are world positions.
struct BuiltLayout
{
    Ref<GameObject> root; // the new root, or the parent when the pieces went under it
    bool hasPlayerStart = false;
    Vec3 playerStart{};
    float facingDegrees = 0.0f;
    std::vector<Vec3> patrolPoints; // in map order: row by row from the north, west to east
    std::vector<Ref<GameObject>> documents, coins, speedUps, obstacles, lamps, doors;
    std::vector<Ref<Transform>> propAnchors;
    // A room's sides, by RoomSide: the wall filling its door slots and the
    // door frame standing in them (inactive). None for a side without a slot.
    std::array<Ref<GameObject>, kRoomSideCount> sideWalls, sideDoors;
};

class LayoutBuilder
{
public:
    LayoutBuilder(Scene& scene, const LevelLayout& layout, std::shared_ptr<const kit::LevelMaterials> materials,
                  const LayoutPlacement& placement = {});

    // Ground, walls, floors and ceilings, doors, room sides, water, pipes.
    void buildStructure();
    // Documents, coins, lamps, patrol points, pick-ups, obstacles, prop anchors.
    void buildContents(const CollectibleWiring& wiring = {});

    const BuiltLayout& built() const { return built_; }
    const LevelLayout& layout() const { return layout_; }
    Transform& root() const { return *root_; }
    // A cell's centre on the floor: local to root(), and in the world.
    Vec3 local(int row, int column) const;
    Vec3 world(int row, int column) const;

    // Where one cell is being built, for the piece builders.
    struct Site
    {
        LayoutBuilder& b;
        int row, column;
        Vec3 at;         // local centre on the floor
        std::string tag; // "row_column", for object names
    };

private:
    friend struct LayoutPieces;
    void eachCell(void (*piece)(const Site&));

    Scene& scene_;
    const LevelLayout& layout_;
    std::shared_ptr<const kit::LevelMaterials> m_;
    Transform* root_ = nullptr;
    Vec3 offset_{};
    BuiltLayout built_;
    CollectibleWiring wiring_;
    // Shared by the pieces of one build.
    struct Shared;
    std::shared_ptr<Shared> shared_;
    int docs_ = 0, coins_ = 0, lamps_ = 0, points_ = 0, other_ = 0, anchors_ = 0;
};

// Both steps at once.
BuiltLayout buildLayout(Scene& scene, const LevelLayout& layout, std::shared_ptr<const kit::LevelMaterials> materials,
                        const LayoutPlacement& placement = {}, const CollectibleWiring& wiring = {});

} // namespace hf
