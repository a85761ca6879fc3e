#pragma once
// A push button: a click (press and release on it) runs onClick when the
// button is interactable.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiAction.h"

namespace hf
{

class Button : public Selectable, public PointerClickHandler
{
    HF_COMPONENT(Button)
public:
    UiEvent<> onClick;

    // As a click would, if interactable.
    void press();
    void onPointerClick(PointerEventData& event) override;
};

} // namespace hf
