/*
 * Turns pointer events and selection into a state and cross-fades the graphic's tint to the
 * matching colour. The pointer handlers and Select or Deselect set flags and call RefreshState,
 * which picks the colour, starts a fade and sends StateChanged; update() then advances the fade.
 * Drag events are passed on without touching the state.
 */
#include "framework/hud/UI_Slot.h"

#include "framework/hud/UI_ContainerInterface.h"
#include "platform/core/GameObject.h"
#include "platform/core/Clock.h"
#include "platform/ui/Graphic.h"

namespace Travane
{

void UI_Slot::awake()
{
    // The search begins at the parent, so an interface on this very object is not picked.
    if (const hf::Transform* parent = transform().parent())
        m_BaseParent = hf::Ref<UI_ContainerInterfaceBase>(
            parent->gameObject().getComponentInParent<UI_ContainerInterfaceBase>(true));
}

void UI_Slot::onEnable()
{
    if (!_Graphic)
        _Graphic = hf::Ref<hf::Graphic>(gameObject().getComponent<hf::Graphic>());
    if (!m_Transition)
        m_Transition = Transition{};
    // On enabling, the colour is applied at once; a fade would start from the white that ResetTint
    // leaves behind.
    FadeTo(m_Selected ? m_Transition->HighlightedColor : m_Transition->NormalColor, true);
}

void UI_Slot::onDisable() { ResetTint(); }

void UI_Slot::onDestroy() { ResetTint(); }

void UI_Slot::ResetTint()
{
    m_Fading = false;
    if (hf::Graphic* graphic = Graphic())
        graphic->setTint(hf::Color::white());
}

void UI_Slot::FadeTo(hf::Color target, bool instantly)
{
    hf::Graphic* graphic = Graphic();
    // Starting from the tint now on screen lets a new fade take over halfway through an old one
    // without a jump.
    m_FadeFrom = graphic ? graphic->tint() : target;
    m_FadeTo = target;
    m_FadeElapsed = 0.0f;
    const float duration = m_Transition ? m_Transition->FadeDuration : 0.0f;
    // A fade starts only with a transition and a positive duration, because update() dereferences
    // the one and divides by the other.
    m_Fading = !instantly && duration > 0.0f;
    if (!m_Fading && graphic)
        graphic->setTint(target);
}

// The fade follows unscaled time: a slowed or paused game still shows it.
void UI_Slot::update()
{
    if (!m_Fading)
        return;
    m_FadeElapsed += time().unscaledDeltaTime();
    // With a duration of 0.1 and frames of 0.04 seconds, t runs 0.4, 0.8, 1.2, and the third frame
    // ends the fade.
    const float t = m_FadeElapsed / m_Transition->FadeDuration;
    if (hf::Graphic* graphic = Graphic())
        graphic->setTint(hf::Color::lerp(m_FadeFrom, m_FadeTo, t));
    m_Fading = t < 1.0f;
}

void UI_Slot::RefreshState(State state)
{
    m_State = state;
    if (!m_Transition)
        m_Transition = Transition{};
    const Transition& t = *m_Transition;
    const hf::Color target = m_Selected                    ? t.HighlightedColor
                             : state == State::Pressed     ? t.PressedColor
                             : state == State::Highlighted ? t.HighlightedColor
                                                           : t.NormalColor;
    FadeTo(target, false);
    StateChanged.Send(state);
}

void UI_Slot::Select()
{
    // The state itself is kept; refreshing it recomputes the colour, and listeners get
    // StateChanged even though the state is the same.
    m_Selected = true;
    RefreshState(m_State);
}

void UI_Slot::Deselect()
{
    m_Selected = false;
    RefreshState(m_PointerHovering ? State::Highlighted : State::Normal);
}

void UI_Slot::onPointerDown(hf::PointerEventData& event)
{
    // Only button 0 changes the state, while the sound and the message go out for every button.
    if (event.button == 0)
    {
        m_Pressed = true;
        RefreshState(State::Pressed);
    }
    m_PointerDownAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    PointerDown.Send(this, &event);
}

void UI_Slot::onPointerUp(hf::PointerEventData& event)
{
    m_Pressed = false;
    // The pointer may be over one of the widget's own pictures.
    const hf::GameObject* over = event.pointerEnter.get();
    const bool overThis = over && over->getComponentInParent<UI_Slot>(true) == this;
    RefreshState(overThis ? State::Highlighted : State::Normal);
    PointerUp.Send(this, &event);
}

void UI_Slot::onPointerEnter(hf::PointerEventData&)
{
    m_PointerHovering = true;
    // A held press keeps its pressed look when the pointer leaves and comes back.
    if (!m_Pressed)
        RefreshState(State::Highlighted);
}

void UI_Slot::onPointerExit(hf::PointerEventData&)
{
    m_PointerHovering = false;
    RefreshState(m_Pressed ? State::Pressed : State::Normal);
}

void UI_Slot::onBeginDrag(hf::PointerEventData& event) { BeginDrag.Send(&event, this); }

void UI_Slot::onDrag(hf::PointerEventData& event) { Drag.Send(&event, this); }

void UI_Slot::onEndDrag(hf::PointerEventData& event) { EndDrag.Send(&event, this); }

} // namespace Travane
