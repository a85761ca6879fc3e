#pragma once
// One crosshair graphic: five images (left, right, centre, top, bottom) in a
// common frame whose size a UI_Spring drives, faded through a canvas group.
#include "framework/hud/UI_CrosshairInfo.h"
#include "framework/hud/UI_Spring.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <optional>

namespace hf
{
class CanvasGroup;
class RectTransform;
class UiImage;
} // namespace hf

namespace Travane
{

class UI_Crosshair : public hf::Component
{
    HF_COMPONENT(UI_Crosshair)

public:
    // The description index now shown; -1 until the first one.
    int CrosshairID = -1;

    // Set in the scene.
    hf::Ref<hf::CanvasGroup> m_CanvasGroup;
    hf::Ref<hf::RectTransform> m_RectTransform;
    hf::Ref<hf::UiImage> m_LeftImg, m_RightImg, m_CenterImg, m_TopImg, m_BottomImg;
    float m_SpringLerpSpeed = 25.0f;
    // Alpha per second.
    float m_AlphaLerpSpeed = 0.35f;
    hf::TextureId m_EmptySprite = 0;

    void start() override;
    void fixedUpdate() override;
    void update() override;

    void UpdateInfo(const UI_CrosshairInfo& crosshairInfo, int crosshairId);
    void EnableCrosshair(bool enable);
    // Fully shown now, any fade stopped.
    void ShowAtOnce();
    void ChangeColor(hf::Color color);
    void AddSpringForce(hf::Vec2 force);
    void AddSpringForce(const UI_SpringForce& force);

    UI_Spring* Spring() { return m_Spring ? &*m_Spring : nullptr; }
    hf::Color CurrentColor() const { return m_Color; }
    float Alpha() const;

private:
    void MakeSpringIfMissing();
    hf::Sequence C_FadeCanvas(float target);

    std::optional<UI_Spring> m_Spring;
    hf::Color m_Color = hf::Color::white();
};

} // namespace Travane
