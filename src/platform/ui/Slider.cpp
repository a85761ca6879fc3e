/*
 * Keeps a slider's value within its limits, mirrors it in the anchors of the fill and handle, and
 * turns pointer positions back into values. Changes after awake go through set, which refreshes
 * the visuals before it notifies, so a listener sees the slider already updated. Pointer input
 * becomes a fraction of the track first, then a value passed to setValue.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace hf
{

float Slider::clampValue(float v) const
{
    // The limits may come in either order: with min 10 and max 0, a value of 12 becomes 10.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::clamp(v, lo, hi);
    if (whole_)
        v = std::round(v);
    return v;
}

bool Slider::set(float v, bool notify)
{
    float next = clampValue(v);
    if (next == value_)
        return false;
    value_ = next;
    updateVisuals();
    if (notify)
        onValueChanged.invoke(value_);
    return true;
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::setMinValue(float v)
{
    min_ = v;
    set(value_, true);
    // A new limit moves the fraction even when the value stays: 5 with max 10 sits at 0.5 for min
    // 0 but at 0.75 for min -10. set returns early in that case, so the visuals are refreshed
    // here.
    updateVisuals();
}

void Slider::setMaxValue(float v)
{
    max_ = v;
    set(value_, true);
    updateVisuals();
}

void Slider::setWholeNumbers(bool on)
{
    whole_ = on;
    set(value_, true);
    updateVisuals();
}

float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : Mathf::inverseLerp(min_, max_, value_); }

void Slider::setNormalizedValue(float n) { setValue(Mathf::lerpUnclamped(min_, max_, Mathf::clamp01(n))); }

void Slider::awake()
{
    Selectable::awake();
    // Brings the initial value into range without telling listeners.
    value_ = clampValue(value_);
    updateVisuals();
}

void Slider::updateVisuals()
{
    const float n = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (fillRect)
    {
        // The fill grows from the starting edge: RightToLeft at 0.25 gives x anchors 0.75 to 1.
        Vec2 lo{0, 0}, hi{1, 1};
        float& a = vertical ? lo.y : lo.x;
        float& b = vertical ? hi.y : hi.x;
        if (reversed)
            a = 1.0f - n;
        else
            b = n;
        fillRect->setAnchors(lo, hi);
    }
    if (handleRect)
    {
        float at = reversed ? 1.0f - n : n;
        Vec2 lo = vertical ? Vec2{0, at} : Vec2{at, 0};
        Vec2 hi = vertical ? Vec2{1, at} : Vec2{at, 1};
        handleRect->setAnchors(lo, hi);
    }
}

void Slider::setFromPointer(Vec2 screen)
{
    // The track: the handle's or fill's parent, else the slider itself.
    RectTransform* track = nullptr;
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (!track && part && part->transform().parent())
            track = part->transform().parent()->gameObject().getComponent<RectTransform>();
    if (!track)
        track = gameObject().getComponent<RectTransform>();
    if (!track)
        return;
    UiRect r = track->screenRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    float n =
        vertical ? Mathf::inverseLerp(r.min.y, r.max.y, screen.y) : Mathf::inverseLerp(r.min.x, r.max.x, screen.x);
    // On a track from x 100 to 300, a press at 250 gives 0.75; RightToLeft makes it 0.25.
    setNormalizedValue(reversed ? 1.0f - n : n);
}

void Slider::onPointerDown(PointerEventData& event)
{
    Selectable::onPointerDown(event);
    if (event.button != 0 || !isInteractable())
        return;
    // Lets the first movement start the drag, however short.
    event.useDragThreshold = false;
    setFromPointer(event.position);
}

void Slider::onDrag(PointerEventData& event)
{
    if (event.button != 0 || !isInteractable())
        return;
    setFromPointer(event.position);
}

} // namespace hf
