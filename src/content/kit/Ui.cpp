/*
 * Builds user interface elements as scene objects, from bare rectangles up to buttons, sliders,
 * toggles and layout groups. Nearly everything starts in rect(), which creates the object and
 * copies a Place into its RectTransform; image() and label() add a graphic to that, and the
 * controls nest several of these and wire them together through Ref fields. Controls set their
 * starting state first and attach the caller's listener last. roundSprite() stands apart: it draws
 * a texture, registers it with the 2D overlay and ties its release to an owner object.
 */
#include "content/kit/Ui.h"

#include "content/kit/SpriteRelease.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace hf::ui
{

// The anchors span the whole parent, so the size is a difference from the parent's size. An inset
// of 10 gives -20 on each axis: 10 off every side, and a 200 by 100 parent leaves 180 by 80.
Place fill(float inset) { return Place{{0, 0}, {1, 1}, {0, 0}, {-2.0f * inset, -2.0f * inset}, {0.5f, 0.5f}}; }

// Both anchors are the same point, so nothing stretches and the size is the element's own.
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
    // Returns the rectangle and not the Canvas, because its transform is what the other builders
    // take as their parent.
    return r;
}

UiImage& image(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color color,
               std::uint32_t sprite, bool catchesPointer)
{
    RectTransform& r = rect(scene, name, parent, place);
    return r.gameObject().addComponent<UiImage>([&](UiImage& i) {
        i.color = color;
        i.sprite = sprite;
        i.raycastTarget = catchesPointer;
    });
}

UiImage& panel(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color color)
{
    return image(scene, name, parent, place, color);
}

Label& label(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& text,
             const TextStyle& style)
{
    RectTransform& r = rect(scene, name, parent, place);
    return r.gameObject().addComponent<Label>([&](Label& l) {
        l.setText(text);
        l.fontSize = style.size;
        l.bold = style.bold;
        l.alignment = style.align;
        l.color = style.color;
        l.horizontalOverflow = style.wrap ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow;
        // Set only on request; otherwise the label keeps its own default for vertical overflow.
        if (style.overflowDown)
            l.verticalOverflow = VerticalOverflow::Overflow;
    });
}

CanvasGroup& fadingPanel(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color color,
                         float alpha)
{
    // The group sits on the panel's own object, so the one alpha covers the background together
    // with whatever is placed under it.
    UiImage& back = panel(scene, name, parent, place, color);
    return back.gameObject().addComponent<CanvasGroup>([&](CanvasGroup& g) { g.alpha = alpha; });
}

namespace
{
Button& buttonFace(Scene& scene, const std::string& name, Transform& parent, const Place& place,
                   const std::string& caption, const ButtonStyle& style)
{
    UiImage& back = image(scene, name, parent, place, style.back, style.sprite);
    // An empty captionName derives the object's name from the button's: "Play" gets a caption
    // called "PlayText". The caption fills the face, so it follows the button's size.
    label(scene, style.captionName.empty() ? name + "Text" : style.captionName, back.transform(), fill(), caption,
          style.text);
    return back.gameObject().addComponent<Button>();
}
} // namespace

Button& button(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& caption,
               std::function<void()> onClick, const ButtonStyle& style)
{
    Button& b = buttonFace(scene, name, parent, place, caption, style);
    b.onClick.addListener(std::move(onClick));
    return b;
}

Button& button(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& caption,
               GameObject& target, const std::string& method, const ButtonStyle& style)
{
    Button& b = buttonFace(scene, name, parent, place, caption, style);
    // Binds by method name on the target object where the other overload stores a callable, so
    // renaming the method means changing this string too.
    b.onClick.bind(target, method);
    return b;
}

Slider& bar(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color fillColor)
{
    UiImage& back = panel(scene, name, parent, place, Color(0.1f, 0.1f, 0.1f, 0.9f));
    // The fill gets a parent rectangle of its own, the area, so the slider can resize the fill
    // within it while the background keeps its size.
    RectTransform& area = rect(scene, name + "Area", back.transform(), fill());
    UiImage& bar = image(scene, name + "Fill", area.transform(), fill(), fillColor, 0, false);
    return back.gameObject().addComponent<Slider>([&](Slider& s) {
        s.fillRect = Ref<RectTransform>(bar.gameObject().getComponent<RectTransform>());
        // A display only: code sets the value, on a scale that ends at 100, and the player cannot
        // drag it.
        s.interactable = false;
        s.setMaxValue(100.0f);
    });
}

Slider& slider(Scene& scene, const std::string& name, Transform& parent, const Place& place, const SliderSpec& spec,
               std::function<void(float)> onChange)
{
    UiImage& back = panel(scene, name, parent, place, spec.back);
    RectTransform& area = rect(scene, name + "Area", back.transform(), fill());
    UiImage& bar = image(scene, name + "Fill", area.transform(), fill(), spec.fill, 0, false);
    RectTransform& slide = rect(scene, name + "HandleArea", back.transform(), fill());
    // Taken from the place's height, so the place needs a fixed height; with a stretched one,
    // size.y is only a difference from the parent. A height of 20 gives a side of 32 and a handle
    // 16 wide and 32 high, taller than the track.
    const float side = place.size.y * 1.6f;
    UiImage& handle =
        image(scene, name + "Handle", slide.transform(), at({0, 0.5f}, {}, {side * 0.5f, side}), spec.handle, 0, false);
    Slider& s = back.gameObject().addComponent<Slider>([&](Slider& s) {
        s.fillRect = Ref<RectTransform>(bar.gameObject().getComponent<RectTransform>());
        s.handleRect = Ref<RectTransform>(handle.gameObject().getComponent<RectTransform>());
        // The limits and the whole-number rule go in before the value, so the starting value meets
        // the final range and not the component's defaults.
        s.setMinValue(spec.min);
        s.setMaxValue(spec.max);
        s.setWholeNumbers(spec.wholeNumbers);
        s.setValueWithoutNotify(spec.value);
    });
    // Attached after the starting value is set, which is itself done without notifying, so
    // building the slider does not call onChange. An empty function is skipped.
    if (onChange)
        s.onValueChanged.addListener(std::move(onChange));
    return s;
}

Toggle& toggle(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& caption,
               bool on, std::function<void(bool)> onChange, const TextStyle& style)
{
    RectTransform& root = rect(scene, name, parent, place);
    // The box is a square as high as the row, so this too needs a place with a fixed height.
    const float side = place.size.y;
    UiImage& box =
        image(scene, name + "Box", root.transform(), at({0, 0.5f}, {side * 0.5f, 0}, {side, side}), kButtonBack);
    // Inset by a fifth of the side: in a box of 40 the mark loses 8 on every edge and is 24
    // across.
    UiImage& mark = image(scene, name + "Check", box.transform(), fill(side * 0.2f), kInk, 0, false);
    // Stretched over the row, then narrowed by 1.3 sides and shifted right by half of that, which
    // moves only the left edge. With a side of 40 the text starts 52 from the left and still ends
    // at the row's right edge.
    label(scene, name + "Label", root.transform(),
          Place{{0, 0}, {1, 1}, {side * 0.65f, 0}, {-side * 1.3f, 0}, {0.5f, 0.5f}}, caption, style);
    Toggle& t = root.gameObject().addComponent<Toggle>([&](Toggle& t) {
        // The mark is the graphic that shows the on state; the box is the one that reacts to the
        // pointer.
        t.graphic = Ref<Graphic>(mark);
        t.targetGraphic = Ref<Graphic>(box);
        t.startOn = on;
    });
    if (onChange)
        t.onValueChanged.addListener(std::move(onChange));
    return t;
}

// Draws a white disc, or a ring when ringWidth is above zero, and returns its texture id for use
// as an image's sprite. Every call registers a new texture, so keep the id to reuse it. The owner
// must outlive the images that use the id, because the texture is released with it.
std::uint32_t roundSprite(GameObject& owner, float ringWidth)
{
    Overlay2D* overlay = owner.scene().runtime().service<Overlay2D>();
    // Without an overlay there is nowhere to register a texture; 0 is the same value the plain
    // images here pass as their sprite.
    if (!overlay)
        return 0;
    constexpr int kSize = 128;
    Image img(kSize, kSize);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            // Distance from the middle to the pixel's centre, as a fraction of the radius: 0 in
            // the middle, 1 on the rim and about 1.4 in the corners, where the alpha below clamps
            // to 0.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // One pixel of soft edge outside, and inside for a ring.
            float a = Mathf::clamp01((1.0f - d) * r);
            // ringWidth is a fraction of the radius. At 0.25 the inner edge lies at d = 0.75:
            // alpha is 0 there and reaches 1 one pixel further out, at 0.75 + 1/64, which leaves a
            // band 16 pixels wide. Taking the smaller alpha keeps the outer edge soft as well.
            if (ringWidth > 0.0f)
                a = std::min(a, Mathf::clamp01((d - (1.0f - ringWidth)) * r));
            uint8_t* p = img.pixel(x, y);
            // Colour is white even where the pixel is transparent, so the shape lives in the alpha
            // alone and the soft edge has no dark fringe.
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * 255.0f));
        }
    const TextureId id = overlay->registerTexture(img);
    // One holder per owner gathers the ids of all its sprites; a second call on the same owner
    // adds to the list instead of adding another component.
    SpriteRelease* holder = owner.getComponent<SpriteRelease>();
    if (!holder)
        holder = &owner.addComponent<SpriteRelease>();
    holder->ids.push_back(id);
    return id;
}

namespace
{
// Shared body of column() and row(). Group can be any component with these spacing, padding and
// child fields, so a new LayoutSpec setting needs to be copied only here.
template <class Group>
Group& linear(Scene& scene, const std::string& name, Transform& parent, const Place& place, const LayoutSpec& spec)
{
    RectTransform& r = rect(scene, name, parent, place);
    return r.gameObject().addComponent<Group>([&](Group& g) {
        g.spacing = spec.spacing;
        g.padding = spec.padding;
        g.childAlignment = spec.childAlignment;
        g.childControlWidth = spec.controlChildWidth;
        g.childControlHeight = spec.controlChildHeight;
        g.childForceExpandWidth = spec.expandChildWidth;
        g.childForceExpandHeight = spec.expandChildHeight;
    });
}
} // namespace

VerticalLayoutGroup& column(Scene& scene, const std::string& name, Transform& parent, const Place& place,
                            const LayoutSpec& spec)
{
    return linear<VerticalLayoutGroup>(scene, name, parent, place, spec);
}

HorizontalLayoutGroup& row(Scene& scene, const std::string& name, Transform& parent, const Place& place,
                           const LayoutSpec& spec)
{
    return linear<HorizontalLayoutGroup>(scene, name, parent, place, spec);
}

GridLayoutGroup& grid(Scene& scene, const std::string& name, Transform& parent, const Place& place, Vec2 cellSize,
                      Vec2 spacing, int columns)
{
    RectTransform& r = rect(scene, name, parent, place);
    return r.gameObject().addComponent<GridLayoutGroup>([&](GridLayoutGroup& g) {
        g.cellSize = cellSize;
        g.spacing = spacing;
        // Zero or a negative count leaves the group's own default constraint in place; a positive
        // one fixes the number of columns and lets the rows grow with the children.
        if (columns > 0)
        {
            g.constraint = GridConstraint::FixedColumnCount;
            g.constraintCount = columns;
        }
    });
}

} // namespace hf::ui
