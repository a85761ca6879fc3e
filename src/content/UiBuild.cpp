/*
 * Assembles interface objects in layers: rect creates a child object and copies a Place into its
 * RectTransform, and panel, label, button and bar add their components on top of that. canvas
 * stands apart, making a parentless root whose transform serves as parent for the rest. The
 * returned references are to components on the new objects, so callers can adjust them further.
 */
#include "content/UiBuild.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

namespace hf::ui
{

// With the anchors on opposite corners, a zero size adds nothing to the parent's extent, so the
// rect follows the parent when it resizes.
Place fill() { return Place{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}; }

// Both anchors on one point make size the real width and height, whatever the parent's size.
Place at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) { return Place{anchor, anchor, position, size, pivot}; }

RectTransform& rect(Scene& scene, const std::string& name, Transform& parent, const Place& place)
{
    GameObject& o = scene.createObject(name, &parent);
    return o.addComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = place.anchorMin;
        r.anchorMax = place.anchorMax;
        r.anchoredPosition = place.position;
        r.sizeDelta = place.size;
        r.pivot = place.pivot;
    });
}

RectTransform& canvas(Scene& scene, const std::string& name, int sortingOrder)
{
    GameObject& o = scene.createObject(name);
    RectTransform& r = o.addComponent<RectTransform>();
    o.addComponent<Canvas>([&](Canvas& c) {
        c.referenceResolution = {1920.0f, 1080.0f};
        c.sortingOrder = sortingOrder;
    });
    return r;
}

UiImage& panel(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color color)
{
    RectTransform& r = rect(scene, name, parent, place);
    return r.gameObject().addComponent<UiImage>([&](UiImage& i) { i.color = color; });
}

// Overflow keeps long text on one line, running past the place's width instead of wrapping.
Label& label(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& text,
             float fontSize, TextAlign align, Color color)
{
    RectTransform& r = rect(scene, name, parent, place);
    return r.gameObject().addComponent<Label>([&](Label& l) {
        l.setText(text);
        l.fontSize = fontSize;
        l.alignment = align;
        l.color = color;
        l.horizontalOverflow = HorizontalOverflow::Overflow;
    });
}

// The listener owns the callback, moved in from the by-value parameter; whatever it captures by
// reference must outlive the button. The caption is a child named after the button, "Play" giving
// "PlayText".
Button& button(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& text,
               std::function<void()> onClick)
{
    UiImage& back = panel(scene, name, parent, place, Color(0.16f, 0.15f, 0.14f, 0.95f));
    label(scene, name + "Text", back.transform(), fill(), text, 34.0f, TextAlign::MiddleCenter,
          Color(0.92f, 0.88f, 0.8f, 1.0f));
    return back.gameObject().addComponent<Button>([&](Button& b) { b.onClick.addListener(std::move(onClick)); });
}

// Nested as back, area, fill: the slider sizes the fill within the area, which covers the back. It
// isn't interactable, so the value changes from code alone.
Slider& bar(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color fillColor)
{
    UiImage& back = panel(scene, name, parent, place, Color(0.1f, 0.1f, 0.1f, 0.9f));
    RectTransform& area = rect(scene, name + "Area", back.transform(), fill());
    RectTransform& fillRect = rect(scene, name + "Fill", area.transform(), fill());
    fillRect.gameObject().addComponent<UiImage>([&](UiImage& i) {
        i.color = fillColor;
        i.raycastTarget = false;
    });
    return back.gameObject().addComponent<Slider>([&](Slider& s) {
        s.fillRect = Ref<RectTransform>(fillRect);
        s.interactable = false;
        s.setMaxValue(100.0f);
    });
}

} // namespace hf::ui
