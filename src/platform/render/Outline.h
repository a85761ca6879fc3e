#pragma once
// Outline highlight around an object's mesh renderers.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

enum class OutlineVisibility
{
    Normal,      // hidden behind other geometry
    AlwaysOnTop, // seen through walls
};

// Outlines the mesh renderers of its object and its descendants.
class Outline : public Component
{
    HF_COMPONENT(Outline)
public:
    Color outlineColor = Color::white();
    float outlineWidth = 3.0f; // pixels
    OutlineVisibility visibility = OutlineVisibility::Normal;
};

} // namespace hf
