/*
 * Runs the interface once per frame: it lays out the canvases, turns pointer samples into handler
 * calls, lays out again and draws. Layout flattens the canvas trees into elements_, parents before
 * children, with one index range per canvas in ranges_. Drawing walks that list forwards and hit
 * testing walks it backwards, so what is drawn last is hit first. Both rely on a layout having
 * filled the list. State for each pointer is kept between frames, to tell hovers, clicks and drags
 * apart.
 */
#include "platform/ui/UiService.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace hf
{

namespace
{

// Calls fn on every enabled component of the object that implements H. They
// are collected first, so a handler may add or remove components; on the
// stack, as an object carries few handlers: delivering an event allocates
// nothing.
template <class H, class F>
void forEachHandler(GameObject& o, F&& fn)
{
    constexpr size_t kInline = 8;
    H* inlineHandlers[kInline];
    size_t count = 0;
    // Takes the ninth handler onwards; it allocates nothing while it stays empty.
    std::vector<H*> more;
    for (const auto& c : o.components())
        if (c->alive() && c->isActiveAndEnabled())
            if (H* h = dynamic_cast<H*>(c.get()))
            {
                if (count < kInline)
                    inlineHandlers[count++] = h;
                else
                    more.push_back(h);
            }
    for (size_t i = 0; i < count; ++i)
        fn(*inlineHandlers[i]);
    for (H* h : more)
        fn(*h);
}

template <class H>
bool hasHandler(const GameObject& o)
{
    for (const auto& c : o.components())
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            return true;
    return false;
}

// Finds the nearest object, from the given one up through its parents, with an enabled handler of
// type H. A press on a label inside a button thus reaches the button.
template <class H>
GameObject* handlerObject(GameObject* from)
{
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        if (hasHandler<H>(t->gameObject()))
            return &t->gameObject();
    return nullptr;
}

template <class H, class F>
void execute(GameObject* target, F&& fn)
{
    // An earlier handler may have destroyed the target, so it is checked again at each delivery.
    if (!target || !target->alive())
        return;
    forEachHandler<H>(*target, fn);
}

template <class H, class F>
void execute(const Ref<GameObject>& target, F&& fn)
{
    execute<H>(target.get(), std::forward<F>(fn));
}

} // namespace

UiService::UiService(Runtime& runtime) : runtime_(runtime) {}
UiService::~UiService() = default;

void UiService::registerCanvas(Canvas& canvas)
{
    // A second registration is ignored; a duplicate entry would lay out and draw the canvas twice.
    for (const auto& c : canvases_)
        if (c.get() == &canvas)
            return;
    canvases_.push_back(Ref<Canvas>(canvas));
}

Vec2 UiService::screenSize() const
{
    if (auto* overlay = runtime_.service<Overlay2D>())
        return {float(overlay->screenWidth()), float(overlay->screenHeight())};
    // Without an overlay there is no screen to ask, so layout and hit testing work on a fixed
    // size.
    return {1280.0f, 720.0f};
}

void UiService::frameUpdate()
{
    uint64_t frame = runtime_.clock().frameCount();
    // Only the first call in a frame does the work; a repeat would deliver the same pointer
    // samples again.
    if (frame == lastFrame_)
        return;
    lastFrame_ = frame;
    // Hit testing reads the rectangles, so they must be current before the pointers are processed.
    layout();
    if (auto* input = runtime_.service<Input>())
    {
        processPointers(input->pointers());
        // Handlers may have moved things (slider fills, joystick handles).
        layout();
    }
    if (auto* overlay = runtime_.service<Overlay2D>())
        draw(overlay->list(), overlay);
}

// --- Layout ------------------------------------------------------------------

void UiService::layout() { layout(screenSize()); }

void UiService::layout(Vec2 screen)
{
    // Kept for addElement, which needs it to flip y for the rotation pivots.
    layoutHeight_ = screen.y;
    // Dead references go first, as the loop below dereferences each entry unchecked.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    // Kept between frames, and sorted in place (stable: equal orders keep
    // their registration order), so a layout allocates nothing.
    std::vector<Canvas*>& roots = roots_;
    roots.clear();
    for (const auto& ref : canvases_)
    {
        Canvas* c = ref.get();
        if (c->isActiveAndEnabled() && c->rectTransform() && c->isRootCanvas())
            roots.push_back(c);
    }
    // Insertion sort; the strict comparison keeps ties in order. Orders 5, 0, 5 become 0, 5, 5
    // with the two fives still in registration order.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && roots[j]->sortingOrder < roots[j - 1]->sortingOrder; --j)
            std::swap(roots[j], roots[j - 1]);

    elements_.clear();
    ranges_.clear();
    for (Canvas* c : roots)
    {
        RectTransform& rt = *c->rectTransform();
        float scale = c->scaleFactorFor(screen);
        c->setLastScale(scale);
        // The root is placed before its children, because their placement reads its size, origin
        // and scale.
        rt.placeAsRoot(screen, scale);
        size_t begin = elements_.size();
        GroupState groups;
        addElement(rt, groups);
        layoutChildren(rt, groups);
        // The range is half-open: a canvas that added elements 4 to 9 is stored as 4 and 10.
        ranges_.push_back({c, begin, elements_.size()});
    }
}

// Updates groups in place, so the caller can hand the result on to the element's children.
void UiService::addElement(RectTransform& rect, GroupState& groups)
{
    if (CanvasGroup* g = rect.canvasGroup(); g && g->isActiveAndEnabled())
    {
        if (g->ignoreParentGroups)
            groups = {g->alpha, g->blocksRaycasts};
        else
            groups = {groups.alpha * g->alpha, groups.blocks && g->blocksRaycasts};
    }
    if (rect.rotation != 0.0f)
    {
        // Screen rectangles have y up while drawing has y down: at height 720, an origin at y 100
        // gives a pivot at y 620.
        const Vec2 pivot{rect.screenOrigin().x, layoutHeight_ - rect.screenOrigin().y};
        groups.turn = groups.turn.after(Turn2D::about(rect.rotation * Mathf::Deg2Rad, pivot));
    }
    // Elements without a graphic are listed too; drawing and hit testing skip them.
    elements_.push_back({&rect, rect.graphic(), groups.alpha, groups.blocks, groups.turn});
}

// Places the children of an element that has itself been placed, then recurses depth first, which
// gives elements_ its drawing order.
void UiService::layoutChildren(RectTransform& parent, GroupState groups)
{
    // Children of this element that take part, in sibling order. The scratch
    // vector is shared down the recursion: each level uses its own tail.
    const size_t first = scratch_.size();
    for (const auto& child : parent.childRects(structure_))
    {
        if (!child.rect)
            continue;
        GameObject& o = child.transform->gameObject();
        if (o.activeSelf() && o.alive())
            scratch_.push_back(child.rect);
    }
    const size_t last = scratch_.size();
    if (last == first)
        return;

    // Arranging comes before the placing loop, so that place works from what the group has set.
    // Children with ignoreLayout are kept from the group but are still placed and drawn.
    if (LayoutGroup* lg = parent.layoutGroup(); lg && lg->isActiveAndEnabled())
    {
        // One shared list is enough, as the group is done with it before the recursion starts.
        arranged_.clear();
        for (size_t i = first; i < last; ++i)
        {
            LayoutElement* e = scratch_[i]->layoutElement();
            if (!e || !e->ignoreLayout)
                arranged_.push_back(scratch_[i]);
        }
        lg->arrange(parent, arranged_, fonts_);
    }

    for (size_t i = first; i < last; ++i)
    {
        // Read by index, not through an iterator: deeper levels push onto scratch_ and may
        // reallocate it.
        RectTransform& rt = *scratch_[i];
        rt.place(parent.localMin(), parent.size(), parent.screenOrigin(), parent.screenScale());
        // A copy for each child, so one child's alpha or rotation does not reach its siblings.
        GroupState g = groups;
        addElement(rt, g);
        layoutChildren(rt, g);
    }
    // Cuts off this level's tail. If the parent level holds entries 0 to 2, this one starts at 3
    // and must leave the size at 3.
    scratch_.resize(first);
}

// --- Hit testing ---------------------------------------------------------------

GameObject* UiService::raycast(Vec2 screen) const
{
    for (auto r = ranges_.rbegin(); r != ranges_.rend(); ++r)
    {
        // The test compares before it decrements, so the unsigned index stops at begin without
        // wrapping, even when begin is 0.
        for (size_t i = r->end; i-- > r->begin;)
        {
            const Element& e = elements_[i];
            if (!e.graphic || !e.blocksRaycasts || !e.graphic->raycastTarget)
                continue;
            if (!e.rect->screenRect().contains(screen) || !e.graphic->isActiveAndEnabled())
                continue;
            return &e.rect->gameObject();
        }
    }
    return nullptr;
}

// --- Pointer events --------------------------------------------------------------

UiService::PointerState& UiService::pointer(int id)
{
    for (auto& p : pointers_)
        if (p.id == id)
            return p;
    // Adding an entry may move the others, so a reference returned earlier must not be kept across
    // this call.
    pointers_.push_back({});
    pointers_.back().id = id;
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

void UiService::processPointers(const std::vector<PointerSample>& samples)
{
    for (const PointerSample& s : samples)
    {
        PointerState& p = pointer(s.id);
        // The first sample of a pointer has no previous position and counts as no movement.
        const Vec2 delta = p.hasLast ? s.position - p.last : Vec2{};
        p.last = s.position;
        p.hasLast = true;
        p.data.position = s.position;
        p.data.delta = delta;
        p.data.button = s.button;

        GameObject* target = raycast(s.position);
        p.data.pointerEnter = Ref<GameObject>(target);
        // A pointer with a negative id that does not hover sends no enter or exit events.
        const bool tracksHover = s.hovers || s.id >= 0;

        if (tracksHover && (s.down || s.pressed || s.hovers))
            updateHover(p, target);
        // The sample that presses does not drag. Release is tested separately, so a press and
        // release within one sample still make a click.
        if (s.pressed)
            press(p, target);
        else if (s.down)
            dragStep(p, !(delta == Vec2{}));
        if (s.released)
            release(p, target);
        if (s.removed || (!tracksHover && !s.down))
        {
            // Sends the pending exit events before the state is dropped; otherwise controls would
            // stay hovered. p is invalid after the erase.
            updateHover(p, nullptr);
            int id = s.id;
            std::erase_if(pointers_, [id](const PointerState& q) { return q.id == id; });
        }
    }
    // A mouse button that no longer appears in the samples is not in use.
    std::erase_if(pointers_, [&](const PointerState& q) {
        if (q.id >= 0)
            return false;
        return std::none_of(samples.begin(), samples.end(), [&](const PointerSample& s) { return s.id == q.id; });
    });
}

// Compares the target and its ancestors with those hovered before. Moving between two children of
// a panel sends exit to the first and enter to the second, while the panel gets neither.
void UiService::updateHover(PointerState& p, GameObject* target)
{
    // The two lists reuse their storage from frame to frame.
    std::vector<Ref<GameObject>>& chain = hoverChain_;
    std::vector<Ref<GameObject>>& old = hoverOld_;
    chain.clear();
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
        chain.push_back(Ref<GameObject>(t->gameObject()));
    auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& o) {
        return std::any_of(v.begin(), v.end(), [&](const Ref<GameObject>& x) { return x == o; });
    };
    // The new chain is stored before any handler runs, and exits are sent before enters.
    old.swap(p.hovered);
    p.hovered.assign(chain.begin(), chain.end());
    for (const auto& o : old)
        if (o && !contains(chain, o))
            execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(p.data); });
    for (const auto& o : chain)
        if (!contains(old, o))
            execute<PointerEnterHandler>(o, [&](PointerEnterHandler& h) { h.onPointerEnter(p.data); });
    old.clear();
}

void UiService::press(PointerState& p, GameObject* target)
{
    p.data.pressPosition = p.data.position;
    // Reset ahead of onPointerDown, so that a handler such as the slider's can turn the threshold
    // off for this press.
    p.data.useDragThreshold = true;
    p.data.dragging = false;
    p.data.delta = {};

    GameObject* pressTarget = handlerObject<PointerDownHandler>(target);
    GameObject* dragTarget = handlerObject<DragHandler>(target);
    // Press and drag may go to different objects, such as a button inside a draggable list. An
    // object that handles only clicks is remembered as pressed when nothing above the target
    // handles the press itself.
    p.data.pointerPress = Ref<GameObject>(pressTarget ? pressTarget : handlerObject<PointerClickHandler>(target));
    p.data.pointerDrag = Ref<GameObject>(dragTarget);
    p.press = p.data.pointerPress;
    p.drag = p.data.pointerDrag;
    p.eligibleForClick = true;
    execute<PointerDownHandler>(pressTarget, [&](PointerDownHandler& h) { h.onPointerDown(p.data); });
}

void UiService::dragStep(PointerState& p, bool moving)
{
    if (!p.drag || !moving)
        return;
    if (!p.data.dragging)
    {
        // Measured from the press position, not from the last sample, so slow movement adds up. It
        // is not tested again once the drag has begun.
        float moved = Vec2::distance(p.data.position, p.data.pressPosition);
        if (p.data.useDragThreshold && moved < dragThreshold)
            return;
        execute<BeginDragHandler>(p.drag, [&](BeginDragHandler& h) { h.onBeginDrag(p.data); });
        p.data.dragging = true;
        // A drag taken by another object ends the press early: the pressed control gets its
        // pointer-up now and no click later. A slider, being both, stays pressed while it is
        // dragged.
        if (p.press && !(p.press == p.drag))
        {
            execute<PointerUpHandler>(p.press, [&](PointerUpHandler& h) { h.onPointerUp(p.data); });
            p.press = nullptr;
            p.data.pointerPress = nullptr;
            p.eligibleForClick = false;
        }
    }
    execute<DragHandler>(p.drag, [&](DragHandler& h) { h.onDrag(p.data); });
}

void UiService::release(PointerState& p, GameObject* target)
{
    execute<PointerUpHandler>(p.press, [&](PointerUpHandler& h) { h.onPointerUp(p.data); });
    GameObject* clickTarget = handlerObject<PointerClickHandler>(target);
    // A click needs the release to resolve to the same object as the press; letting go elsewhere
    // sends only pointer-up.
    if (p.press && p.eligibleForClick && p.press.get() == clickTarget)
    {
        ++p.data.clickCount;
        execute<PointerClickHandler>(clickTarget, [&](PointerClickHandler& h) { h.onPointerClick(p.data); });
    }
    if (p.data.dragging)
    {
        // The object under the pointer gets the drop before the dragged one is told that the drag
        // ended. pointerDrag is still set for both.
        execute<DropHandler>(handlerObject<DropHandler>(target), [&](DropHandler& h) { h.onDrop(p.data); });
        execute<EndDragHandler>(p.drag, [&](EndDragHandler& h) { h.onEndDrag(p.data); });
    }
    p.press = nullptr;
    p.drag = nullptr;
    p.data.pointerPress = nullptr;
    p.data.pointerDrag = nullptr;
    p.data.dragging = false;
    p.eligibleForClick = false;
}

// --- Drawing ----------------------------------------------------------------------

void UiService::draw(Draw2DList& list, Overlay2D* overlay)
{
    UiDrawContext context{list, overlay, fonts_, screenSize().y, 1.0f};
    for (const CanvasRange& r : ranges_)
        for (size_t i = r.begin; i < r.end; ++i)
        {
            const Element& e = elements_[i];
            // Tested again here, since a handler may have disabled the graphic after it was
            // listed.
            if (!e.graphic || !e.graphic->isActiveAndEnabled() || e.alpha <= 0)
                continue;
            context.alpha = e.alpha;
            const bool turned = !e.turn.identity();
            // Each push is matched by a pop, so a rotation does not leak into the next element.
            if (turned)
                list.pushTurn(e.turn);
            e.graphic->draw(context, *e.rect);
            if (turned)
                list.popTurn();
        }
}

// --- Free functions -------------------------------------------------------------

UiService& uiService(Runtime& runtime)
{
    // Creates the service on first use; later calls return the same one.
    if (auto* s = runtime.service<UiService>())
        return *s;
    return runtime.addService<UiService>(runtime);
}

std::optional<Vec2> uiElementScreenCentre(Runtime& runtime, std::string_view path)
{
    GameObject* found = nullptr;
    runtime.scenes().forEachScene([&](Scene& s) {
        // The first active match is kept, and an inactive one does not stop the search in the
        // other scenes.
        if (!found)
            if (GameObject* o = s.find(path); o && o->activeInHierarchy())
                found = o;
    });
    if (!found)
        return std::nullopt;
    RectTransform* rt = found->getComponent<RectTransform>();
    if (!rt)
        return std::nullopt;
    // Brings the rectangle up to date, so the centre can be asked for between frames. It is in
    // screen coordinates with y up.
    uiService(runtime).layout();
    return rt->screenRect().center();
}

void UiSystem::afterLateUpdate() { uiService(scene_.runtime()).frameUpdate(); }

} // namespace hf
