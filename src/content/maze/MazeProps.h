#pragma once
// The props the maze's rooms put on their anchors, in the order the props
// generator indexes them: 0 a wooden crate, 1 a barrel, 2 a chair (never
// drawn), 3 a cardboard box. Each is a real physics object standing on its
// origin: the player can push it about, and the navigation bake leaves it
// out, as it may move.
#include "platform/core/ObjectTemplate.h"

#include <memory>
#include <vector>

namespace hf
{

struct MazeLooks;

std::vector<TemplateRef> makeMazePropTemplates(std::shared_ptr<const MazeLooks> looks);

} // namespace hf
