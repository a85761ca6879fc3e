#pragma once
// A scripted `click PATH`: the pointer moves to the centre of the user
// interface element, presses and releases. The input service only ever sees
// the pointer events (the release lands a frame after the press, as for any
// press and release in one batch), so input needs no user interface.
#include "platform/core/Runtime.h"

#include <string_view>

namespace hf
{

class Input;

// False, with a warning, when no active element has that object name or
// path; nothing is pushed then.
bool pushScriptedClick(Runtime& runtime, Input& input, std::string_view path);

} // namespace hf
