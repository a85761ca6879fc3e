/*
 * Places small cubes around an eye and checks which one the search picks and which callbacks it
 * then sends. Tests set up their objects, then call start to add the component being tested;
 * afterwards look turns the eye and runs a frame, so a new search can happen. Gaze and interaction
 * calls end up in one shared log, which lets the tests compare their order across objects. The
 * chosen object is read back from the player's RaycastInfo.
 */
#include "framework/player/PlayerInteraction.h"
#include "framework/player/InteractiveObject.h"

#include "framework/core/Player.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using Travane::InteractiveObject;

// Writes what happens to it into a shared log: "A+" gaze arrives, "A-" gaze
// leaves, "A[" interaction starts, "A]" it ends.
struct Recorder : InteractiveObject
{
    // Not owned. note uses it unchecked, so it has to be set before the first callback; object
    // does so straight after creating the component.
    std::vector<std::string>* log = nullptr;
    void note(const char* what) { log->push_back(gameObject().name() + what); }
    void OnRaycastStart(Travane::Humanoid* h) override { InteractiveObject::OnRaycastStart(h), note("+"); }
    void OnRaycastEnd(Travane::Humanoid* h) override { InteractiveObject::OnRaycastEnd(h), note("-"); }
    void OnInteractionStart(Travane::Humanoid* h) override { InteractiveObject::OnInteractionStart(h), note("["); }
    void OnInteractionEnd(Travane::Humanoid* h) override { InteractiveObject::OnInteractionEnd(h), note("]"); }
};

// An eye 1.5 m up at the origin looking along +z, with nothing around it.
struct EyeRig
{
    fwtest::SceneFixture f;
    hf::GameObject& eye = f.object("Eye");
    Travane::Player* player = &eye.addComponent<Travane::Player>();
    Travane::PlayerInteraction* interaction = nullptr;
    std::vector<std::string> log;

    EyeRig() { eye.transform().setPosition({0, 1.5f, 0}); }

    void start(Travane::LoopingMethod method = Travane::LoopingMethod::EveryFrame, float period = 0.03f)
    {
        interaction = &eye.addComponent<Travane::PlayerInteraction>([&](Travane::PlayerInteraction& i) {
            i.m_LayerMask = ~0u;
            i.m_LoopingMethod = method;
            i.m_UpdateTime = period;
        });
        f.frames(2);
    }

    // A 0.1 m cube with its pivot `metres` away, `degrees` right of the view.
    Recorder& object(const std::string& name, float degrees, float metres = 1.5f)
    {
        hf::GameObject& o = f.object(name);
        // Angles turn from +z towards +x: at 90 degrees and 1.5 m the cube sits at (1.5, 1.5, 0),
        // level with the eye.
        const float rad = degrees * 3.14159265f / 180.0f;
        o.transform().setPosition({std::sin(rad) * metres, 1.5f, std::cos(rad) * metres});
        o.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {0.1f, 0.1f, 0.1f}; });
        auto& r = o.addComponent<Recorder>();
        r.log = &log;
        return r;
    }

    void look(float yawDegrees)
    {
        eye.transform().setEulerAngles({0, yawDegrees, 0});
        f.frames(1);
    }
    std::string inView()
    {
        const Travane::RaycastInfoPtr& info = player->RaycastInfo.Get();
        return info && info->InteractiveObject ? info->InteractiveObject->gameObject().name() : "none";
    }
};

struct Interaction : ::testing::Test, EyeRig
{};

TEST_F(Interaction, ObjectsWithinTheAngleAreChosenAndTheNearestToTheCentreWins)
{
    const struct
    {
        float degrees;
        bool chosen;
    } cases[] = {{29.0f, true}, {31.0f, false}, {-29.0f, true}};
    for (const auto& c : cases)
    {
        // A fresh rig per case keeps earlier cubes and log entries out. The limit lies between 29
        // and 31 degrees to the right, and 29 to the left passes too.
        EyeRig t;
        t.object("Box", c.degrees);
        t.start();
        EXPECT_EQ(t.inView() == "Box", c.chosen) << c.degrees;
        EXPECT_EQ(t.log.size(), c.chosen ? 1u : 0u) << c.degrees;
    }
    // Both are 1.5 m away, so the angle alone decides: 10 beats 20.
    object("Far", 20.0f);
    object("Near", 10.0f);
    start();
    EXPECT_EQ(inView(), "Near");
}

TEST_F(Interaction, AColliderOnTheViewRayIsChosenAtOnceWhereverItsPivotIs)
{
    Recorder& r = object("Sign", 80.0f);
    // The box lies straight ahead although its pivot is 80 degrees off.
    const hf::Vec3 ahead = hf::Vec3(0, 1.5f, 1.2f) - r.transform().position();
    // The centre is relative to the pivot, and the object is not rotated, so the difference puts
    // the box at (0, 1.5, 1.2). At 80 degrees the pivot is beyond the angle limit, so the ray has
    // to find it.
    r.gameObject().getComponent<hf::BoxCollider>()->setCenter(ahead);
    start();
    EXPECT_EQ(inView(), "Sign");
}

TEST_F(Interaction, AnObjectBehindAWallIsNotChosen)
{
    object("Hidden", 10.0f, 1.8f);
    hf::GameObject& wall = f.object("Wall");
    wall.transform().setPosition({0, 1.5f, 1.0f});
    wall.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {3, 3, 0.1f}; });
    start();
    EXPECT_EQ(inView(), "none");
}

TEST_F(Interaction, LookingFromOneObjectToAnotherStartsTheNewBeforeEndingTheOld)
{
    object("A", 0.0f);
    object("B", 90.0f);
    start();
    look(90.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"A+", "B+", "A-"}));
    look(180.0f);
    EXPECT_EQ(log.back(), "B-");
    EXPECT_EQ(inView(), "none");
}

TEST_F(Interaction, ADisabledObjectGetsNoGazeEndWhenLookedAwayFromButDoesOnASwitch)
{
    Recorder& a = object("A", 0.0f);
    object("B", 90.0f);
    // Recorder logs each call it gets, so an absent entry means the call was not made. A stays in
    // view while disabled, and the switch to B sends it an end although it had no start.
    a.SetInteractionEnabled(false);
    start();
    EXPECT_EQ(inView(), "A");
    look(180.0f);
    EXPECT_TRUE(log.empty());
    look(0.0f);
    look(90.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"B+", "A-"}));
}

TEST_F(Interaction, AnInteractionHeldWhileLookingAwayKeepsCountingAndEndsOnRelease)
{
    Recorder& a = object("A", 0.0f);
    start();
    player->Interact.Set(true);
    f.frames(30);
    look(180.0f);
    // 30 + 1 + 29 frames make 60, or 1 s, so progress should be near 1. Turning away ends the gaze
    // but not the hold.
    f.frames(29);
    EXPECT_NEAR(a.InteractionProgress.Get(), 1.0f, 0.05f);
    EXPECT_EQ(interaction->InteractedObject(), &a);
    player->Interact.Set(false);
    EXPECT_EQ(a.InteractionProgress.Get(), 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"A+", "A[", "A-", "A]"}));
}

TEST_F(Interaction, PressingAtNothingStartsNothingAndTheReleaseEndsNothing)
{
    object("A", 0.0f);
    start();
    look(180.0f);
    log.clear();
    player->Interact.Set(true);
    player->Interact.Set(false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(interaction->InteractedObject(), nullptr);
}

TEST_F(Interaction, APeriodicSearchWithNoPeriodRunsEveryHundredthOfASecond)
{
    start(Travane::LoopingMethod::Periodically, 0.0f);
    const int before = interaction->Searches();
    // A period of 0 falls back to 0.01 s: 0.5 / 0.01 = 50 searches, where one per frame would give
    // 100. The frames must be shorter than the period to tell the two apart.
    f.frames(100, 0.005); // half a second at 200 frames per second
    EXPECT_NEAR(interaction->Searches() - before, 50, 2);
}

} // namespace
