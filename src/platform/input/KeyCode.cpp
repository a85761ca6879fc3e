/*
 * Translates between key codes and key names in both directions, using the single table kNames.
 * Reading a name ignores letter case and accepts canonical names and aliases alike. Writing a name
 * returns the first entry for the key, so the order of the table decides which spelling comes out.
 */
#include "platform/input/KeyCode.h"

#include <cctype>

namespace hf
{

namespace
{

struct KeyNameEntry
{
    KeyCode key;
    // Views a string literal, which lives as long as the program, so a name handed out by
    // keyName() does not expire.
    std::string_view name;
};

// Canonical names first; later entries for the same key are accepted aliases.
constexpr KeyNameEntry kNames[] = {
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "0"},
    {KeyCode::Alpha1, "1"},
    {KeyCode::Alpha2, "2"},
    {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"},
    {KeyCode::Alpha5, "5"},
    {KeyCode::Alpha6, "6"},
    {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"},
    {KeyCode::Alpha9, "9"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::UpArrow, "Up"},
    {KeyCode::DownArrow, "Down"},
    {KeyCode::LeftArrow, "Left"},
    {KeyCode::RightArrow, "Right"},
    {KeyCode::LeftShift, "Left Shift"},
    {KeyCode::RightShift, "Right Shift"},
    {KeyCode::LeftControl, "Left Ctrl"},
    {KeyCode::RightControl, "Right Ctrl"},
    {KeyCode::LeftAlt, "Left Alt"},
    {KeyCode::RightAlt, "Right Alt"},
    {KeyCode::CapsLock, "CapsLock"},
    {KeyCode::Minus, "-"},
    {KeyCode::Equals, "="},
    {KeyCode::LeftBracket, "["},
    {KeyCode::RightBracket, "]"},
    {KeyCode::Semicolon, ";"},
    {KeyCode::Quote, "'"},
    {KeyCode::Comma, ","},
    {KeyCode::Period, "."},
    {KeyCode::Slash, "/"},
    {KeyCode::Backslash, "\\"},
    {KeyCode::BackQuote, "`"},
    {KeyCode::Keypad0, "Keypad 0"},
    {KeyCode::Keypad1, "Keypad 1"},
    {KeyCode::Keypad2, "Keypad 2"},
    {KeyCode::Keypad3, "Keypad 3"},
    {KeyCode::Keypad4, "Keypad 4"},
    {KeyCode::Keypad5, "Keypad 5"},
    {KeyCode::Keypad6, "Keypad 6"},
    {KeyCode::Keypad7, "Keypad 7"},
    {KeyCode::Keypad8, "Keypad 8"},
    {KeyCode::Keypad9, "Keypad 9"},
    {KeyCode::KeypadEnter, "Keypad Enter"},
    // Aliases.
    {KeyCode::Return, "Enter"},
    {KeyCode::Escape, "Esc"},
    {KeyCode::Escape, "AC Back"}, // a phone's back key
    {KeyCode::UpArrow, "Up Arrow"},
    {KeyCode::DownArrow, "Down Arrow"},
    {KeyCode::LeftArrow, "Left Arrow"},
    {KeyCode::RightArrow, "Right Arrow"},
    {KeyCode::LeftShift, "LShift"},
    {KeyCode::RightShift, "RShift"},
    {KeyCode::LeftControl, "Left Control"},
    {KeyCode::RightControl, "Right Control"},
    {KeyCode::LeftControl, "LCtrl"},
    {KeyCode::RightControl, "RCtrl"},
};

bool sameName(std::string_view a, std::string_view b)
{
    // Equal lengths keep b[i] in range below. Spaces count too: "LeftShift" does not match "Left
    // Shift".
    if (a.size() != b.size())
        return false;
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes above 127, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

KeyCode keyFromName(std::string_view name)
{
    // For "esc", "Escape" fails on length and the scan goes on to the alias "Esc", giving
    // KeyCode::Escape. No name is listed twice, so order does not affect this direction.
    for (const auto& e : kNames)
        if (sameName(e.name, name))
            return e.key;
    // An empty name also ends here, since no entry has an empty name.
    return KeyCode::None;
}

std::string_view keyName(KeyCode key)
{
    // Return is listed as "Return" and later as "Enter", so this gives "Return". A new alias must
    // therefore come after the canonical entry, or the reported name changes. Reading "Enter" and
    // writing it back yields "Return".
    for (const auto& e : kNames)
        if (e.key == key)
            return e.name;
    // KeyCode::None and keys without an entry give an empty view whose data() is null, so callers
    // should test empty() before using it as a C string.
    return {};
}

} // namespace hf
