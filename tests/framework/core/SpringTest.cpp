/*
 * Tests the spring that turns kicks into a smoothed offset, along with its force records and its
 * output to a transform. A force goes into the velocity and moves the raw position at once;
 * PhysicsStep then applies stiffness, damping and pending shares of spread forces. FrameStep moves
 * the shown position towards the raw one and writes it to the chosen transform channel. Most tests
 * work on the raw values with no transform attached, and switch off stiffness and damping where
 * exact sums are wanted.
 */
#include "framework/core/Spring.h"

#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Travane;
using hf::Vec3;

namespace
{

// With no transform and DontUpdate the spring is pure arithmetic. A lerp speed of 0 means no
// smoothing, so FrameStep shows the raw position directly.
Spring MakeSpring(Vec3 stiffness, Vec3 damping, float lerpSpeed = 0.0f)
{
    Spring s(Spring::Type::DontUpdate, {}, {}, lerpSpeed);
    s.Adjust(stiffness, damping);
    return s;
}

Vec3 Uniform(float v) { return {v, v, v}; }

} // namespace

// One parameter set and its expected outcome: whether the spring ends within 0.001 of rest, and
// whether any axis passes through rest on the way.
struct SpringCase
{
    float stiffness;
    float damping;
    bool converges;
    bool overshoots;
};

class SpringResponseTest : public ::testing::TestWithParam<SpringCase>
{};

// A single kick from rest, then 600 physics steps (12 s at 50 Hz).
TEST_P(SpringResponseTest, KickSettlesAsTheParametersSay)
{
    const SpringCase c = GetParam();
    Spring s = MakeSpring(Uniform(c.stiffness), Uniform(c.damping));
    // Every axis kicked in a different direction and strength.
    const Vec3 kick{1.0f, -2.0f, 0.5f};
    s.AddForce(kick);

    bool crossed = false;
    for (int i = 0; i < 600; ++i)
    {
        s.PhysicsStep();
        for (int a = 0; a < 3; ++a)
            if (s.RawPosition()[a] * kick[a] < -1e-6f)
                crossed = true;
    }
    const float error = s.RawPosition().length();
    // Compared as booleans, so a spring that settles when it should not fails as well.
    EXPECT_EQ(error < 1e-3f, c.converges) << "error " << error;
    EXPECT_EQ(crossed, c.overshoots);
}

// The last two sets fail to converge for opposite reasons. Without damping no energy is lost,
// while with full damping the offset stays where the kick put it, about 2.29 from rest.
INSTANTIATE_TEST_SUITE_P(StiffnessDamping, SpringResponseTest,
                         ::testing::Values(SpringCase{0.1f, 0.25f, true, true}, // the defaults: a bouncy settle
                                           SpringCase{0.5f, 0.5f, true, true},
                                           SpringCase{0.1f, 0.8f, true, false}, // heavy damping: creeps back
                                           SpringCase{0.2f, 0.8f, true, false},
                                           SpringCase{2.0f, 0.25f, true, true},    // stiff: rings every step
                                           SpringCase{0.1f, 0.0f, false, true},    // no damping: rings forever
                                           SpringCase{0.1f, 1.0f, false, false})); // velocity cleared each step

TEST(SpringTest, SettlesAtItsRestPosition)
{
    Spring s = MakeSpring({0.1f, 0.2f, 0.3f}, {0.25f, 0.5f, 0.4f});
    s.SetRestPosition({0.5f, 0.0f, -1.0f});
    for (int i = 0; i < 600; ++i)
        s.PhysicsStep();
    // No force is added here; the pull towards the new rest position alone has to bring the spring
    // there, at a different rate on each axis.
    EXPECT_LT((s.RawPosition() - s.RestPosition()).length(), 1e-4f);
}

TEST(SpringTest, NoStiffnessNoDampingDriftsAtConstantVelocity)
{
    Spring s = MakeSpring({}, {});
    s.AddForce({0.5f, 0.0f, 0.0f});
    // The kick moves the position by 0.5 before any step. Four steps at the same velocity add 2.0,
    // which gives the 2.5 below.
    EXPECT_FLOAT_EQ(s.RawPosition().x, 0.5f);
    for (int i = 0; i < 4; ++i)
        s.PhysicsStep();
    EXPECT_FLOAT_EQ(s.RawPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(s.Velocity().x, 0.5f);
}

TEST(SpringTest, FullDampingClearsVelocityEveryStep)
{
    Spring s = MakeSpring(Uniform(0.1f), Uniform(1.0f));
    s.AddForce({3.0f, 0.0f, 0.0f});
    s.PhysicsStep();
    // Stiffness acts before damping within a step. In the other order a pull of -0.3 would be left
    // in the velocity, and the position would leave 3.0.
    EXPECT_EQ(s.Velocity(), Vec3{});
    EXPECT_FLOAT_EQ(s.RawPosition().x, 3.0f);
}

// The requested distribution and the number of parts it really yields, which differ when the
// request is out of range.
struct DistributionCase
{
    int distribution;
    int parts; // how many physics steps (including now) receive a share
};

class SpringDistributionTest : public ::testing::TestWithParam<DistributionCase>
{};

// With no stiffness or damping the velocity shows exactly what arrived when.
TEST_P(SpringDistributionTest, ForceArrivesInEqualParts)
{
    const auto c = GetParam();
    Spring s = MakeSpring({}, {});
    const float force = 10.0f;
    s.AddForce({force, 0.0f, 0.0f}, c.distribution);
    const float share = force / float(c.parts);
    EXPECT_FLOAT_EQ(s.Velocity().x, share);
    // The first share arrives with AddForce itself, hence step + 1. For 10 in 5 parts the velocity
    // is 2 at once, 4 after the first step and 10 after the fourth. The three further steps prove
    // that nothing more arrives.
    for (int step = 1; step < c.parts + 3; ++step)
    {
        s.PhysicsStep();
        const float expected = share * float(std::min(step + 1, c.parts));
        ASSERT_NEAR(s.Velocity().x, expected, 1e-4f) << "after step " << step;
    }
}

// Requests below 1 count as 1 and those above 100 as 100.
INSTANTIATE_TEST_SUITE_P(Distributions, SpringDistributionTest,
                         ::testing::Values(DistributionCase{5, 5}, DistributionCase{0, 1}, DistributionCase{1, 1},
                                           DistributionCase{-3, 1}, DistributionCase{100, 100},
                                           DistributionCase{250, 100}));

TEST(SpringTest, DistributedForcesStackOnPendingOnes)
{
    Spring s = MakeSpring({}, {});
    s.AddDistributedForce(SpringForce({4.0f, 0.0f, 0.0f}, 4)); // 1 now, then 1, 1, 1
    s.PhysicsStep();                                           // +1
    s.AddDistributedForce({0.0f, 2.0f, 0.0f}, 2);              // 1 now, then 1
    // This step brings x to 3 and y to its full 2, the next brings x to 4, and the last one must
    // add nothing.
    s.PhysicsStep();
    s.PhysicsStep();
    s.PhysicsStep();
    EXPECT_FLOAT_EQ(s.Velocity().x, 4.0f);
    EXPECT_FLOAT_EQ(s.Velocity().y, 2.0f);
}

TEST(SpringTest, ResetClearsStateButOutputEasesBack)
{
    Spring s = MakeSpring({}, {}, 25.0f);
    s.AddForce({0.0f, 0.0f, 1.0f}, 10);
    s.FrameStep(1.0f); // full catch-up
    const Vec3 shown = s.Position();
    ASSERT_GT(shown.z, 0.0f);
    s.Reset();
    s.PhysicsStep();
    EXPECT_EQ(s.RawPosition(), Vec3{}) << "pending forces were dropped";
    // Neither Reset nor PhysicsStep touches the shown position. Only the FrameStep below starts
    // moving it back, so the reset causes no visible jump.
    EXPECT_EQ(s.Position(), shown);
    s.FrameStep(1.0f / 60.0f);
    EXPECT_LT(s.Position().z, shown.z);
}

TEST(SpringTest, OutputSmoothing)
{
    Spring raw = MakeSpring({}, {}, 0.0f);
    raw.AddForce({1.0f, 0.0f, 0.0f});
    raw.FrameStep(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(raw.Position().x, 1.0f);

    Spring smooth = MakeSpring({}, {}, 25.0f);
    smooth.AddForce({1.0f, 0.0f, 0.0f});
    smooth.FrameStep(1.0f / 60.0f);
    // The share covered in one frame is speed times frame time: 25 / 60 is about 0.417.
    EXPECT_NEAR(smooth.Position().x, 25.0f / 60.0f, 1e-5f) << "about 42 % of the way per frame";
}

TEST(SpringTest, NotANumberBecomesZeroButInfinityStays)
{
    const float inf = std::numeric_limits<float>::infinity();
    Spring s = MakeSpring({}, {});
    s.AddForce({inf, 0.0f, 0.0f});
    EXPECT_EQ(s.RawPosition().x, inf);
    s.AddForce({-inf, 0.0f, 0.0f}); // velocity inf - inf = NaN
    // Had the NaN been kept, every later sum would be NaN too and the spring could never recover.
    EXPECT_EQ(s.RawPosition().x, 0.0f);
}

TEST(SpringTest, ScaleMultipliesEveryPositionUpdate)
{
    Spring s = MakeSpring({}, {});
    s.Scale = 0.5f;
    s.AddForce({2.0f, 0.0f, 0.0f});
    // The velocity of 2 is multiplied by the scale of 0.5 on its way into the position.
    EXPECT_FLOAT_EQ(s.RawPosition().x, 1.0f);
}

TEST(SpringRecordsTest, DefaultsAndClamps)
{
    EXPECT_EQ(Spring::Data::Default().Stiffness, Uniform(0.1f));
    EXPECT_EQ(Spring::Data::Default().Damping, Uniform(0.25f));
    EXPECT_EQ(Spring::Data::Default().ToString(), "Stiffness: (0.10, 0.10, 0.10) | Damping: (0.25, 0.25, 0.25)");
    // The record itself raises a distribution below 1 to 1, and scaling by a factor changes the
    // force but not the number of parts.
    EXPECT_EQ(SpringForce({1, 0, 0}, 0).Distribution, 1);
    EXPECT_EQ((SpringForce({1, 0, 0}, 3) * 2.0f).Force, (Vec3{2, 0, 0}));
    EXPECT_EQ((SpringForce({1, 0, 0}, 3) * 2.0f).Distribution, 3);
    EXPECT_EQ(SimpleSpringForce(1, 1, -2).Distribution, 1);
}

TEST(SpringRecordsTest, RecoilJitterStaysWithinItsBand)
{
    hf::Random::setSeed(7);
    RecoilForce recoil;
    recoil.m_RotForce = {-2.0f, 1.0f, 0.0f};
    recoil.m_PosForce = {0.0f, 0.0f, -50.0f};
    // Only the position force is divided by 100. The rotation force below keeps its authored size.
    EXPECT_EQ(recoil.PositionForce(), (Vec3{0.0f, 0.0f, -0.5f})) << "no jitter: authored / 100";
    recoil.JitterForce = {0.5f, 0.25f, 0.0f};
    for (int i = 0; i < 200; ++i)
    {
        Vec3 r = recoil.RotationForce();
        // v - 2|v r|: x in [-2 - 2, -2] ... shrinks towards and past zero for negative v
        ASSERT_GE(r.x, -4.0f);
        ASSERT_LE(r.x, -2.0f);
        // Here v is 1 and the jitter 0.25, so the lowest value is 1 - 2 * 0.25 = 0.5. Jitter only
        // ever subtracts: it weakens a positive force and strengthens a negative one. A zero
        // force, as on z, stays exactly zero.
        ASSERT_GE(r.y, 0.5f);
        ASSERT_LE(r.y, 1.0f);
        ASSERT_EQ(r.z, 0.0f);
    }
}

// The springs write their smoothed offset into their transform channel.
TEST(SpringChannelTest, EveryTypeWritesItsChannel)
{
    fwtest::SceneFixture f;
    hf::Transform& t = f.object("pivot").transform();
    struct Case
    {
        Spring::Type type;
        hf::Vec3 position, euler, scale;
    };
    const Vec3 kick{0, 10, 0};
    // The transform starts at ones for position and scale, so overriding gives 0, 10, 0 while
    // adding gives 1, 11, 1. Rotation starts at identity, where both ways give the same 10
    // degrees.
    const Case cases[] = {
        {Spring::Type::DontUpdate, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {Spring::Type::OverrideLocalPosition, {0, 10, 0}, {0, 0, 0}, {1, 1, 1}},
        {Spring::Type::AddToLocalPosition, {1, 11, 1}, {0, 0, 0}, {1, 1, 1}},
        {Spring::Type::OverrideLocalRotation, {1, 1, 1}, {0, 10, 0}, {1, 1, 1}},
        {Spring::Type::AddToLocalRotation, {1, 1, 1}, {0, 10, 0}, {1, 1, 1}},
        {Spring::Type::OverrideLocalScale, {1, 1, 1}, {0, 0, 0}, {0, 10, 0}},
        {Spring::Type::AddToLocalScale, {1, 1, 1}, {0, 0, 0}, {1, 11, 1}},
    };
    for (const Case& c : cases)
    {
        // All three channels are put back for each case, since the previous spring has changed one
        // of them.
        t.setLocalPosition({1, 1, 1});
        t.setLocalRotation(hf::Quat::identity());
        t.setLocalScale({1, 1, 1});
        Spring s(c.type, hf::Ref<hf::Transform>(&t), {}, 0.0f);
        s.AddForce(kick);
        s.FrameStep(1.0f / 60.0f);
        EXPECT_EQ(t.localPosition(), c.position) << int(c.type);
        const Vec3 e = t.localEulerAngles();
        // The angle goes through a quaternion and back, so it is compared with a tolerance.
        EXPECT_NEAR(e.y, c.euler.y, 1e-3f) << int(c.type);
        EXPECT_EQ(t.localScale(), c.scale) << int(c.type);
    }
}

TEST(SpringChannelTest, AGoneTransformIsLeftAlone)
{
    // Declared outside the block so that the spring outlives the scene whose transform it refers
    // to.
    Spring s(Spring::Type::OverrideLocalPosition, {}, {}, 0.0f);
    {
        fwtest::SceneFixture f;
        s = Spring(Spring::Type::OverrideLocalPosition, hf::Ref<hf::Transform>(&f.object("gone").transform()));
    }
    s.AddForce({1, 0, 0});
    s.FrameStep(0.1f); // must not touch freed memory
    // The spring goes on calculating its own offset even with nowhere to write it.
    EXPECT_GT(s.Position().x, 0.0f);
}
