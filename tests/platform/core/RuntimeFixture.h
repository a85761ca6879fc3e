/*
 * Gives tests a runtime with one empty scene already loaded, and a component that logs its life
 * cycle. The fixture owns the log and the runtime; tests add objects, advance time with frames and
 * then compare the recorded lines.
 */
#pragma once
#include "platform/core/Runtime.h"

#include <string>
#include <vector>

namespace hf::test
{

// Records every callback as "name:event".
struct Trace
{
    std::vector<std::string> lines;
    void add(const std::string& who, const char* what) { lines.push_back(who + ":" + what); }
    // Hands over the lines and leaves the log empty, so the next check sees only newer events.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    int count(const std::string& line) const
    {
        int n = 0;
        for (auto& l : lines)
            n += l == line;
        return n;
    }
};

// The callbacks use trace without a null check, so it has to be set before awake runs. That is why
// traced assigns it in the setup function given to addComponent.
class Tracer : public Component
{
    HF_COMPONENT(Tracer)
public:
    Trace* trace = nullptr;
    std::string label() const { return gameObject().name(); }
    void awake() override { trace->add(label(), "awake"); }
    void onEnable() override { trace->add(label(), "enable"); }
    void start() override { trace->add(label(), "start"); }
    void fixedUpdate() override { trace->add(label(), "fixed"); }
    void update() override { trace->add(label(), "update"); }
    void lateUpdate() override { trace->add(label(), "late"); }
    void onDisable() override { trace->add(label(), "disable"); }
    void onDestroy() override { trace->add(label(), "destroy"); }
};

struct RuntimeFixture
{
    Trace trace; // outlives the runtime: teardown still reports
    Runtime rt;

    RuntimeFixture()
    {
        // scene() dereferences the active scene, so one must be loaded before a test body starts.
        rt.scenes().registerScene({"test", -1, {}});
        rt.scenes().loadSceneNow("test");
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
    Tracer& traced(const std::string& name, Transform* parent = nullptr)
    {
        GameObject& o = scene().createObject(name, parent);
        return o.addComponent<Tracer>([&](Tracer& t) { t.trace = &trace; });
    }
    void frames(int n, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(dt);
    }
};

} // namespace hf::test
