#pragma once
// Places an interface element one way on screens wider than tall and
// another on the rest: a phone held either way keeps the element clear of
// the touch controls, which sit in the bottom corners in both.
#include "content/kit/Ui.h"
#include "platform/core/Component.h"

namespace hf
{

class AspectPlacement : public Component
{
    HF_COMPONENT(AspectPlacement)
public:
    ui::Place wide;
    ui::Place tall;

    void lateUpdate() override;
};

} // namespace hf
