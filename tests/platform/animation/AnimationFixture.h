/*
 * Gives animation tests a live runtime with one loaded scene, helpers that add animators to it and
 * step it, and a component that logs the events it hears. A test builds its figure first, then
 * calls frames() to make time pass, then reads the animator or the recorded calls.
 */
#pragma once
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

#include <any>
#include <string>
#include <vector>

namespace hf::test
{

// Power-of-two frame time: normalised times add up exactly.
inline constexpr double kFrame = 1.0 / 64.0;

// Receives animation events and records them in order.
class EventRecorder : public Component
{
    HF_COMPONENT(EventRecorder)
public:
    // Read once, in awake(); a name added later gets no handler.
    std::vector<std::string> names = {"Step", "Hit"};
    struct Call
    {
        std::string name;
        std::any argument;
        double time; // game time of the call
    };
    std::vector<Call> calls;

    void awake() override
    {
        for (const std::string& n : names)
            registerMethod(n, [this, n](const std::any& a) { calls.push_back({n, a, time().timeAsDouble()}); });
    }
    int count(const std::string& name) const
    {
        int c = 0;
        for (const Call& call : calls)
            c += call.name == name;
        return c;
    }
};

struct AnimationFixture
{
    Runtime rt;

    AnimationFixture()
    {
        rt.scenes().registerScene({"animation-test", -1, {}});
        rt.scenes().loadSceneNow("animation-test");
    }
    Scene& scene() { return *rt.scenes().activeScene(); }

    Animator& animated(std::shared_ptr<const AnimatorController> controller, const std::string& name = "Figure")
    {
        GameObject& o = scene().createObject(name);
        return o.addComponent<Animator>([&](Animator& a) { a.controller = std::move(controller); });
    }
    // At the default step, 64 frames make one second and 16 a quarter.
    void frames(int n, double dt = kFrame)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(dt);
    }
};

} // namespace hf::test
