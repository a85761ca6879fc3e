#pragma once
// The loading screen's pictures, painted by the game: a corridor with a
// light at its end, a maze seen from above with the hunter in it, a door
// left ajar and a pair of eyes in the dark. Registered with the display's
// 2D layer and released with `owner`; none without a display.
#include "platform/render/Draw2D.h"

#include <vector>

namespace hf
{

class GameObject;

// The pictures as images, for tests and tools.
std::vector<Image> paintLoadingPictures();
std::vector<TextureId> loadingPictures(GameObject& owner);

} // namespace hf
