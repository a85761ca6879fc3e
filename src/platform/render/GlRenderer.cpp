/*
 * Draws one RenderFrame with OpenGL into offscreen targets and hands the result to a window or an
 * Image. A frame uploads its instance matrices first, then fills the shadow map, the scene and the
 * outline mask, combines them in the post pass and lays the 2D overlay on top. Meshes and textures
 * are uploaded on first use, uploaded again when their version changes, and dropped after a long
 * idle time. init has to succeed before render, with the context current in these calls and in the
 * destructor. Many methods count on GL state left by the one before, so their order matters.
 */
#include "platform/render/GlRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace hf
{

namespace
{
#include "platform/render/GlShaders.inc"

constexpr int kShadowSize = 1024;
constexpr int kEvictAfterFrames = 600;
// Depth range of in-front items; the world starts behind it (a wall even
// 0.1 m from a 0.05 m near plane lies at 0.5).
constexpr float kInFrontDepth = 0.02f;

// The first lines of every shader: the language version and, on OpenGL ES
// (WebGL 2), the precisions that language leaves without a default.
std::string shaderHeader(GlDialect dialect)
{
    if (dialect == GlDialect::Es30)
        return "#version 300 es\n"
               "precision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// Gives 0 on failure, after logging the driver's message under name; Program::build tests for it.
// The shader object is freed here in that case, otherwise it belongs to the caller.
GLuint compile(GLenum type, const std::string& source, const char* name)
{
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::error(std::string("Render: shader '") + name + "' does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A linked shader program with its uniform locations remembered. The set overloads write to
// whichever program is current in OpenGL, not to id_, so use() must come first. Values stay with
// the program until set again, even while another one is in use.
class Program
{
public:
    bool build(const std::string& vs, const std::string& fs, const char* name)
    {
        GLuint v = compile(GL_VERTEX_SHADER, vs, name), f = compile(GL_FRAGMENT_SHADER, fs, name);
        if (!v || !f)
            return false;
        id_ = glCreateProgram();
        glAttachShader(id_, v);
        glAttachShader(id_, f);
        glLinkProgram(id_);
        glDeleteShader(v);
        glDeleteShader(f);
        GLint ok = 0;
        glGetProgramiv(id_, GL_LINK_STATUS, &ok);
        if (!ok)
        {
            char log[2048];
            glGetProgramInfoLog(id_, sizeof log, nullptr, log);
            Log::error(std::string("Render: shader '") + name + "' does not link: " + log);
            return false;
        }
        linked_ = true;
        return true;
    }
    void destroy()
    {
        if (id_)
            glDeleteProgram(id_);
        id_ = 0;
    }
    void use() const { glUseProgram(id_); }
    bool ok() const { return linked_; }
    // Asks the driver once per name. A uniform the compiler dropped from this variant gets -1,
    // which is cached like any other and which glUniform calls ignore, so callers may set uniforms
    // a variant doesn't use.
    GLint loc(const char* name)
    {
        auto it = locations_.find(name);
        if (it != locations_.end())
            return it->second;
        GLint l = glGetUniformLocation(id_, name);
        locations_.emplace(name, l);
        return l;
    }
    void set(const char* n, int v) { glUniform1i(loc(n), v); }
    void set(const char* n, float v) { glUniform1f(loc(n), v); }
    void set(const char* n, Vec2 v) { glUniform2f(loc(n), v.x, v.y); }
    void set(const char* n, Vec3 v) { glUniform3f(loc(n), v.x, v.y, v.z); }
    void set(const char* n, Vec4 v) { glUniform4f(loc(n), v.x, v.y, v.z, v.w); }
    void set(const char* n, Color c) { glUniform4f(loc(n), c.r, c.g, c.b, c.a); }
    void set(const char* n, const Mat4& m) { glUniformMatrix4fv(loc(n), 1, GL_FALSE, m.data()); }

private:
    GLuint id_ = 0;
    bool linked_ = false;
    std::unordered_map<std::string, GLint> locations_;
};

struct GpuMesh
{
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
};

struct GpuTexture
{
    GLuint id = 0;
    uint32_t version = 0;
    uint64_t lastUsed = 0;
};

// Uploads an image and leaves the new texture bound on the active unit, so callers select their
// unit first. With srgb the hardware turns the stored colours into linear ones when sampling;
// alpha is left as it is.
GLuint makeTexture(const Image& img, bool srgb, bool mipmaps, bool repeat)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, img.w, img.h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 img.rgba.data());
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps)
    {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return t;
}

// Storage without contents for a pass to render into. The filters are set because OpenGL's default
// minifying filter wants mipmaps, and without them the texture couldn't be sampled. The texture
// stays bound, and callers adjust its parameters right after the call.
GLuint makeTarget(GLint internalFormat, GLenum format, GLenum type, int w, int h)
{
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, type, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Soft across v, even along u: the default look of trails.
Image softStrip(int size)
{
    Image img(4, size);
    for (int y = 0; y < size; ++y)
    {
        // Texel centre mapped to -1..1 across the strip. With size 32, row 0 gives d = -0.969 and
        // alpha 15, row 16 gives d = 0.031 and alpha 254.
        float d = (float(y) + 0.5f) / float(size) * 2 - 1;
        uint8_t a = uint8_t(Mathf::clamp01(1.0f - d * d) * 255.0f);
        for (int x = 0; x < 4; ++x)
        {
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = a;
        }
    }
    return img;
}

// White disc whose alpha is the square of the distance left to the rim: halfway out a is 0.5, and
// a * a * 255 stores 63. Beyond the rim, in the corners, clamp01 keeps it at 0.
Image softDisc(int size)
{
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            float dx = (float(x) + 0.5f) / float(size) * 2 - 1, dy = (float(y) + 0.5f) / float(size) * 2 - 1;
            float a = Mathf::clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * a * 255.0f);
        }
    return img;
}

} // namespace

// Holds the GL objects and the caches, and runs the passes. render drives the drawing methods;
// they pass state on through litp, the bound framebuffer and viewport, and the matrices in the
// instance buffer.
struct GlRenderer::Impl
{
    // Variants by feature: the software rasteriser pays for every branch, so
    // effects that are off must not be in the shader at all.
    Program litVariants[2];                        // without, with the spot shadow
    std::unordered_map<int, Program> postVariants; // by PostFeature bits, built on first use
    // The lit variant for this frame, chosen in render. setMaterial, setLights and drawLitBatches
    // write their uniforms through it, so it must be the program in use when they run.
    Program* litp = &litVariants[0];
    Program depth, sprite, line, ui;
    GLuint instanceVbo = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    // Has no attributes: the core profile wants a vertex array bound even for the post pass, which
    // draws three vertices without any buffer.
    GLuint emptyVao = 0;
    GLuint whiteTex = 0, discTex = 0, stripTex = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint maskFbo = 0, maskColor = 0;
    GLuint outFbo = 0, outColor = 0;
    GLuint shadowFbo = 0, shadowDepth = 0;
    int width = 0, height = 0;             // the screen's target: post pass and interface
    int sceneWidth = 0, sceneHeight = 0;   // the world's, smaller at lower quality
    GlDialect dialect = GlDialect::Desktop33;
    uint64_t frameNo = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<TextureId, GpuTexture> uiTextures;
    std::vector<float> instanceData;
    GlFrameStats* stats = nullptr;

    bool initialised = false;

    // Without init there is nothing to free and perhaps no context, so GL isn't called.
    ~Impl()
    {
        if (initialised)
            release();
    }

    void release()
    {
        for (auto& [k, m] : meshes)
            freeMesh(m);
        meshes.clear();
        for (auto& [k, t] : textures)
            glDeleteTextures(1, &t.id);
        textures.clear();
        for (auto& [k, t] : uiTextures)
            glDeleteTextures(1, &t.id);
        uiTextures.clear();
        freeTargets();
        GLuint bufs[] = {instanceVbo, spriteVbo, uiVbo};
        glDeleteBuffers(3, bufs);
        GLuint vaos[] = {spriteVao, uiVao, emptyVao};
        glDeleteVertexArrays(3, vaos);
        GLuint texs[] = {whiteTex, discTex, stripTex, shadowDepth};
        glDeleteTextures(4, texs);
        if (shadowFbo)
            glDeleteFramebuffers(1, &shadowFbo);
        for (Program* p : {&depth, &sprite, &line, &ui})
            p->destroy();
        for (Program& p : litVariants)
            p.destroy();
        for (auto& [k, p] : postVariants)
            p.destroy();
    }

    static void freeMesh(GpuMesh& m)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }

    // Zeroes the ids as well, because present and readPixels take outFbo == 0 to mean there is no
    // picture.
    void freeTargets()
    {
        GLuint fbos[] = {sceneFbo, maskFbo, outFbo};
        glDeleteFramebuffers(3, fbos);
        GLuint texs[] = {sceneColor, sceneDepth, maskColor, outColor};
        glDeleteTextures(4, texs);
        sceneFbo = maskFbo = outFbo = sceneColor = sceneDepth = maskColor = outColor = 0;
    }

    // One source for both targets: the header and the variant's defines go first.
    bool build(Program& p, const std::string& vs, const std::string& fs, const char* name,
               const std::string& defines = {})
    {
        // The #version line has to come first in a shader, so defines go between it and the
        // source.
        const std::string head = shaderHeader(dialect) + defines;
        return p.build(head + vs, head + fs, name);
    }

    // Builds shaders, shared buffers and the shadow target; false if one of these fails, with the
    // cause logged. initialised is set at the top so that the destructor also frees what a failed
    // run had made.
    bool init(GlDialect target)
    {
        initialised = true;
        dialect = target;
        std::string fog = kFogFunction;
        std::string litFs = std::string(kLitFragmentHead) + fog + kLitFragmentBody;
        if (!build(litVariants[0], kLitVertex, litFs, "lit") ||
            !build(litVariants[1], kLitVertex, litFs, "lit+shadow", "#define SHADOW\n"))
            return false;
        if (!postProgram(0))
            return false;
        if (!build(depth, kDepthVertex, kFlatFragment, "depth") ||
            !build(sprite, kSpriteVertex, std::string(kSpriteFragmentHead) + fog + kSpriteFragmentBody, "sprite") ||
            !build(line, kLineVertex, kLineFragment, "line") || !build(ui, k2DVertex, k2DFragment, "2d"))
            return false;
        glGenBuffers(1, &instanceVbo);
        glGenVertexArrays(1, &emptyVao);
        // Sprites and lines share one vertex layout: position, uv, colour.
        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, uv));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, color));
        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // Interface vertices are 8 floats or 32 bytes: position at 0, uv at 8, colour at 16.
        // draw2D writes them in this order.
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)(4 * sizeof(float)));
        glBindVertexArray(0);

        Image white(1, 1);
        white.rgba = {255, 255, 255, 255};
        whiteTex = makeTexture(white, false, false, true);
        discTex = makeTexture(softDisc(64), false, true, false);
        stripTex = makeTexture(softStrip(32), false, false, false);

        shadowDepth = makeTarget(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, kShadowSize, kShadowSize);
        // With a compare mode, sampling returns the outcome of a depth test against the map
        // instead of the stored depth. Acts on shadowDepth, which makeTarget left bound.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        const GLenum none = GL_NONE; // OpenGL ES has glDrawBuffers only
        // There is no colour attachment, so drawing and reading colour are both switched off;
        // otherwise a driver may call the framebuffer incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok)
            Log::error("Render: shadow target is incomplete");
        return ok;
    }

    // Makes the offscreen targets anew when a size changes. The scene may be smaller than the
    // screen (sw x sh against w x h), while outColor has the full screen size.
    bool ensureTargets(int w, int h, int sw, int sh)
    {
        if (w == width && h == height && sw == sceneWidth && sh == sceneHeight && outFbo)
            return true;
        freeTargets();
        width = w;
        height = h;
        sceneWidth = sw;
        sceneHeight = sh;
        sceneColor = makeTarget(GL_RGBA16F, GL_RGBA, GL_FLOAT, sw, sh);
        if (!renderable(sceneColor))
        {
            // OpenGL ES and WebGL 2 draw into half floats only with an
            // extension; without it light above white clips.
            glDeleteTextures(1, &sceneColor);
            sceneColor = makeTarget(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, sw, sh);
        }
        sceneDepth = makeTarget(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, sw, sh);
        // Overrides makeTarget's linear filter: OpenGL ES can't sample a plain depth texture with
        // it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        maskColor = makeTarget(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, sw, sh);
        // Mask alpha holds an outline width, and a blend of neighbouring texels would give widths
        // that no item has.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        outColor = makeTarget(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, w, h);
        bool ok = true;
        auto fbo = [&](GLuint& f, GLuint color, GLuint depthTex) {
            glGenFramebuffers(1, &f);
            glBindFramebuffer(GL_FRAMEBUFFER, f);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
            if (depthTex)
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex, 0);
            ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        };
        fbo(sceneFbo, sceneColor, sceneDepth);
        // Same depth texture as the scene, so hidden parts of an item can be left out of the mask.
        // maskColor has the scene's size to match it.
        fbo(maskFbo, maskColor, sceneDepth);
        fbo(outFbo, outColor, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok)
            Log::error("Render: offscreen targets are incomplete");
        return ok;
    }

    static bool renderable(GLuint color)
    {
        GLuint f = 0;
        glGenFramebuffers(1, &f);
        glBindFramebuffer(GL_FRAMEBUFFER, f);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &f);
        return ok;
    }

    // Finds or uploads the mesh. An entry starts with vao 0; a changed version refills the same
    // buffers, so a mesh edited in place must raise its version to be seen. Missing normals become
    // up and missing uvs zero. Touching lastUsed on each call keeps the entry from eviction.
    GpuMesh& gpuMesh(const Mesh& mesh)
    {
        GpuMesh& g = meshes[mesh.serial()];
        g.lastUsed = frameNo;
        if (g.vao && g.version == mesh.version())
            return g;
        if (!g.vao)
        {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
        }
        g.version = mesh.version();
        size_t n = mesh.positions.size();
        std::vector<float> v(n * 8);
        for (size_t i = 0; i < n; ++i)
        {
            Vec3 p = mesh.positions[i];
            Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up();
            Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
            float* o = &v[i * 8];
            o[0] = p.x, o[1] = p.y, o[2] = p.z, o[3] = nn.x, o[4] = nn.y, o[5] = nn.z, o[6] = uv.x, o[7] = uv.y;
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)(6 * sizeof(float)));
        // The vertex array remembers its index buffer, so this bind has to come while g.vao is
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                     GL_STATIC_DRAW);
        g.indexCount = GLsizei(mesh.indices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // Attributes 3 to 6 take the four columns of the model matrix and step once per instance.
        // Their pointers are set at each draw in drawInstanced, because the offset changes.
        for (int c = 0; c < 4; ++c)
        {
            glEnableVertexAttribArray(GLuint(3 + c));
            glVertexAttribDivisor(GLuint(3 + c), 1);
        }
        glBindVertexArray(0);
        return g;
    }

    // Null or empty gives the white texture. A new version replaces the GL texture, so the id
    // mustn't be kept across frames. An upload binds on the active unit, so select the unit before
    // calling.
    GLuint gpuTexture(const Texture* tex)
    {
        if (!tex || tex->image().empty())
            return whiteTex;
        GpuTexture& g = textures[tex->serial()];
        g.lastUsed = frameNo;
        if (g.id && g.version == tex->version())
            return g.id;
        if (g.id)
            glDeleteTextures(1, &g.id);
        g.id = makeTexture(tex->image(), true, tex->mipmaps, tex->wrap == TextureWrap::Repeat);
        g.version = tex->version();
        return g.id;
    }

    // Like gpuTexture, but for the interface: keyed by registry id, where 0 means no texture, and
    // uploaded without sRGB decoding. A missing registry or an empty image gives white.
    GLuint uiTexture(TextureId id, const TextureRegistry* registry)
    {
        const Image* img = registry && id ? registry->find(id) : nullptr;
        if (!img || img->empty())
            return whiteTex;
        GpuTexture& g = uiTextures[id];
        g.lastUsed = frameNo;
        uint32_t version = registry->version(id);
        if (g.id && g.version == version)
            return g.id;
        if (g.id)
            glDeleteTextures(1, &g.id);
        g.id = makeTexture(*img, false, true, false);
        g.version = version;
        return g.id;
    }

    // Looks every 120 frames, so an entry goes 601 to 720 frames after its last use. If it is
    // needed again, the lookup makes a fresh entry with id 0 and uploads anew. Runs at the end of
    // render, when no reference into the maps is held.
    void evictUnused()
    {
        if (frameNo % 120 != 0)
            return;
        for (auto it = meshes.begin(); it != meshes.end();)
            if (frameNo - it->second.lastUsed > kEvictAfterFrames)
            {
                freeMesh(it->second);
                it = meshes.erase(it);
            }
            else
                ++it;
        auto evict = [&](auto& map) {
            for (auto it = map.begin(); it != map.end();)
                if (frameNo - it->second.lastUsed > kEvictAfterFrames)
                {
                    glDeleteTextures(1, &it->second.id);
                    it = map.erase(it);
                }
                else
                    ++it;
        };
        evict(textures);
        evict(uiTextures);
    }

    // Appends the items' matrices; returns the first instance index.
    size_t pushInstances(const std::vector<DrawItem>& items)
    {
        size_t first = instanceData.size() / 16;
        for (const DrawItem& i : items)
            instanceData.insert(instanceData.end(), i.model.data(), i.model.data() + 16);
        return first;
    }

    // Draws count copies of the mesh with matrices from firstInstance on. OpenGL 3.3 and ES 3.0
    // have no base-instance draw, so the attribute pointers move instead: instance 3 starts at 3 *
    // 64 = 192 bytes, its columns at 192, 208, 224 and 240. Leaves instanceVbo bound to
    // GL_ARRAY_BUFFER.
    void drawInstanced(const Mesh& mesh, size_t firstInstance, size_t count)
    {
        GpuMesh& g = gpuMesh(mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        size_t offset = firstInstance * 16 * sizeof(float);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                                  (void*)(offset + size_t(c) * 4 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
        ++stats->drawCalls;
        stats->triangles += int(count) * g.indexCount / 3;
    }

    // p must be in use. Modes are 0 for none, 1 for linear, 2 for exponential and 3 for what
    // remains.
    void setFog(Program& p, const RenderFrame& f)
    {
        int mode = !f.fog ? 0 : f.fogMode == FogMode::Linear ? 1 : f.fogMode == FogMode::Exponential ? 2 : 3;
        p.set("uFogMode", mode);
        p.set("uFog", Vec3{f.fogDensity, f.fogStart, f.fogEnd});
        p.set("uFogColor", Vec3{f.fogColor.r, f.fogColor.g, f.fogColor.b});
    }

    // World to the spot light's clip space. Two degrees more than the cone keep its rim off the
    // map's edge, and the cap of 170 keeps the perspective finite: 60 becomes 62, 175 becomes 170.
    Mat4 shadowMatrix(const LightData& l) const
    {
        Mat4 proj = Mat4::perspective(std::min(170.0f, l.spotAngle + 2.0f), 1.0f, 0.05f, l.range);
        // A light pointing nearly straight up or down would be parallel to the usual up vector,
        // which then couldn't fix the roll.
        Vec3 up = std::fabs(l.direction.y) > 0.99f ? Vec3::forward() : Vec3::up();
        return proj * viewMatrix(l.position, Quat::lookRotation(l.direction, up));
    }

    // Needs f.shadowLight to index f.lights. Fills the shadow map and hands back the matrix it
    // used, so that setLights can pass the same one to the lit shader.
    void shadowPass(const RenderFrame& f, size_t firstInstance, Mat4& outMatrix)
    {
        const LightData& l = f.lights[size_t(f.shadowLight)];
        outMatrix = shadowMatrix(l);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_CULL_FACE);
        // Pushes the stored depth slightly away from the light, so that surfaces don't shadow
        // themselves through rounding. Switched off again below, or it would shift the scene's
        // depth.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        depth.use();
        depth.set("uViewProj", outMatrix);
        depth.set("uColor", Color::white());
        for (const DrawBatch& b : f.shadowBatches)
            drawInstanced(*b.mesh, firstInstance + b.first, b.count);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Loads one material into litp: colours go to linear first, and properties the material lacks
    // take the default given here. setSplat moves the active unit, so unit 0 is selected after it,
    // and gpuTexture is called with that unit active because an upload binds there.
    void setMaterial(const Material& m)
    {
        Color base = toLinear(m.color());
        litp->set("uBaseColor", base);
        Color e = toLinear(m.getColor("_EmissionColor", Color::black()));
        litp->set("uEmission", Vec3{e.r, e.g, e.b});
        litp->set("uSmoothness", Mathf::clamp01(m.getFloat("_Smoothness", 0.2f)));
        litp->set("uUnlit", m.getFloat("_Unlit", 0.0f));
        litp->set("uRim", Mathf::clamp01(m.getFloat("_LineTransparency", 0.0f)) * 0.6f);
        Vec2 s = m.getTextureScale("_BaseColorMap"), o = m.getTextureOffset("_BaseColorMap");
        litp->set("uUvST", Vec4{s.x, s.y, o.x, o.y});
        setSplat(m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpuTexture(m.mainTexture().get()));
        glDisable(GL_CULL_FACE);
        if (!m.doubleSided)
            glEnable(GL_CULL_FACE);
    }

    // A terrain's layers and weights on units 2 to 6 (see Terrain.h).
    void setSplat(const Material& m)
    {
        int layers = std::clamp(int(m.getFloat("_SplatLayers", 0.0f)), 0, 4);
        litp->set("uSplatLayers", layers);
        if (layers == 0)
            return;
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, gpuTexture(m.getTexture("_SplatMap").get()));
        static const char* slots[] = {"_Layer0", "_Layer1", "_Layer2", "_Layer3"};
        float scales[8] = {};
        for (int l = 0; l < 4; ++l)
        {
            const char* slot = slots[l];
            glActiveTexture(GLenum(GL_TEXTURE3 + l));
            // Slots past the count get white, so these units don't keep a texture of an earlier
            // material.
            glBindTexture(GL_TEXTURE_2D, gpuTexture(l < layers ? m.getTexture(slot).get() : nullptr));
            Vec2 s = m.getTextureScale(slot);
            scales[l * 2] = s.x, scales[l * 2 + 1] = s.y;
        }
        glUniform2fv(litp->loc("uLayerScale"), 4, scales);
    }

    // Packs the lights into uniform arrays sized for eight: position and type, direction and
    // range, colour, and the cone's cosines. Type is 0 for directional, 1 for point and 2 for the
    // rest. The light at index 2 thus has its range in dir[11].
    void setLights(const RenderFrame& f, const Mat4& shadowVP)
    {
        litp->set("uAmbient", Vec3{f.ambient.r, f.ambient.g, f.ambient.b});
        int n = int(f.lights.size());
        litp->set("uLightCount", n);
        float pos[32] = {}, dir[32] = {}, col[24] = {}, cone[16] = {};
        for (int i = 0; i < n; ++i)
        {
            const LightData& l = f.lights[size_t(i)];
            float type = l.type == LightType::Directional ? 0.0f : l.type == LightType::Point ? 1.0f : 2.0f;
            pos[i * 4 + 0] = l.position.x, pos[i * 4 + 1] = l.position.y, pos[i * 4 + 2] = l.position.z;
            pos[i * 4 + 3] = type;
            Vec3 d = l.direction.normalized();
            dir[i * 4 + 0] = d.x, dir[i * 4 + 1] = d.y, dir[i * 4 + 2] = d.z, dir[i * 4 + 3] = l.range;
            col[i * 3 + 0] = l.color.x, col[i * 3 + 1] = l.color.y, col[i * 3 + 2] = l.color.z;
            cone[i * 2 + 0] = l.cosOuter, cone[i * 2 + 1] = l.cosInner;
        }
        glUniform4fv(litp->loc("uLightPos"), 8, pos);
        glUniform4fv(litp->loc("uLightDir"), 8, dir);
        glUniform3fv(litp->loc("uLightColor"), 8, col);
        glUniform2fv(litp->loc("uLightCone"), 8, cone);
        litp->set("uShadowLight", f.shadowLight);
        litp->set("uShadowMatrix", shadowVP);
        // Each sampler gets a unit of its own even when a material doesn't need it, because OpenGL
        // refuses a draw when samplers of two types share a unit, and all of them start out at 0.
        litp->set("uShadowMap", 1);
        litp->set("uBaseMap", 0);
        litp->set("uSplatMap", 2);
        static const char* layers[] = {"uLayer0", "uLayer1", "uLayer2", "uLayer3"};
        for (int l = 0; l < 4; ++l)
            litp->set(layers[l], 3 + l);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glActiveTexture(GL_TEXTURE0);
    }

    // litp must be in use and setLights done. Callers set depth and blend state; for blended
    // batches this picks the blend function, adding for additive materials and mixing by alpha for
    // the others. firstInstance is where the batch list's items start, and b.first counts from
    // there.
    void drawLitBatches(const std::vector<DrawBatch>& batches, size_t firstInstance, bool blended)
    {
        for (const DrawBatch& b : batches)
        {
            const Material& m = *b.material;
            if (blended)
            {
                if (m.additive)
                    glBlendFunc(GL_ONE, GL_ONE);
                else
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            setMaterial(m);
            litp->set("uShell", 0.0f);
            litp->set("uFlatColor", Color::clear());
            drawInstanced(*b.mesh, firstInstance + b.first, b.count);
            ++stats->batches;
            float shell = m.getFloat("_ASEOutlineWidth", 0.0f);
            if (shell > 0.0f && !blended)
            {
                // Inverted hull: the grown back faces show around the silhouette.
                glEnable(GL_CULL_FACE);
                // The culled face is put back after the draw, since setMaterial switches culling
                // on and off but doesn't choose the face.
                glCullFace(GL_FRONT);
                litp->set("uShell", shell);
                litp->set("uFlatColor",
                          toLinear(m.getColor("_OutlineColor", Color(1.0f, 0.85f, 0.3f))).withAlpha(1.0f));
                drawInstanced(*b.mesh, firstInstance + b.first, b.count);
                glCullFace(GL_BACK);
            }
        }
    }

    // In a sliver of the depth range in front of everything: the world never
    // covers these, and they still hide each other correctly.
    void drawInFront(const RenderFrame& f, size_t firstInstance)
    {
        if (f.inFrontBatches.empty())
            return;
        // Maps these depths into 0 to 0.02. The usual range comes back afterwards, or the later
        // passes would be squeezed too.
        glDepthRangef(0.0f, kInFrontDepth);
        drawLitBatches(f.inFrontBatches, firstInstance, false);
        glDepthRangef(0.0f, 1.0f);
    }

    void drawSprites(const RenderFrame& f)
    {
        if (f.sprites.empty())
            return;
        sprite.use();
        sprite.set("uViewProj", f.viewProjection);
        sprite.set("uCameraPos", f.cameraPosition);
        sprite.set("uTex", 0);
        setFog(sprite, f);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glDisable(GL_CULL_FACE);
        for (const SpriteBatch& b : f.sprites)
        {
            if (b.vertices.empty())
                continue;
            // Without a material a batch is additive, untinted and uses a built-in texture: the
            // strip for ribbons, the disc otherwise.
            bool additive = !b.material || b.material->additive;
            glBlendFunc(additive ? GL_ONE : GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            sprite.set("uAdditive", additive ? 1.0f : 0.0f);
            sprite.set("uTint", b.material ? toLinear(b.material->color()) : Color::white());
            glActiveTexture(GL_TEXTURE0);
            GLuint fallback = b.ribbon ? stripTex : discTex;
            GLuint tex =
                b.material && b.material->mainTexture() ? gpuTexture(b.material->mainTexture().get()) : fallback;
            glBindTexture(GL_TEXTURE_2D, tex);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(SpriteVertex)), b.vertices.data(),
                         GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(b.vertices.size()));
            ++stats->drawCalls;
        }
    }

    // Two vertices a line in the sprite layout, with the uv left zero. Depth testing is off, so
    // lines show through walls; the passes after it set their own depth state.
    void drawLines(const RenderFrame& f, const std::vector<DebugLine>& lines)
    {
        if (lines.empty())
            return;
        std::vector<SpriteVertex> v;
        v.reserve(lines.size() * 2);
        for (const DebugLine& l : lines)
        {
            v.push_back({l.a, {}, l.color});
            v.push_back({l.b, {}, l.color});
        }
        line.use();
        line.set("uViewProj", f.viewProjection);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(SpriteVertex)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, GLsizei(v.size()));
        ++stats->drawCalls;
    }

    // Draws the outlined items flat into the mask, colour in rgb and width in alpha. It keeps the
    // viewport of the scene pass, which has the same size. firsts holds one first instance per
    // outline, in the order of f.outlines.
    void outlineMask(const RenderFrame& f, const std::vector<size_t>& firsts)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, maskFbo);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // sceneDepth is shared and the post pass still reads it, so the mask mustn't write it.
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        depth.use();
        depth.set("uViewProj", f.viewProjection);
        for (size_t o = 0; o < f.outlines.size(); ++o)
        {
            const OutlineData& d = f.outlines[o];
            if (d.visibility == OutlineVisibility::AlwaysOnTop)
                glDisable(GL_DEPTH_TEST);
            else
            {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GL_LEQUAL);
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Pulls the items towards the viewer, so that they pass against their own depth
                // already in the buffer.
                glPolygonOffset(-1.0f, -4.0f);
            }
            // Width 8 becomes 8 / 32 = 0.25; 32 and more become 1. The floor of 1 / 255 is the
            // smallest step the 8-bit alpha can hold, so even a width of 0 leaves a mark.
            depth.set("uColor",
                      Color(d.color.r, d.color.g, d.color.b, Mathf::clamp(d.width / 32.0f, 1.0f / 255.0f, 1.0f)));
            for (size_t i = 0; i < d.items.size(); ++i)
                drawInstanced(*d.items[i].mesh, firsts[o] + i, 1);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
        glDepthMask(GL_TRUE);
    }

    // Bits that combine into a key for postVariants. Their order must match names in postProgram.
    enum PostFeature
    {
        Lens = 1,
        DepthOfField = 2,
        OutlineEdges = 4,
        Filter = 8,
        Bright = 16,
        VignetteOn = 32,
    };

    // Finds or builds the variant for a set of bits, null if it doesn't build. Key 5, Lens with
    // OutlineEdges, compiles with LENS and OUTLINE defined. A combination seen for the first time
    // compiles in the middle of a frame unless buildAllVariants ran before.
    Program* postProgram(int features)
    {
        auto it = postVariants.find(features);
        if (it != postVariants.end())
            return it->second.ok() ? &it->second : nullptr; // a broken variant is reported once
        static const char* names[] = {"LENS", "DOF", "OUTLINE", "FILTER", "BRIGHT", "VIGNETTE"};
        std::string defs;
        for (int b = 0; b < 6; ++b)
            if (features & (1 << b))
                defs += std::string("#define ") + names[b] + "\n";
        // The entry is made before the build, so a failed one stays with ok() false and isn't
        // tried again every frame.
        Program& p = postVariants[features];
        return build(p, kFullscreenVertex, kPostFragment, "post", defs) ? &p : nullptr;
    }

    bool buildAllVariants()
    {
        bool ok = litVariants[0].ok() && litVariants[1].ok();
        // postProgram stands before && ok, so building goes on after a failure and each broken
        // variant gets logged.
        for (int features = 0; features < 64; ++features)
            ok = postProgram(features) != nullptr && ok;
        return ok;
    }

    // Turns the scene into the final picture in outColor, first without outlines over the whole
    // screen. sceneDepth can be sampled here because outFbo has no depth attachment.
    void postPass(const RenderFrame& f, float maxOutline)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        const EffectSettings& e = f.effects;
        int features = (e.lensDistortion ? Lens : 0) | (e.depthOfField ? DepthOfField : 0) |
                       (e.colorFilter ? Filter : 0) | (e.brightness ? Bright : 0) | (e.vignette ? VignetteOn : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, sceneDepth);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, maskColor);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(emptyVao);
        runPost(f, features, maxOutline);
        if (maxOutline <= 0.0f)
            return;
        // The edge search is costly, so it runs again only over the outlines' area.
        const Vec4& a = f.outlineArea;
        // outlineArea is in fractions of the screen, from the bottom left like glScissor. At width
        // 800, x from 0.25 to 0.5 gives 200 to 401: the + 1 takes in a partly covered last pixel.
        int x0 = std::max(0, int(a.x * float(width))), y0 = std::max(0, int(a.y * float(height)));
        int x1 = std::min(width, int(a.z * float(width)) + 1), y1 = std::min(height, int(a.w * float(height)) + 1);
        if (x1 <= x0 || y1 <= y0)
            return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, x1 - x0, y1 - y0);
        // Blending is off, so this replaces the pixels inside the rectangle; it needs the other
        // features too, or they would be lost there.
        runPost(f, features | OutlineEdges, maxOutline);
        glDisable(GL_SCISSOR_TEST);
    }

    // Draws one full-screen triangle with the variant for features; nothing is drawn if that
    // didn't build. The uniforms are set whatever the features are, since names a variant lacks
    // have no effect.
    void runPost(const RenderFrame& f, int features, float maxOutline)
    {
        const EffectSettings& e = f.effects;
        Program* pp = postProgram(features);
        if (!pp)
            return;
        Program& post = *pp;
        post.use();
        post.set("uScene", 0);
        post.set("uDepth", 1);
        post.set("uMask", 2);
        post.set("uTexel", Vec2{1.0f / float(sceneWidth), 1.0f / float(sceneHeight)});
        post.set("uAspect", float(width) / float(height));
        post.set("uClip", Vec2{std::max(1e-4f, f.nearPlane), f.farPlane});
        post.set("uLens", Vec3{e.lensDistortion ? 1.0f : 0.0f, e.distortion, e.cubicDistortion});
        post.set("uDof", Vec3{e.depthOfField ? 1.0f : 0.0f, e.focusDistance, e.blurRadius});
        post.set("uFilter", e.colorFilter ? Vec4{e.filterColor.r, e.filterColor.g, e.filterColor.b, e.filterDensity}
                                          : Vec4{1, 1, 1, 0});
        post.set("uSaturation", e.saturation);
        post.set("uBrightness", Vec4{e.brightness ? 1.0f : 0.0f, e.brightnessOffset, e.contrast, e.gamma});
        post.set("uVignette", Vec4{e.vignette ? 1.0f : 0.0f, e.vignetteIntensity, e.vignetteSmoothness, 0});
        post.set("uVignetteColor", Vec3{e.vignetteColor.r, e.vignetteColor.g, e.vignetteColor.b});
        // Outline widths are in screen pixels; the search walks scene texels.
        post.set("uOutlineWidth", maxOutline * float(sceneWidth) / float(width));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, sceneDepth);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, maskColor);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats->drawCalls;
    }

    void draw2D(const Draw2DList& list, const TextureRegistry* registry)
    {
        if (list.empty())
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, outFbo);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha is added with factor 1: half-transparent over opaque gives 0.5 + 1 * 0.5 = 1. With
        // GL_SRC_ALPHA there it would drop to 0.75 and the picture's own alpha would no longer be
        // solid.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ui.use();
        ui.set("uScreen", Vec2{float(width), float(height)});
        ui.set("uTex", 0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        std::vector<float> v;
        const auto& quads = list.quads();
        size_t i = 0;
        while (i < quads.size())
        {
            // A run of quads with the same texture and clip is one draw.
            size_t j = i;
            v.clear();
            while (j < quads.size() && quads[j].texture == quads[i].texture && quads[j].clip == quads[i].clip)
            {
                const Draw2DQuad& q = quads[j];
                const std::array<Vec2, 4> p = quadCorners(q);
                float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.w, v1 = q.uv.y + q.uv.h;
                const Color& c = q.color;
                float corners[4][4] = {
                    {p[0].x, p[0].y, u0, v0}, {p[1].x, p[1].y, u1, v0}, {p[2].x, p[2].y, u1, v1}, {p[3].x, p[3].y, u0, v1}};
                for (int k : {0, 1, 2, 0, 2, 3})
                    v.insert(v.end(), {corners[k][0], corners[k][1], corners[k][2], corners[k][3], c.r, c.g, c.b, c.a});
                ++j;
            }
            int clip = quads[i].clip;
            if (clip >= 0 && size_t(clip) < list.clips().size())
            {
                const Rect& r = list.clips()[size_t(clip)];
                glEnable(GL_SCISSOR_TEST);
                // Clips count from the top, glScissor from the bottom: at height 600, y 10 and h
                // 50 give 600 - 10 - 50 = 540. Negative sizes become 0, as glScissor rejects them.
                glScissor(GLint(r.x), GLint(float(height) - r.y - r.h), GLsizei(std::max(0.0f, r.w)),
                          GLsizei(std::max(0.0f, r.h)));
            }
            else
                glDisable(GL_SCISSOR_TEST);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, uiTexture(quads[i].texture, registry));
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size() / 8));
            ++stats->drawCalls;
            i = j;
        }
        // glClear and glBlitFramebuffer obey the scissor as well, so it mustn't stay on for
        // present or the next frame.
        glDisable(GL_SCISSOR_TEST);
    }

    // One whole frame into outFbo; present or readPixels takes it from there. Without a camera the
    // scene is black, but the post pass and overlay still run. lines and overlay may be null.
    void render(const RenderFrame& f, const std::vector<DebugLine>* lines, const Draw2DList* overlay,
                const TextureRegistry* registry, int w, int h)
    {
        ++frameNo;
        *stats = {};
        w = std::max(1, w);
        h = std::max(1, h);
        // The scene shrinks, the screen target doesn't: at 0.5 a width of 801 gives int(400.5 +
        // 0.5) = 401.
        const float scale = std::clamp(f.resolutionScale, 0.25f, 1.0f);
        if (!ensureTargets(w, h, std::max(1, int(float(w) * scale + 0.5f)), std::max(1, int(float(h) * scale + 0.5f))))
            return;
        glFrontFace(GL_CW); // our meshes wind counter-clockwise in a left-handed world
        glCullFace(GL_BACK);

        instanceData.clear();
        size_t opaqueFirst = pushInstances(f.opaque);
        size_t inFrontFirst = pushInstances(f.inFront);
        size_t transparentFirst = pushInstances(f.transparent);
        size_t shadowFirst = pushInstances(f.shadowCasters);
        std::vector<size_t> outlineFirsts;
        float maxOutline = 0.0f;
        for (const OutlineData& o : f.outlines)
        {
            outlineFirsts.push_back(pushInstances(o.items));
            maxOutline = std::max(maxOutline, o.width);
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData.size() * sizeof(float)),
                     instanceData.empty() ? nullptr : instanceData.data(), GL_STREAM_DRAW);

        Mat4 shadowVP;
        if (f.hasCamera && f.shadowLight >= 0)
            shadowPass(f, shadowFirst, shadowVP);

        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glViewport(0, 0, sceneWidth, sceneHeight);
        Color clear = f.hasCamera ? f.clearColor : Color::black();
        glClearColor(clear.r, clear.g, clear.b, 1.0f);
        // glClear leaves depth alone while the depth mask is off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (f.hasCamera)
        {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LESS);
            glDisable(GL_BLEND);
            litp = &litVariants[f.shadowLight >= 0 ? 1 : 0];
            litp->use();
            litp->set("uViewProj", f.viewProjection);
            litp->set("uCameraPos", f.cameraPosition);
            setFog(*litp, f);
            // Depth first, so the lit shader runs once per visible pixel.
            depth.use();
            depth.set("uViewProj", f.viewProjection);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            for (const DrawBatch& b : f.opaqueBatches)
            {
                // Culling matches setMaterial, otherwise this pass would store depth for faces
                // that the lit pass doesn't draw.
                b.material->doubleSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
                drawInstanced(*b.mesh, opaqueFirst + b.first, b.count);
            }
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // The lit pass draws the same triangles again, at the depth already stored; GL_LESS
            // would reject them. Depth needs no second write.
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            litp->use();
            setLights(f, shadowVP);
            drawLitBatches(f.opaqueBatches, opaqueFirst, false);
            // In-front items had no depth pass, so they write and test depth themselves.
            glDepthMask(GL_TRUE);
            glDepthFunc(GL_LESS);
            drawInFront(f, inFrontFirst);

            glEnable(GL_BLEND);
            // Blended surfaces are hidden by solid ones but don't hide each other, so their order
            // in the lists decides the result.
            glDepthMask(GL_FALSE);
            drawLitBatches(f.transparentBatches, transparentFirst, true);
            drawSprites(f);
            glDepthMask(GL_TRUE);
            if (lines)
                drawLines(f, *lines);
            glDisable(GL_BLEND);
            if (!f.outlines.empty())
                outlineMask(f, outlineFirsts);
        }
        // postPass binds the mask in any case, so it must not keep an earlier frame's outlines.
        // Width 0 also skips the outline run.
        if (f.outlines.empty() || !f.hasCamera)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, maskFbo);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            maxOutline = 0.0f;
        }
        postPass(f, maxOutline);
        if (overlay)
            draw2D(*overlay, registry);
        glBindVertexArray(0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        evictUnused();
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) { impl_->stats = &stats_; }

// Defined after Impl, which std::unique_ptr must see complete to delete. The context must still be
// current, because Impl frees its GL objects.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(GlDialect dialect) { return impl_->init(dialect); }

bool GlRenderer::buildAllVariants() { return impl_->buildAllVariants(); }

void GlRenderer::render(const RenderFrame& frame, const std::vector<DebugLine>* lines, const Draw2DList* overlay,
                        const TextureRegistry* textures, int width, int height)
{
    impl_->render(frame, lines, overlay, textures, width, height);
}

// Copies the last picture to the window's framebuffer, stretched with linear filtering if the
// sizes differ. Does nothing before render has made the targets. Swapping buffers is left to the
// caller.
void GlRenderer::present(int windowWidth, int windowHeight)
{
    if (!impl_->outFbo)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->outFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, impl_->width, impl_->height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Gives the last picture with the top row first. False, with out untouched, before render has made
// the targets.
bool GlRenderer::readPixels(Image& out)
{
    if (!impl_->outFbo)
        return false;
    int w = impl_->width, h = impl_->height;
    Image flipped(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->outFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, flipped.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out = Image(w, h);
    size_t row = size_t(w) * 4;
    // OpenGL's first row is the bottom one: with h = 3, row 0 of out comes from row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(&flipped.rgba[size_t(h - 1 - y) * row], row, &out.rgba[size_t(y) * row]);
    return true;
}

} // namespace hf
