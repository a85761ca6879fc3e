/*
 * Checks pools of reusable scene objects: how many copies a pool starts with and grows to, which
 * copy a take returns once it is full, and what a release restores. Every test gets a fresh scene
 * with one manager and one template; pools come from the manager, and copies can be taken and
 * released through either. The pool id stored on a copy ties the two together, since the manager
 * uses it to find the pool a copy goes back to. Timed releases advance only as the scene's frames
 * are run.
 */
#include "framework/world/ObjectPool.h"
#include "framework/world/PoolableObject.h"
#include "framework/world/PoolingManager.h"

#include "../SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Travane::ObjectPool;
using Travane::PoolableObject;
using Travane::PoolingManager;

// Members are initialised in this order: the manager needs the scene held by f, and log is already
// capturing by the time the manager is added.
struct Pools : ::testing::Test
{
    fwtest::SceneFixture f;
    hf::LogCapture log;
    PoolingManager* manager = &f.object("Pools").addComponent<PoolingManager>();
    hf::TemplateRef spark = hf::makeTemplate("Spark", [](hf::GameObject&) {});

    // An id that is already in use returns the existing pool and ignores the sizes, so a test that
    // wants two pools must pass a second id.
    ObjectPool* pool(int min, int max, float release = ObjectPool::NoAutoRelease, const std::string& id = "spark")
    {
        return manager->CreatePool(spark, min, max, true, id, release);
    }
};

TEST_F(Pools, AMaximumBelowTheMinimumIsRaisedToItAndTheNextTakeRecyclesTheFirstInUse)
{
    ObjectPool* p = pool(25, 0);
    // The maximum of 0 is raised to 25, and all 25 copies exist before the first take.
    ASSERT_EQ(p->CurrentSize(), 25);
    std::vector<PoolableObject*> taken;
    for (int i = 0; i < 25; ++i)
        taken.push_back(p->GetObject());
    // A set drops duplicates, so a size of 25 proves that no copy was handed out twice.
    EXPECT_EQ(std::set<PoolableObject*>(taken.begin(), taken.end()).size(), 25u);
    // With all 25 in use and no room to grow, the 26th take returns a copy that is still in use.
    EXPECT_EQ(p->GetObject(), taken.front());
    EXPECT_EQ(p->CurrentSize(), 25);
    // The recycled copy went to the back: the next recycle is the former last.
    EXPECT_EQ(p->GetObject(), taken.back());
}

TEST_F(Pools, ATemplatePoolStartsWithTenGrowsOneAtATimeToThirtyThenRecycles)
{
    PoolableObject* first = manager->GetObject(spark, {1, 2, 3}, hf::Quat::identity());
    ASSERT_NE(first, nullptr);
    // The first request by template creates the pool under an id derived from that template.
    ObjectPool* p = manager->FindPool(PoolingManager::TemplatePoolId(*spark));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->CurrentSize(), 10);
    EXPECT_EQ(first->transform().position(), hf::Vec3(1, 2, 3));
    // These nine takes and the first one use up the ten ready copies, so the size has not moved
    // yet.
    for (int i = 1; i < 10; ++i)
        manager->GetObject(spark, {}, hf::Quat::identity());
    EXPECT_EQ(p->CurrentSize(), 10);
    // The eleventh take finds no idle copy, so exactly one is added.
    manager->GetObject(spark, {}, hf::Quat::identity());
    EXPECT_EQ(p->CurrentSize(), 11);
    // Nineteen more takes bring the size from 11 to the cap of 30; the next one has to recycle.
    for (int i = 11; i < 30; ++i)
        manager->GetObject(spark, {}, hf::Quat::identity());
    EXPECT_EQ(p->CurrentSize(), 30);
    EXPECT_EQ(manager->GetObject(spark, {}, hf::Quat::identity()), first);
    EXPECT_EQ(p->CurrentSize(), 30);
}

TEST_F(Pools, TakingActivatesAndReleasingDeactivatesUnderThePoolParentWithTheListeners)
{
    ObjectPool* p = pool(1, 1);
    PoolableObject* copy = p->GetObject();
    int used = 0, released = 0;
    copy->OnReleasedEvent.push_back([&] { ++released; });
    hf::GameObject& holder = f.object("Holder");
    // Moved away from the pool as a user might do, so that the release has to bring it back under
    // the manager.
    copy->transform().setParent(&holder.transform());
    EXPECT_TRUE(copy->gameObject().activeSelf());
    EXPECT_TRUE(manager->ReleaseObject(copy));
    EXPECT_FALSE(copy->gameObject().activeSelf());
    EXPECT_EQ(copy->transform().parent(), &manager->transform());
    EXPECT_EQ(released, 1);
    // Added after the first take, so only the second one is counted.
    copy->OnUseEvent.push_back([&] { ++used; });
    EXPECT_EQ(p->GetObject(), copy);
    EXPECT_EQ(used, 1);
}

TEST_F(Pools, ReleasingIntoTheWrongPoolIsRefusedAndChangesNeither)
{
    ObjectPool* sparks = pool(2, 2);
    ObjectPool* smoke = pool(2, 2, ObjectPool::NoAutoRelease, "smoke");
    PoolableObject* copy = sparks->GetObject();
    // Asks the pool directly; the manager would pick the pool by the copy's own id and never reach
    // the wrong one.
    EXPECT_FALSE(smoke->TryPoolObject(copy));
    EXPECT_TRUE(log.contains("You want to put an object back in this pool, but it doesn't belong here!!"));
    EXPECT_EQ(sparks->InUseCount(), 1);
    EXPECT_EQ(smoke->AvailableCount(), 2);
    EXPECT_TRUE(copy->gameObject().activeSelf());
}

TEST_F(Pools, ASecondReleaseOfAnIdleCopyLeavesThePoolAsItIs)
{
    ObjectPool* p = pool(2, 2);
    PoolableObject* copy = p->GetObject();
    ASSERT_TRUE(p->TryPoolObject(copy));
    // A repeated release still reports success. Were the copy listed twice, AvailableCount would
    // be 3 and two later takes could share it.
    EXPECT_TRUE(p->TryPoolObject(copy));
    EXPECT_EQ(p->AvailableCount(), 2);
    EXPECT_EQ(p->InUseCount(), 0);
}

TEST_F(Pools, MisuseIsReportedWithItsMessage)
{
    struct Case
    {
        const char* message;
        std::function<bool(Pools&)> misuse;
    };
    // The cases share one fixture, so the null templates need separate ids, while both "spark"
    // cases work on the same pool.
    const Case cases[] = {
        {"You want to create an object pool for an object that is null!!",
         [](Pools& t) { return t.manager->CreatePool(nullptr, 1, 1, false, "none")->GetObject() != nullptr; }},
        {"This pool can not be used, it's not initialized properly!",
         [](Pools& t) { return t.manager->CreatePool(nullptr, 1, 1, false, "none2")->GetObject() != nullptr; }},
        {"The object you want to pool is null!!", [](Pools& t) { return t.pool(1, 1)->TryPoolObject(nullptr); }},
        {"key not found: elsewhere",
         [](Pools& t) {
             auto& stray = t.f.object("Stray").addComponent<PoolableObject>();
             stray.Init("elsewhere");
             return t.manager->ReleaseObject(&stray);
         }},
        {"You are attempting to initialize a poolable object, but it's already initialized!!",
         [](Pools& t) {
             PoolableObject* copy = t.pool(1, 1)->GetObject();
             // The second Init must leave the first id in place, or the copy would go back to
             // another pool.
             copy->Init("other");
             return copy->PoolId() != "spark";
         }},
    };
    for (const Case& c : cases)
    {
        // Cleared so that a message from an earlier case cannot satisfy this one.
        log.clear();
        EXPECT_FALSE(c.misuse(*this)) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
    }
}

TEST_F(Pools, AnExistingIdKeepsItsPoolAndSizes)
{
    ObjectPool* p = pool(3, 3);
    EXPECT_EQ(pool(8, 8), p);
    EXPECT_EQ(p->CurrentSize(), 3);
    EXPECT_EQ(manager->GetObject(std::string("unknown")), nullptr);
    EXPECT_EQ(manager->FindPool("unknown"), nullptr);
}

TEST_F(Pools, AutomaticReleasesComeBackOnePerFrameAndSameInstantOnesAreShifted)
{
    // The shift between releases is random; a fixed seed keeps the run repeatable.
    hf::Random::setSeed(7);
    ObjectPool* p = pool(3, 3, 1.0f);
    f.frames(1);
    // Both copies are taken in the same frame, so their releases would fall due together without
    // the shift.
    PoolableObject* a = p->GetObject();
    PoolableObject* b = p->GetObject();
    EXPECT_EQ(manager->QueuedReleases(), 2u);
    f.frames(62); // just past 1 s: the first is due, the second waits its shift
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_TRUE(b->gameObject().activeSelf());
    f.frames(31); // the shift is at most 0.5 s
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(p->AvailableCount(), 3);
}

} // namespace
