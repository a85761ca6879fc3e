#pragma once
// The strip of the holster's slots: a frame around the selected slot, the
// slots numbered from 1, and, with fading on, shown after every selection
// and faded out a while later.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "framework/items/ItemContainer.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Font.h"

#include <string>
#include <vector>

namespace hf
{
class CanvasGroup;
class Label;
class UiImage;
} // namespace hf

namespace Travane
{

class UI_ItemContainerInterface;
class UI_ItemSlotInterface;

class UI_Hotbar : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_Hotbar)

public:
    // Set in the scene.
    hf::Ref<UI_ItemContainerInterface> m_ContainerInterface;
    bool m_FadeHotbarWhenNotUsed = false;
    hf::Ref<hf::CanvasGroup> m_CanvasGroup;
    // Alpha per frame.
    float m_HotbarFadeSpeed = 0.05f;
    // Seconds shown after a selection.
    float m_HotbarStayAmount = 2.0f;
    hf::Color m_FrameColor{0.0f, 1.0f, 1.0f, 1.0f};
    hf::TextureId m_FrameSprite = 0;
    bool m_EnableCustomNumbering = false;
    // Empty: the interface root's main font.
    std::string m_CustomNumberingFont;
    float m_NumberFontSize = 12.0f;
    hf::TextAlign m_NumberAnchor = hf::TextAlign::UpperLeft;
    hf::Vec2 m_NumberOffset{};
    hf::Color m_NumberColor{0.5f, 0.5f, 0.5f, 1.0f};

    // -1 before the first selection.
    int SelectedIndex() const { return m_SelectedIndex; }
    UI_ItemSlotInterface* SelectedSlot() const { return m_SelectedSlot.get(); }
    hf::UiImage* Frame() const { return m_Frame.get(); }
    bool FadedOut() const { return m_HotbarDisabled; }
    float Alpha() const;
    // The holster the hotbar shows, or none before it is linked.
    ItemContainer* Container() const { return m_Container.get(); }

    void start() override;
    void OnPostAttachment() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void Setup();
    void CreateFrame();
    void CreateNumbers();
    void SelectSlot(const int& index);
    void StartFade(float target);
    float Now() const;

    ItemContainerPtr m_Container;
    hf::Ref<UI_ItemSlotInterface> m_SelectedSlot;
    int m_SelectedIndex = -1;
    hf::Ref<hf::UiImage> m_Frame;
    bool m_Fading = false;
    float m_FadeTarget = 1.0f;
    float m_NextTimeDisableHotbar = 0.0f;
    bool m_HotbarDisabled = false;
};

} // namespace Travane
