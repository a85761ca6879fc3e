#pragma once
// The first-person models of the knife, hatchet, crossbow, frag grenade and
// molotov cocktail, built from the content kit in the same view space, scale
// and hand placement as the guns (x right, y up, z ahead of the camera,
// metres). Built without hands, the same models lie on the weapons table.
//
// Named parts: "Pivot", the point the hands turn the item about; the
// crossbow's "Muzzle" at the bolt's tip facing the shot and its loaded
// "Bolt", an object of its own to hide once shot; the grenade's "Pin"; the
// molotov's burning "Flame" on its rag.
#include <string>

namespace hf
{
class GameObject;
class Transform;
} // namespace hf

namespace hf::sandbox
{

struct ModelKit;

enum class WeaponKind
{
    Knife,
    Hatchet,
    Crossbow,
    FragGrenade,
    Molotov,
};

struct WeaponModel
{
    Transform* pivot = nullptr;
    // Where a blade's cut or a launched bolt starts.
    Transform* muzzle = nullptr;
    GameObject* loadedBolt = nullptr;
    GameObject* pin = nullptr;
    GameObject* flame = nullptr;
};

// The held model under `item` (with its hands unless on the table).
WeaponModel buildWeaponModel(const ModelKit& kit, Transform& item, WeaponKind kind, bool withHands = true);

// The weapon of an item name: "Knife", "Hatchet", "Crossbow", "Frag Grenade",
// "Molotov Cocktail"; false for another name.
bool weaponKindOf(const std::string& itemName, WeaponKind& kind);

} // namespace hf::sandbox
