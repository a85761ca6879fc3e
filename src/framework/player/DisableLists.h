#pragma once
// The parts a death switches off and a respawn switches back on: objects
// (deactivated), behaviours (disabled) and colliders (disabled). Scene data
// shared by the death handlers.
#include "platform/core/Ref.h"

#include <string_view>
#include <vector>

namespace hf
{
class Collider;
class Component;
class GameObject;
} // namespace hf

namespace Travane
{

struct DisableLists
{
    std::vector<hf::Ref<hf::GameObject>> m_ObjectsToDisable;
    std::vector<hf::Ref<hf::Component>> m_BehavioursToDisable;
    std::vector<hf::Ref<hf::Collider>> m_CollidersToDisable;

    // Switches every entry on or off in list order, objects first. Empty
    // entries are skipped; with `owner` set each list with one is reported
    // once per call: "Check out <owner> for missing references, ...".
    void SetEnabled(bool enabled, std::string_view owner = {}) const;
};

} // namespace Travane
