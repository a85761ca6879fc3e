#pragma once
// What the sandbox's framework player holds and carries: an inventory with a
// six-slot holster, a backpack and a pouch for healing items ("Heals"), the
// equipment controller, the slot
// selection and the heals manager on its body, and under its camera the
// hands rig ("Hands") with every held item of the item database: the four
// guns of assets/Weapons, a flashlight, a medkit, a bandage and a compass,
// each with its model, motion, sounds and effects.
//
// The player starts with a pistol in holster slot 1 and spare 9 mm rounds
// in the backpack.
#include "content/sandbox/equipment/ItemModels.h"

#include <memory>
#include <string>

namespace Travane
{
struct EquipmentPhysicsInfo;
class EquipmentHandler;
class Inventory;
class PlayerEquipmentController;
} // namespace Travane

namespace hf
{
class Scene;
struct FrameworkPlayerObjects;
} // namespace hf

namespace hf::sandbox
{

struct SandboxEquipment
{
    Travane::Inventory* inventory = nullptr;
    Travane::EquipmentHandler* handler = nullptr;
    Travane::PlayerEquipmentController* controller = nullptr;
};

// `rayMask`: what the guns' rays hit (the player's own layer left out).
SandboxEquipment buildSandboxEquipment(Scene& scene, const ModelKit& models, const FrameworkPlayerObjects& player,
                                       uint32_t rayMask);

// The sway, bob and kicks of a light item held in the hands (the bare hands,
// blades, throwables): one shared set.
std::shared_ptr<const Travane::EquipmentPhysicsInfo> lightItemMotion();

// The model of a held item as it lies on a table, by item name; none for
// an item with no model.
bool buildTableModel(const ModelKit& kit, Transform& parent, const std::string& itemName);

} // namespace hf::sandbox
