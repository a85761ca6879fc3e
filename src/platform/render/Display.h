#pragma once
// The display: a window (SDL2 + OpenGL 3.3 core), an offscreen target (EGL
// surfaceless context, for screenshots without a screen) or a null backend
// for headless runs that creates nothing. Installed as a runtime service; it
// polls window events when a frame begins and draws the active scenes in the
// runtime's render step.
//
// Keys the window handles itself (and still passes on as input): F11 toggles
// fullscreen, F12 saves "hushfall-N.png" into the run's data directory (or
// the working one), F3 shows frame time and draw calls, F4 shows DebugLines.
#include "platform/core/Runtime.h"

#include <string>

namespace hf
{

struct DisplayConfig
{
    bool headless = true;
    bool offscreen = false;
    // Offscreen only: an OpenGL ES 3.0 context, the API a browser's WebGL 2
    // offers, instead of OpenGL 3.3 core.
    bool openGlEs = false;
    int width = 1280;
    int height = 720;
    bool vsync = true;
    std::string title = "Hushfall";
};

// Adds the display (and an Overlay2D and DebugLines when absent). False, with
// an error line, when the window or context cannot be made.
bool installDisplay(Runtime& runtime, const DisplayConfig& config);
// Writes the last drawn frame as PNG. False, with an error line, when there is
// no drawing display or the file cannot be written.
bool saveScreenshot(Runtime& runtime, const std::string& pngPath);

struct Image;

// Builds every shader variant of the drawing display now rather than when an
// effect first needs it; false (logged) without one or when one fails.
bool prepareShaders(Runtime& runtime);

// The last drawn frame as top-row-first RGBA; false without a drawing display.
bool captureFrame(Runtime& runtime, Image& out);

struct DisplayStats
{
    bool drawing = false; // a GL backend is installed
    int width = 0, height = 0;
    int drawCalls = 0; // last frame
    int batches = 0;   // material-and-mesh groups drawn
    int triangles = 0;
    double frameMs = 0.0; // time between the last two frames
};
DisplayStats displayStats(Runtime& runtime);
// Waits until the GPU has finished the frames drawn so far (for timing).
void finishFrames(Runtime& runtime);

// Writes RGBA pixels as PNG; false (logged) when the file cannot be written.
bool writePng(const std::string& path, const Image& image);

} // namespace hf
