#pragma once
// "Now" for the framework: seconds of game time since the game started
// (scaled; stands still while the time scale is 0), read from the runtime
// running the frame (see FrameworkContext). 0 while no context lives.
//
// Kept apart from FrameworkContext.h so that the event primitives need no
// runtime headers.
namespace Travane
{

float Now();

} // namespace Travane
