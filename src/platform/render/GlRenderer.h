#pragma once
// OpenGL 3.3 core or OpenGL ES 3.0 (WebGL 2) drawing of a RenderFrame and the
// 2D layer. Internal to the display: needs a current context, so it exists
// only in drawing runs. GL types appear here as plain integers to keep GL
// headers out. Both targets run the same shaders and calls: nothing here uses
// what WebGL 2 lacks (polygon modes, quads, geometry shaders, buffer mapping,
// border clamping, a default vertex array).
#include "platform/render/Draw2D.h"
#include "platform/render/RenderFrame.h"

#include <memory>
#include <vector>

namespace hf
{

struct DebugLine;

// The shading language the context speaks.
enum class GlDialect
{
    Desktop33, // OpenGL 3.3 core: GLSL 3.30
    Es30,      // OpenGL ES 3.0 and WebGL 2: GLSL ES 3.00
};

struct GlFrameStats
{
    int drawCalls = 0;
    int batches = 0;
    int triangles = 0;
};

class GlRenderer
{
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles shaders and makes shared resources; false (logged) on failure.
    bool init(GlDialect dialect = GlDialect::Desktop33);
    // Builds every shader variant now instead of at first use (no hitch when
    // an effect first shows); false (logged) when one does not build.
    bool buildAllVariants();
    // Draws the scene, effects, debug lines and 2D layer into the output target.
    void render(const RenderFrame& frame, const std::vector<DebugLine>* lines, const Draw2DList* overlay,
                const TextureRegistry* textures, int width, int height);
    // Copies the output target to the window's framebuffer.
    void present(int windowWidth, int windowHeight);
    // The last output as top-row-first RGBA.
    bool readPixels(Image& out);
    const GlFrameStats& stats() const { return stats_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    GlFrameStats stats_;
};

} // namespace hf
