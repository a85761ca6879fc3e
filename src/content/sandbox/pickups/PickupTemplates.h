#pragma once
// Pickup templates for every item of the item database: a small model made
// of primitives lying on its side, a solid box, a kinematic body (a dropped
// copy falls once the drop releases it) and the pickup component: an
// EquipmentPickup for what the hands hold, an ItemPickup for ammunition.
// The root is named after the item with "Pickup" ("AssaultRiflePickup").
//
//   PickupTemplates pickups = makePickupTemplates(runtime);
//   scene.instantiate(*pickups.forItem("Pistol"), {2, 0, 3}, Quat::identity());
#include "platform/core/ObjectTemplate.h"

#include <map>
#include <string>

namespace hf
{
class Runtime;
}

namespace hf::sandbox
{

struct PickupTemplates
{
    // By item name and by the item's pickup name ("Pickup_Pistol").
    std::map<std::string, TemplateRef> byItem;
    std::map<std::string, TemplateRef> byPickup;

    TemplateRef forItem(const std::string& itemName) const;
    TemplateRef forPickup(const std::string& pickupName) const;
};

// One template per item type of the installed database (none without one).
PickupTemplates makePickupTemplates(Runtime& runtime);

// "Assault Rifle" -> "AssaultRiflePickup".
std::string pickupObjectName(const std::string& itemName);

} // namespace hf::sandbox
