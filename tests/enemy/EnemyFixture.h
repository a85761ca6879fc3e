/*
 * Builds a level with one enemy and gives tests short calls to drive it. The constructor passes
 * build() to LevelFixture, which runs it to fill the scene; build() ends in enemy(), which creates
 * the components and links them through their Ref fields. Raw pointers to the parts stay in
 * EnemyLevel, so a test places the player, advances frames and reads the components directly.
 * Options have to be given at construction, because they are copied into the components while the
 * scene is built.
 */
#pragma once
// The level in miniature (tests/level/LevelFixture.h) plus an enemy: a brain
// with an agent, an animator with the four states on layer 1, its sounds,
// three patrol points, the invisibility card, the world music and the view
// turner on the player's camera. Optionally a baked floor so the agent walks.
#include "level/LevelFixture.h"

#include "cards/InvisibleCardManager.h"
#include "enemy/DeadAnimationsManager.h"
#include "enemy/NPC_Animations.h"
#include "enemy/NPC_Behave.h"
#include "enemy/NPC_Sounds.h"
#include "enemy/SmothLookAtTarget.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "player/MouseLook.h"

#include <memory>
#include <vector>

namespace hf::test
{

// Makes a mono clip of constant samples at 8000 Hz, so 0.5 s gives 4000 samples. Tests look at its
// identity, name and playing time, not at its sound.
inline AudioClipRef testClip(const char* name, float seconds = 2.0f)
{
    return AudioClip::mono(name, 8000, std::vector<float>(size_t(8000 * seconds), 0.1f));
}

// One-shots of the clip `name` sounding now.
inline int oneShotsOf(Runtime& rt, const std::string& name)
{
    int n = 0;
    // Adds 1 only for voices flagged as one-shots, so the same clip playing as a source's main
    // clip is not counted.
    for (const AudioVoiceInfo& v : AudioService::engineOf(rt).snapshot().voices)
        n += v.oneShot && v.clip == name;
    return n;
}

// The defaults keep killDistance < seeDistance < escapeDistance (1.5 < 8 < 12), an order
// NPC_Behave warns about when it is broken. Tests fill this with designated initializers, which
// must follow the order of declaration.
struct EnemyOptions
{
    bool started = true;
    bool bake = false; // a floor with a navigation mesh; the agent moves
    Vec3 enemyAt{0, 0, 0};
    // Point 0 lies at the enemy's default position, so a default enemy has already arrived and
    // begins by waiting.
    std::vector<Vec3> points{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}};
    float walkSpeed = 2.0f;
    float seeDistance = 8.0f;
    float killDistance = 1.5f;
    float escapeDistance = 12.0f;
    // Waits are drawn in whole seconds with the upper bound left out: 2 and 5 give 2, 3 or 4.
    int minWaitTime = 2;
    int maxWaitTime = 5;
    bool invisibilityCard = true;
};

struct EnemyLevel
{
    EnemyOptions options;
    std::unique_ptr<LevelFixture> level;
    NPC_Behave* npc = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* animator = nullptr;
    NPC_Sounds* sounds = nullptr;
    AudioSource* src = nullptr;
    AudioSource* music = nullptr;
    InvisibleCardManager* card = nullptr;
    SmothLookAtTarget* look = nullptr;
    GameObject* head = nullptr;
    // Kept as members so tests can compare them with src->clip() to tell which sound the enemy has
    // chosen.
    AudioClipRef chase = testClip("chase"), kill = testClip("kill"), escape = testClip("escape");

    explicit EnemyLevel(EnemyOptions o = {}) : options(std::move(o))
    {
        // This flag is static and a catch turns it off, so without the reset one test's catch
        // would carry over into the next level.
        MouseLook::canLook = true;
        // build() runs before `level` is assigned, so it has to work on the fixture it is handed
        // and not on `level`.
        level = std::make_unique<LevelFixture>([this](LevelFixture& f) { build(f); }, options.started);
        // Baked once the scene's colliders are in the physics world.
        if (options.bake)
            level->scene->findObjectOfType<NavMeshSurface>()->buildNavMesh();
    }

    void build(LevelFixture& f)
    {
        Scene& s = *f.scene;
        f.doc("FarDoc", {200, 0, 200}); // keeps the level from being won at once
        if (options.bake)
        {
            GameObject& floor = s.createObject("Floor");
            // The box is 0.2 m thick, so centring it at -0.1 puts the walkable top at y = 0.
            floor.transform().setPosition({0, -0.1f, 0});
            floor.addComponent<BoxCollider>([](BoxCollider& b) { b.size = {80, 0.2f, 80}; });
            s.createObject("Navigation").addComponent<NavMeshSurface>();
        }
        GameObject& musicObject = s.createObject("MusicWorld");
        music = &musicObject.addComponent<AudioSource>([&](AudioSource& a) {
            a.playOnAwake = true;
            a.setClip(testClip("world", 5.0f));
            a.setLoop(true);
        });
        f.gm->musicWorldSrc = Ref<AudioSource>(music);
        look = &f.camera->addComponent<SmothLookAtTarget>();
        if (options.invisibilityCard)
            card = &s.createObject("InvisibleCard").addComponent<InvisibleCardManager>();
        int i = 0;
        for (Vec3 p : options.points)
        {
            GameObject& point = s.createObject("Point" + std::to_string(i++));
            // The enemy finds its points by this tag. Tests rely on the indices following the
            // order of creation, so index 2 is the third point.
            point.setTag("npcpatrolpoint");
            point.transform().setPosition(p);
        }
        enemy(s);
    }

    void enemy(Scene& s)
    {
        auto controller = AnimatorController::make("Enemy");
        controller->addLayer("Base Layer");
        controller->addState(0, "Idle", nullptr);
        // The layer starts at weight 0 and the enemy's own start-up raises it. enemyState() reads
        // layer 1, so only the base layer may be added before this one.
        const int own = controller->addLayer("Enemy", 0.0f);
        for (const char* state : {"Idle", "Walk", "Run", "Kill"})
            controller->addState(own, state, nullptr);

        Scene::Batch batch(s);
        GameObject& o = s.createObject("Enemy");
        o.transform().setPosition(options.enemyAt);
        head = &s.createObject("Head", &o.transform());
        head->transform().setLocalPosition({0, 1.7f, 0});
        agent = &o.addComponent<NavMeshAgent>([&](NavMeshAgent& a) {
            a.speed = options.walkSpeed;
            // At 50 m/s² a run speed of 4 m/s is reached in about 0.08 s, which keeps travel times
            // close to distance divided by speed.
            a.acceleration = 50.0f;
            a.radius = 0.4f;
        });
        src = &o.addComponent<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        animator = &o.addComponent<Animator>([&](Animator& a) { a.controller = controller; });
        auto& animations = o.addComponent<NPC_Animations>([&](NPC_Animations& a) {
            a.animator = Ref<Animator>(animator);
            a.animationLayer = own;
        });
        sounds = &o.addComponent<NPC_Sounds>([&](NPC_Sounds& n) {
            n.src = Ref<AudioSource>(src);
            n.chaseMusic = chase;
            n.killClip = kill;
            n.escapeClip = escape;
        });
        // Added last, because its callback refers to the agent, head, animations and sounds made
        // above.
        npc = &o.addComponent<NPC_Behave>([&](NPC_Behave& b) {
            b.agent = Ref<NavMeshAgent>(agent);
            b.seeDistance = options.seeDistance;
            b.killDistance = options.killDistance;
            b.escapeDistance = options.escapeDistance;
            b.destinationStopDistance = 0.5f;
            b.minWaitTime = options.minWaitTime;
            b.maxWaitTime = options.maxWaitTime;
            b.npcHead = Ref<GameObject>(head);
            b.animations = Ref<NPC_Animations>(animations);
            b.sounds = Ref<NPC_Sounds>(sounds);
        });
    }

    // Keeps the enemy where the test puts it.
    void pinEnemy() { agent->updatePosition = false; }

    void frame() { level->frame(); }
    void frames(int n) { level->frames(n); }
    void seconds(float s) { level->seconds(s); }
    // The player's feet `distance` metres along +x from the enemy.
    void playerAt(float distance)
    {
        // Measured from where the enemy is now, at the same height, so the gap is exactly
        // `distance`. It has to be called again after the enemy moves.
        const Vec3 e = npc->transform().position();
        level->player->transform().setPosition({e.x + distance, e.y, e.z});
    }
    std::string_view enemyState() const { return animator->currentStateName(1); }
};

} // namespace hf::test
