/*
 * Adds to a plain item slot what the wheel needs: a sound on selection and a tint that follows
 * highlight and selection.
 */
#include "framework/hud/UI_WheelSlot.h"

#include "framework/hud/UIManager.h"
#include "platform/ui/UiImage.h"

namespace Travane
{

void UI_WheelSlot::Select()
{
    UI_ItemSlotInterface::Select();
    if (Travane::UIManager* root = UIManager(); root && root->ItemWheel.Active())
        m_HighlightAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
}

void UI_WheelSlot::SetSlotHighlights(SelectionGraphicState state)
{
    // Stored before the null check, so GraphicState() is right even for a slot without a graphic.
    m_GraphicState = state;
    hf::UiImage* graphic = m_SelectionGraphic.get();
    if (!graphic)
        return;
    if (state == SelectionGraphicState::Highlighted)
        graphic->color = m_SelectionGraphicHighlightedColor;
    else
        graphic->color = IsSelected() ? m_SelectionGraphicSelectedColor : m_SelectionGraphicColor;
}

} // namespace Travane
