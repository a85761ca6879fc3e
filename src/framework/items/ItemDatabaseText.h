#pragma once
// The item database's text form. One statement per line; '#' starts a
// comment; names with spaces go in double quotes (\" and \\ escape).
//
//   define "Ammo" Integer              a known property name and its type
//   category "Firearms"                items below belong to it
//   item "Pistol"                      a new item type in the category
//       id 1001                        stable id, unique and not 0; absent: drawn at load
//       stack 1                        maximum stack size, at least 1
//       icon "pistol"                  HUD icon name
//       pickup "Pickup_Pistol"         template dropped into the world
//       description "A handgun."
//       property "Ammo" 12             template with a fixed value
//       property "Skin ID" random 0 3  Integer [0, 3) or Float [min, max]
//       property "Ammo Type" item "9mm Ammunition"   ItemId by item name
//       property "Loaded" Boolean true explicit type for an undefined name
//
// Types: Boolean (true, false, 1, 0), Integer and ItemId (whole numbers),
// Float (finite numbers). Item names are unique; a random range runs from its
// minimum up. A bad line stops the load: the error names the file, the line
// and the reason, and nothing is loaded.
#include "framework/items/ItemDatabase.h"

#include <memory>
#include <string>
#include <string_view>

namespace Travane
{

// None, with the error logged, when the text is malformed.
std::unique_ptr<ItemDatabase> ParseItemDatabase(std::string_view text, const std::string& sourceName);
std::unique_ptr<ItemDatabase> LoadItemDatabaseFile(const std::string& path);

} // namespace Travane
