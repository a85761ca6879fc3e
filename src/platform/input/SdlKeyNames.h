#pragma once
// Key names as SDL spells them, for input scripts.
#include <optional>
#include <string>
#include <string_view>

namespace hf
{

// SDL's spelling of a key name in any case ("left shift" -> "Left Shift"),
// or nullopt when SDL knows no such key.
std::optional<std::string> sdlKeyName(std::string_view name);

} // namespace hf
