#pragma once
// The engine's process-wide state back to how a fresh process has it: the
// shared random source and the log's echo level. Captures on the log stack
// are scoped objects and stay. Tests call it (through the app's
// resetProcessStatics) before each case.
namespace hf
{

void resetPlatformStatics();

} // namespace hf
