#pragma once
// Base of the controls (button, toggle, slider): the interactable flag and a
// colour tint on the target graphic for the normal, hovered, pressed and
// disabled states. A control is interactable when its own flag is set and
// every enclosing canvas group allows interaction.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <vector>

namespace hf
{

struct ColorBlock
{
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1.0f;
};

enum class SelectionState
{
    Normal,
    Highlighted,
    Pressed,
    Disabled,
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler
{
    HF_COMPONENT(Selectable)
public:
    bool interactable = true;
    bool tintTarget = true;
    Ref<Graphic> targetGraphic; // defaults to the graphic on the same object
    ColorBlock colors;

    bool isInteractable() const;
    SelectionState state() const;
    bool isPressed() const { return !pressedBy_.empty(); }
    bool isHovered() const { return hovers_ > 0; }

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onPointerEnter(PointerEventData& event) override;
    void onPointerExit(PointerEventData& event) override;

protected:
    void applyTint();

private:
    std::vector<int> pressedBy_; // pointer ids
    int hovers_ = 0;
};

} // namespace hf
