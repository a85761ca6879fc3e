#pragma once
// A slot widget: a graphic whose colour cross-fades between the normal,
// highlighted and pressed colours as the pointer moves over it and presses
// it, and which reports its pointer and drag events as messages. A selected
// widget shows the highlighted colour whatever the pointer does.
//
// The cross-fade runs on the graphic's tint, so the graphic's own colour
// stays what the scene set; the tint goes back to white when the widget is
// disabled or destroyed.
#include "framework/core/Message.h"
#include "framework/core/SoundPlayer.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"

#include <optional>

namespace hf
{
class Graphic;
}

namespace Travane
{

class UI_ContainerInterfaceBase;

class UI_Slot : public UserInterfaceBehaviour,
                public hf::PointerDownHandler,
                public hf::PointerUpHandler,
                public hf::PointerEnterHandler,
                public hf::PointerExitHandler,
                public hf::BeginDragHandler,
                public hf::DragHandler,
                public hf::EndDragHandler
{
    HF_COMPONENT(UI_Slot)

public:
    enum class State
    {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
    };

    struct Transition
    {
        hf::Color NormalColor{0.5f, 0.5f, 0.5f, 1.0f};
        hf::Color HighlightedColor{0.5f, 0.5f, 0.5f, 1.0f};
        hf::Color PressedColor{0.5f, 0.5f, 0.5f, 1.0f};
        float FadeDuration = 0.1f;
    };

    Message<UI_Slot*> Refresh;
    Message<UI_Slot*, hf::PointerEventData*> PointerDown;
    Message<UI_Slot*, hf::PointerEventData*> PointerUp;
    Message<hf::PointerEventData*, UI_Slot*> BeginDrag;
    Message<hf::PointerEventData*, UI_Slot*> Drag;
    Message<hf::PointerEventData*, UI_Slot*> EndDrag;
    Message<State> StateChanged;

    // Set in the scene; the graphic on this object when unset.
    hf::Ref<hf::Graphic> _Graphic;
    // A default one is made when the widget is enabled without one.
    std::optional<Transition> m_Transition;
    SoundPlayer m_PointerDownAudio;

    // The nearest container interface above, found on creation.
    UI_ContainerInterfaceBase* BaseParent() const { return m_BaseParent.get(); }
    State CurrentState() const { return m_State; }
    bool IsSelected() const { return m_Selected; }
    bool IsPressed() const { return m_Pressed; }
    bool IsHovered() const { return m_PointerHovering; }
    // The colour the graphic is fading to (or shows).
    hf::Color TargetColor() const { return m_FadeTo; }

    virtual void Select();
    virtual void Deselect();
    void RefreshState(State state);

    void onPointerDown(hf::PointerEventData& event) override;
    void onPointerUp(hf::PointerEventData& event) override;
    void onPointerEnter(hf::PointerEventData& event) override;
    void onPointerExit(hf::PointerEventData& event) override;
    void onBeginDrag(hf::PointerEventData& event) override;
    void onDrag(hf::PointerEventData& event) override;
    void onEndDrag(hf::PointerEventData& event) override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

protected:
    hf::Graphic* Graphic() const { return _Graphic.get(); }

private:
    void FadeTo(hf::Color target, bool instantly);
    void ResetTint();

    hf::Ref<UI_ContainerInterfaceBase> m_BaseParent;
    State m_State = State::Normal;
    bool m_Pressed = false;
    bool m_Selected = false;
    bool m_PointerHovering = false;
    hf::Color m_FadeFrom = hf::Color::white();
    hf::Color m_FadeTo = hf::Color::white();
    float m_FadeElapsed = 0.0f;
    bool m_Fading = false;
};

} // namespace Travane
