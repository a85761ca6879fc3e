/*
 * Gathers what one frame draws into a RenderFrame. buildRenderFrame fills in the camera, ambient
 * light and fog, then a FrameBuilder visits the active objects of each scene and sorts their
 * components into draw items, lights, sprites, outlines and volumes. Static renderers are held
 * back until their scene has been walked, then come in as merged batches. After all scenes,
 * finish() sorts and batches the items, picks the lights, trims the shadow casters to the chosen
 * light and resolves the image effects. The quality level is applied last, on the complete frame.
 */
#include "platform/render/RenderFrame.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/StaticBatches.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>

namespace hf
{

// The sRGB curve is a straight line near black and a power curve above it; the pieces meet at
// 0.04045, which maps to about 0.0031, the threshold in toSrgb. An input of 0.5 gives about 0.214.
float toLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float toSrgb(float c)
{
    c = std::max(0.0f, c);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color toLinear(Color c)
{
    // Values above 1 (bright emission) scale linearly past white.
    auto one = [](float v) { return v > 1.0f ? v : toLinear(std::max(0.0f, v)); };
    return {one(c.r), one(c.g), one(c.b), c.a};
}

void sortForBatching(std::vector<DrawItem>& items)
{
    // Material and mesh must be non-null, because the serials are read through them. Ordering by
    // serial rather than by address keeps the result independent of memory layout.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material)
            return a.material->serial() < b.material->serial();
        if (a.mesh != b.mesh)
            return a.mesh->serial() < b.mesh->serial();
        // Near first inside a batch, so the depth test rejects hidden pixels early.
        return a.viewDepth < b.viewDepth;
    });
}

std::vector<DrawBatch> batchItems(const std::vector<DrawItem>& items)
{
    std::vector<DrawBatch> out;
    for (size_t i = 0; i < items.size(); ++i)
    {
        // Only the latest batch is checked, so equal items with another between them stay apart: A
        // A B A gives (0, 2), (2, 1) and (3, 1) as first and count. The item order is untouched,
        // which the transparent list needs.
        if (!out.empty() && out.back().mesh == items[i].mesh && out.back().material == items[i].material)
            ++out.back().count;
        else
            out.push_back({items[i].mesh, items[i].material, i, 1});
    }
    return out;
}

namespace
{

struct Frustum
{
    Vec4 planes[6];

    explicit Frustum(const Mat4& vp)
    {
        // The matrix is stored by column, so a row takes one element from each of the four. A
        // clip-space point is inside when x, y and z each lie between -w and w, so each plane is
        // the last row plus or minus another, with its normal facing inward.
        auto row = [&](int r) { return Vec4{vp.m[0][r], vp.m[1][r], vp.m[2][r], vp.m[3][r]}; };
        Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (Vec4& p : planes)
        {
            // Unit normals turn the plane expression into a world-space distance, which
            // sphereVisible compares with a radius.
            float l = Vec3{p.x, p.y, p.z}.length();
            if (l > 0)
                p = p * (1.0f / l);
        }
    }
    bool sphereVisible(Vec3 c, float r) const
    {
        // A sphere is rejected only when wholly behind one plane. One outside near a corner of the
        // frustum may still pass, which costs a draw but loses nothing visible.
        for (const Vec4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r)
                return false;
        return true;
    }
};

float maxScale(const Mat4& m)
{
    // The first three columns are the transformed axes, so their lengths are the scales; 1, 2 and
    // 1 give 2. The largest keeps the sphere big enough under uneven scaling.
    auto len = [&](int c) { return Vec3{m.m[c][0], m.m[c][1], m.m[c][2]}.length(); };
    return std::max({len(0), len(1), len(2)});
}

struct MeshSphere
{
    Vec3 center;
    float radius;
};

MeshSphere boundingSphere(const Mesh& mesh)
{
    Bounds b = mesh.bounds();
    // Half the diagonal reaches the corners: a 2 by 2 by 1 box has diagonal 3 and radius 1.5.
    return {b.center(), b.size().length() * 0.5f};
}

// Calls must come in order: visit() for the objects of a scene, addStaticBatches() for that scene,
// and finish() once at the end. The frame's camera fields must be set before construction, since
// the frustum and camera axes are derived from them there. Lights, static renderers and volumes
// are kept as raw pointers and must outlive their use here.
class FrameBuilder
{
public:
    FrameBuilder(RenderFrame& frame, const Camera& camera, int width, int height)
        : f_(frame), frustum_(frame.viewProjection), camera_(camera), width_(width), height_(height)
    {
        camRight_ = frame.cameraRotation * Vec3::right();
        camUp_ = frame.cameraRotation * Vec3::up();
        camForward_ = frame.cameraRotation * Vec3::forward();
    }

    void visit(GameObject& object)
    {
        for (const auto& owned : object.components())
        {
            Component* c = owned.get();
            if (!c->isActiveAndEnabled())
                continue;
            // The first matching type handles the component. Drawables are processed at once,
            // while lights wait in lights_ and volumes compete for grading_ and focus_ until
            // finish(), because choosing among them needs the whole set.
            if (auto* r = dynamic_cast<MeshRenderer*>(c))
                addRenderer(*r);
            else if (auto* l = dynamic_cast<Light*>(c))
                lights_.push_back(l);
            else if (auto* p = dynamic_cast<ParticleSystem*>(c))
                addParticles(*p);
            else if (auto* t = dynamic_cast<TrailRenderer*>(c))
                addTrail(*t);
            else if (auto* o = dynamic_cast<Outline*>(c))
                addOutline(*o);
            else if (auto* v = dynamic_cast<PostProcessVolume*>(c))
                addVolume(*v);
        }
    }

    // The scene's static renderers seen since the last call, as merged batches.
    void addStaticBatches(Scene& scene)
    {
        StaticBatches* batches = scene.findSystem<StaticBatches>();
        // A scene without static renderers is not given a StaticBatches system. One that already
        // has it is updated even with an empty list, so the chunks of removed renderers go away.
        if (!batches && statics_.empty())
            return;
        if (!batches)
            batches = &scene.system<StaticBatches>();
        for (const StaticBatches::Batch& b : batches->update(statics_))
        {
            if (b.mesh->indices.empty())
                continue;
            // Merged vertices are already in world space. With no position in the matrix, the
            // depth is measured to the centre of the bounds instead.
            const Mat4 identity;
            DrawItem item{b.mesh.get(), b.material.get(), identity, b.castShadows,
                          Vec3::dot(b.mesh->bounds().center() - f_.cameraPosition, camForward_)};
            // Casters are added before the view test, because something off screen can still throw
            // a shadow into view.
            if (b.castShadows)
                f_.shadowCasters.push_back(item);
            if (visible(*b.mesh, identity))
                f_.opaque.push_back(item);
            else
                ++f_.culled;
        }
        statics_.clear();
    }

    void finish()
    {
        sortForBatching(f_.opaque);
        f_.opaqueBatches = batchItems(f_.opaque);
        sortForBatching(f_.inFront);
        f_.inFrontBatches = batchItems(f_.inFront);
        // Blending needs far to near, so depth alone decides the order here, and batchItems joins
        // only neighbours that happen to match.
        std::sort(f_.transparent.begin(), f_.transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
        f_.transparentBatches = batchItems(f_.transparent);
        // This sets shadowLight, which decides what happens to the casters below. They are trimmed
        // before batching because batches refer to them by index.
        chooseLights();
        if (f_.shadowLight >= 0)
        {
            keepCastersInReach(f_.lights[size_t(f_.shadowLight)]);
            sortForBatching(f_.shadowCasters);
            f_.shadowBatches = batchItems(f_.shadowCasters);
        }
        else
            f_.shadowCasters.clear();
        applyEffects();
    }

private:
    bool visible(const Mesh& mesh, const Mat4& model)
    {
        MeshSphere s = boundingSphere(mesh);
        Vec3 c = model.multiplyPoint3x4(s.center);
        return frustum_.sphereVisible(c, s.radius * maxScale(model));
    }

    // Only casters within the light's range can throw a shadow it draws.
    void keepCastersInReach(const LightData& light)
    {
        auto outOfReach = [&](const DrawItem& item) {
            MeshSphere s = boundingSphere(*item.mesh);
            Vec3 c = item.model.multiplyPoint3x4(s.center);
            float r = s.radius * maxScale(item.model);
            // The distance is to the caster's centre, hence its radius is added: with range 10 and
            // radius 2, casters beyond 12 are dropped.
            return Vec3::distance(c, light.position) > light.range + r;
        };
        f_.shadowCasters.erase(std::remove_if(f_.shadowCasters.begin(), f_.shadowCasters.end(), outOfReach),
                               f_.shadowCasters.end());
    }

    void addRenderer(MeshRenderer& r)
    {
        if (!r.mesh || r.mesh->indices.empty())
            return;
        const bool merged = r.isStatic && !r.inFront;
        if (merged)
        {
            // Handed on whether in view or not, so that turning the camera does not change the set
            // and force a new merge.
            statics_.push_back(&r);
            // Nothing is left to draw here when each material is empty or merged. A renderer that
            // mixes opaque and transparent materials carries on, and the loop below draws only the
            // unmerged ones.
            if (std::all_of(r.sharedMaterials.begin(), r.sharedMaterials.end(),
                            [](const auto& m) { return !m || isStaticBatchMaterial(*m); }))
                return;
        }
        const Mat4& model = r.transform().localToWorldMatrix();
        bool inView = visible(*r.mesh, model);
        for (const auto& m : r.sharedMaterials)
        {
            if (!m || (merged && isStaticBatchMaterial(*m)))
                continue;
            DrawItem item{r.mesh.get(), m.get(), model, r.castShadows,
                          Vec3::dot(model.getPosition() - f_.cameraPosition, camForward_)};
            if (r.castShadows && !m->transparent && !m->additive)
                f_.shadowCasters.push_back(item);
            if (!inView)
                continue;
            if (m->transparent || m->additive)
                f_.transparent.push_back(item);
            else
                (r.inFront ? f_.inFront : f_.opaque).push_back(item);
        }
        if (!inView)
            ++f_.culled;
    }

    SpriteBatch& spritesFor(const Material* material, bool ribbon)
    {
        // One batch for each pair of material and kind. Adding a batch can move the others in
        // memory, so a returned reference must not be used after the next call.
        for (SpriteBatch& b : f_.sprites)
            if (b.material == material && b.ribbon == ribbon)
                return b;
        f_.sprites.push_back({material, ribbon, {}});
        return f_.sprites.back();
    }

    void addQuad(SpriteBatch& b, Vec3 c, Vec3 right, Vec3 up, Color color)
    {
        SpriteVertex v0{c - right - up, {0, 1}, color}, v1{c + right - up, {1, 1}, color};
        SpriteVertex v2{c + right + up, {1, 0}, color}, v3{c - right + up, {0, 0}, color};
        b.vertices.insert(b.vertices.end(), {v0, v1, v2, v0, v2, v3});
    }

    void addParticles(ParticleSystem& p)
    {
        if (p.particleCount() == 0)
            return;
        SpriteBatch& b = spritesFor(p.material.get(), false);
        for (const Particle& particle : p.particles())
        {
            float half = p.sizeOf(particle) * 0.5f;
            Vec3 pos = p.worldPosition(particle);
            // The corners of the square lie about 1.41 half-sizes from its centre, so 1.5 covers
            // them.
            if (!frustum_.sphereVisible(pos, half * 1.5f))
                continue;
            Color c = toLinear(p.colorOf(particle));
            addQuad(b, pos, camRight_ * half, camUp_ * half, c);
        }
    }

    void addTrail(TrailRenderer& t)
    {
        const auto& pts = t.points();
        if (!t.visible || pts.size() < 2)
            return;
        SpriteBatch& b = spritesFor(t.material.get(), true);
        float now = t.now();
        // Half-width offset at a point, at right angles to both the trail and the line to the
        // camera. The direction spans the neighbours on both sides, or the single one at an end.
        // It depends on the point alone, so adjoining segments share an edge without a gap.
        auto side = [&](size_t i) {
            Vec3 along = (i + 1 < pts.size() ? pts[i + 1].position : pts[i].position) -
                         (i > 0 ? pts[i - 1].position : pts[i].position);
            Vec3 toCam = f_.cameraPosition - pts[i].position;
            return Vec3::cross(along, toCam).normalized() * (t.widthAt(now - pts[i].birth) * 0.5f);
        };
        for (size_t i = 0; i + 1 < pts.size(); ++i)
        {
            Vec3 a = pts[i].position, c = pts[i + 1].position;
            Vec3 sa = side(i), sc = side(i + 1);
            Color ca = toLinear(t.colorAt(now - pts[i].birth)), cc = toLinear(t.colorAt(now - pts[i + 1].birth));
            // u runs from 0 at the first point to 1 at the last: with 5 points, the second segment
            // spans 0.25 to 0.5. At least two points are guaranteed above, so the divisor is not
            // zero.
            float ua = float(i) / float(pts.size() - 1), uc = float(i + 1) / float(pts.size() - 1);
            SpriteVertex v0{a - sa, {ua, 0}, ca}, v1{a + sa, {ua, 1}, ca};
            SpriteVertex v2{c + sc, {uc, 1}, cc}, v3{c - sc, {uc, 0}, cc};
            b.vertices.insert(b.vertices.end(), {v0, v1, v2, v0, v2, v3});
        }
    }

    void addOutline(Outline& o)
    {
        OutlineData data{o.outlineColor, std::max(0.0f, o.outlineWidth), o.visibility, {}};
        for (MeshRenderer* r : o.gameObject().getComponentsInChildren<MeshRenderer>())
        {
            // Children are reached without passing through visit(), so its active check is
            // repeated here.
            if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty())
                continue;
            const Mat4& model = r->transform().localToWorldMatrix();
            // These items carry no material, so they must not go through sortForBatching.
            if (visible(*r->mesh, model))
                data.items.push_back({r->mesh.get(), nullptr, model, false, 0.0f});
        }
        if (data.items.empty() || data.width <= 0.0f)
            return;
        for (const DrawItem& item : data.items)
            growOutlineArea(item, data.width);
        f_.outlines.push_back(std::move(data));
    }

    // Screen area of the item's box, widened by the outline, in uv with y up.
    void growOutlineArea(const DrawItem& item, float widthPx)
    {
        Bounds b = item.mesh->bounds();
        Vec4& area = f_.outlineArea;
        // The first item sets the area instead of extending it, since the initial zeros would pull
        // it towards the origin.
        bool first = f_.outlines.empty() && !areaStarted_;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 8; ++i)
        {
            Vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
            Vec4 clip = f_.viewProjection * Vec4(item.model.multiplyPoint3x4(corner), 1.0f);
            // Dividing by a w that is negative or near zero gives meaningless screen positions, so
            // one such corner makes the box count as the full screen.
            if (clip.w <= 1e-4f)
            {
                x0 = y0 = 0.0f; // reaches behind the camera: anywhere
                x1 = y1 = 1.0f;
                break;
            }
            float u = clip.x / clip.w * 0.5f + 0.5f, v = clip.y / clip.w * 0.5f + 0.5f;
            x0 = std::min(x0, u), y0 = std::min(y0, v), x1 = std::max(x1, u), y1 = std::max(y1, v);
        }
        // A margin of two outline widths on each side, converted from pixels to uv: 4 pixels on a
        // width of 800 give 0.01. The area is not clamped and may extend outside 0 to 1.
        float mx = 2.0f * widthPx / float(std::max(1, width_)), my = 2.0f * widthPx / float(std::max(1, height_));
        Vec4 r{x0 - mx, y0 - my, x1 + mx, y1 + my};
        area = first ? r
                     : Vec4{std::min(area.x, r.x), std::min(area.y, r.y), std::max(area.z, r.z), std::max(area.w, r.w)};
        areaStarted_ = true;
    }

    void chooseLights()
    {
        struct Scored
        {
            Light* light;
            float score;
        };
        std::vector<Scored> scored;
        for (Light* l : lights_)
        {
            if (l->intensity <= 0.0f)
                continue;
            Vec3 pos = l->transform().position();
            if (l->type != LightType::Directional && !frustum_.sphereVisible(pos, l->range))
                continue;
            // Lower scores win. Directional lights come first, then those with shadows, then the
            // rest by the camera's distance from the edge of their range: distance 12 with range
            // 10 scores 2, and a camera inside the range gives a negative score.
            float score = l->type == LightType::Directional
                              ? -1e9f
                              : Vec3::distance(pos, f_.cameraPosition) - l->range - (l->shadows ? 1e6f : 0.0f);
            scored.push_back({l, score});
        }
        std::stable_sort(scored.begin(), scored.end(),
                         [](const Scored& a, const Scored& b) { return a.score < b.score; });
        for (const Scored& s : scored)
        {
            if (int(f_.lights.size()) >= RenderFrame::kMaxLights)
                break;
            const Light& l = *s.light;
            LightData d;
            d.type = l.type;
            d.position = l.transform().position();
            d.direction = l.transform().forward();
            Color c = toLinear(l.color);
            d.color = Vec3{c.r, c.g, c.b} * l.intensity;
            d.range = std::max(0.01f, l.range);
            float outer = Mathf::clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f;
            float inner = Mathf::clamp(std::min(l.innerSpotAngle, l.spotAngle), 0.0f, 179.0f) * 0.5f;
            d.cosOuter = std::cos(outer * Mathf::Deg2Rad);
            // The inner cone stays at least half a degree inside the outer one, so cosInner
            // remains above cosOuter. With both angles at 60, outer is 30 and inner 29.5.
            d.cosInner = std::cos(std::min(inner, outer - 0.5f) * Mathf::Deg2Rad);
            d.spotAngle = outer * 2.0f;
            d.shadows = l.shadows && l.type == LightType::Spot;
            // Only the first spot light with shadows keeps them; the index is the place it is
            // about to take in the list. Clearing the flag on later ones keeps it in step with
            // shadowLight.
            if (d.shadows && f_.shadowLight < 0)
                f_.shadowLight = int(f_.lights.size());
            else
                d.shadows = false;
            f_.lights.push_back(d);
        }
    }

    void applyEffects()
    {
        EffectSettings& e = f_.effects;
        GameObject& o = camera_.gameObject();
        if (auto* v = o.getComponent<Vignette>(); v && v->isActiveAndEnabled())
        {
            e.vignette = true;
            e.vignetteIntensity = Mathf::clamp01(v->intensity);
            e.vignetteSmoothness = Mathf::clamp(v->smoothness, 0.01f, 1.0f);
            e.vignetteColor = v->color;
        }
        if (auto* c = o.getComponent<ColorFilter>(); c && c->isActiveAndEnabled())
        {
            e.colorFilter = true;
            e.filterColor = toLinear(c->color);
            e.filterDensity = Mathf::clamp01(c->density);
        }
        if (auto* l = o.getComponent<LensDistortionBlur>(); l && l->isActiveAndEnabled())
        {
            e.lensDistortion = l->distortion != 0.0f || l->cubicDistortion != 0.0f;
            e.distortion = l->distortion;
            e.cubicDistortion = l->cubicDistortion;
        }
        // Several brightness effects stack: offsets add up, while contrast and gamma multiply, so
        // contrasts of 1.2 and 1.5 give 1.8.
        for (BrightnessEffect* b : o.getComponents<BrightnessEffect>())
            if (b->isActiveAndEnabled())
            {
                e.brightness = true;
                e.brightnessOffset += b->brightness;
                e.contrast *= b->contrast;
                e.gamma *= std::max(0.01f, b->gamma);
            }
        if (grading_)
        {
            float w = Mathf::clamp01(grading_->weight);
            // The weight blends from the neutral factor 1: a factor of 0.6 at weight 0.5 gives
            // 0.8.
            e.saturation = Mathf::lerp(1.0f, saturationFactor(grading_->profile->colorGrading.saturation), w);
        }
        if (focus_)
        {
            const DepthOfFieldSettings& d = focus_->profile->depthOfField;
            e.depthOfField = true;
            e.focusDistance = std::max(0.01f, d.focusDistance);
            e.blurRadius = std::max(0.0f, d.blurRadius) * Mathf::clamp01(focus_->weight);
        }
    }

    // Volumes combine: each effect comes from the highest-priority volume
    // that has it on (a wheel's blur of the world and the colour of death).
    void addVolume(PostProcessVolume& v)
    {
        if (!v.profile || v.weight <= 0.0f)
            return;
        // Replacing a volume takes a strictly higher priority, so among equals the first one
        // visited stays.
        if (v.profile->colorGrading.enabled && (!grading_ || v.priority > grading_->priority))
            grading_ = &v;
        if (v.profile->depthOfField.enabled && (!focus_ || v.priority > focus_->priority))
            focus_ = &v;
    }

    RenderFrame& f_;
    Frustum frustum_;
    const Camera& camera_;
    int width_, height_;
    Vec3 camRight_, camUp_, camForward_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> statics_;
    PostProcessVolume* grading_ = nullptr;
    PostProcessVolume* focus_ = nullptr;
    bool areaStarted_ = false;
};

} // namespace

RenderFrame buildRenderFrame(Runtime& runtime, int width, int height)
{
    RenderFrame f;
    Camera* cam = Camera::current(runtime);
    if (!cam)
        return f;
    float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    f.hasCamera = true;
    f.cameraPosition = cam->transform().position();
    f.cameraRotation = cam->transform().rotation();
    f.fieldOfView = cam->fieldOfView;
    f.nearPlane = cam->nearClipPlane;
    f.farPlane = cam->farClipPlane;
    f.view = cam->worldToCameraMatrix();
    f.projection = cam->projectionMatrix(aspect);
    f.viewProjection = f.projection * f.view;
    f.clearColor = toLinear(cam->backgroundColor);

    // Stands in when no scene is active or the active one has no RenderSettings.
    static const RenderSettings defaults;
    const RenderSettings* rs = &defaults;
    if (Scene* active = runtime.scenes().activeScene())
        if (const RenderSettings* s = active->findSystem<RenderSettings>())
            rs = s;
    f.ambient = toLinear(rs->ambientLight);
    f.fog = rs->fog;
    f.fogMode = rs->fogMode;
    f.fogColor = toLinear(rs->fogColor);
    f.fogDensity = rs->fogDensity;
    f.fogStart = rs->fogStartDistance;
    f.fogEnd = rs->fogEndDistance;

    FrameBuilder builder(f, *cam, width, height);
    runtime.scenes().forEachScene([&](Scene& scene) {
        for (const auto& object : scene.objects())
            if (object->alive() && object->activeInHierarchy())
                builder.visit(*object);
        builder.addStaticBatches(scene);
    });
    builder.finish();
    // This has to follow finish(), because the light cap relies on the sorted lights and on the
    // shadow index chosen there.
    if (const RenderQuality* quality = runtime.service<RenderQuality>())
        applyQuality(f, qualitySettingsFor(quality->level()));
    return f;
}

} // namespace hf
