#pragma once
// The one builder of screen-space interface: every HUD, menu, shop, dialog
// and on-screen control is made of these widgets. Canvas units: reference
// 1920 × 1080, y up; a Place anchors an element in its parent.
//
//   RectTransform& root = ui::canvas(scene, "MenuCanvas", 0);
//   UiImage& back = ui::panel(scene, "Menu", root.transform(), ui::fill(), ui::kShade);
//   ui::label(scene, "Title", back.transform(), ui::at({0.5f, 1}, {0, -120}, {1200, 120}), "HUSHFALL",
//             {.size = 96, .bold = true});
//   ui::button(scene, "PlayButton", back.transform(), ui::at({0.5f, 0.5f}, {}, {420, 96}), "PLAY",
//              [&] { ... });
//   ui::button(scene, "ShopButton", ..., "SHOP", menuObject, "OpenShop");   // a registered method
#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/ui/LayoutGroup.h"

#include <cstdint>
#include <functional>
#include <string>

namespace hf
{

class Button;
class CanvasGroup;
class GameObject;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class Label;
class RectTransform;
class Scene;
class Slider;
class Toggle;
class Transform;
class UiImage;
class VerticalLayoutGroup;

namespace ui
{

struct Place
{
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
};

// Stretched over the whole parent, less `inset` on every side.
Place fill(float inset = 0.0f);
Place at(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

// The palette the game's screens share.
inline const Color kInk{0.86f, 0.82f, 0.74f, 1.0f};
inline const Color kDim{0.62f, 0.58f, 0.52f, 1.0f};
inline const Color kShade{0.02f, 0.015f, 0.015f, 0.88f};
inline const Color kButtonBack{0.16f, 0.15f, 0.14f, 0.95f};
inline const Color kButtonInk{0.92f, 0.88f, 0.8f, 1.0f};
inline const Color kBlood{0.58f, 0.07f, 0.05f, 1.0f};
inline const Color kGold{0.95f, 0.75f, 0.2f, 1.0f};

struct TextStyle
{
    float size = 36.0f;
    TextAlign align = TextAlign::MiddleCenter;
    Color color = Color::white();
    bool bold = false;
    bool wrap = false;         // false: one line running past the rectangle
    bool overflowDown = false; // true: lines past the bottom still show
};

// --- Elements -----------------------------------------------------------------

RectTransform& rect(Scene& scene, const std::string& name, Transform& parent, const Place& place);
// A root canvas on its own object; higher sorting orders draw on top and
// take the pointer first.
RectTransform& canvas(Scene& scene, const std::string& name, int sortingOrder);
// A coloured rectangle (an image without a picture).
UiImage& panel(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color color);
// A picture (a texture of the display's 2D layer, 0: a flat rectangle);
// `catchesPointer` false lets presses through to what lies behind.
UiImage& image(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color color,
               std::uint32_t sprite = 0, bool catchesPointer = true);
Label& label(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& text,
             const TextStyle& style = {});
// A panel with a CanvasGroup: fade it, or make everything below it
// untouchable, through the group.
CanvasGroup& fadingPanel(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color color,
                         float alpha = 1.0f);

// --- Controls -----------------------------------------------------------------

struct ButtonStyle
{
    Color back = kButtonBack;
    TextStyle text{.size = 34.0f, .color = kButtonInk};
    std::string captionName; // the caption's object; empty: the button's name + "Text"
    std::uint32_t sprite = 0;
};

Button& button(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& caption,
               std::function<void()> onClick, const ButtonStyle& style = {});
// Bound by name to a method `target` registered (Component::registerMethod),
// as a scene binds a button to a component's public operation.
Button& button(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& caption,
               GameObject& target, const std::string& method, const ButtonStyle& style = {});

// A 0..100 progress bar the player cannot move.
Slider& bar(Scene& scene, const std::string& name, Transform& parent, const Place& place, Color fillColor);

struct SliderSpec
{
    float min = 0.0f;
    float max = 1.0f;
    float value = 0.0f;
    bool wholeNumbers = false;
    Color fill = kInk;
    Color back{0.1f, 0.1f, 0.1f, 0.9f};
    Color handle{1.0f, 1.0f, 1.0f, 1.0f};
};
// A slider the player drags, with a handle; `onChange` runs when the value changes.
Slider& slider(Scene& scene, const std::string& name, Transform& parent, const Place& place, const SliderSpec& spec,
               std::function<void(float)> onChange = {});

// A box with a check mark and a caption to its right; `onChange` runs when it flips.
Toggle& toggle(Scene& scene, const std::string& name, Transform& parent, const Place& place, const std::string& caption,
               bool on, std::function<void(bool)> onChange = {},
               const TextStyle& style = {.size = 34.0f, .align = TextAlign::MiddleLeft, .color = kInk});

// --- Pictures -----------------------------------------------------------------

// A white disc (a ring when ringWidth > 0, as a fraction of the radius) for
// round controls, registered with the display's 2D layer and released with
// `owner`; 0 (flat squares) when there is no display.
std::uint32_t roundSprite(GameObject& owner, float ringWidth = 0.0f);

// --- Layout groups: the children added below are arranged in order -----------

struct LayoutSpec
{
    float spacing = 0.0f;
    Padding padding;
    TextAlign childAlignment = TextAlign::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool expandChildWidth = false;
    bool expandChildHeight = false;
};
VerticalLayoutGroup& column(Scene& scene, const std::string& name, Transform& parent, const Place& place,
                            const LayoutSpec& spec = {});
HorizontalLayoutGroup& row(Scene& scene, const std::string& name, Transform& parent, const Place& place,
                           const LayoutSpec& spec = {});
// Cells of one size; `columns` 0: as many as the width holds.
GridLayoutGroup& grid(Scene& scene, const std::string& name, Transform& parent, const Place& place, Vec2 cellSize,
                      Vec2 spacing = {}, int columns = 0);

} // namespace ui

} // namespace hf
