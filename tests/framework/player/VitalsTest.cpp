/*
 * Follows health and stamina from a single change up to death and respawn. Changes go through
 * ChangeHealth, whose gate approves, reduces and clamps them before listeners hear of them; direct
 * Set calls bypass it to prepare a starting value. The early tests use plain entities, and the
 * later ones a full player rig with a camera, a physical head and a death component. There death
 * runs in stages, from the killing change through the Death event a frame later to the respawn
 * about five seconds on, so the order of kills and frames matters.
 */
#include "framework/hud/GameManager.h"
#include "framework/hud/PlayerSpawnPoints.h"
#include "framework/hud/UI_ScreenFader.h"
#include "framework/player/EntityDamageDealer.h"
#include "framework/player/EntityDeathHandler.h"
#include "framework/player/PlayerCamera.h"
#include "framework/player/PlayerDeath.h"
#include "framework/player/PlayerVitals.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/UiImage.h"
#include "PlayerRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Travane;

namespace
{

// Vitals on a plain entity, the clock set by hand, no frames.
struct GateTest : ::testing::Test, fwtest::SceneFixture
{
    Entity* entity = nullptr;
    EntityVitals* vitals = nullptr;
    int heard = 0;

    GateTest()
    {
        hf::GameObject& o = object("Entity");
        entity = &o.addComponent<Entity>();
        vitals = &o.addComponent<EntityVitals>();
        // Counts what comes out of the gate, so a refused change must leave the counter alone.
        entity->ChangeHealth.AddListener({this, [this](const DamageInfo&) { ++heard; }});
    }
    bool change(float delta, DamageType type = DamageType::Generic)
    {
        return entity->ChangeHealth.Try(DamageInfo(delta, type, nullptr, nullptr));
    }
    float health() const { return entity->Health.Get(); }
};

} // namespace

TEST_F(GateTest, HealthChangesPassTheGate)
{
    struct Case
    {
        float start;
        float delta;
        DamageType type;
        bool approved;
        float after;
    };
    // Generic, bullet and cut damage lose 10 %, so -50 takes 45 and leaves 55, while fire and
    // explosion take the full 50. Healing from 99.5 by 10 stops at 100, and a zero change is still
    // approved and heard.
    const Case cases[] = {
        {100.0f, 10.0f, DamageType::Generic, false, 100.0f}, // full: no healing
        {99.5f, 10.0f, DamageType::Generic, true, 100.0f},
        {100.0f, -50.0f, DamageType::Bullet, true, 55.0f},
        {100.0f, -50.0f, DamageType::Fire, true, 50.0f},
        {100.0f, -50.0f, DamageType::Explosion, true, 50.0f},
        {100.0f, -50.0f, DamageType::Cut, true, 55.0f},
        {30.0f, -1000.0f, DamageType::Generic, true, 0.0f}, // never below 0
        {0.0f, 10.0f, DamageType::Generic, false, 0.0f},    // dead: nothing, healing included
        {0.0f, -10.0f, DamageType::Generic, false, 0.0f},
        {50.0f, 0.0f, DamageType::Generic, true, 50.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.delta << " type " << int(c.type));
        // Set bypasses the gate. That is needed here, since the gate would refuse to lift an
        // entity from 0 again.
        entity->Health.Set(c.start);
        heard = 0;
        EXPECT_EQ(change(c.delta, c.type), c.approved);
        EXPECT_FLOAT_EQ(health(), c.after);
        EXPECT_EQ(heard, c.approved ? 1 : 0) << "listeners hear approved changes only";
    }
}

TEST_F(GateTest, FallDamageStartsAtTheMinimumSpeed)
{
    struct Case
    {
        float speed;
        float lost;
    };
    // 100 × speed / 30, less the 10 % generic resistance.
    for (Case c : {Case{11.9f, 0.0f}, Case{12.0f, 36.0f}, Case{30.0f, 90.0f}, Case{45.0f, 100.0f}})
    {
        SCOPED_TRACE(c.speed);
        entity->Health.Set(100.0f);
        // At 12 the loss is 100 · 12 / 30 = 40, less 10 %, so 36; at 11.9 it is nothing at all
        // instead of 35.7. At 45 the result of 135 is limited by the 100 health there is.
        entity->FallImpact.Send(c.speed);
        EXPECT_NEAR(100.0f - health(), c.lost, 1e-3f);
    }
    // Switched off on a live component, so the flag has to be read at the time of the impact.
    vitals->m_FallDamage.Enabled = false;
    entity->Health.Set(100.0f);
    entity->FallImpact.Send(30.0f);
    EXPECT_EQ(health(), 100.0f);
}

TEST(Regeneration, ResumesTwoSecondsAfterDamageAndNeverAtZero)
{
    fwtest::SceneFixture f;
    hf::GameObject& o = f.object("Entity");
    Entity& e = o.addComponent<Entity>();
    o.addComponent<GenericVitals>();
    f.frames(1);
    // Dividing by 0.9 cancels the 10 % resistance, so exactly 20 is lost.
    ASSERT_TRUE(e.ChangeHealth.Try(DamageInfo(-20.0f / 0.9f, nullptr, nullptr)));
    ASSERT_NEAR(e.Health.Get(), 80.0f, 1e-3f);
    f.frames(114); // 1.9 s
    EXPECT_NEAR(e.Health.Get(), 80.0f, 1e-3f);
    // With these 66 frames 3.0 s have passed since the damage: 2 s of waiting and 1 s of
    // regeneration, from 80 to 90.
    f.frames(66); // 1 s of regeneration at 10 per second
    EXPECT_NEAR(e.Health.Get(), 90.0f, 0.5f);
    // Two more seconds would add 20 to the 90, so this also checks the clamp at exactly 100.
    f.frames(120);
    EXPECT_EQ(e.Health.Get(), 100.0f);

    e.Health.Set(0.0f);
    // Five seconds is well past the two second wait, so staying at 0 is not just the delay.
    f.frames(300);
    EXPECT_EQ(e.Health.Get(), 0.0f);
}

namespace
{

struct StaminaTest : ::testing::Test, fwtest::PlayerRig
{
    PlayerVitals* vitals = nullptr;
    StaminaTest()
    {
        vitals = &body->addComponent<PlayerVitals>();
        // Lets the player settle on the floor, so that runs and jumps can be approved.
        frames(30);
    }
    float stamina() const { return player->Stamina.Get(); }
};

} // namespace

TEST_F(StaminaTest, RunningDrainsAndRegenerationWaitsThreeSecondsAfterTheLastLoss)
{
    player->MoveInput.Set({0, 1});
    ASSERT_TRUE(player->Run.TryStart());
    seconds(2.0f);
    // Two seconds of running at 12 per second cost 24.
    EXPECT_NEAR(stamina(), 100.0f - 24.0f, 0.5f);
    player->Run.ForceStop();
    const float after = stamina();
    seconds(2.9f);
    // Compared exactly: 2.9 s after the run not even a small gain is allowed. Half a second later
    // regeneration has had about 0.4 s.
    EXPECT_EQ(stamina(), after);
    seconds(0.5f);
    EXPECT_GT(stamina(), after + 5.0f);
    seconds(2.0f);
    EXPECT_EQ(stamina(), 100.0f);
}

TEST_F(StaminaTest, AJumpCostsTenAndStaminaStaysInItsRange)
{
    ASSERT_TRUE(player->Jump.TryStart());
    // The cost is taken inside the start of the jump, before a frame runs.
    EXPECT_FLOAT_EQ(stamina(), 90.0f);
    player->Stamina.Set(4.0f);
    // Called directly because a second jump would be refused in mid-air. 4 - 10 would be -6, so
    // the clamp has to bring it to 0.
    vitals->On_PlayerJump();
    EXPECT_EQ(stamina(), 0.0f);
    player->MoveInput.Set({0, 1});
    // ForceStart skips the approval, which would refuse a run at zero stamina, so that the drain
    // itself meets the lower limit.
    player->Run.ForceStart();
    frames(5);
    EXPECT_EQ(stamina(), 0.0f);
}

TEST(FallDamage, ATenMetreFallHurtsByTheCurveAndTwoMetresDoNot)
{
    struct Case
    {
        float height;
        bool hurts;
    };
    for (Case c : {Case{2.0f, false}, Case{10.0f, true}})
    {
        SCOPED_TRACE(c.height);
        fwtest::PlayerRig rig({0, c.height, 0});
        // A ledge whose top is at the given height and which ends at z = 2, so walking forward
        // leads off it.
        rig.block("Ledge", {0, c.height / 2, -3}, {4, c.height, 10});
        rig.body->addComponent<PlayerVitals>();
        rig.frames(30);
        float impact = -1.0f;
        // Added after the player has settled, so that the landing on the ledge is not taken for
        // the fall.
        rig.player->FallImpact.AddListener({&rig, [&](const float& s) { impact = s; }});
        rig.player->MoveInput.Set({0, 1});
        // The player is grounded on the ledge too, so the height has to be part of the condition.
        ASSERT_TRUE(rig.until([&] { return rig.feet().y < 0.2f && rig.player->IsGrounded.Get(); }, 8.0f));
        // Derived from the measured impact. A 2 m fall reaches about √80 = 8.9, below the minimum
        // of 12; 10 m reaches about 20, which costs 100 · 20 / 30 · 0.9 = 60.
        const float expected = impact >= 12.0f ? 100.0f * impact / 30.0f * 0.9f : 0.0f;
        EXPECT_EQ(impact >= 12.0f, c.hurts) << "impact " << impact;
        EXPECT_NEAR(100.0f - rig.player->Health.Get(), expected, 0.01f);
    }
}

TEST(DamageDealer, HandsDamageToTheTargetOrTheHitObject)
{
    struct Receiver : hf::Component, IDamageable
    {
        float taken = 0.0f;
        // Adds up the raw deltas, so damage gives a negative sum, here -5 - 7 = -12.
        void TakeDamage(const DamageInfo& d) override { taken += d.Delta; }
    };
    fwtest::SceneFixture f;
    hf::GameObject& o = f.object("Dealer");
    Entity& e = o.addComponent<Entity>();
    o.addComponent<EntityDamageDealer>();
    hf::GameObject& target = f.object("Target");
    Receiver& receiver = target.addComponent<Receiver>();
    hf::GameObject& wall = f.object("Wall");
    f.frames(1);

    EXPECT_TRUE(e.DealDamage.Try(DamageInfo(-5.0f, nullptr, nullptr), &receiver));
    // With no target given, the receiver has to be found through the hit transform.
    EXPECT_TRUE(e.DealDamage.Try(DamageInfo(-7.0f, nullptr, hf::Ref<hf::Transform>(target.transform())), nullptr));
    EXPECT_FLOAT_EQ(receiver.taken, -12.0f);
    // The wall has nothing that takes damage, so the dealer reports failure, just as it does with
    // neither target nor hit object.
    EXPECT_FALSE(e.DealDamage.Try(DamageInfo(-7.0f, nullptr, hf::Ref<hf::Transform>(wall.transform())), nullptr));
    EXPECT_FALSE(e.DealDamage.Try(DamageInfo(-7.0f, nullptr, nullptr), nullptr));
}

TEST(EntityDeath, SwitchesPartsOffSendsDeathAndDestroysTheObjectLater)
{
    fwtest::SceneFixture f;
    hf::GameObject& o = f.object("Crate");
    Entity& e = o.addComponent<Entity>();
    o.addComponent<GenericVitals>();
    hf::GameObject& part = f.object("Lid", &o);
    hf::Animator& animator = o.addComponent<hf::Animator>();
    hf::BoxCollider& box = o.addComponent<hf::BoxCollider>();
    GenericVitals& other = f.object("Helper", &o).addComponent<GenericVitals>();
    o.addComponent<EntityDeathHandler>([&](EntityDeathHandler& d) {
        // The empty entry must be skipped without keeping the other parts from being switched off.
        d.m_ObjectsToDisable = {hf::Ref<hf::GameObject>(part), nullptr};
        d.m_BehavioursToDisable = {hf::Ref<hf::Component>(&animator), hf::Ref<hf::Component>(&other)};
        d.m_CollidersToDisable = {hf::Ref<hf::Collider>(&box)};
        d.m_DestroyTimer = 1.0f;
    });
    int deaths = 0;
    e.Death.AddListener({&f, [&] { ++deaths; }});
    f.frames(1);
    // These references turn false once their target is destroyed, whereas the plain C++ references
    // above would dangle.
    hf::Ref<hf::Component> animatorRef(&animator);
    hf::Ref<hf::GameObject> alive(o);

    ASSERT_TRUE(e.ChangeHealth.Try(DamageInfo(-1000.0f, nullptr, nullptr)));
    // For a plain entity, Death and the switching off happen inside the killing call, with no
    // frame between.
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(part.activeSelf());
    EXPECT_FALSE(other.enabled());
    EXPECT_FALSE(box.enabled());
    f.frames(1);
    EXPECT_FALSE(animatorRef) << "an animator in the list is destroyed, not disabled";
    EXPECT_TRUE(alive);
    // Together with the frame above this makes 62 frames, just past the one second timer.
    f.frames(61);
    EXPECT_FALSE(alive);
}

namespace
{

// The whole death rig: vitals, death handler, a look root with the camera
// and the physical head, both under the body.
struct DeathTest : ::testing::Test, fwtest::PlayerRig
{
    PlayerDeath* death = nullptr;
    PlayerCamera* look = nullptr;
    hf::Rigidbody* head = nullptr;
    hf::GameObject* lookRoot = nullptr;
    int deaths = 0;
    int respawns = 0;
    int drops = 0;

    DeathTest()
    {
        body->addComponent<PlayerVitals>();
        lookRoot = &object("LookRoot", body);
        lookRoot->transform().setLocalPosition({0, 1.6f, 0});
        look = &lookRoot->addComponent<PlayerCamera>([&](PlayerCamera& c) {
            c.m_LookRoot = hf::Ref<hf::Transform>(lookRoot->transform());
            c.m_PlayerRoot = hf::Ref<hf::Transform>(body->transform());
        });
        player->m_PlayerCamera = hf::Ref<PlayerCamera>(look);
        hf::GameObject& h = object("Head", body);
        h.transform().setLocalPosition({0, 1.6f, 0});
        // The head needs a collider of its own to come to rest on the floor after death.
        h.addComponent<hf::SphereCollider>([](hf::SphereCollider& s) { s.radius = 0.15f; });
        head = &h.addComponent<hf::Rigidbody>();
        death = &body->addComponent<PlayerDeath>([&](PlayerDeath& d) {
            d.m_Head = hf::Ref<hf::Rigidbody>(head);
            // The null entry is deliberate: it provokes the log message that one of the tests
            // looks for.
            d.m_BehavioursToDisable = {hf::Ref<hf::Component>(movement), nullptr};
            d.m_CollidersToDisable = {hf::Ref<hf::Collider>(controller)};
        });
        player->Death.AddListener({this, [this] { ++deaths; }});
        // The check inside runs in each test that respawns: listeners are told first, and health
        // is restored afterwards.
        player->Respawn.AddListener({this, [this] {
                                         ++respawns;
                                         EXPECT_EQ(player->Health.Get(), 0.0f) << "respawn is heard before the revival";
                                     }});
        // Counts attempts, whether or not there was an item to drop.
        player->DropItem.SetTryer({this, [this](const ItemPtr& item) {
                                       ++drops;
                                       return item != nullptr;
                                   }});
        frames(30);
    }
    // 900 after resistance is more than any health here. A failed ASSERT leaves just this
    // function, not the calling test.
    void kill() { ASSERT_TRUE(player->ChangeHealth.Try(DamageInfo(-1000.0f, nullptr, nullptr))); }
};

} // namespace

TEST_F(DeathTest, StartsWithTheHeadHiddenAndKinematic)
{
    EXPECT_FALSE(head->gameObject().activeSelf());
    EXPECT_TRUE(head->isKinematic);
}

TEST_F(DeathTest, DyingDropsFallsOnTheHeadAndRespawnsWithFullHealth)
{
    hf::LogCapture log;
    // Walking and low stamina before death give the respawn something to reset; otherwise the
    // checks on them would prove nothing.
    player->MoveInput.Set({0, 1});
    seconds(1.0f);
    player->Stamina.Set(40.0f);
    kill();
    // The drop happens within the killing call, while the Death event and the switching off follow
    // in the next frame.
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(deaths, 0) << "Death waits a frame";
    frames(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(movement->enabled());
    EXPECT_FALSE(controller->enabled());
    EXPECT_TRUE(log.contains("Check out PlayerDeath for missing references, a behaviour reference was found null!"));
    EXPECT_EQ(lookRoot->transform().parent(), &head->transform());
    EXPECT_TRUE(head->gameObject().activeSelf());
    EXPECT_FALSE(head->isKinematic);
    const float headStart = head->transform().position().y;
    seconds(1.0f);
    EXPECT_LT(head->transform().position().y, headStart - 0.3f) << "the head falls";
    EXPECT_EQ(player->Health.Get(), 0.0f);

    // Brings the time since the kill to about 5.1 s, just past the respawn delay.
    seconds(4.1f);
    EXPECT_EQ(respawns, 1);
    EXPECT_EQ(player->Health.Get(), 100.0f);
    EXPECT_EQ(player->Stamina.Get(), 100.0f);
    // Without this reset the revived player would walk on with the input held at death.
    EXPECT_EQ(player->MoveInput.Get(), hf::Vec2{});
    EXPECT_TRUE(movement->enabled());
    EXPECT_TRUE(controller->enabled());
    EXPECT_EQ(lookRoot->transform().parent(), &body->transform());
    EXPECT_EQ(lookRoot->transform().localPosition(), (hf::Vec3{0, 1.6f, 0}));
    EXPECT_FALSE(head->gameObject().activeSelf());
    EXPECT_TRUE(head->isKinematic);
    // The head fell away from its place, so it has to be put back for the next death to start from
    // the right height.
    EXPECT_EQ(head->transform().localPosition(), (hf::Vec3{0, 1.6f, 0}));
    // Alive again: the gate works, the motor moves.
    EXPECT_TRUE(player->ChangeHealth.Try(DamageInfo(-10.0f, nullptr, nullptr)));
    player->MoveInput.Set({0, 1});
    const float z = feet().z;
    seconds(0.5f);
    EXPECT_GT(feet().z, z + 0.2f);
}

TEST_F(DeathTest, RespawnStandsUpAndStopsTheRun)
{
    ASSERT_TRUE(player->Crouch.TryStart());
    seconds(0.5f);
    kill();
    // The death sequence needs this frame; before it nothing has been switched off yet.
    frames(1);
    // Called directly instead of waiting out the delay; posture and height must be restored by the
    // time it returns.
    death->Respawn();
    EXPECT_FALSE(player->Crouch.Active());
    EXPECT_FLOAT_EQ(controller->height, 1.8f);
}

TEST_F(DeathTest, WithoutRespawnThePlayerStaysDeadOnTheHead)
{
    death->m_Respawn = false;
    kill();
    // About twice the usual delay, so a respawn that was merely late would show.
    seconds(10.0f);
    EXPECT_EQ(respawns, 0);
    EXPECT_EQ(player->Health.Get(), 0.0f);
    EXPECT_EQ(lookRoot->transform().parent(), &head->transform());
    // A dead player cannot be healed back to life through the gate; revival is up to the respawn.
    EXPECT_FALSE(player->ChangeHealth.Try(DamageInfo(50.0f, nullptr, nullptr)));
}

TEST_F(DeathTest, RestartingTheSceneLeavesThePlayerAsItIs)
{
    death->m_RestartSceneOnRespawn = true;
    death->m_RespawnDuration = 0.5f;
    kill();
    frames(1);
    death->Respawn();
    // With a scene restart the respawn ends early: no event, no health, and the view stays on the
    // head.
    EXPECT_EQ(respawns, 0);
    EXPECT_EQ(player->Health.Get(), 0.0f);
    EXPECT_EQ(lookRoot->transform().parent(), &head->transform());
}

TEST_F(DeathTest, TheScreenGoesBlackOnDeathAndClearsAfterTheRespawn)
{
    hf::GameObject& o = object("Fader");
    hf::UiImage& image = o.addComponent<hf::UiImage>();
    o.addComponent<UI_ScreenFader>([&](UI_ScreenFader& f) { f.m_Image = hf::Ref<hf::UiImage>(&image); });
    // The fader also runs at the start. Waiting until the image is fully clear ensures that the
    // black seen later comes from the death.
    seconds(4.0f); // the fade in of the start
    ASSERT_EQ(image.color.a, 0.0f);
    kill();
    seconds(4.9f);
    EXPECT_EQ(image.color.a, 1.0f) << "black before the respawn";
    // Waits for the event itself, so the 0.9 s below count from the respawn and not from the kill.
    ASSERT_TRUE(until([&] { return respawns == 1; }, 1.0f));
    seconds(0.9f);
    EXPECT_EQ(image.color.a, 1.0f) << "the pause after the respawn";
    seconds(3.0f);
    EXPECT_EQ(image.color.a, 0.0f);
    EXPECT_EQ(player->Health.Get(), 100.0f);
}

TEST_F(DeathTest, RespawnsAtTheSpawnPointWithFullHealth)
{
    hf::GameObject& spawn = object("SpawnPoints");
    spawn.transform().setPosition({6, 1.5f, -4});
    spawn.addComponent<PlayerSpawnPoints>(
        [](PlayerSpawnPoints& p) { p.m_GroundLayerMask = hf::LayerMask::Everything; });
    // Added once the spawn point exists, and followed by two frames so that both have started
    // before the kill.
    object("GameManager").addComponent<GameManager>();
    frames(2);
    hf::Vec3 placed;
    // Captures the position during the event, so the player must already have been moved when
    // Respawn is sent.
    player->Respawn.AddListener({&spawn, [&] { placed = feet(); }});
    kill();
    seconds(5.1f);
    ASSERT_EQ(respawns, 1);
    // Dropped onto the floor below the point, raised by 0.1.
    EXPECT_NEAR(placed.x, 6.0f, 1e-3f);
    EXPECT_NEAR(placed.z, -4.0f, 1e-3f);
    // The point is at 1.5 m and the floor at 0, so the height comes from the ground found below it
    // plus the 0.1.
    EXPECT_NEAR(placed.y, 0.1f, 1e-3f);
    EXPECT_EQ(player->Health.Get(), 100.0f);
    frames(10);
    EXPECT_TRUE(player->IsGrounded.Get());
    // The controller was off while the body moved; once back on it must not pull the player to
    // where it died.
    EXPECT_NEAR(feet().x, 6.0f, 0.01f) << "the controller stays where it was put";
}
