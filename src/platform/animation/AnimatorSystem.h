#pragma once
// Steps every animator of a scene once per frame, after update() and the
// frame's timed sequences (see Runtime.h), with the frame's game time (or
// unscaled time for animators that ask for it).
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <vector>

namespace hf
{

class Animator;

class AnimatorSystem : public SceneSystem
{
public:
    explicit AnimatorSystem(Scene& scene) : scene_(scene) {}
    // Hands animators moved to another scene over to that scene's system.
    ~AnimatorSystem() override;

    void add(Animator& animator);
    void afterUpdate() override;
    size_t size() const { return animators_.size(); }

private:
    // Whether the animator still belongs here; hands it over when it moved.
    bool keep(Animator& animator);

    Scene& scene_;
    // Weak: animators unregister by dying; inactive ones are skipped.
    std::vector<Ref<Animator>> animators_;
};

} // namespace hf
