#pragma once
// An on/off control: a click flips it; `graphic` (the check mark) is shown
// while on. onValueChanged runs only when the state changes.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiAction.h"

namespace hf
{

class Toggle : public Selectable, public PointerClickHandler
{
    HF_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void awake() override;
    void onPointerClick(PointerEventData& event) override;

    // Initial state for builders (before awake).
    bool startOn = true;

private:
    void refreshGraphic();
    bool isOn_ = true;
};

} // namespace hf
