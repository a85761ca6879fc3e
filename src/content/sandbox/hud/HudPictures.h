#pragma once
// The pictures of the sandbox's displays, drawn at build time: white shapes
// the widgets tint, and the red edge of the blood overlay. Registered with
// the display's 2D layer and given back with `owner`; 0 (flat rectangles)
// without a display.
#include "platform/render/Draw2D.h"

namespace hf
{
class GameObject;
}

namespace hf::sandbox
{

struct HudPictures
{
    TextureId blood = 0;     // red towards the edges, clear in the middle
    TextureId arrow = 0;     // a wedge pointing up
    TextureId bullet = 0;    // a cartridge standing up
    TextureId shell = 0;     // a shotgun shell standing up
    TextureId bolt = 0;      // a crossbow bolt standing up
    TextureId safety = 0;    // fire modes: a barred ring, one, three and five rounds
    TextureId semiAuto = 0;
    TextureId burst = 0;
    TextureId fullAuto = 0;
    TextureId cross = 0;     // the heals' mark
    TextureId ring = 0;      // the swap progress ring
    TextureId dot = 0;
};

HudPictures makeHudPictures(GameObject& owner);

} // namespace hf::sandbox
