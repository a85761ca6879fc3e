/*
 * Turns anchors, pivot, sizeDelta and anchoredPosition into a size, an origin and a screen
 * rectangle. placeAsRoot starts from the screen and place from values of the parent, so a parent
 * must be placed before its children. Component and child lookups are cached: the first are
 * refilled after componentsChanged, the second when the generation or the child list differs.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiService.h"

namespace hf
{

void RectTransform::stretch(Vec2 insetMin, Vec2 insetMax)
{
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Each setter keeps the opposite corner's offset, so the two calls fix both corners whatever
    // the old values were. Offsets grow up and right, hence the minus: an inset of 10 is an offset
    // of -10.
    setOffsetMin(insetMin);
    setOffsetMax(-insetMax);
}

void RectTransform::setAnchors(Vec2 min, Vec2 max)
{
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::setOffsetMin(Vec2 v)
{
    // Read before sizeDelta changes, because offsetMax is computed from it.
    Vec2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::setOffsetMax(Vec2 v)
{
    Vec2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

Vec2 RectTransform::screenToLocal(Vec2 screen) const
{
    Vec2 d = screen - origin_;
    return {screenScale_.x != 0 ? d.x / screenScale_.x : 0.0f, screenScale_.y != 0 ? d.y / screenScale_.y : 0.0f};
}

void RectTransform::place(Vec2 parentMin, Vec2 parentSize, Vec2 parentOrigin, Vec2 parentScale)
{
    Vec2 a0{parentMin.x + parentSize.x * anchorMin.x, parentMin.y + parentSize.y * anchorMin.y};
    Vec2 a1{parentMin.x + parentSize.x * anchorMax.x, parentMin.y + parentSize.y * anchorMax.y};
    // In a parent 800 wide, anchors 0 and 1 with sizeDelta -20 give 780; equal anchors give
    // sizeDelta alone.
    size_ = (a1 - a0) + sizeDelta;
    Vec2 reference{a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y};
    Vec2 pivotInParent = reference + anchoredPosition;

    Vec3 s = transform().localScale();
    // The parent's scale alone moves the pivot; the element's own scale works about the pivot and
    // enters below.
    origin_ = parentOrigin + Vec2{pivotInParent.x * parentScale.x, pivotInParent.y * parentScale.y};
    screenScale_ = {parentScale.x * s.x, parentScale.y * s.y};

    Vec2 lo = localMin();
    Vec2 p0 = origin_ + Vec2{lo.x * screenScale_.x, lo.y * screenScale_.y};
    Vec2 p1 = origin_ + Vec2{(lo.x + size_.x) * screenScale_.x, (lo.y + size_.y) * screenScale_.y};
    // A negative local scale swaps the corners, and UiRect::contains needs min below max.
    screenRect_ = {{std::min(p0.x, p1.x), std::min(p0.y, p1.y)}, {std::max(p0.x, p1.x), std::max(p0.y, p1.y)}};
}

void RectTransform::placeAsRoot(Vec2 screenSize, float scaleFactor)
{
    // A root canvas always covers the screen.
    anchorMin = anchorMax = {0, 0};
    pivot = {0.5f, 0.5f};
    sizeDelta = screenSize / scaleFactor;
    anchoredPosition = sizeDelta * 0.5f;
    size_ = sizeDelta;
    origin_ = screenSize * 0.5f;
    screenScale_ = {scaleFactor, scaleFactor};
    screenRect_ = {{0, 0}, screenSize};
}

void RectTransform::awake()
{
    componentsChanged();
    uiService(runtime()).structureChanged();
}

void RectTransform::onDestroy()
{
    if (auto* ui = runtime().service<UiService>())
        ui->structureChanged();
}

const std::vector<RectTransform::ChildEntry>& RectTransform::childRects(uint64_t generation)
{
    const auto& kids = transform().children();
    // Comparing the transforms as well catches children added, removed or reordered under an
    // unchanged generation.
    bool valid = generation == childrenGeneration_ && kids.size() == children_.size();
    for (size_t i = 0; valid && i < kids.size(); ++i)
        valid = kids[i] == children_[i].transform;
    if (!valid)
    {
        children_.clear();
        for (Transform* t : kids)
            children_.push_back({t, t->gameObject().getComponent<RectTransform>()});
        childrenGeneration_ = generation;
    }
    return children_;
}

void RectTransform::refreshCache()
{
    element_ = gameObject().getComponent<LayoutElement>();
    graphic_ = gameObject().getComponent<Graphic>();
    group_ = gameObject().getComponent<CanvasGroup>();
    layout_ = gameObject().getComponent<LayoutGroup>();
    canvas_ = gameObject().getComponent<Canvas>();
    // Set even when lookups gave null, so a missing component is not searched for on each call.
    cached_ = true;
}

Graphic* RectTransform::graphic()
{
    if (!cached_)
        refreshCache();
    return graphic_;
}

CanvasGroup* RectTransform::canvasGroup()
{
    if (!cached_)
        refreshCache();
    return group_;
}

LayoutGroup* RectTransform::layoutGroup()
{
    if (!cached_)
        refreshCache();
    return layout_;
}

LayoutElement* RectTransform::layoutElement()
{
    if (!cached_)
        refreshCache();
    return element_;
}

Canvas* RectTransform::canvas()
{
    if (!cached_)
        refreshCache();
    return canvas_;
}

} // namespace hf
