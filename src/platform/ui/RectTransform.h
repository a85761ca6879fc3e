#pragma once
// Placement of a user-interface element inside its parent's rectangle.
//
// Units are canvas units (screen pixels divided by the canvas' scale factor),
// y up. The anchors are fractions of the parent's rectangle; the element's
// size is the anchors' span plus sizeDelta, and its pivot (a fraction of its
// own rectangle) sits at the anchor reference point plus anchoredPosition.
// The object's local scale (x, y) scales the element and its children about
// the pivot; the object's rotation is not used by the interface. `rotation`
// turns the drawing of the element and its children about its pivot (a
// crosshair, a damage arrow); layout and pointer tests ignore it.
//
// The screen rectangle is computed by the UI layout once per frame (and
// before a pointer is tested); between layouts it holds the last result.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <vector>

namespace hf
{

class Graphic;
class CanvasGroup;
class LayoutGroup;
class Canvas;
class LayoutElement;

// Axis-aligned rectangle in screen pixels, origin bottom left, y up.
struct UiRect
{
    Vec2 min, max;

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

class RectTransform : public Component
{
    HF_COMPONENT(RectTransform)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100.0f, 100.0f};
    float rotation = 0.0f; // degrees, counter-clockwise as seen

    // Fill the parent, inset by the offsets (left/bottom, right/top).
    void stretch(Vec2 insetMin = {}, Vec2 insetMax = {});
    void setAnchors(Vec2 min, Vec2 max);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vec2 offsetMax() const { return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)}; }
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // --- Results of the last layout ---
    UiRect screenRect() const { return screenRect_; }
    // Own size in canvas units.
    Vec2 size() const { return size_; }
    // Screen pixels per canvas unit, local scale included.
    Vec2 screenScale() const { return screenScale_; }
    Vec2 screenToLocal(Vec2 screen) const;

    // The element's components, found once and refreshed when they change.
    Graphic* graphic();
    CanvasGroup* canvasGroup();
    LayoutGroup* layoutGroup();
    Canvas* canvas();
    LayoutElement* layoutElement();
    void componentsChanged() { cached_ = false; }

    // Child objects' RectTransforms (null for children without one), in
    // sibling order; rebuilt when the children or the UI structure change.
    struct ChildEntry
    {
        Transform* transform;
        RectTransform* rect;
    };
    const std::vector<ChildEntry>& childRects(uint64_t structureGeneration);

    // Layout side: the rectangle given the parent's size; fills the results.
    void place(Vec2 parentMin, Vec2 parentSize, Vec2 parentOrigin, Vec2 parentScale);
    void placeAsRoot(Vec2 screenSize, float scaleFactor);
    // Where local (0, 0) (the pivot) lies on the screen.
    Vec2 screenOrigin() const { return origin_; }
    // Own rectangle in local units: -pivot * size .. (1 - pivot) * size.
    Vec2 localMin() const { return {-pivot.x * size_.x, -pivot.y * size_.y}; }

    void awake() override;
    void onDestroy() override;

private:
    void refreshCache();

    UiRect screenRect_;
    Vec2 size_;
    Vec2 origin_;
    Vec2 screenScale_{1, 1};
    bool cached_ = false;
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    LayoutGroup* layout_ = nullptr;
    Canvas* canvas_ = nullptr;
    LayoutElement* element_ = nullptr;
    std::vector<ChildEntry> children_;
    uint64_t childrenGeneration_ = ~0ull;
};

} // namespace hf
