/*
 * Follows the selected slot of the container linked to the widget interface. Setup subscribes to
 * the selection and builds the frame, and SelectSlot then moves that one frame from widget to
 * widget. With fading on, each selection also sets a deadline; lateUpdate starts the fade out once
 * it has passed, and update moves the group's alpha towards the target. The fade state is shared
 * by all three.
 */
#include "framework/hud/UI_Hotbar.h"

#include "framework/core/FrameworkContext.h"
#include "framework/hud/GUIUtils.h"
#include "framework/hud/UIManager.h"
#include "framework/hud/UI_ItemContainerInterface.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

namespace Travane
{

float UI_Hotbar::Now() const { return FrameworkContext::Of(*this).Now(); }

float UI_Hotbar::Alpha() const
{
    // Without a group nothing can fade, so the hotbar counts as fully shown.
    const hf::CanvasGroup* group = m_CanvasGroup.get();
    return group ? group->alpha : 1.0f;
}

// Whichever comes later, the start or the attachment, finds the holster.
void UI_Hotbar::start() { Setup(); }

void UI_Hotbar::OnPostAttachment() { Setup(); }

void UI_Hotbar::onDestroy()
{
    if (m_Container)
        m_Container->SelectedSlot.RemoveChangeListener({this, &UI_Hotbar::SelectSlot});
}

void UI_Hotbar::Setup()
{
    UI_ItemContainerInterface* widgets = m_ContainerInterface.get();
    const ItemContainerPtr container = widgets ? widgets->LinkedContainer() : nullptr;
    // Both callers may arrive before the container is linked, or after the other has done the
    // work; either way there is nothing to do.
    if (!container || container == m_Container)
        return;
    // Used here to unsubscribe from the container shown before, if there was one. It has to run
    // while m_Container still holds the old one.
    onDestroy();
    m_Container = container;
    m_Container->SelectedSlot.AddChangeListener({this, &UI_Hotbar::SelectSlot});
    CreateFrame();
    if (m_EnableCustomNumbering)
        CreateNumbers();
    // Shows the selection already made, without waiting for a change. The frame must exist by now,
    // as SelectSlot only moves it.
    SelectSlot(m_Container->SelectedSlot.Get());
}

void UI_Hotbar::CreateFrame()
{
    // The frame is made once and kept when the container changes.
    if (m_Frame)
        return;
    hf::UiImage& frame = GUIUtils::CreateImageUnder("Frame", transform(), {}, {});
    frame.sprite = m_FrameSprite;
    frame.color = m_FrameColor;
    frame.raycastTarget = false;
    // Never a cell of the slots' layout.
    frame.gameObject().addComponent<hf::LayoutElement>([](hf::LayoutElement& e) { e.ignoreLayout = true; });
    frame.transform().setAsFirstSibling();
    m_Frame = hf::Ref<hf::UiImage>(frame);
}

void UI_Hotbar::CreateNumbers()
{
    const auto& widgets = m_ContainerInterface->SlotInterfaces();
    // The number comes from the widget's position, so a missing widget leaves a gap: with the
    // second one gone, the labels read 1, 3, 4.
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        UI_ItemSlotInterface* widget = widgets[i].get();
        if (!widget)
            continue;
        hf::Label& number = GUIUtils::CreateTextUnder("Number", widget->transform(), m_NumberAnchor, m_NumberOffset);
        number.setText(std::to_string(i + 1));
        number.color = m_NumberColor;
        number.fontSize = m_NumberFontSize;
        number.bold = true;
        number.richText = false;
        number.raycastTarget = false;
        number.horizontalOverflow = hf::HorizontalOverflow::Overflow;
        number.verticalOverflow = hf::VerticalOverflow::Overflow;
        number.gameObject().addComponent<hf::LayoutElement>([](hf::LayoutElement& e) { e.ignoreLayout = true; });
        number.transform().setAsLastSibling();
    }
}

void UI_Hotbar::SelectSlot(const int& index)
{
    UI_ItemContainerInterface* widgets = m_ContainerInterface.get();
    UI_ItemSlotInterface* widget = widgets ? static_cast<UI_ItemSlotInterface*>(widgets->WidgetAt(index)) : nullptr;
    m_SelectedSlot = hf::Ref<UI_ItemSlotInterface>(widget);
    // An index without a widget reads as no selection, and the frame stays where it last was.
    m_SelectedIndex = widget ? index : -1;
    if (hf::UiImage* frame = m_Frame.get(); frame && widget)
    {
        frame->setEnabled(true);
        frame->transform().setParent(&widget->transform(), false);
        hf::RectTransform* rect = frame->gameObject().getComponent<hf::RectTransform>();
        const hf::RectTransform* slotRect = widget->gameObject().getComponent<hf::RectTransform>();
        // Both anchors at the centre make sizeDelta the frame's actual size, so it can be copied
        // from the slot.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = {};
        rect->sizeDelta = slotRect ? slotRect->sizeDelta : hf::Vec2{};
        frame->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        frame->transform().setAsFirstSibling();
    }
    if (!m_FadeHotbarWhenNotUsed)
        return;
    m_Fading = false;
    // A hotbar that is faded out, or still on its way there, turns back from the alpha it has
    // reached. StartFade sets the mark again, which is why it is cleared only after this call.
    if (m_HotbarDisabled)
        StartFade(1.0f);
    m_HotbarDisabled = false;
    m_NextTimeDisableHotbar = Now() + m_HotbarStayAmount;
}

// A fade marks the hotbar faded out as it starts; a selection that fades it
// in clears the mark at once.
void UI_Hotbar::StartFade(float target)
{
    m_Fading = true;
    m_FadeTarget = target;
    m_HotbarDisabled = true;
}

void UI_Hotbar::lateUpdate()
{
    // StartFade sets the mark tested here, so the fade out starts once per selection rather than
    // again every frame.
    if (m_FadeHotbarWhenNotUsed && Now() > m_NextTimeDisableHotbar && !m_HotbarDisabled)
        StartFade(0.0f);
}

// A step per frame, whatever the frame time.
void UI_Hotbar::update()
{
    hf::CanvasGroup* group = m_CanvasGroup.get();
    if (!m_Fading || !group)
        return;
    const float step = std::max(m_HotbarFadeSpeed, 0.0f);
    // The clamp lands exactly on the target, which lets the test below end the fade by plain
    // comparison. At 0.05 a full fade takes about 20 frames.
    group->alpha = group->alpha < m_FadeTarget ? std::min(group->alpha + step, m_FadeTarget)
                                               : std::max(group->alpha - step, m_FadeTarget);
    m_Fading = group->alpha != m_FadeTarget;
}

} // namespace Travane
