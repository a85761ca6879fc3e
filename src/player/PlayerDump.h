#pragma once
// The player in the state dump: under "FirstPersonController", the active
// scene's controller (absent when the scene has none):
//   position  the root's world position (the capsule's centre)
//   yaw       the body's heading in degrees, [0, 360), clockwise from +z
//   pitch     the camera's pitch in degrees, up positive, [-90, 90]
//   isGrounded, isCrouching, isMobile, m_WalkSpeed, height (of the capsule)
//   canMove, canLook (the process-wide gates)
#include <nlohmann/json_fwd.hpp>

namespace hf
{

class Runtime;
class FirstPersonController;

void dumpPlayerState(const FirstPersonController& player, nlohmann::json& entry);
// Adds the contributor to the runtime's DumpRegistry (nothing without one).
// It looks the controller up at each dump, so it stays valid across loads.
void installPlayerDump(Runtime& runtime);

} // namespace hf
