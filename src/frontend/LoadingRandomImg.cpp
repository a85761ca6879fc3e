/*
 * Draws one index into the picture list at start and keeps it even when no image is set to show
 * it; an empty list only logs a warning.
 */
#include "frontend/LoadingRandomImg.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/UiImage.h"

namespace hf
{

void LoadingRandomImg::start()
{
    if (imgs.empty())
    {
        Log::warning("LoadingRandomImg on \"" + gameObject().name() + "\" has no pictures to show");
        return;
    }
    chosen_ = Random::range(0, int(imgs.size()));
    if (loadingImg)
        loadingImg->sprite = imgs[size_t(chosen_)];
}

} // namespace hf
