#pragma once
// Keyboard keys by code. Names are the window system's key names ("W",
// "Left Shift", "Space", "Escape"), matched without regard to case; input
// scripts and the window backend both speak them.
#include <string_view>

namespace hf
{

enum class KeyCode : int
{
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    CapsLock, Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash,
    Backslash, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter,
    Count
};

// KeyCode::None for a name no key carries.
KeyCode keyFromName(std::string_view name);
// The canonical name ("Left Shift"); empty for None.
std::string_view keyName(KeyCode key);

} // namespace hf
