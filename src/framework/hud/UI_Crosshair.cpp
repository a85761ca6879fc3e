/*
 * Draws a crosshair from a UI_CrosshairInfo. UpdateInfo sets pictures, sizes and rotation and
 * gives the spring its data; forces added later act on the frame through that spring. Fades run as
 * a sequence under one name, and stopping that name before a new fade or a direct change keeps two
 * of them from pulling the alpha in opposite directions.
 */
#include "framework/hud/UI_Crosshair.h"

#include "platform/core/Clock.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <cmath>

namespace Travane
{

namespace
{
constexpr const char* FadeName = "C_FadeCanvas";

// Without a picture the empty one is shown, still at the sprite's own size. A missing image is
// skipped, so a crosshair need not have all five.
void SetImage(hf::UiImage* image, const UI_CrosshairInfo::Sprite& sprite, hf::TextureId empty)
{
    if (!image)
        return;
    image->sprite = sprite.Picture ? sprite.Picture : empty;
    if (hf::RectTransform* rect = image->rectTransform())
        rect->sizeDelta = sprite.Size;
}
} // namespace

void UI_Crosshair::start() { MakeSpringIfMissing(); }

void UI_Crosshair::MakeSpringIfMissing()
{
    if (m_Spring)
        return;
    hf::RectTransform* rect = m_RectTransform.get();
    // The spring is built once, with the frame's size at that moment, or a zero size without a
    // frame.
    m_Spring.emplace(m_RectTransform, rect ? rect->sizeDelta : hf::Vec2{}, m_SpringLerpSpeed);
}

void UI_Crosshair::fixedUpdate()
{
    if (m_Spring)
        m_Spring->FixedUpdate();
}

void UI_Crosshair::update()
{
    if (m_Spring)
        m_Spring->Update(time().deltaTime());
}

void UI_Crosshair::UpdateInfo(const UI_CrosshairInfo& info, int crosshairId)
{
    const UI_CrosshairInfo::Graphics& g = info.GraphicsInfo;
    SetImage(m_LeftImg.get(), g.LeftSprite, m_EmptySprite);
    SetImage(m_RightImg.get(), g.RightSprite, m_EmptySprite);
    SetImage(m_CenterImg.get(), g.CenterSprite, m_EmptySprite);
    SetImage(m_TopImg.get(), g.TopSprite, m_EmptySprite);
    SetImage(m_BottomImg.get(), g.BottomSprite, m_EmptySprite);
    if (hf::RectTransform* rect = m_RectTransform.get())
        rect->rotation = g.PivotRotation;
    // Information may arrive before start() has run, and the spring must exist before it is
    // dereferenced below.
    MakeSpringIfMissing();
    m_Spring->Adjust(info.ScaleInfo.ScaleSpringData);
    CrosshairID = crosshairId;
}

void UI_Crosshair::ChangeColor(hf::Color color)
{
    m_Color = color;
    for (hf::UiImage* image : {m_LeftImg.get(), m_RightImg.get(), m_CenterImg.get(), m_TopImg.get(), m_BottomImg.get()})
        if (image)
            image->color = color;
}

void UI_Crosshair::AddSpringForce(hf::Vec2 force)
{
    // A force may also come before start(), so the spring is made on demand here too.
    MakeSpringIfMissing();
    m_Spring->AddForce(force);
}

void UI_Crosshair::AddSpringForce(const UI_SpringForce& force)
{
    MakeSpringIfMissing();
    m_Spring->AddForce(force);
}

float UI_Crosshair::Alpha() const
{
    const hf::CanvasGroup* group = m_CanvasGroup.get();
    // Without a group nothing can fade the images, so they count as fully shown.
    return group ? group->alpha : 1.0f;
}

void UI_Crosshair::EnableCrosshair(bool enable)
{
    stopSequence(FadeName);
    startSequence(C_FadeCanvas(enable ? 1.0f : 0.0f), FadeName);
}

void UI_Crosshair::ShowAtOnce()
{
    stopSequence(FadeName);
    if (hf::CanvasGroup* group = m_CanvasGroup.get())
        group->alpha = 1.0f;
}

hf::Sequence UI_Crosshair::C_FadeCanvas(float target)
{
    // The group is fetched again after each wait, since it may be gone by the next frame; the fade
    // then ends.
    while (hf::CanvasGroup* group = m_CanvasGroup.get())
    {
        if (std::abs(group->alpha - target) <= 0.01f)
            break;
        group->alpha = hf::Mathf::moveTowards(group->alpha, target, m_AlphaLerpSpeed * time().deltaTime());
        co_await hf::NextFrame();
    }
}

} // namespace Travane
