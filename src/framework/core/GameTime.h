#pragma once
// "Now" for the framework: seconds of game time since the game started
// (scaled; stands still while the time scale is 0).
//
// The event primitives are plain members without access to a runtime, so the
// framework follows the clock of one component's runtime: every entity binds
// itself when it wakes, and the binding lapses when that component is gone
// (the last time read is then kept until the next binding).
namespace hf
{
class Component;
class Runtime;
}

namespace Travane
{

float Now();

namespace GameTime
{
void Bind(const hf::Component& component);
// Stops following a runtime; Now() returns `seconds` until the next Bind.
void SetManual(float seconds);
// The runtime being followed, if any: where the framework's scene-wide
// single instances are looked up.
hf::Runtime* BoundRuntime();
} // namespace GameTime

} // namespace Travane
