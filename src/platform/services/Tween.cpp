/*
 * Animates transforms and canvas groups over time, with one runner per scene. The static Tween
 * calls fill an Entry with target, end value, duration and options and hand it to the scene's
 * TweenSystem, which stamps an id and a start time and appends it to entries_. afterUpdate() then
 * walks the entries by index, reads the start value with begin() on an entry's first run and
 * writes the eased value with apply(). Finishing, being killed or losing the target only sets
 * done; the entries are removed at the end of afterUpdate(), so indices hold while callbacks run.
 */
#include "platform/services/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"

#include <cmath>

namespace hf
{

// Clamps t first, so progress outside 0..1 gives the end values. The InOut curves switch formula
// at 0.5 and must meet there: InOutCubic gives 4 * 0.125 = 0.5 from either side.
float applyEase(Ease ease, float t)
{
    t = Mathf::clamp01(t);
    const float pi = Mathf::Pi;
    switch (ease)
    {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic:
    {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic:
    {
        float u = 1.0f - t;
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine: return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine: return std::sin(t * pi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * pi));
    // u runs from -1 to 0. At t = 0 the terms cancel (1 - 2.70158 + 1.70158 = 0); at t = 0.5 the
    // result is about 1.09, past the end value, before it settles back to 1.
    case Ease::OutBack:
    {
        const float c1 = 1.70158f, c3 = c1 + 1.0f;
        float u = t - 1.0f;
        return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

TweenSystem::TweenSystem(Scene& scene) : scene_(scene) {}

double TweenSystem::now(bool unscaled) const
{
    const Clock& c = scene_.runtime().clock();
    return unscaled ? c.unscaledTimeAsDouble() : c.timeAsDouble();
}

// Ids count up from 1, which leaves 0 for an empty TweenHandle.
TweenHandle TweenSystem::add(Entry entry)
{
    entry.id = ++lastId_;
    entry.start = now(entry.options.unscaled);
    entries_.push_back(std::move(entry));
    return {entries_.back().id};
}

// Sets begun even when no value could be read, so the start value is taken at most once per entry.
void TweenSystem::begin(Entry& e)
{
    e.begun = true;
    switch (e.kind)
    {
    case Kind::Move:
        if (Transform* t = e.transform.get())
            e.from = t->position();
        break;
    case Kind::Scale:
        if (Transform* t = e.transform.get())
            e.from = t->localScale();
        break;
    case Kind::Fade:
        if (CanvasGroup* g = e.group.get())
            e.from = {g->alpha, 0, 0};
        break;
    }
}

void TweenSystem::apply(Entry& e, float progress)
{
    float k = applyEase(e.options.ease, progress);
    // Unclamped because OutBack goes above 1; a clamped lerp would cut off its overshoot.
    Vec3 v = Vec3::lerpUnclamped(e.from, e.to, k);
    switch (e.kind)
    {
    case Kind::Move:
        if (Transform* t = e.transform.get())
            t->setPosition(v);
        break;
    case Kind::Scale:
        if (Transform* t = e.transform.get())
            t->setLocalScale(v);
        break;
    case Kind::Fade:
        if (CanvasGroup* g = e.group.get())
            g->alpha = v.x;
        break;
    }
}

void TweenSystem::afterUpdate()
{
    // Index loop: a completion callback may start new tweens.
    for (size_t i = 0; i < entries_.size(); ++i)
    {
        Entry& e = entries_[i];
        if (e.done)
            continue;
        // An entry is created with just one of the two refs set, so both being empty means its
        // target is gone. It ends here without calling onComplete.
        if (!e.transform && !e.group)
        {
            e.done = true;
            continue;
        }
        // Within a microsecond of the end counts as the end: durations are
        // floats, the clock is not.
        double elapsed = now(e.options.unscaled) - e.start;
        bool finished = elapsed >= double(e.duration) - 1e-6;
        // A tween first runs in the frame after it was started and takes its
        // start value then, after the older tweens on the same target have
        // written theirs; so a target re-tweened every frame still drifts.
        if (elapsed <= 0.0 && !finished)
            continue;
        if (!e.begun)
            begin(e);
        // A zero duration counts as finished or is skipped above, so the division never sees it.
        // For example, 0.125 s into a 0.5 s tween gives 0.25, which OutQuad turns into 0.4375.
        float progress = finished ? 1.0f : float(elapsed / double(e.duration));
        apply(e, Mathf::clamp01(progress));
        if (finished)
        {
            // Set before the callback runs, so isRunning() for this handle is already false inside
            // it.
            e.done = true;
            if (e.options.onComplete)
            {
                auto fn = e.options.onComplete; // entries_ may grow inside
                // Don't use e after this call: a tween added by the callback can reallocate
                // entries_ and leave the reference dangling.
                fn();
            }
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

// Only marks the entry. Erasing it here would shift the entries under afterUpdate() when a
// completion callback kills a tween.
void TweenSystem::kill(TweenHandle handle)
{
    for (auto& e : entries_)
        if (e.id == handle.id)
            e.done = true;
}

bool TweenSystem::isRunning(TweenHandle handle) const
{
    for (const auto& e : entries_)
        if (e.id == handle.id)
            return !e.done;
    return false;
}

// Counts instead of returning the vector's size, because finished and killed entries stay in it
// until the end of afterUpdate().
size_t TweenSystem::runningCount() const
{
    size_t n = 0;
    for (const auto& e : entries_)
        n += e.done ? 0 : 1;
    return n;
}

namespace
{
TweenHandle transformTween(TweenSystem::Kind kind, Transform& target, Vec3 to, float duration, TweenOptions options)
{
    TweenSystem::Entry e{};
    e.kind = kind;
    e.transform = Ref<Transform>(target);
    e.to = to;
    e.duration = duration;
    e.options = std::move(options);
    return target.gameObject().scene().system<TweenSystem>().add(std::move(e));
}
} // namespace

TweenHandle Tween::move(Transform& target, Vec3 worldPosition, float duration, TweenOptions options)
{
    return transformTween(TweenSystem::Kind::Move, target, worldPosition, duration, std::move(options));
}

TweenHandle Tween::scale(Transform& target, Vec3 localScale, float duration, TweenOptions options)
{
    return transformTween(TweenSystem::Kind::Scale, target, localScale, duration, std::move(options));
}

// The alpha travels in x of a Vec3, so fades share the interpolation in apply() with moves and
// scales.
TweenHandle Tween::fade(CanvasGroup& target, float alpha, float duration, TweenOptions options)
{
    TweenSystem::Entry e{};
    e.kind = TweenSystem::Kind::Fade;
    e.group = Ref<CanvasGroup>(target);
    e.to = {alpha, 0, 0};
    e.duration = duration;
    e.options = std::move(options);
    return target.gameObject().scene().system<TweenSystem>().add(std::move(e));
}

// Looks the system up with findSystem(), which may give null; a scene without a TweenSystem has no
// tween to end.
void Tween::kill(Scene& scene, TweenHandle handle)
{
    if (auto* s = scene.findSystem<TweenSystem>())
        s->kill(handle);
}

bool Tween::isRunning(Scene& scene, TweenHandle handle)
{
    auto* s = scene.findSystem<TweenSystem>();
    return s && s->isRunning(handle);
}

size_t Tween::runningCount(Scene& scene)
{
    auto* s = scene.findSystem<TweenSystem>();
    return s ? s->runningCount() : 0;
}

} // namespace hf
