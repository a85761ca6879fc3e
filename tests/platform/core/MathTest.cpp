/*
 * Pins down the axis, sign and range conventions of the maths layer with hand-computed values:
 * quaternions and matrices first, then scalar helpers, random draws, noise and curves. The tests
 * stand alone and share no state. Vectors are compared per component within a tolerance, since
 * trigonometry rounds, while clamped and degenerate cases are mostly compared exactly.
 */
#include "platform/core/Math.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace hf;

namespace
{
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Quat, HalfTurnAboutYZDiagonalTurnsForwardIntoUp)
{
    // The components are x, y, z, w. With w = 0 this is a half turn about a = (0, h, h), which
    // maps v to 2(a·v)a - v: forward (0, 0, 1) becomes (0, 1, 1) - (0, 0, 1) = (0, 1, 0).
    const float h = std::sqrt(0.5f);
    expectNear(Quat(0, h, h, 0) * Vec3::forward(), Vec3::up());
}

TEST(Quat, EulerConventions)
{
    struct Case
    {
        Vec3 euler;
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()}, // yaw right
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},  // pitch down
        {{0, 0, 90}, Vec3::right(), Vec3::up()},      // roll
        {{-90, 0, 0}, Vec3::forward(), Vec3::up()},
    };
    for (auto& c : cases)
        expectNear(Quat::euler(c.euler) * c.in, c.out);
}

TEST(Quat, EulerAnglesRoundTrip)
{
    // Different Euler triples can name one rotation, so the loop compares the rebuilt rotations by
    // the angle between them, in degrees, and not the triples.
    Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {80, 170, 5}, {350, 10, 20}};
    for (Vec3 e : cases)
    {
        Quat q = Quat::euler(e);
        Quat back = Quat::euler(q.eulerAngles());
        EXPECT_LT(Quat::angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Quat, ConstructionHelpers)
{
    expectNear(Quat::lookRotation(Vec3::right()) * Vec3::forward(), Vec3::right());
    expectNear(Quat::lookRotation(Vec3{0, 0, -1}) * Vec3::up(), Vec3::up());
    expectNear(Quat::fromToRotation(Vec3::up(), Vec3::right()) * Vec3::up(), Vec3::right());
    // Opposite vectors have a zero cross product and so no unique axis. Any half turn
    // perpendicular to up passes here.
    expectNear(Quat::fromToRotation(Vec3::up(), Vec3::down()) * Vec3::up(), Vec3::down());
    expectNear(Quat::angleAxis(90, Vec3::up()) * Vec3::forward(), Vec3::right());
    Quat q = Quat::euler(20, 40, 60);
    expectNear((q * q.inverse()) * Vec3{1, 2, 3}, Vec3{1, 2, 3});
    EXPECT_NEAR(Quat::angle(Quat::identity(), Quat::euler(0, 90, 0)), 90.0f, 1e-3f);
    Quat half = Quat::slerp(Quat::identity(), Quat::euler(0, 90, 0), 0.5f);
    EXPECT_NEAR(half.eulerAngles().y, 45.0f, 1e-3f);
    Quat step = Quat::rotateTowards(Quat::identity(), Quat::euler(0, 90, 0), 30.0f);
    EXPECT_NEAR(Quat::angle(Quat::identity(), step), 30.0f, 1e-3f);
    // The target is only 10 degrees away, less than the 30 degree step, so the result must be the
    // target itself and not overshoot it.
    EXPECT_EQ(Quat::rotateTowards(Quat::identity(), Quat::euler(0, 10, 0), 30.0f), Quat::euler(0, 10, 0));
}

TEST(Mat4, TrsInverseAndProjection)
{
    Mat4 m = Mat4::trs({1, 2, 3}, Quat::euler(10, 20, 30), {2, 2, 2});
    Vec3 p{0.5f, -1, 4};
    expectNear(m.inverse().multiplyPoint(m.multiplyPoint(p)), p);
    Mat4 proj = Mat4::perspective(60, 16.0f / 9.0f, 0.1f, 100.0f);
    // Depth runs from -1 at the near plane to 1 at the far plane, with positive z in front of the
    // camera.
    EXPECT_NEAR(proj.multiplyPoint({0, 0, 0.1f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(proj.multiplyPoint({0, 0, 100.0f}).z, 1.0f, 1e-4f);
    // Top of the frustum at the far plane maps to y = 1.
    float top = std::tan(30.0f * Mathf::Deg2Rad) * 10.0f;
    // Half of the 60 degree field of view gives tan 30° × 10 ≈ 5.77 at depth 10. It reaches 1 only
    // if multiplyPoint divides by depth.
    EXPECT_NEAR(proj.multiplyPoint({0, top, 10.0f}).y, 1.0f, 1e-4f);
    Mat4 view = Mat4::lookAt({0, 0, -5}, {0, 0, 0}, Vec3::up());
    // The eye sits 5 behind the origin, so the origin lands at z = +5: view space looks along
    // positive z.
    expectNear(view.multiplyPoint({0, 0, 0}), {0, 0, 5});
}

TEST(Mathf, Helpers)
{
    struct Case
    {
        // The result is the shortest signed turn: 10 to 350 is 340 the long way, hence -20.
        // Exactly half a turn comes out as +180, and 720 wraps to 0.
        float current, target, expected;
    } deltas[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, -90, -90}, {720, 0, 0}};
    for (auto& c : deltas)
        EXPECT_NEAR(Mathf::deltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << "->" << c.target;
    // Negative input wraps upwards, -1 + 3 = 2, where fmod would keep the sign. Below, pingPong
    // reflects 4, which is 1 past the end, back to 2.
    EXPECT_NEAR(Mathf::repeat(-1.0f, 3.0f), 2.0f, 1e-6f);
    EXPECT_NEAR(Mathf::pingPong(4.0f, 3.0f), 2.0f, 1e-6f);
    // Equal ends would divide by zero; the agreed answer is 0.
    EXPECT_EQ(Mathf::inverseLerp(2, 2, 5), 0.0f);
    EXPECT_EQ(Mathf::moveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::moveTowards(9, 10, 3), 10.0f);
    // smoothDamp keeps its velocity in v between calls, so v must persist through a run and be
    // reset together with x before the next one.
    float v = 0, x = 0;
    for (int i = 0; i < 600; ++i)
        x = Mathf::smoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    x = 0;
    v = 0;
    for (int i = 0; i < 600; ++i)
    {
        x = Mathf::smoothDamp(x, 10.0f, v, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f); // never overshoots
    }
}

TEST(Random, DrawsStayInTheirRanges)
{
    RandomSource r(42);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i)
    {
        float f = r.range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        ints.insert(r.range(2, 5));
    }
    // The integer range excludes its upper bound, and the set equality also requires 2, 3 and 4 to
    // have all turned up. The fixed seed makes the outcome repeatable.
    EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
    // An empty integer range returns its lower bound.
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(-7, -6), -7);
    EXPECT_EQ(r.range(1.0f, 1.0f), 1.0f);
}

TEST(Random, SameSeedSameSequence)
{
    RandomSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i)
    {
        uint32_t x = a.nextU32();
        ASSERT_EQ(x, b.nextU32());
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Noise, StaysInUnitRangeAndVaries)
{
    // The bounds start at the wrong ends so that the first samples replace them. A constant
    // function would then fail the two spread checks after the loop.
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i)
    {
        float n = PerlinNoise(i * 0.173f, i * 0.071f + 3.3f);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    EXPECT_FLOAT_EQ(PerlinNoise(1.3f, 2.7f), PerlinNoise(1.3f, 2.7f));
}

TEST(AnimationCurve, EvaluatesAndWraps)
{
    // The arguments are start time, start value, end time, end value, so the slope is 2. Outside
    // the keys the curve holds its end values, 0 and 4.
    AnimationCurve lin = AnimationCurve::linear(0, 0, 2, 4);
    EXPECT_NEAR(lin.evaluate(1.0f), 2.0f, 1e-5f);
    EXPECT_NEAR(lin.evaluate(-1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(lin.evaluate(5.0f), 4.0f, 1e-5f);
    lin.postWrapMode = WrapMode::Loop;
    // Looping takes 3 back to 1 within the length of 2, giving 2. PingPong below reflects 3.5 to
    // 0.5, giving 1.
    EXPECT_NEAR(lin.evaluate(3.0f), 2.0f, 1e-5f);
    lin.postWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(lin.evaluate(3.5f), 1.0f, 1e-5f);
    AnimationCurve ease = AnimationCurve::easeInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_LT(ease.evaluate(0.1f), 0.1f); // slow start
    EXPECT_EQ(AnimationCurve().evaluate(3.0f), 0.0f);
}
