#pragma once
// An on-screen control that reports whether a pointer holds it.
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace hf
{

class FixedButton : public Component, public PointerDownHandler, public PointerUpHandler
{
    HF_COMPONENT(FixedButton)
public:
    bool Pressed = false;

    void onDisable() override { Pressed = false; }
    void onPointerDown(PointerEventData&) override { Pressed = true; }
    void onPointerUp(PointerEventData&) override { Pressed = false; }
};

} // namespace hf
