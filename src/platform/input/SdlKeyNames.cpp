#include "platform/input/SdlKeyNames.h"

#include <SDL.h>

#include <cctype>

namespace hf
{

std::optional<std::string> sdlKeyName(std::string_view name)
{
    const std::string s(name);
    SDL_Scancode code = SDL_GetScancodeFromName(s.c_str());
    if (code != SDL_SCANCODE_UNKNOWN)
        if (const char* canonical = SDL_GetScancodeName(code); canonical && *canonical)
            return std::string(canonical);
    // Characters with a key code but no scancode of their own ('#', '$').
    if (SDL_GetKeyFromName(s.c_str()) == SDLK_UNKNOWN)
        return std::nullopt;
    if (s.size() == 1)
        return std::string(1, char(std::toupper(static_cast<unsigned char>(s[0]))));
    return s;
}

} // namespace hf
