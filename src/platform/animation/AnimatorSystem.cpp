#include "platform/animation/AnimatorSystem.h"

#include "platform/animation/Animator.h"
#include "platform/core/Runtime.h"

#include <algorithm>

namespace hf
{

void AnimatorSystem::add(Animator& animator)
{
    Ref<Animator> ref(animator);
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end())
        animators_.push_back(std::move(ref));
}

AnimatorSystem::~AnimatorSystem()
{
    // An object kept across loads may leave before this scene's next step.
    for (const Ref<Animator>& ref : animators_)
        if (Animator* a = ref.get())
            keep(*a);
}

bool AnimatorSystem::keep(Animator& animator)
{
    if (&animator.scene() == &scene_)
        return true;
    animator.scene().system<AnimatorSystem>().add(animator);
    return false;
}

void AnimatorSystem::afterUpdate()
{
    const Clock& clock = scene_.runtime().clock();
    const float scaled = clock.deltaTime();
    const float unscaled = clock.unscaledDeltaTime();
    const uint64_t frame = clock.frameCount();
    bool dropped = false;
    // Events may create animators (appended, stepped from the next frame) or
    // destroy them (their handles test absent at once).
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
    {
        Animator* a = animators_[i].get();
        if (!a)
        {
            dropped = true;
            continue;
        }
        // One step per frame, also for an animator handed between scenes.
        if (a->isActiveAndEnabled() && a->steppedFrame_ != frame)
        {
            a->steppedFrame_ = frame;
            a->advance(a->unscaledTime ? unscaled : scaled);
        }
        if (animators_[i] && !keep(*a))
        {
            animators_[i] = nullptr;
            dropped = true;
        }
    }
    if (dropped)
        std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

} // namespace hf
