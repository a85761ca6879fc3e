#pragma once
// The front end's fields in the state dump: the options in force (the
// quality level, the mixer's volume, the scene's brightness and effects) and
// the loading, opening, menu and pause controllers of the active scene.
namespace hf
{

class Runtime;

// Once per runtime; needs its DumpRegistry.
void installFrontendDump(Runtime& runtime);

} // namespace hf
