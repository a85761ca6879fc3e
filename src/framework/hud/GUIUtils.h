#pragma once
// Interface pieces made at run time (the hotbar's frame and numbers, the
// drag image): a new object under `parent` at the local position (offset, 0),
// scale one, pivot at its centre.
#include "platform/core/Math.h"
#include "platform/render/Font.h"

#include <string>

namespace hf
{
class Label;
class Transform;
class UiImage;
} // namespace hf

namespace Travane::GUIUtils
{

// An image of `size` (canvas units) centred on the parent's centre + offset.
hf::UiImage& CreateImageUnder(const std::string& name, hf::Transform& parent, hf::Vec2 offset, hf::Vec2 size);
// A text as large as its parent, aligned by `anchor`, moved by offset.
hf::Label& CreateTextUnder(const std::string& name, hf::Transform& parent, hf::TextAlign anchor, hf::Vec2 offset);

} // namespace Travane::GUIUtils
