#pragma once
// Flashes an image's alpha up to a target quickly, holds it, then fades it
// out slowly. The component that owns it runs the timed sequence.
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{
class Component;
class UiImage;
} // namespace hf

namespace Travane
{

class ImageFader
{
public:
    hf::Ref<hf::UiImage> m_Image;
    float m_MinAlpha = 0.4f;
    float m_FadeInSpeed = 25.0f;
    float m_FadeOutSpeed = 0.3f;
    float m_FadeOutPause = 0.5f;

    bool Fading() const { return m_Fading; }
    float Alpha() const;
    // Restarts the cycle towards clamp(max(|targetAlpha|, min alpha), 0, 1).
    void DoFadeCycle(hf::Component& parent, float targetAlpha);

private:
    hf::Sequence C_FadeCycle(const hf::Component& parent, float target);

    bool m_Fading = false;
    hf::SequenceHandle m_FadeHandler;
};

} // namespace Travane
