/*
 * Declares the builders and the Place they share, which holds anchors, offset, size and pivot in
 * one value. A caller makes a canvas, then passes its transform, or that of an element already
 * built, as the parent of the next.
 */
#pragma once
// Small builders for screen-space interface elements in canvas units
// (reference 1920 × 1080, y up).
#include "platform/core/Math.h"
#include "platform/render/Font.h"

#include <functional>
#include <string>

namespace hf
{

class Scene;
class Transform;
class RectTransform;
class Label;
class UiImage;
class Button;
class Slider;

namespace ui
{

struct Place
{
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 position{};
    // Added to the span between the anchors: {-40, -40} on a stretched, centred rect leaves a
    // margin of 20 on each side.
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
};

// Stretched over the whole parent.
Place fill();
// at({1, 1}, {-20, -20}, {200, 60}, {1, 1}) sets the rect's top right corner 20 units in from the
// parent's.
Place at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

RectTransform& rect(Scene& scene, const std::string& name, Transform& parent, const Place& place);
RectTransform& canvas(Scene& scene, const std::string& name, int sortingOrder);
UiImage& panel(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color color);
Label& label(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& text,
             float fontSize, TextAlign align = TextAlign::MiddleCenter, Color color = Color::white());
Button& button(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& text,
               std::function<void()> onClick);
// A 0..100 bar.
Slider& bar(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color fillColor);

} // namespace ui

} // namespace hf
