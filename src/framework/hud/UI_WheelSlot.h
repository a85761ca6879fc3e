#pragma once
// A slot of the item wheel: an item slot widget that also covers a range of
// the wheel's angles and shows, with its selection graphic, whether it is
// the highlighted, the selected or just another slot.
#include "framework/core/SoundPlayer.h"
#include "framework/hud/UI_ItemSlotInterface.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hf
{
class UiImage;
}

namespace Travane
{

class UI_WheelSlot : public UI_ItemSlotInterface
{
    HF_COMPONENT(UI_WheelSlot)

public:
    enum class SelectionGraphicState
    {
        Normal = 0,
        Highlighted = 1,
    };

    // Set in the scene: degrees from straight up, counter-clockwise, both
    // ends included.
    hf::Vec2 m_AngleCoverage{};
    hf::Ref<hf::UiImage> m_SelectionGraphic;
    hf::Color m_SelectionGraphicColor{0.5f, 0.5f, 0.5f, 1.0f};
    hf::Color m_SelectionGraphicSelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    hf::Color m_SelectionGraphicHighlightedColor{0.5f, 0.5f, 0.5f, 1.0f};
    SoundPlayer m_HighlightAudio;

    hf::Vec2 AngleCoverage() const { return m_AngleCoverage; }
    bool Covers(float angle) const { return angle >= m_AngleCoverage.x && angle <= m_AngleCoverage.y; }
    SelectionGraphicState GraphicState() const { return m_GraphicState; }

    // Plays the highlight sound while the interface's item wheel is open.
    void Select() override;
    void SetSlotHighlights(SelectionGraphicState state);

private:
    SelectionGraphicState m_GraphicState = SelectionGraphicState::Normal;
};

} // namespace Travane
