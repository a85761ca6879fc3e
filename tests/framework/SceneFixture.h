/*
 * Registers a scene, loads it at once on construction, and then lets a test add objects to it and
 * step time by hand.
 */
#pragma once
// A runtime with one loaded scene, for framework components.
#include "platform/core/Runtime.h"

#include <string>

namespace fwtest
{

struct SceneFixture
{
    hf::Runtime rt;

    SceneFixture()
    {
        rt.scenes().registerScene({"framework-test", -1, {}});
        rt.scenes().loadSceneNow("framework-test");
    }
    hf::Scene& scene() { return *rt.scenes().activeScene(); }
    hf::GameObject& object(const std::string& name, hf::GameObject* parent = nullptr)
    {
        return scene().createObject(name, parent ? &parent->transform() : nullptr);
    }
    // At the default step, 30 frames move time forward by half a second.
    void frames(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(dt);
    }
};

} // namespace fwtest
