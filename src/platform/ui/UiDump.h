#pragma once
// State-dump fields for UI objects: label text, image fill and colour,
// slider value. Installed once per runtime by the runner.
namespace hf
{
class Runtime;
void installUiDump(Runtime& runtime);
} // namespace hf
