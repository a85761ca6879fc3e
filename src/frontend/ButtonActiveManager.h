#pragma once
// An option button that shows whether it is the chosen one: its background
// and caption take the active colour when selected, the default otherwise.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hf
{

class Label;
class UiImage;

class ButtonActiveManager : public Component
{
    HF_COMPONENT(ButtonActiveManager)
public:
    // Written by the menu, read by nobody.
    static inline bool isActiveBtn = false;

    Ref<UiImage> buttonImage;
    Ref<Label> textBtn;
    Color activeColor{0.95f, 0.75f, 0.2f, 1.0f};
    Color defaultColor{0.86f, 0.82f, 0.74f, 1.0f};

    void ActiveBtn();
    void ResetBtn();
    // Whether the last call was ActiveBtn().
    bool isSelected() const { return selected_; }

private:
    void paint(Color color);
    bool selected_ = false;
};

} // namespace hf
