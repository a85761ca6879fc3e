#pragma once
// Something drawn on a canvas: a colour over the element's rectangle, and
// whether the element catches the pointer (raycastTarget). A control's colour
// tint is kept apart from the colour, so the colour stays what was set.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace hf
{

class Draw2DList;
class Overlay2D;
class UiFonts;

struct UiDrawContext
{
    Draw2DList& list;
    Overlay2D* overlay; // for texture registration; null when drawing into a bare list
    UiFonts& fonts;
    float screenHeight;
    float alpha; // of the enclosing canvas groups
};

class Graphic : public Component
{
    HF_COMPONENT(Graphic)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Multiplies the colour when drawn; set by controls (hover, press, disabled).
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    Color drawnColor(float groupAlpha) const;

    RectTransform* rectTransform() const;
    virtual void draw(UiDrawContext& context, RectTransform& rect);

    void awake() override;
    void onDestroy() override;

private:
    Color tint_ = Color::white();
};

// Screen rectangle (y up) to the display's top-left pixel rectangle.
struct Rect;
Rect toDrawRect(const UiRect& r, float screenHeight);

} // namespace hf
