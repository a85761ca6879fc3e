/*
 * On destruction, returns each texture id it holds to the Overlay2D service, if there is one.
 */
#include "content/kit/SpriteRelease.h"

#include "platform/core/Runtime.h"

namespace hf
{

void SpriteRelease::onDestroy()
{
    if (Overlay2D* overlay = runtime().service<Overlay2D>())
        for (TextureId id : ids)
            overlay->releaseTexture(id);
}

} // namespace hf
