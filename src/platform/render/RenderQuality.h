#pragma once
// What the graphics quality level changes in a drawn frame. A runtime
// service; without one every frame is drawn at the highest level.
//   0 low:    no shadows, no particles or trails, at most 3 lights, the
//             world drawn at half resolution
//   1 medium: shadows, particles and trails, at most 5 lights, the world
//             at three quarters of the resolution
//   2 high:   everything (the frame's full light count), full resolution
// The interface is always drawn at full resolution.
// Levels outside 0..2 draw as the nearest one.
#include "platform/core/Runtime.h"

namespace hf
{

struct RenderFrame;

struct QualitySettings
{
    bool shadows = true;
    bool particles = true;
    int maxLights = 8;
    float resolutionScale = 1.0f; // of the world's render target, per axis
};

QualitySettings qualitySettingsFor(int level);

class RenderQuality : public RuntimeService
{
public:
    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }

private:
    int level_ = 2;
};

// Drops what the quality level leaves out of a gathered frame.
void applyQuality(RenderFrame& frame, const QualitySettings& quality);

} // namespace hf
