/*
 * Checks each kind of enemy as its template builds it: settings, wiring, animation, sounds, and
 * how a chase ends. TemplateLevel lays out a corridor with two patrol points, places one enemy and
 * then bakes the navigation mesh. Tests move the player by hand and step frames until the enemy
 * changes state. The player starts far away, so nothing but patrolling happens until a test brings
 * them near. The last tests cover the deadly obstacle and enemy numbers that place nothing.
 */
#include "level/LevelFixture.h"

#include "cards/InvisibleCardManager.h"
#include "content/EnemyTemplates.h"
#include "enemy/DeadAnimationsManager.h"
#include "enemy/NPC_Animations.h"
#include "enemy/NPC_Behave.h"
#include "enemy/NPC_Sounds.h"
#include "enemy/SmothLookAtTarget.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/MeshRenderer.h"
#include "player/MouseLook.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace hf::test
{
namespace
{

const char* nameOf(EnemyKind kind) { return enemySettings(kind).name; }

// A straight corridor along +x with two patrol points, the world music, the
// invisibility card, the view turner and the player's body for the Crazy kill.
struct TemplateLevel
{
    std::unique_ptr<LevelFixture> level;
    GameObject* enemy = nullptr;
    NPC_Behave* npc = nullptr;
    AudioSource* music = nullptr;
    Animator* body = nullptr;

    // Everything is set up inside the level's callback; baking has to come afterwards, when the
    // floor and the enemy are both in the scene. A longer corridor grows only towards +x.
    TemplateLevel(EnemyKind kind, float length = 60.0f)
    {
        // Static, and a catch turns it off, so it is put back before each level.
        MouseLook::canLook = true;
        level = std::make_unique<LevelFixture>([&](LevelFixture& f) {
            Scene& s = *f.scene;
            // The only document lies 300 m away, where no test takes the player, so collecting it
            // cannot interfere with a chase.
            f.doc("FarDoc", {0, 0, 300});
            GameObject& floor = s.createObject("Floor");
            // The floor always begins at x = -20 and ends at length - 20: 60 gives -20 to 40, 220
            // gives -20 to 200. Its centre is 0.1 down and its height 0.2, so the top is at y = 0.
            floor.transform().setPosition({length * 0.5f - 20.0f, -0.1f, 0});
            floor.addComponent<BoxCollider>([&](BoxCollider& b) { b.size = {length, 0.2f, 8}; });
            s.createObject("Navigation").addComponent<NavMeshSurface>();
            music = &s.createObject("MusicWorld").addComponent<AudioSource>([](AudioSource& a) {
                // 40000 samples at 8000 a second make 5 s, looped so that the music goes on unless
                // something stops it.
                a.setClip(AudioClip::mono("world", 8000, std::vector<float>(40000, 0.1f)));
                a.setLoop(true);
            });
            f.gm->musicWorldSrc = Ref<AudioSource>(music);
            s.createObject("InvisibleCard").addComponent<InvisibleCardManager>();
            auto bodyController = AnimatorController::make("PlayerBody");
            bodyController->addLayer("Base Layer");
            // The state the body rests in; a test that still finds it after a catch knows that no
            // death animation was played on the body.
            bodyController->addState(0, "Stand", nullptr);
            bodyController->addState(0, DeadAnimationsManager::crazyDeathState, makeCrazyManDeathClip());
            GameObject& bodyObject = s.createObject("Body", &f.player->transform());
            body = &bodyObject.addComponent<Animator>([&](Animator& a) { a.controller = bodyController; });
            addKillPresentation(*f.camera, body);
            // The enemy finds its waypoints by this tag. It is placed on the second point and
            // walks towards the first.
            for (Vec3 p : {Vec3{12, 0, 0}, Vec3{-12, 0, 0}})
            {
                GameObject& point = s.createObject("Point");
                point.setTag("npcpatrolpoint");
                point.transform().setPosition(p);
            }
            // Off the floor and far out of sight, so the enemy patrols undisturbed.
            f.player->transform().setPosition({0, 0, -300});
            // Placed with the level, before the mesh exists: the bake puts its agent on it.
            enemy = placeEnemy(s, int(kind), {-12, 0, 0});
        });
        level->scene->findObjectOfType<NavMeshSurface>()->buildNavMesh();
        npc = enemy->getComponent<NPC_Behave>();
    }

    // Tests the condition before each frame, so 0 means it already held. It gives -1 after limit
    // frames, and the state left by the last of them is not tested. The condition may also move
    // things, as the escape test does.
    template <class F>
    int framesUntil(F done, int limit)
    {
        for (int n = 0; n < limit; ++n)
        {
            if (done())
                return n;
            level->frame();
        }
        return -1;
    }
};

const EnemyKind kAll[] = {EnemyKind::Crazy, EnemyKind::Prisoner, EnemyKind::FATMAN, EnemyKind::Mechanics,
                          EnemyKind::Butcher};

TEST(EnemyTemplates, EachKindHasItsOwnValuesInTheOrderTheLogicNeeds)
{
    std::set<std::tuple<float, float, float, float, int, int>> distinct;
    for (EnemyKind kind : kAll)
    {
        SCOPED_TRACE(nameOf(kind));
        const EnemySettings& s = enemySettings(kind);
        // The enemy must notice the player before it can catch them, and must lose them farther
        // out than it notices them, or a chase would end as soon as it began.
        EXPECT_LT(s.killDistance, s.seeDistance);
        EXPECT_LT(s.seeDistance, s.escapeDistance);
        // A chase runs at twice the walking speed, so the walking speed has to stay below 4 to be
        // slower than the player's 8.
        EXPECT_LT(s.walkSpeed * 2.0f, 8.0f) << "a chase must be outrun at the player's walk speed";
        EXPECT_LE(s.minWaitTime, s.maxWaitTime);
        distinct.insert({s.walkSpeed, s.seeDistance, s.escapeDistance, s.killDistance, s.minWaitTime, s.maxWaitTime});
    }
    // Kinds may share single values but not all six, or the set would hold fewer than five
    // entries.
    EXPECT_EQ(distinct.size(), 5u);
}

TEST(EnemyTemplates, EachEnemyIsWiredFromItsTemplate)
{
    std::set<std::tuple<float, float, float>> clothes;
    for (EnemyKind kind : kAll)
    {
        SCOPED_TRACE(nameOf(kind));
        TemplateLevel t(kind);
        t.level->frame();
        const EnemySettings& s = enemySettings(kind);
        ASSERT_NE(t.npc, nullptr);
        EXPECT_EQ(t.enemy->name(), s.name);
        EXPECT_EQ(NPC_Behave::instance.get(), t.npc);
        EXPECT_FLOAT_EQ(t.npc->walkSpeed, s.walkSpeed);
        EXPECT_FLOAT_EQ(t.npc->runSpeed, 2.0f * s.walkSpeed);
        EXPECT_EQ(t.npc->seeDistance, s.seeDistance);
        EXPECT_EQ(t.npc->killDistance, s.killDistance);
        EXPECT_EQ(t.npc->escapeDistance, s.escapeDistance);
        // Both points of the corridor, found through their tag.
        EXPECT_EQ(t.npc->waypoints.size(), 2u);
        ASSERT_TRUE(t.npc->npcHead);
        EXPECT_TRUE(t.npc->npcHead->transform().isChildOf(t.enemy->transform()));
        EXPECT_GT(t.npc->npcHead->transform().position().y, 1.5f);

        auto* animations = t.enemy->getComponent<NPC_Animations>();
        ASSERT_NE(animations, nullptr);
        Animator* animator = animations->animator.get();
        ASSERT_NE(animator, nullptr);
        ASSERT_EQ(animator->layerCount(), 2);
        // The kind's own states are on layer 1, at full weight, while layer 0 is silenced with
        // weight 0. State checks in this suite therefore ask for layer 1.
        EXPECT_EQ(animations->animationLayer, 1);
        EXPECT_EQ(animator->getLayerWeight(0), 0.0f);
        EXPECT_EQ(animator->getLayerWeight(1), 1.0f);
        const AnimatorLayer& own = animator->controller->layers()[1];
        std::set<std::string> states;
        for (const AnimatorState& st : own.states)
            states.insert(st.name);
        EXPECT_EQ(states, (std::set<std::string>{"Idle", "Walk", "Run", "Kill"}));

        auto* sounds = t.enemy->getComponent<NPC_Sounds>();
        ASSERT_NE(sounds, nullptr);
        ASSERT_TRUE(sounds->chaseMusic && sounds->killClip && sounds->escapeClip);
        EXPECT_GT(sounds->chaseMusic->length(), 2.0f);
        EXPECT_GT(sounds->chaseMusic->peak(), 0.5f);
        // It must be the level's own music source and not a copy, since the chase stops it and
        // later starts it again.
        EXPECT_EQ(sounds->musicSound.get(), t.music);

        EXPECT_GE(t.enemy->getComponentsInChildren<MeshRenderer>().size(), 12u);
        // Looked up by path, so renaming a part of the model breaks this. The torso's colour
        // stands for the clothes, and five kinds must give five colours.
        Transform* torso = t.enemy->transform().find("Model/Body/Torso");
        ASSERT_NE(torso, nullptr);
        const Color c = torso->gameObject().getComponent<MeshRenderer>()->sharedMaterial()->color();
        clothes.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(clothes.size(), 5u);
}

TEST(EnemyTemplates, OnlyCrazysKillAnimationDropsThePlayersBody)
{
    for (EnemyKind kind : kAll)
    {
        SCOPED_TRACE(nameOf(kind));
        TemplateRef recipe = makeEnemyTemplate(kind);
        LevelFixture l;
        // Made directly from the template with no floor or mesh, because only the clip's events
        // are read and nothing has to walk.
        GameObject& o = l.scene->instantiate(*recipe, {0, 0, 0}, Quat::identity());
        const AnimatorController& c = *o.getComponent<Animator>()->controller;
        const AnimationClip* kill = nullptr;
        for (const AnimatorState& st : c.layers()[1].states)
            if (st.name == "Kill")
                kill = st.clip.get();
        ASSERT_NE(kill, nullptr);
        bool drops = false, sound = false;
        for (const AnimationEvent& ev : kill->events())
        {
            drops |= ev.functionName == "KillCrazyAnimation";
            // The sound must come before killDelay has passed, so that it is heard ahead of the
            // death.
            sound |= ev.functionName == "TriggerSound" && ev.time < NPC_Behave::killDelay;
        }
        // The event that drops the body must be in Crazy's clip and absent from the other four.
        EXPECT_EQ(drops, kind == EnemyKind::Crazy);
        EXPECT_TRUE(sound);
    }
}

TEST(EnemyTemplates, LimbsSwingWhilePatrolling)
{
    TemplateLevel t(EnemyKind::Prisoner);
    Transform* leg = t.enemy->transform().find("Model/Body/LeftLeg");
    ASSERT_NE(leg, nullptr);
    // Gives the enemy time to leave its idle state and start walking.
    t.level->frames(10);
    EXPECT_EQ(t.enemy->getComponent<Animator>()->currentStateName(1), "Walk");
    float widest = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        t.level->frame();
        // Keeps the largest angle over a second, since a single frame could catch the leg as it
        // passes through its rest position.
        widest = std::max(widest, Quat::angle(leg->localRotation(), Quat::identity()));
    }
    EXPECT_GT(widest, 15.0f);
    EXPECT_GT(t.enemy->transform().position().x, -11.0f); // walking to the first point
}

TEST(EnemyTemplates, StandingInThePathIsCaughtAndTheDeadScreenFollows)
{
    for (EnemyKind kind : kAll)
    {
        SCOPED_TRACE(nameOf(kind));
        TemplateLevel t(kind);
        const EnemySettings& s = enemySettings(kind);
        LevelFixture& l = *t.level;
        // On the line between the two patrol points, so the enemy walks straight into the player.
        l.player->transform().setPosition({4, 0, 0});
        const Vec3 feet{4, 0, 0};
        ASSERT_GE(t.framesUntil([&] { return t.npc->isChasing; }, 20 * 60), 0);
        // The chase starts on the first frame inside seeDistance. At under 4 m/s a frame covers
        // less than 0.07 m, so 0.25 leaves room for that overshoot.
        EXPECT_NEAR(Vec3::distance(t.enemy->transform().position(), feet), s.seeDistance, 0.25f);
        // The agent takes the chase speed a frame after the flag is set.
        l.frame();
        EXPECT_FLOAT_EQ(t.npc->agent->speed, 2.0f * s.walkSpeed);
        ASSERT_GE(t.framesUntil([&] { return t.npc->isKillPlayer; }, 10 * 60), 0);
        EXPECT_LE(Vec3::distance(t.enemy->transform().position(), feet), s.killDistance);
        // Being caught is not yet being dead: killDelay has to pass first, and the view turns
        // during that time.
        EXPECT_FALSE(l.gm->isPlayerDead);
        const Vec3 before = l.camera->transform().forward();
        l.frames(20);
        EXPECT_FALSE(MouseLook::canLook);
        // The view must have begun to turn by itself while the player's own looking is switched
        // off.
        EXPECT_GT(Vec3::angle(before, l.camera->transform().forward()), 1.0f);
        EXPECT_EQ(t.enemy->getComponent<Animator>()->currentStateName(1), "Kill");
        if (kind == EnemyKind::Crazy)
        {
            EXPECT_EQ(t.body->currentStateName(0), DeadAnimationsManager::crazyDeathState);
        }
        else
        {
            EXPECT_EQ(t.body->currentStateName(0), "Stand");
        }
        l.frames(24); // 0.73 s after the catch
        EXPECT_TRUE(l.gm->isPlayerDead);
        // Waits for the dead screen, which comes some time after the death.
        l.seconds(2.6f);
        EXPECT_TRUE(l.deadScreen->activeSelf());
    }
}

TEST(EnemyTemplates, RunningAwayEscapesEveryEnemy)
{
    for (EnemyKind kind : kAll)
    {
        SCOPED_TRACE(nameOf(kind));
        TemplateLevel t(kind, 220.0f);
        const EnemySettings& s = enemySettings(kind);
        LevelFixture& l = *t.level;
        // Half a metre inside seeDistance from the enemy's start at x = -12, so the chase begins
        // within a few frames.
        Vec3 p{-12.0f + s.seeDistance - 0.5f, 0, 0};
        l.player->transform().setPosition(p);
        ASSERT_GE(t.framesUntil([&] { return t.npc->isChasing; }, 10), 0);
        const int lost = t.framesUntil(
            [&] {
                // The condition also moves the player, one sixtieth of a second at 8 m/s per call.
                // Over the limit of 25 s that is 200 m, which the default corridor could not hold.
                p.x += 8.0f / 60.0f;
                l.player->transform().setPosition(p);
                return !t.npc->isChasing;
            },
            25 * 60);
        ASSERT_GE(lost, 0);
        EXPECT_FALSE(t.npc->isKillPlayer);
        // The music is still silent when the chase ends and is back after a pause, here within 3.1
        // s.
        EXPECT_FALSE(t.music->isPlaying());
        l.seconds(3.1f);
        EXPECT_TRUE(t.music->isPlaying());
    }
}

TEST(DeadlyObstacle, TemplateKillsOnContact)
{
    LevelFixture l([](LevelFixture& f) { f.doc("FarDoc", {0, 0, 300}); });
    GameObject& spikes = placeDeadlyObstacle(*l.scene, {6, 0, 0});
    EXPECT_EQ(spikes.tag(), "Obstacle");
    EXPECT_GE(spikes.getComponentsInChildren<MeshRenderer>().size(), 5u);
    // A first walk that stays 6 m away shows that the contact kills, not the mere presence of the
    // obstacle.
    l.walkTo({0, 0, 0});
    EXPECT_FALSE(l.gm->isPlayerDead);
    l.walkTo({6, 0, 0});
    EXPECT_TRUE(l.gm->isPlayerDead);
}

TEST(EnemyTemplates, PlacingNoEnemyOrAnUnknownOne)
{
    LevelFixture l;
    LogCapture log;
    // -1 asks for no enemy and is accepted without a warning, whereas a number with no enemy
    // behind it is logged. Both return null, so callers have to expect it.
    EXPECT_EQ(placeEnemy(*l.scene, -1, {}), nullptr);
    EXPECT_EQ(log.warnings(), 0);
    EXPECT_EQ(placeEnemy(*l.scene, 5, {}), nullptr);
    EXPECT_TRUE(log.contains("placeEnemy: no enemy 5"));
}

} // namespace
} // namespace hf::test
