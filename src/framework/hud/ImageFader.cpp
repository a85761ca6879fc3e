/*
 * Runs an image's alpha through a rise, a pause and a fall as a sequence on the owning component.
 * DoFadeCycle works out the target and replaces a cycle already running; C_FadeCycle then changes
 * the alpha once per frame.
 */
#include "framework/hud/ImageFader.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

float ImageFader::Alpha() const
{
    const hf::UiImage* image = m_Image.get();
    return image ? image->color.a : 0.0f;
}

void ImageFader::DoFadeCycle(hf::Component& parent, float targetAlpha)
{
    if (!m_Image)
    {
        hf::Log::error("[ImageFader] - The image to fade is not assigned!");
        return;
    }
    // Two cycles at once would both write the same alpha, so the old one is stopped. The new one
    // continues from the current alpha.
    if (m_FadeHandler)
        parent.stopSequence(m_FadeHandler);
    // With a minimum of 0.4, -0.2 gives 0.4, -0.7 gives 0.7 and 1.5 gives 1.
    const float target = std::clamp(std::max(std::abs(targetAlpha), m_MinAlpha), 0.0f, 1.0f);
    m_FadeHandler = parent.startSequence(C_FadeCycle(parent, target));
}

hf::Sequence ImageFader::C_FadeCycle(const hf::Component& parent, float target)
{
    m_Fading = true;
    // The image is fetched anew after each wait because it may be gone by then, which ends the
    // loop.
    while (hf::UiImage* image = m_Image.get())
    {
        if (std::abs(image->color.a - target) <= 0.01f)
            break;
        // Covers a share of the remaining gap: speed 25 and a 0.02 s frame give half of it. The
        // clamp stops a long frame from overshooting. The approach never quite arrives, hence the
        // 0.01 tolerance and the exact value set afterwards.
        const float step = std::clamp(m_FadeInSpeed * parent.time().deltaTime(), 0.0f, 1.0f);
        image->color.a += (target - image->color.a) * step;
        co_await hf::NextFrame();
    }
    if (hf::UiImage* image = m_Image.get())
        image->color.a = target;
    if (target > 0.0f)
        co_await hf::Wait(m_FadeOutPause);
    while (hf::UiImage* image = m_Image.get())
    {
        if (image->color.a <= 0.01f)
            break;
        const float step = std::clamp(m_FadeOutSpeed * parent.time().deltaTime(), 0.0f, 1.0f);
        image->color.a -= image->color.a * step;
        co_await hf::NextFrame();
    }
    if (hf::UiImage* image = m_Image.get())
        image->color.a = 0.0f;
    m_Fading = false;
}

} // namespace Travane
