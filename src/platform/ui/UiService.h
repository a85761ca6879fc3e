#pragma once
// The user interface of the running process: every enabled root canvas of
// every loaded scene, laid out, tested against the pointers and drawn once
// per frame, after lateUpdate (each scene's UiSystem triggers it; the first
// one in a frame does the work).
//
// Event rules (the event system):
//   - The target under a pointer is the top-most element with an enabled
//     graphic that takes raycasts and is not under a canvas group that stops
//     raycasts. Root canvases are tested from the highest sortingOrder down,
//     elements of a canvas from the last drawn to the first.
//   - Press, release, click and drag events go to the target or its nearest
//     ancestor that handles them; enter and exit to every object of the
//     hovered chain that handles them, deepest first.
//   - A click is a release over the object that took the press. A drag
//     begins once the pointer has moved dragThreshold pixels from the press
//     (at once for handlers that clear useDragThreshold); when the drag is
//     taken by another object than the press, the press is released without a
//     click. Order on release: up, click, drop, end drag.
//   - Every pointer (the mouse's buttons, each finger) is tracked on its own,
//     so two thumbs can hold two controls.
// Headless runs do all of this; only the drawing needs a display's 2D layer.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFonts.h"

#include <optional>
#include <string_view>
#include <vector>

namespace hf
{

class Canvas;
class RectTransform;
class Graphic;
class Draw2DList;
class Overlay2D;
struct PointerSample;

class UiService : public RuntimeService
{
public:
    explicit UiService(Runtime& runtime);
    ~UiService() override;

    void registerCanvas(Canvas& canvas);

    // Once per frame (later calls in the same frame do nothing).
    void frameUpdate();

    // Lays out every root canvas for the current screen size.
    void layout();
    void layout(Vec2 screenSize);
    // Top-most raycast target under the point, from the last layout.
    GameObject* raycast(Vec2 screen) const;
    // Applies one frame of pointer samples.
    void processPointers(const std::vector<PointerSample>& pointers);
    // Draws the last layout into the list.
    void draw(Draw2DList& list, Overlay2D* overlay);

    float dragThreshold = 10.0f; // pixels
    UiFonts& fonts() { return fonts_; }
    Vec2 screenSize() const;
    size_t elementCount() const { return elements_.size(); }
    // Any RectTransform created or destroyed: cached child lists are stale.
    void structureChanged() { ++structure_; }

private:
    struct Element
    {
        RectTransform* rect;
        Graphic* graphic;
        float alpha;
        bool blocksRaycasts;
        Turn2D turn; // of the element and its turned ancestors
    };
    struct CanvasRange
    {
        Canvas* canvas;
        size_t begin, end;
    };
    struct PointerState
    {
        int id;
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;
        Ref<GameObject> press;
        Ref<GameObject> drag;
        bool eligibleForClick = false;
        bool hasLast = false;
        Vec2 last;
    };
    struct GroupState
    {
        float alpha = 1;
        bool blocks = true;
        Turn2D turn;
    };

    void layoutChildren(RectTransform& parent, GroupState groups);
    void addElement(RectTransform& rect, GroupState& groups);
    PointerState& pointer(int id);
    void updateHover(PointerState& p, GameObject* target);
    void press(PointerState& p, GameObject* target);
    void dragStep(PointerState& p, bool moving);
    void release(PointerState& p, GameObject* target);

    Runtime& runtime_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Element> elements_;
    std::vector<CanvasRange> ranges_;
    std::vector<PointerState> pointers_;
    std::vector<RectTransform*> scratch_;
    std::vector<RectTransform*> arranged_;
    std::vector<Canvas*> roots_;
    std::vector<Ref<GameObject>> hoverChain_, hoverOld_;
    UiFonts fonts_;
    uint64_t lastFrame_ = ~0ull;
    float layoutHeight_ = 720.0f; // of the screen the last layout was for
    uint64_t structure_ = 0;
};

// The runtime's UI service, added on first use.
UiService& uiService(Runtime& runtime);

// Centre on the screen (y up) of the element with this object name or
// hierarchy path in a loaded scene, freshly laid out; none when there is no
// such element.
std::optional<Vec2> uiElementScreenCentre(Runtime& runtime, std::string_view path);

// Per-scene hook that runs the UI after lateUpdate.
class UiSystem : public SceneSystem
{
public:
    explicit UiSystem(Scene& scene) : scene_(scene) {}
    void afterLateUpdate() override;
    int order() const override { return 100; }

private:
    Scene& scene_;
};

} // namespace hf
