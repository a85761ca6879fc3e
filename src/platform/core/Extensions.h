#pragma once
// Transform helpers shared by game and framework code.
#include "platform/core/Transform.h"

#include <string_view>

namespace hf
{

// A direct child with that name, else the first match searching each child's
// subtree in child order, depth first; nullptr when there is none.
Transform* FindDeepChild(Transform& parent, std::string_view name);
// Optionally detach, then zero position, identity rotation, unit local scale.
void ResetLocal(Transform& t, bool clearParent);
void ResetWorld(Transform& t, bool clearParent);

} // namespace hf
