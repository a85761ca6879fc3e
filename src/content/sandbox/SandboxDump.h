#pragma once
// The sandbox's own objects in the state dump, under "Sandbox": the door,
// the hold switch, the note and the vitals zones. Once per runtime.
namespace hf
{
class Runtime;
}

namespace hf::sandbox
{

void installSandboxDump(Runtime& runtime);

} // namespace hf::sandbox
