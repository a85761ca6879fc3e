// Per-frame cost of animators: one enemy-like figure stepped directly, and a
// scene of figures stepped by the runtime's frame.
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

#include <benchmark/benchmark.h>

using namespace hf;

namespace
{

// Left limbs start at +swing and right limbs at -swing, so the two sides move in opposition. First
// and last keys are equal, so a loop has no jump: Walk takes the left leg from 25 degrees to -25
// at 0.5 s and back at 1 s.
std::shared_ptr<AnimationClip> limbClip(std::string name, float length, float swing, bool loop)
{
    auto clip = AnimationClip::make(std::move(name), length, loop);
    for (const char* limb : {"LeftLeg", "RightLeg", "LeftArm", "RightArm"})
    {
        float s = (limb[0] == 'L') ? swing : -swing;
        clip->addChannel(limb, ChannelProperty::LocalEulerAngles,
                         {{0.0f, {s, 0, 0}}, {length * 0.5f, {-s, 0, 0}}, {length, {s, 0, 0}}});
    }
    clip->addEvent(length * 0.25f, "Step");
    clip->addEvent(length * 0.75f, "Step");
    return clip;
}

// Idle exists in both layers, so a state name needs its layer too. The benchmarks address the
// second layer as 1, so the order of the addLayer calls matters.
std::shared_ptr<AnimatorController> enemyController()
{
    auto c = AnimatorController::make("Enemy");
    c->addState(c->addLayer("Base Layer"), "Idle", limbClip("Base Idle", 2.0f, 2.0f, true));
    int own = c->addLayer("Crazy", 1.0f);
    c->addState(own, "Idle", limbClip("Idle", 2.0f, 3.0f, true));
    c->addState(own, "Walk", limbClip("Walk", 1.0f, 25.0f, true));
    c->addState(own, "Run", limbClip("Run", 0.6f, 40.0f, true));
    c->addState(own, "Kill", limbClip("Kill", 2.0f, 60.0f, false));
    return c;
}

class StepListener : public Component
{
    HF_COMPONENT(StepListener)
public:
    int steps = 0;
    void awake() override
    {
        // Must match the event name that limbClip puts in the clips.
        registerMethod("Step", [this] { ++steps; });
    }
};

// The child names must equal the channel names in limbClip, since those name the objects to be
// turned. Figures may share one controller.
GameObject& buildFigure(Scene& scene, const std::shared_ptr<AnimatorController>& c)
{
    GameObject& root = scene.createObject("Enemy");
    for (const char* limb : {"LeftLeg", "RightLeg", "LeftArm", "RightArm"})
        scene.createObject(limb, &root.transform());
    root.addComponent<StepListener>();
    root.addComponent<Animator>([&](Animator& a) { a.controller = c; });
    return root;
}

struct World
{
    Runtime rt;
    World()
    {
        rt.scenes().registerScene({"bench", -1, {}});
        rt.scenes().loadSceneNow("bench");
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
};

void BM_EnemyAnimatorStep(benchmark::State& state)
{
    World w;
    Animator& a = *buildFigure(w.scene(), enemyController()).getComponent<Animator>();
    // Takes the base layer out of the blend, leaving the enemy's own layer.
    a.setLayerWeight(0, 0.0f);
    for (auto _ : state)
    {
        a.play("Walk", 1); // re-issued every frame, as the enemy does
        a.advance(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(a.normalizedTime(1));
}
BENCHMARK(BM_EnemyAnimatorStep);

void BM_SceneOfFigures(benchmark::State& state)
{
    World w;
    auto c = enemyController();
    for (int i = 0; i < state.range(0); ++i)
        buildFigure(w.scene(), c).getComponent<Animator>()->play(i % 2 ? "Run" : "Walk", 1);
    for (auto _ : state)
        w.rt.frame(1.0 / 60.0);
    // Counts figure-frames, so the rate can be compared between scene sizes: 10 frames of 16
    // figures are 160 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneOfFigures)->Arg(1)->Arg(16)->Arg(128);

} // namespace
