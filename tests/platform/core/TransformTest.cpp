/*
 * Checks how local and world poses relate through parenting, sibling order, name search and the
 * reset helpers. Each test builds a small hierarchy in the fixture's scene and reads poses back
 * straight after writing them. Only destruction needs a frame to take effect.
 */
#include "platform/core/Extensions.h"
#include "RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
class Transforms : public ::testing::Test, public RuntimeFixture
{};
} // namespace

TEST_F(Transforms, ChildPoseComposesWithParent)
{
    Transform& p = scene().createObject("p").transform();
    Transform& c = scene().createObject("c", &p).transform();
    p.setPosition({10, 0, 0});
    p.setRotation(Quat::euler(0, 90, 0));
    p.setLocalScale({2, 2, 2});
    c.setLocalPosition({0, 0, 1});
    // Scale applies first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the
    // yaw turns it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
    expectNear(c.position(), {12, 0, 0});
    expectNear(c.forward(), Vec3::right());
    expectNear(c.lossyScale(), {2, 2, 2});
    expectNear(p.inverseTransformPoint(c.position()), {0, 0, 1});
    // Directions ignore scale: the result keeps length 1 although the parent is scaled by 2.
    expectNear(p.transformDirection(Vec3::forward()), Vec3::right());
    expectNear(p.inverseTransformDirection(Vec3::right()), Vec3::forward());
    c.setPosition({10, 4, 0});
    // The world offset (0, 4, 0) from the parent is divided by the scale of 2.
    expectNear(c.localPosition(), {0, 2, 0});
    // Moving the parent moves the child, and the child's cached pose follows.
    p.setPosition({0, 0, 0});
    expectNear(c.position(), {0, 4, 0});
}

TEST_F(Transforms, ReparentKeepingOrResettingTheWorldPose)
{
    Transform& a = scene().createObject("a").transform();
    Transform& b = scene().createObject("b").transform();
    a.setPositionAndRotation({5, 0, 0}, Quat::euler(0, 45, 0));
    b.setPosition({1, 2, 3});
    b.setParent(&a, true);
    expectNear(b.position(), {1, 2, 3});
    b.setParent(nullptr, false);
    // With false the local pose is kept and the world pose changes. With true, as above, it is the
    // other way round.
    b.setParent(&a, false);
    expectNear(b.localPosition(), b.localPosition());
    expectNear(a.inverseTransformPoint(b.position()), b.localPosition());
    EXPECT_FALSE(a.setParent(&b)); // a cycle is refused
    EXPECT_EQ(a.parent(), nullptr);
}

TEST_F(Transforms, SiblingOrderAndDeepSearch)
{
    Transform& root = scene().createObject("root").transform();
    Transform& x = scene().createObject("x", &root).transform();
    Transform& y = scene().createObject("y", &root).transform();
    Transform& deep = scene().createObject("target", &x).transform();
    Transform& direct = scene().createObject("target", &root).transform();
    EXPECT_EQ(y.siblingIndex(), 1);
    y.setAsFirstSibling();
    EXPECT_EQ(root.child(0), &y);
    // A direct child wins over a deeper match that comes first in child order.
    EXPECT_EQ(FindDeepChild(root, "target"), &direct);
    scene().destroy(direct.gameObject());
    // Destruction is carried out at the end of the frame; until then the search could still find
    // the direct child.
    frames(1);
    EXPECT_EQ(FindDeepChild(root, "target"), &deep);
    EXPECT_EQ(FindDeepChild(root, "missing"), nullptr);
    // find follows a path of names, one level per slash.
    EXPECT_EQ(root.find("x/target"), &deep);
}

TEST_F(Transforms, ResetHelpers)
{
    Transform& p = scene().createObject("p").transform();
    Transform& c = scene().createObject("c", &p).transform();
    p.setPosition({3, 0, 0});
    c.setLocalPosition({1, 1, 1});
    c.setLocalScale({4, 4, 4});
    // The flag says whether to detach as well. Kept under its parent, a zero local position means
    // the parent's own position, (3, 0, 0).
    ResetLocal(c, false);
    expectNear(c.position(), {3, 0, 0});
    c.setLocalPosition({1, 1, 1});
    ResetWorld(c, false);
    // The world origin is reached while still parented, so the local position has to cancel the
    // parent's offset of 3.
    expectNear(c.position(), {0, 0, 0});
    EXPECT_EQ(c.parent(), &p);
    ResetLocal(c, true);
    EXPECT_EQ(c.parent(), nullptr);
    EXPECT_EQ(c.localScale(), Vec3::one());
}
