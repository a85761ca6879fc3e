#pragma once
// The menu's notice of a level that could not be loaded: a band across the
// top of the screen with what failed ("file:line: reason"), shown once when
// the menu opens after the failure and hidden after a few seconds.
#include <string>

namespace hf
{

class Component;
class Scene;
class Transform;

inline constexpr float kLoadFailureSeconds = 8.0f;
inline constexpr const char* kLoadFailureHeading = "THE LEVEL COULD NOT BE LOADED";

// Builds the notice under `canvas` when a load failed, and forgets the
// failure; `owner` runs its timer. Nothing when no load failed.
void addLoadFailureNotice(Scene& scene, Transform& canvas, Component& owner);

} // namespace hf
