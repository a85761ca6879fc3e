#pragma once
// A value between minValue and maxValue (whole numbers optional), shown by
// stretching fillRect and moving handleRect along the slider, and set by
// pressing or dragging on it. onValueChanged runs only when the value really
// changes, so a listener that sets the slider to the value it already holds
// does not call itself again.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiAction.h"

namespace hf
{

enum class SliderDirection
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom,
};

class Slider : public Selectable, public DragHandler
{
    HF_COMPONENT(Slider)
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void awake() override;
    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

private:
    float clampValue(float v) const;
    bool set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(Vec2 screen);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

} // namespace hf
