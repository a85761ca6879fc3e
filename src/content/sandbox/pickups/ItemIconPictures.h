#pragma once
// The items' icons, drawn from their models: guns from the side, everything
// else from above, light on a clear ground with a dark rim. Registered with
// the display's 2D layer on an "ItemIcons" object carrying the scene's
// UI_ItemIcons (without a display the icons stay flat squares).
namespace hf
{
class Scene;
}

namespace hf::sandbox
{

void registerItemIcons(Scene& scene);

} // namespace hf::sandbox
