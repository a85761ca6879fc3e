#pragma once
// Tweens: move a transform to a world position, scale it to a value, fade a
// canvas group's alpha, each over a duration with an easing.
//
// Starting a tween only records it (a few words in a vector); tweens of a
// scene advance together once per frame, after update(), in the order they
// were started. A new tween never cancels the ones already running on the
// same target: all of them write their value every frame, so the one started
// last has the last word, and each ends by writing its end value when its
// time is up. A tween whose target is destroyed ends silently.
//
// Time is game time unless `unscaled` is set; the start value is the target's
// value when the tween is started.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace hf
{

class Transform;
class CanvasGroup;

enum class Ease
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
};

// Eased progress for t in [0, 1]; 0 at 0 and 1 at 1 for every easing.
float applyEase(Ease ease, float t);

struct TweenOptions
{
    TweenOptions(Ease e = Ease::OutQuad, bool unscaledTime = false, std::function<void()> done = {})
        : ease(e), unscaled(unscaledTime), onComplete(std::move(done))
    {}
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    std::function<void()> onComplete;
};

struct TweenHandle
{
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Tween
{
public:
    static TweenHandle move(Transform& target, Vec3 worldPosition, float duration, TweenOptions options = {});
    static TweenHandle scale(Transform& target, Vec3 localScale, float duration, TweenOptions options = {});
    static TweenHandle fade(CanvasGroup& target, float alpha, float duration, TweenOptions options = {});

    // Ends the tween where it is (no end value, no completion call).
    static void kill(Scene& scene, TweenHandle handle);
    static bool isRunning(Scene& scene, TweenHandle handle);
    static size_t runningCount(Scene& scene);
};

// The per-scene runner behind Tween.
class TweenSystem : public SceneSystem
{
public:
    explicit TweenSystem(Scene& scene);
    void afterUpdate() override;

    enum class Kind
    {
        Move,
        Scale,
        Fade
    };
    struct Entry
    {
        uint64_t id;
        Kind kind;
        Ref<Transform> transform;
        Ref<CanvasGroup> group;
        Vec3 from, to; // alpha in x for fades; from is read when the tween first runs
        double start;
        float duration;
        TweenOptions options;
        bool begun = false;
        bool done = false;
    };
    TweenHandle add(Entry entry);
    void kill(TweenHandle handle);
    bool isRunning(TweenHandle handle) const;
    size_t runningCount() const;
    double now(bool unscaled) const;

private:
    void begin(Entry& e);
    void apply(Entry& e, float progress);

    Scene& scene_;
    std::vector<Entry> entries_;
    uint64_t lastId_ = 0;
};

} // namespace hf
