#pragma once
// Game controllers through SDL: opened as they are plugged in, read once per
// frame into the input service's controller states.
namespace hf
{

class Input;

// False (with a warning) when SDL's controller subsystem cannot start.
bool attachSdlGamepads(Input& input);

} // namespace hf
