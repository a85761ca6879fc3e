/*
 * Checks in which order and at which moment a runtime calls its components as objects are created,
 * switched, destroyed and carried across scene loads. Tracer components write lines such as
 * "a:awake" into a shared trace, frames advances the runtime, and take returns the lines gathered
 * so far and clears them. Each check therefore covers what happened since the last take. Calls
 * such as setActive act at once, while retirement and scene changes wait for the end of a frame,
 * so it matters whether a check comes before or after frames.
 */
#include "RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;
using Lines = std::vector<std::string>;

class Lifecycle : public ::testing::Test, public RuntimeFixture
{};

TEST_F(Lifecycle, FirstFramesInOrder)
{
    traced("a");
    traced("b");
    // Awake and enable come as soon as the component is added, before any frame has run.
    EXPECT_EQ(trace.take(), (Lines{"a:awake", "a:enable", "b:awake", "b:enable"}));
    // 1/50 s frames: exactly one physics step each, before the updates.
    frames(1, 0.02);
    // Each phase runs through all objects before the next phase begins, so b starts before a gets
    // its first fixed step.
    EXPECT_EQ(trace.take(),
              (Lines{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(Lifecycle, BatchAwakensAfterTheWholeTemplateIsBuilt)
{
    ObjectTemplate recipe{"root", [&](GameObject& root) {
                              // The initialiser runs before awake, so the tracer already has its
                              // trace when awake writes to it.
                              root.addComponent<Tracer>([&](Tracer& t) { t.trace = &trace; });
                              // Written after the root has its tracer, so "built child" ahead of
                              // "root:awake" shows that awake waits for the whole build.
                              trace.lines.push_back("built child");
                              GameObject& child = root.scene().createObject("child", &root.transform());
                              child.addComponent<Tracer>([&](Tracer& t) { t.trace = &trace; });
                          }};
    GameObject& root = scene().instantiate(recipe, {1, 2, 3}, Quat::identity());
    EXPECT_EQ(trace.take(), (Lines{"built child", "root:awake", "root:enable", "child:awake", "child:enable"}));
    EXPECT_EQ(root.transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime)
{
    struct Case
    {
        double frameTime;
        float timeScale;
        int frames;
        int expectedSteps;
    } cases[] = {
        {1.0 / 60.0, 1.0f, 60, 50}, {0.02, 1.0f, 10, 10},      {0.05, 1.0f, 4, 10},
        {1.0 / 60.0, 0.5f, 60, 25}, {1.0 / 60.0, 0.0f, 60, 0}, {1.0 / 30.0, 2.0f, 15, 50},
    };
    for (auto& c : cases)
    {
        // Declared before the runtime so that it is destroyed after it, and tracers can still
        // write while the runtime shuts down.
        Trace t;
        Runtime rt;
        rt.scenes().registerScene({"s", -1, {}});
        rt.scenes().loadSceneNow("s");
        rt.scenes().activeScene()->createObject("o").addComponent<Tracer>([&](Tracer& x) { x.trace = &t; });
        rt.clock().setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i)
            rt.frame(c.frameTime);
        EXPECT_EQ(t.count("o:fixed"), c.expectedSteps) << c.frameTime << " x" << c.timeScale;
        // Updates follow the number of frames, even when the time scale is 0.
        EXPECT_EQ(t.count("o:update"), c.frames);
    }
}

TEST_F(Lifecycle, DeltaTimeIsTheStepInsideFixedUpdate)
{
    struct Probe : Component
    {
        // A value of -1 left over would show that the callback did not run.
        float fixedDt = -1, frameDt = -1;
        void fixedUpdate() override { fixedDt = time().deltaTime(); }
        void update() override { frameDt = time().deltaTime(); }
    };
    auto& p = scene().createObject("p").addComponent<Probe>();
    frames(3, 0.05);
    // The same call gives the 0.02 s step inside fixedUpdate and the 0.05 s frame inside update.
    EXPECT_FLOAT_EQ(p.fixedDt, 0.02f);
    EXPECT_FLOAT_EQ(p.frameDt, 0.05f);
}

TEST_F(Lifecycle, ObjectsCreatedAndDestroyedInsideCallbacks)
{
    struct Spawner : Component
    {
        Trace* trace = nullptr;
        int spawned = 0;
        void update() override
        {
            // Acts on the first update only, then gives up its own object in the same callback.
            if (spawned++ == 0)
            {
                GameObject& o = scene().createObject("spawned");
                o.addComponent<Tracer>([&](Tracer& t) { t.trace = trace; });
                scene().destroy(gameObject());
            }
        }
    };
    scene().createObject("spawner").addComponent<Spawner>([&](Spawner& s) { s.trace = &trace; });
    frames(1);
    // Created mid-update: awoken at once, started and updated next frame.
    EXPECT_EQ(trace.take(), (Lines{"spawned:awake", "spawned:enable"}));
    // The spawner can no longer be found once the frame is over.
    EXPECT_EQ(scene().find("spawner"), nullptr);
    frames(1);
    EXPECT_EQ(trace.take(), (Lines{"spawned:start", "spawned:fixed", "spawned:update", "spawned:late"}));
}

TEST_F(Lifecycle, DestroyedObjectsStopAtOnceAndRetireAtFrameEnd)
{
    struct Killer : Component
    {
        Ref<GameObject> victim;
        void update() override
        {
            if (victim)
                scene().destroy(*victim);
        }
    };
    // The killer runs first, so the victim must miss this frame's updates.
    Killer& killer = scene().createObject("killer").addComponent<Killer>();
    Tracer& victim = traced("victim");
    killer.victim = Ref<GameObject>(victim.gameObject());
    Ref<Tracer> ref(victim);
    // Drops the victim's awake and enable lines, so the check below sees the frame alone.
    trace.take();
    frames(1);
    EXPECT_FALSE(ref);
    // Start precedes the updates, so the victim still gets it. It is destroyed in the killer's
    // update and gets no update or late call of its own, only disable and destroy.
    EXPECT_EQ(trace.take(), (Lines{"victim:start", "victim:disable", "victim:destroy"}));
}

TEST_F(Lifecycle, HandlesAreAbsentFromTheMomentOfDestruction)
{
    Tracer& t = traced("x");
    GameObject& child = scene().createObject("child", &t.transform());
    Ref<GameObject> obj(t.gameObject());
    Ref<GameObject> childRef(child);
    Ref<Tracer> comp(t);
    Ref<Transform> tr(t.transform());
    frames(1);
    trace.take();
    scene().destroy(t.gameObject());
    EXPECT_FALSE(obj);
    // Destroying the parent empties handles to its child, its components and its transform as
    // well.
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(comp);
    EXPECT_FALSE(tr);
    EXPECT_EQ(obj.get(), nullptr);
    EXPECT_TRUE(trace.take().empty()); // callbacks wait for the end of the frame
    frames(1);
    EXPECT_EQ(trace.take(), (Lines{"x:disable", "x:destroy"}));
    // The child is gone too, although it has no tracer to report it.
    EXPECT_EQ(scene().objectCount(), 0u);
    EXPECT_TRUE(obj == Ref<GameObject>()); // absent handles compare equal
}

TEST_F(Lifecycle, DelayedDestruction)
{
    Tracer& t = traced("x");
    Ref<Tracer> ref(t);
    scene().destroy(t.gameObject(), 0.5f);
    // With frames of a sixtieth of a second, 29 make about 0.483 s and 31 about 0.517 s, on either
    // side of the 0.5 s delay.
    frames(29);
    EXPECT_TRUE(ref);
    frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ActivationCascadesThroughTheHierarchy)
{
    Tracer& parent = traced("p");
    traced("c", &parent.transform());
    frames(1);
    trace.take();
    parent.gameObject().setActive(false);
    // The change reaches the child within the call, parent first, with no frame in between.
    EXPECT_EQ(trace.take(), (Lines{"p:disable", "c:disable"}));
    frames(1);
    EXPECT_TRUE(trace.take().empty());
    parent.gameObject().setActive(true);
    // Coming back gives enable alone; awake and start are not repeated.
    EXPECT_EQ(trace.take(), (Lines{"p:enable", "c:enable"}));
}

TEST_F(Lifecycle, InactiveObjectsAwakeOnFirstActivation)
{
    GameObject& o = scene().createObject("late");
    // Switched off before the tracer is added, so adding it does not awaken it.
    o.setActive(false);
    o.addComponent<Tracer>([&](Tracer& t) { t.trace = &trace; });
    frames(2);
    EXPECT_TRUE(trace.take().empty());
    o.setActive(true);
    frames(1);
    EXPECT_EQ(trace.take(),
              (Lines{"late:awake", "late:enable", "late:start", "late:fixed", "late:update", "late:late"}));
}

TEST_F(Lifecycle, DisabledComponentStartsWhenEnabled)
{
    Tracer& t = traced("x");
    t.setEnabled(false);
    frames(2);
    // Awake and enable had already run when the tracer was added. Start needs an enabled
    // component, so two frames pass without it.
    EXPECT_EQ(trace.take(), (Lines{"x:awake", "x:enable", "x:disable"}));
    t.setEnabled(true);
    frames(1);
    // Enable comes from setEnabled itself, and the start that was held back follows in the next
    // frame.
    EXPECT_EQ(trace.take(), (Lines{"x:enable", "x:start", "x:fixed", "x:update", "x:late"}));
}

TEST_F(Lifecycle, SceneLoadReplacesObjectsAtFrameEnd)
{
    rt.scenes().registerScene(
        {"next", 5, [&](Scene& s) { s.createObject("n").addComponent<Tracer>([&](Tracer& t) { t.trace = &trace; }); }});
    traced("old");
    Ref<Tracer> oldRef(*scene().find("old")->getComponent<Tracer>());
    frames(1);
    trace.take();
    // This only accepts the request; the old scene still runs the coming frame in full.
    ASSERT_TRUE(rt.scenes().loadScene(5));
    frames(1);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(rt.scenes().activeSceneIndex(), 5);
    Lines lines = trace.take();
    EXPECT_EQ(lines.front(), "old:fixed");
    // The old objects are retired before the new scene's objects awaken.
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), (Lines{"old:disable", "old:destroy", "n:awake", "n:enable"}));
    // An index that no scene was registered under is refused.
    EXPECT_FALSE(rt.scenes().loadScene(99));
}

TEST_F(Lifecycle, AsyncLoadReportsProgressThenCompletes)
{
    rt.scenes().registerScene({"level", 3, {}});
    auto op = rt.scenes().loadSceneAsync(3);
    float last = -1;
    int framesTaken = 0;
    // The limit of 20 frames lets the test fail instead of hanging if the load does not finish.
    while (!op->isDone() && framesTaken < 20)
    {
        EXPECT_GE(op->progress(), last);
        last = op->progress();
        frames(1);
        ++framesTaken;
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_GT(framesTaken, 1);
    EXPECT_EQ(rt.scenes().activeSceneIndex(), 3);
}

TEST_F(Lifecycle, HeldActivationWaitsForPermission)
{
    rt.scenes().registerScene({"level", 3, {}});
    auto op = rt.scenes().loadSceneAsync(3);
    op->allowSceneActivation = false;
    frames(10);
    EXPECT_FALSE(op->isDone());
    // A held load stops at 0.9, and the remainder is the activation itself.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    // One frame after permission is enough to complete it.
    frames(1);
    EXPECT_TRUE(op->isDone());
}

TEST_F(Lifecycle, KeptObjectsSurviveLoads)
{
    rt.scenes().registerScene({"other", -1, {}});
    Tracer& t = traced("keeper");
    // Marked before the load is requested, so the object is carried over when the scene changes.
    scene().dontDestroyOnLoad(t.gameObject());
    Ref<Tracer> ref(t);
    rt.scenes().loadScene("other");
    frames(2);
    ASSERT_TRUE(ref);
    // One update falls in the frame that ends with the load and one in the frame after it, so the
    // change costs the object no update.
    EXPECT_EQ(trace.count("keeper:update"), 2);
    EXPECT_EQ(scene().find("keeper"), &t.gameObject());
}

TEST_F(Lifecycle, ApplicationQuitReachesEveryComponent)
{
    struct Quitter : Component
    {
        int* count = nullptr;
        void onApplicationQuit() override { ++*count; }
    };
    int count = 0;
    for (int i = 0; i < 3; ++i)
        scene().createObject("q").addComponent<Quitter>([&](Quitter& q) { q.count = &count; });
    // Called inside the test body, while the counter the components point to still exists.
    rt.shutdown();
    EXPECT_EQ(count, 3);
}

TEST_F(Lifecycle, LookupsByTagNameAndType)
{
    GameObject& a = scene().createObject("a");
    a.setTag("Player");
    GameObject& b = scene().createObject("b", &a.transform());
    GameObject& c = scene().createObject("c", &b.transform());
    c.addComponent<Tracer>([&](Tracer& t) { t.trace = &trace; });
    EXPECT_EQ(scene().findWithTag("Player"), &a);
    // A path names each step from a root object down, while a plain name is found at any depth.
    EXPECT_EQ(scene().find("a/b/c"), &c);
    EXPECT_EQ(scene().find("b/c"), nullptr); // paths start at a root
    EXPECT_EQ(scene().find("c"), &c);
    EXPECT_NE(a.getComponentInChildren<Tracer>(), nullptr);
    EXPECT_EQ(a.getComponent<Tracer>(), nullptr);
    // The search upwards includes the object itself: c holds the tracer and its ancestors have
    // none.
    EXPECT_NE(c.getComponentInParent<Tracer>(), nullptr);
    EXPECT_NE(scene().findObjectOfType<Tracer>(), nullptr);
    // Switching b off also makes c inactive, which hides it from find and from type lookups unless
    // inactive objects are asked for.
    b.setActive(false);
    EXPECT_EQ(scene().findObjectOfType<Tracer>(), nullptr);
    EXPECT_NE(scene().findObjectOfType<Tracer>(true), nullptr);
    EXPECT_EQ(scene().find("c"), nullptr);
}
