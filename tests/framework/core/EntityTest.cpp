/*
 * Checks how entities, their components and the event members they carry behave in a running
 * scene. Components are placed at different depths of an object tree, and the tests look at which
 * entity each one finds and which ones hear the entity start. Probe components report that start
 * through a global pointer to the running test's vector. The remaining tests cover framework time,
 * damage records and values that hold weak scene references.
 */
#include "framework/core/Entity.h"
#include "framework/core/EntityComponent.h"
#include "framework/core/HumanoidComponent.h"
#include "framework/core/Player.h"
#include "framework/core/PlayerComponent.h"

#include "framework/SceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Travane;

namespace
{

// OnEntityStart takes no argument, so probes reach the test's vector through this pointer. It is
// set from SetUp to TearDown; while it is null, a probe records nothing.
std::vector<std::string>* g_starts = nullptr;

// Records the entity start call with its object's name.
class StartProbe : public EntityComponent
{
    HF_COMPONENT(StartProbe)
public:
    void OnEntityStart() override
    {
        if (g_starts)
            g_starts->push_back(gameObject().name());
    }
};

// These add nothing to their bases; they give the tests a concrete type to place on an object.
class HumanoidProbe : public HumanoidComponent
{};
class PlayerProbe : public PlayerComponent
{};

class EntityTest : public ::testing::Test, public fwtest::SceneFixture
{
protected:
    void SetUp() override { g_starts = &starts; }
    // Members are destroyed before base classes, so the vector goes while the runtime still
    // exists. Clearing the pointer first keeps a late probe call from writing into a dead vector.
    void TearDown() override { g_starts = nullptr; }
    std::vector<std::string> starts;
};

} // namespace

TEST_F(EntityTest, MembersStartAtTheirInitialValues)
{
    Player& p = object("player").addComponent<Player>();
    EXPECT_EQ(p.Health.Get(), 100.0f);
    EXPECT_EQ(p.Health.PrevVal(), 100.0f);
    EXPECT_EQ(p.Stamina.Get(), 100.0f);
    EXPECT_TRUE(p.IsGrounded.Get());
    EXPECT_EQ(p.MovementSpeedFactor.Get(), 1.0f);
    EXPECT_EQ(p.Velocity.Get(), hf::Vec3{});
    EXPECT_EQ(p.LookDirection.Get(), hf::Vec3{});
    EXPECT_EQ(p.MoveInput.Get(), hf::Vec2{});
    EXPECT_EQ(p.LookInput.Get(), hf::Vec2{});
    EXPECT_EQ(p.MoveCycle.Get(), 0.0f);
    EXPECT_EQ(p.ScrollValue.Get(), 0.0f);
    EXPECT_FALSE(p.Interact.Get());
    EXPECT_FALSE(p.ViewLocked.Get());
    EXPECT_TRUE(p.EquippedItem.Is(nullptr));
    EXPECT_TRUE(p.ActiveEquipmentItem.Is(nullptr));
    EXPECT_TRUE(p.RaycastInfo.Is(nullptr));
    EXPECT_TRUE(p.ObjectInProximity.Is(nullptr));
    for (const Activity<>* a : {&p.Walk, &p.Run, &p.Crouch, &p.Prone, &p.Jump, &p.Aim, &p.Reload, &p.Healing, &p.Pause,
                                &p.Swimming, &p.OnLadder, &p.Sliding})
        EXPECT_FALSE(a->Active());
    EXPECT_EQ(p.Inventory(), nullptr);
    EXPECT_EQ(p.Camera(), nullptr);
}

TEST_F(EntityTest, ComponentsFindTheirEntityOnTheirObjectOrAbove)
{
    hf::GameObject& root = object("root");
    Humanoid& humanoid = root.addComponent<Humanoid>();
    StartProbe& own = root.addComponent<StartProbe>();
    // Neither arm nor body has an entity, so a lookup from arm has to climb two levels to reach
    // root.
    hf::GameObject& arm = object("arm", &object("body", &root));
    StartProbe& deep = arm.addComponent<StartProbe>();
    HumanoidProbe& asHumanoid = arm.addComponent<HumanoidProbe>();
    PlayerProbe& asPlayer = arm.addComponent<PlayerProbe>();

    EXPECT_EQ(own.Entity(), &humanoid);
    EXPECT_EQ(deep.Entity(), &humanoid);
    EXPECT_EQ(asHumanoid.Humanoid(), &humanoid);
    EXPECT_EQ(asPlayer.Player(), nullptr) << "a plain humanoid is no player";

    hf::GameObject& loose = object("loose");
    EXPECT_EQ(loose.addComponent<StartProbe>().Entity(), nullptr);
}

TEST_F(EntityTest, APlayerSatisfiesEveryLookupAndANewEntityIsFoundWhenTheOldOneIsGone)
{
    hf::GameObject& root = object("root");
    Player& first = root.addComponent<Player>();
    hf::GameObject& child = object("child", &root);
    HumanoidProbe& h = child.addComponent<HumanoidProbe>();
    PlayerProbe& p = child.addComponent<PlayerProbe>();
    EXPECT_EQ(h.Humanoid(), &first);
    EXPECT_EQ(p.Player(), &first);
    EXPECT_EQ(p.Entity(), &first);

    // This destroys the component alone. The root and child objects live on, so the probes on
    // child can look again.
    scene().destroy(first);
    // The replacement sits on child itself, not on root, so the new lookup succeeds on the probe's
    // own object.
    Player& second = child.addComponent<Player>();
    EXPECT_EQ(p.Entity(), &second) << "the cached entity was destroyed";
    EXPECT_EQ(p.Player(), &second);
}

// The expected order follows the tree from the root down, in the order the children were made. An
// inactive object and a disabled component are still called, while an object outside the tree is
// not.
TEST_F(EntityTest, EntityStartReachesEveryComponentOfItsHierarchyOnce)
{
    hf::GameObject& root = object("root");
    root.addComponent<StartProbe>();
    root.addComponent<Entity>();
    hf::GameObject& a = object("a", &root);
    object("a1", &a).addComponent<StartProbe>();
    hf::GameObject& hidden = object("hidden", &root);
    hidden.addComponent<StartProbe>();
    hidden.setActive(false);
    hf::GameObject& b = object("b", &root);
    b.addComponent<StartProbe>().setEnabled(false);
    object("outside").addComponent<StartProbe>();

    frames(1);
    EXPECT_EQ(starts, (std::vector<std::string>{"root", "a1", "hidden", "b"}));

    // Two more frames also show that the start is not repeated for the four probes already called.
    object("late", &root).addComponent<StartProbe>();
    frames(2);
    EXPECT_EQ(starts.size(), 4u) << "components placed after the start get no call";
}

TEST_F(EntityTest, FrameworkTimeFollowsTheEntitysRuntime)
{
    Humanoid& h = object("h").addComponent<Humanoid>();
    int token = 0;
    h.Run.SetStartTryer({&token, [] { return true; }});
    // The listener does nothing, but a start time is written only when the activity has at least
    // one start listener.
    h.Run.AddStartListener({&token, [] {}});
    // Thirty frames of 1/60 s bring the clock to about 0.5, which is why the start time must
    // exceed 0.4.
    frames(30);
    ASSERT_TRUE(h.Run.TryStart());
    EXPECT_NEAR(h.Run.LastStartTime, rt.clock().time(), 1e-6f);
    EXPECT_GT(h.Run.LastStartTime, 0.4f);
}

TEST(DamageInfoTest, ConstructorsLeaveTheRestAtDefaults)
{
    // The argument shapes choose between three constructors: change only, full with damage type,
    // and hit data without type or normal. The sign of the change is kept as given.
    DamageInfo a(-5.0f, {}, {});
    EXPECT_EQ(a.Delta, -5.0f);
    EXPECT_EQ(a.DamageType, DamageType::Generic);
    EXPECT_EQ(a.HitImpulse, 0.0f);
    DamageInfo b(-20.0f, DamageType::Bullet, {1, 2, 3}, {0, 0, 1}, 4.0f, {0, 1, 0}, {}, {});
    EXPECT_EQ(b.DamageType, DamageType::Bullet);
    EXPECT_EQ(b.HitPoint, (hf::Vec3{1, 2, 3}));
    EXPECT_EQ(b.HitDirection, (hf::Vec3{0, 0, 1}));
    EXPECT_EQ(b.HitImpulse, 4.0f);
    EXPECT_EQ(b.HitNormal, (hf::Vec3{0, 1, 0}));
    DamageInfo c(10.0f, {1, 1, 1}, {0, 0, -1}, 2.0f, {}, {});
    EXPECT_EQ(c.HitNormal, hf::Vec3{});
    EXPECT_FALSE(c.Source);
}

// Weak handles: an expired handle is as absent as an empty one.
TEST_F(EntityTest, ValuesOfSceneReferencesTreatExpiredAsAbsent)
{
    hf::GameObject& a = object("a");
    hf::GameObject& b = object("b");
    Value<hf::Ref<hf::GameObject>> v;
    std::vector<bool> heard;
    int token = 0;
    v.AddChangeListener({&token, [&](const hf::Ref<hf::GameObject>& r) { heard.push_back(bool(r)); }});

    v.Set(hf::Ref<hf::GameObject>(&a));
    // Setting the same live object again is no change, so the listener hears a once and b once.
    v.Set(hf::Ref<hf::GameObject>(&a));
    EXPECT_TRUE(v.Is(hf::Ref<hf::GameObject>(&a)));
    EXPECT_FALSE(v.Is(nullptr));
    v.Set(hf::Ref<hf::GameObject>(&b));
    scene().destroy(b);
    EXPECT_TRUE(v.Is(nullptr)) << "the held object is gone";
    // The value still holds the expired handle to b here. It compares equal to null, so the
    // listener is not called a third time.
    v.Set(nullptr);
    EXPECT_EQ(heard, (std::vector<bool>{true, true})) << "gone -> none is no change";
}
