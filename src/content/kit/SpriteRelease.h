#pragma once
// Gives back the 2D-layer textures a builder registered for an object when
// the object goes (ui::roundSprite adds one to the owner it is given).
#include "platform/core/Component.h"
#include "platform/render/Draw2D.h"

#include <vector>

namespace hf
{

class SpriteRelease : public Component
{
    HF_COMPONENT(SpriteRelease)
public:
    std::vector<TextureId> ids;
    void onDestroy() override;
};

} // namespace hf
