#pragma once
// The first-person models of the hand-held items, built from the content
// kit: each item's object gets its model and the hands that hold it, posed
// in view space (x right, y up, z ahead of the camera, metres). Built once
// more at a smaller scale, the same models lie on the weapons table.
//
// The named parts are what the guns' effects and correctors need: "Muzzle"
// at the barrel's end facing the shot, "CasingEjection", "MagazineEjection",
// the magazine, slide or bolt, the revolver's cylinder with its six rounds,
// and "Pivot", the point the hands turn the item about.
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace hf
{
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
} // namespace hf

namespace hf::sandbox
{

struct ModelKit
{
    ModelKit();
    std::shared_ptr<Mesh> box, cylinder, sphere, capsule;
    std::shared_ptr<Material> skin, sleeve, glove, gunmetal, polymer, steel, wood, brass, spent, red, white, cloth,
        lens, plastic;
};

struct ItemModel
{
    Transform* pivot = nullptr;
    Transform* muzzle = nullptr;
    Transform* casingEjection = nullptr;
    Transform* magazineEjection = nullptr;
    // Slide, bolt or pump: what moves when the gun runs empty.
    Transform* action = nullptr;
    Vec3 actionEmptyOffset;
    Transform* magazine = nullptr;
    Transform* cylinder = nullptr;
    // The revolver's rounds: full model and spent case of each chamber.
    struct Round
    {
        GameObject* object = nullptr;
        MeshRenderer* full = nullptr;
        MeshRenderer* spent = nullptr;
    };
    std::vector<Round> rounds;
    Transform* lightMount = nullptr;
    // The compass's rose: turns about its local y.
    Transform* rose = nullptr;
};

enum class ItemKind
{
    Hands,
    Pistol,
    Revolver,
    AssaultRifle,
    Shotgun,
    Flashlight,
    Medkit,
    Bandage,
    Compass,
};

// The held model under `item` (hands included, except on the table).
ItemModel buildItemModel(const ModelKit& kit, Transform& item, ItemKind kind, bool withHands = true);

} // namespace hf::sandbox
