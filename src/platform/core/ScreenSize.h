#pragma once
// The size of the drawable area (the window or offscreen target) in pixels.
// The display's 2D layer implements it; input reads it through the runtime,
// so input knows nothing of rendering.
namespace hf
{

class ScreenSize
{
public:
    virtual ~ScreenSize() = default;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

} // namespace hf
