/*
 * Turns two constant tables, one of play values and one of looks and movement, into enemy
 * templates, and also makes the spike bed and the player's side of a kill. placeEnemy makes a
 * template and instantiates it; the recipe is buildEnemy, which builds the figure first and then
 * adds components in an order that lets later ones refer to earlier ones. The animation clips are
 * generated from the movement table and address body parts by name, so names such as "Body" and
 * "LeftArm" must match the figure's objects. Both tables are indexed by the enum's value and must
 * keep its order.
 */
#include "content/EnemyTemplates.h"

#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/sounds/GameSounds.h"
#include "enemy/DeadAnimationsManager.h"
#include "enemy/DeadlyObstacle.h"
#include "enemy/KillAnimationCue.h"
#include "enemy/NPC_Animations.h"
#include "enemy/NPC_Behave.h"
#include "enemy/NPC_Sounds.h"
#include "enemy/SmothLookAtTarget.h"
#include "enemy/TriggerAnimationSound.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Humanoid.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace hf
{

namespace
{

// Walk speeds stay well under the player's 8 m/s, so even a chase at twice
// the walk speed can be outrun. The menu tells each enemy's speed (slow
// below 2.6 m/s, fast from 3.6) and vision (high from 11 m): the values
// keep to what it says.
constexpr EnemySettings kSettings[kEnemyKindCount] = {
    // name        walk idle  see  escape kill stop  wait
    {"Crazy", 3.4f, 0.0f, 9.0f, 14.0f, 1.4f, 1.0f, 1, 3},     // restless
    {"Prisoner", 3.7f, 0.0f, 8.0f, 13.0f, 1.3f, 1.0f, 2, 5},  // quick on his feet
    {"FATMAN", 2.2f, 0.0f, 12.0f, 16.0f, 1.8f, 1.2f, 3, 6},   // slow, long reach, sees far
    {"Mechanics", 3.7f, 0.0f, 9.0f, 14.0f, 1.2f, 0.8f, 2, 4}, // quick
    {"Butcher", 3.8f, 0.0f, 12.0f, 18.0f, 1.6f, 1.0f, 4, 7},  // quick, sees far, never lets go
};

// Selects the arm keys in killClip; the body and head keys are the same for all three styles.
enum class KillStyle
{
    Grab,
    Chop,
    Hug,
};

// Cycles are periods in seconds; swings, lean, sway and twitch are degrees. The rows in kindOf
// fill these fields by position, so adding or moving one here means editing each row too.
struct Gait
{
    float walkCycle, walkSwing, walkArm;
    float runCycle, runSwing, runArm, runLean;
    float armsForward; // arms held out while running, degrees (negative: forward)
    float idleCycle, idleSway, headTwitch;
    float bob;  // metres of body bob per step
    float limp; // 0 even gait .. 1 dragging the right leg
    KillStyle kill;
};

// The height goes to both the humanoid and the navigation agent, so the two agree. The bulk widens
// the humanoid and also scales the costume parts that dress fits around the torso.
struct Look
{
    Color body, skin, accent, eyes;
    float height, bulk;
};

struct Kind
{
    Look look;
    Gait gait;
};

// The table is a function-local static: it is built once, on the first call, and later calls
// return references into the same rows. The kind is the index itself, so FATMAN, value 2, takes
// the third row.
const Kind& kindOf(EnemyKind kind)
{
    static const Kind kinds[kEnemyKindCount] = {
        // Crazy: straitjacket, lurching limp, arms reaching out, jerky head.
        {{Color(0.86f, 0.84f, 0.76f), Color(0.82f, 0.76f, 0.72f), Color(0.28f, 0.2f, 0.14f), Color(1.6f, 1.6f, 1.2f),
          1.86f, 0.85f},
         {1.0f, 30, 10, 0.55f, 45, 20, 12, -70, 1.4f, 4, 25, 0.04f, 0.7f, KillStyle::Grab}},
        // Prisoner: orange jumpsuit, cuffs, a steady march.
        {{Color(0.92f, 0.45f, 0.1f), Color(0.62f, 0.46f, 0.36f), Color(0.55f, 0.55f, 0.58f), Color(1.4f, 0.3f, 0.1f),
          1.8f, 1.0f},
         {1.05f, 28, 22, 0.6f, 42, 40, 10, 0, 2.2f, 2, 4, 0.03f, 0.0f, KillStyle::Grab}},
        // FATMAN: huge belly, slow waddle, crushing hug.
        {{Color(0.74f, 0.72f, 0.6f), Color(0.86f, 0.66f, 0.56f), Color(0.3f, 0.22f, 0.18f), Color(1.2f, 0.9f, 0.2f),
          1.92f, 1.8f},
         {1.5f, 18, 14, 0.9f, 26, 24, 6, -15, 3.0f, 5, 3, 0.06f, 0.1f, KillStyle::Hug}},
        // Mechanics: blue overalls, yellow hard hat, a wrench swung overhead.
        {{Color(0.2f, 0.3f, 0.46f), Color(0.7f, 0.55f, 0.45f), Color(0.95f, 0.78f, 0.1f), Color(0.3f, 1.4f, 1.6f),
          1.76f, 1.1f},
         {0.95f, 26, 20, 0.55f, 40, 36, 14, 0, 2.0f, 2, 6, 0.025f, 0.0f, KillStyle::Chop}},
        // Butcher: towering, blood-stained apron, sack mask, cleaver.
        {{Color(0.3f, 0.16f, 0.13f), Color(0.66f, 0.52f, 0.4f), Color(0.82f, 0.8f, 0.74f), Color(1.8f, 0.05f, 0.02f),
          2.02f, 1.3f},
         {1.2f, 24, 12, 0.65f, 38, 30, 16, 0, 2.6f, 3, 2, 0.04f, 0.0f, KillStyle::Chop}},
    };
    return kinds[int(kind)];
}

// ---- animation ---------------------------------------------------------------

using Keys = std::vector<std::pair<float, Vec3>>;

// `steps` + 1 keys over one period of `f` (t in seconds).
Keys cycle(float period, const std::function<Vec3(float phase)>& f, int steps = 12)
{
    Keys keys;
    // Both ends get a key, so the default 12 steps give 13 keys: for a 1.2 s period, one each 0.1
    // s. A function with f(0) equal to f(1) therefore loops without a jump. Twelve also divides by
    // four, so the peaks of a sine at a quarter and three quarters fall exactly on keys 3 and 9.
    for (int i = 0; i <= steps; ++i)
    {
        const float u = float(i) / float(steps);
        keys.push_back({u * period, f(u)});
    }
    return keys;
}

// One full sine per unit of phase: 0 at phase 0, 1 at 0.25, 0 at 0.5, -1 at 0.75 and back to 0 at
// 1.
float wave(float phase) { return std::sin(phase * 2.0f * Mathf::Pi); }

// Walk and run share this generator and differ only in their numbers. All channels use the same
// period and phase, which keeps legs, arms and body in step.
std::shared_ptr<AnimationClip> gaitClip(const std::string& name, float period, float legSwing, float armSwing,
                                        float lean, float armsForward, float bob, float limp)
{
    auto clip = AnimationClip::make(name, period, true);
    // A full limp leaves the right leg 40% of its swing. The Crazy walk has limp 0.7, so the
    // factor is 0.58 and the leg swings 17.4 degrees against 30 on the left.
    const float right = 1.0f - 0.6f * limp;
    clip->addChannel("LeftLeg", ChannelProperty::LocalEulerAngles, cycle(period, [=](float u) {
                         return Vec3{legSwing * wave(u), 0, 0};
                     }));
    clip->addChannel("RightLeg", ChannelProperty::LocalEulerAngles, cycle(period, [=](float u) {
                         return Vec3{-legSwing * right * wave(u), 0, 0};
                     }));
    // Each arm swings against the leg on its own side, hence the minus here and the plus on the
    // right. The swing is centred on armsForward: the Crazy run, with -70 and a swing of 20, moves
    // between -90 and -50 degrees.
    clip->addChannel("LeftArm", ChannelProperty::LocalEulerAngles, cycle(period, [=](float u) {
                         return Vec3{armsForward - armSwing * wave(u), 0, -4};
                     }));
    clip->addChannel("RightArm", ChannelProperty::LocalEulerAngles, cycle(period, [=](float u) {
                         return Vec3{armsForward + armSwing * wave(u), 0, 4};
                     }));
    // The roll to the side comes from the limp alone: 4.9 degrees at most for a limp of 0.7, none
    // for an even gait.
    clip->addChannel("Body", ChannelProperty::LocalEulerAngles, cycle(period, [=](float u) {
                         return Vec3{lean, 0, 7.0f * limp * wave(u)};
                     }));
    // Two steps per cycle: the body rises twice.
    clip->addChannel("Body", ChannelProperty::LocalPosition, cycle(period, [=](float u) {
                         // The cosine runs twice per cycle and is shifted to stay between 0 and
                         // bob: 0 at phases 0, 0.5 and 1, full height at 0.25 and 0.75, when the
                         // legs are at their widest.
                         return Vec3{0, bob * (0.5f - 0.5f * std::cos(u * 4.0f * Mathf::Pi)), 0};
                     }));
    return clip;
}

// Breathing, sway and head twitch share one period, so the whole pose repeats together.
std::shared_ptr<AnimationClip> idleClip(const Gait& g)
{
    const float period = g.idleCycle;
    auto clip = AnimationClip::make("Idle", period, true);
    clip->addChannel("Body", ChannelProperty::LocalEulerAngles, cycle(period, [=](float u) {
                         // Halving the phase gives only the first half of a sine: the sway goes
                         // out to idleSway at mid-cycle and returns to 0, so the loop still closes
                         // although it leans to one side only.
                         return Vec3{2.0f * wave(u), 0, g.idleSway * wave(u * 0.5f)};
                     }));
    // A twitching head holds each angle, then snaps to the next.
    Keys head;
    // An even count makes the last hold opposite to the first, so the head also snaps where the
    // loop restarts.
    const int twitches = 4;
    for (int i = 0; i < twitches; ++i)
    {
        const float t0 = period * float(i) / twitches;
        const float t1 = period * float(i + 1) / twitches;
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * g.headTwitch;
        head.push_back({t0, Vec3{-0.3f * side, 0.5f * side, side}});
        // The same angle is keyed again 0.04 s before the next twitch, which makes the hold; the
        // snap fills the gap. With a period of 1.4 s the first hold lasts from 0 to 0.31 s and the
        // next angle is reached at 0.35 s. A quarter of the period must stay longer than 0.04 s or
        // the keys fall out of order.
        head.push_back({t1 - 0.04f, Vec3{-0.3f * side, 0.5f * side, side}});
    }
    // Ends on the first angle so that the loop has no jump.
    head.push_back({period, head.front().second});
    clip->addChannel("Head", ChannelProperty::LocalEulerAngles, head);
    clip->addChannel("LeftArm", ChannelProperty::LocalEulerAngles, cycle(period, [=](float u) {
                         return Vec3{-3.0f * wave(u), 0, -5};
                     }));
    clip->addChannel("RightArm", ChannelProperty::LocalEulerAngles, cycle(period, [=](float u) {
                         return Vec3{3.0f * wave(u), 0, 5};
                     }));
    return clip;
}

// Raise, strike at 0.35 s, hold. The Crazy enemy's clip also drops the
// player's body through KillCrazyAnimation.
std::shared_ptr<AnimationClip> killClip(const Gait& g, bool crazy, const AudioClipRef& hit)
{
    auto clip = AnimationClip::make("Kill", 1.0f, false);
    // Each style brings its arms to the strike pose at 0.35 s, except the Chop's left arm, which
    // is only raised for balance to the blow and has no key there.
    switch (g.kill)
    {
    case KillStyle::Grab:
        for (const char* arm : {"LeftArm", "RightArm"})
            clip->addChannel(arm, ChannelProperty::LocalEulerAngles,
                             {{0.0f, {0, 0, 0}}, {0.2f, {-140, 0, 0}}, {0.35f, {-80, 0, 0}}, {1.0f, {-85, 0, 0}}});
        break;
    case KillStyle::Chop:
        clip->addChannel("RightArm", ChannelProperty::LocalEulerAngles,
                         {{0.0f, {0, 0, 0}}, {0.22f, {-175, 0, 10}}, {0.35f, {-35, 0, 0}}, {1.0f, {-40, 0, 0}}});
        clip->addChannel("LeftArm", ChannelProperty::LocalEulerAngles,
                         {{0.0f, {0, 0, 0}}, {0.3f, {-60, 0, -10}}, {1.0f, {-55, 0, -10}}});
        break;
    // The arms open to 70 degrees at each side by 0.2 s, then close to 10 around the player at the
    // strike.
    case KillStyle::Hug:
        clip->addChannel("LeftArm", ChannelProperty::LocalEulerAngles,
                         {{0.0f, {0, 0, 0}}, {0.2f, {-80, 0, -70}}, {0.35f, {-85, 0, -10}}, {1.0f, {-85, 0, -12}}});
        clip->addChannel("RightArm", ChannelProperty::LocalEulerAngles,
                         {{0.0f, {0, 0, 0}}, {0.2f, {-80, 0, 70}}, {0.35f, {-85, 0, 10}}, {1.0f, {-85, 0, 12}}});
        break;
    }
    clip->addChannel("Body", ChannelProperty::LocalEulerAngles,
                     {{0.0f, {0, 0, 0}}, {0.2f, {-8, 0, 0}}, {0.35f, {18, 0, 0}}, {1.0f, {12, 0, 0}}});
    clip->addChannel("Head", ChannelProperty::LocalEulerAngles,
                     {{0.0f, {0, 0, 0}}, {0.2f, {-15, 0, 0}}, {0.35f, {20, 0, 0}}, {1.0f, {15, 0, 0}}});
    if (crazy)
        clip->addEvent(0.25f, "KillCrazyAnimation");
    // The sound starts 0.03 s before the strike pose is reached. The clip travels with the event,
    // so the same event name serves each enemy with its own hit sound.
    clip->addEvent(0.32f, "TriggerSound", hit);
    return clip;
}

// The clips are made anew on each call, since the kill clip carries the hit sound it was given.
std::shared_ptr<AnimatorController> controllerFor(EnemyKind kind, const AudioClipRef& hit)
{
    const Kind& k = kindOf(kind);
    const Gait& g = k.gait;
    auto c = AnimatorController::make(std::string(kSettings[int(kind)].name) + " Controller");
    const int base = c->addLayer("Base Layer", 1.0f);
    c->addState(base, "Idle", nullptr);
    // This layer has to be added second: buildEnemy sets animationLayer to 1 to address it. The
    // base layer's Idle state has no clip, so the movement comes from here.
    const int own = c->addLayer(kSettings[int(kind)].name, 0.0f);
    c->addState(own, "Idle", idleClip(g));
    // Walking uses a fixed lean of 3 degrees and hanging arms; runLean and armsForward from the
    // table apply to the run alone.
    c->addState(own, "Walk", gaitClip("Walk", g.walkCycle, g.walkSwing, g.walkArm, 3.0f, 0.0f, g.bob, g.limp));
    // Running bobs more and limps less than walking: the Crazy enemy goes from 0.04 to 0.064 m of
    // bob and from 0.7 to 0.35 of limp.
    c->addState(
        own, "Run",
        gaitClip("Run", g.runCycle, g.runSwing, g.runArm, g.runLean, g.armsForward, g.bob * 1.6f, g.limp * 0.5f));
    c->addState(own, "Kill", killClip(g, kind == EnemyKind::Crazy, hit));
    return c;
}

// ---- figure -------------------------------------------------------------------

using kit::material;

// The full set is made for each kind, though some serve a single costume: pale only the Prisoner,
// blood and sack only the Butcher.
struct FigureMaterials
{
    std::shared_ptr<Material> body, skin, accent, eyes, dark, metal, blood, pale, sack;
};

// What sets each enemy apart beyond colour and proportion.
void dress(EnemyKind kind, Transform& body, const FigureMaterials& m, float w)
{
    auto box = Meshes::unitBox();
    auto ball = Meshes::unitSphere();
    // Lookups may give null, and the parts that depend on them are then left out. Torso parts are
    // scaled by w to wrap a wider body; parts on the head and arms keep fixed sizes.
    Transform* head = body.find("Head");
    // Despite its name this is the whole arm, so tools are set far down its y axis, from -0.72 to
    // -0.88, to end up at the hand.
    Transform* rightHand = body.find("RightArm");
    switch (kind)
    {
    case EnemyKind::Crazy:
        // Jacket straps and wild hair.
        kit::part(body, "StrapUpper", box, {0, 1.32f, 0}, {0.44f * w, 0.05f, 0.26f * w}, m.accent);
        kit::part(body, "StrapLower", box, {0, 1.06f, 0}, {0.44f * w, 0.05f, 0.26f * w}, m.accent);
        if (head)
            kit::part(*head, "Hair", ball, {0, 0.2f, -0.02f}, {0.27f, 0.16f, 0.28f}, m.dark, {-10, 0, 8});
        break;
    case EnemyKind::Prisoner:
        kit::part(body, "NumberPlate", box, {0, 1.3f, 0.125f * w}, {0.16f, 0.08f, 0.01f}, m.pale);
        for (const char* arm : {"LeftArm", "RightArm"})
            if (Transform* a = body.find(arm))
                kit::part(*a, "Cuff", Meshes::cylinder(0.5f, 1.0f, 12), {0, -0.56f, 0}, {0.13f, 0.06f, 0.13f},
                          m.accent);
        break;
    case EnemyKind::FATMAN:
        kit::part(body, "Belly", ball, {0, 1.02f, 0.08f * w}, {0.5f * w, 0.55f, 0.42f * w}, m.body);
        kit::part(body, "Belt", box, {0, 0.86f, 0}, {0.4f * w, 0.06f, 0.24f * w}, m.dark);
        break;
    case EnemyKind::Mechanics:
        if (head)
        {
            kit::part(*head, "HardHat", ball, {0, 0.22f, 0}, {0.27f, 0.16f, 0.29f}, m.accent);
            kit::part(*head, "Brim", Meshes::cylinder(0.5f, 1.0f, 16), {0, 0.2f, 0.02f}, {0.32f, 0.015f, 0.34f},
                      m.accent);
        }
        kit::part(body, "ToolBelt", box, {0, 0.9f, 0}, {0.42f * w, 0.08f, 0.26f * w}, m.dark);
        if (rightHand)
            kit::part(*rightHand, "Wrench", box, {0, -0.82f, 0.03f}, {0.04f, 0.36f, 0.07f}, m.metal);
        break;
    case EnemyKind::Butcher:
        kit::part(body, "Apron", box, {0, 1.0f, 0.13f * w}, {0.4f * w, 0.85f, 0.02f}, m.accent);
        // Sits just in front of the apron so the two surfaces do not coincide: at bulk 1.3 the
        // centres are at z 0.169 and 0.1885, further apart than their half thicknesses of 0.01 and
        // 0.005 together.
        kit::part(body, "Stain", box, {0.05f, 1.05f, 0.145f * w}, {0.18f * w, 0.3f, 0.01f}, m.blood, {0, 0, 20});
        if (head)
            kit::part(*head, "SackMask", ball, {0, 0.12f, 0}, {0.25f, 0.3f, 0.27f}, m.sack);
        if (rightHand)
        {
            kit::part(*rightHand, "CleaverHandle", box, {0, -0.72f, 0.02f}, {0.04f, 0.14f, 0.04f}, m.dark);
            kit::part(*rightHand, "CleaverBlade", box, {0, -0.88f, 0.06f}, {0.02f, 0.2f, 0.14f}, m.metal);
        }
        break;
    }
    if (head)
        for (float side : {-1.0f, 1.0f})
            kit::part(*head, "Eye", ball, {0.055f * side, 0.15f, 0.125f}, {0.035f, 0.03f, 0.03f}, m.eyes);
}

// The enemy's figure under `root`; returns the kill view's target.
GameObject& buildFigure(EnemyKind kind, GameObject& root)
{
    const Kind& k = kindOf(kind);
    const std::string name = kSettings[int(kind)].name;
    FigureMaterials m;
    m.body = material(name + "Clothes", k.look.body);
    m.skin = material(name + "Skin", k.look.skin);
    m.accent = material(name + "Accent", k.look.accent);
    // The base is the same light grey for each kind; the kind's own eye colour goes in as a
    // separate value, with components above 1.
    m.eyes = material(name + "Eyes", Color(0.9f, 0.9f, 0.9f), k.look.eyes);
    m.dark = material(name + "Dark", Color(0.12f, 0.1f, 0.09f));
    m.metal = material(name + "Metal", Color(0.62f, 0.64f, 0.68f));
    m.metal->setFloat("_Smoothness", 0.8f);
    m.blood = material(name + "Blood", Color(0.4f, 0.02f, 0.02f));
    m.pale = material(name + "Pale", Color(0.92f, 0.92f, 0.9f));
    m.sack = material(name + "Sack", Color(0.55f, 0.44f, 0.3f));

    HumanoidLook look;
    look.body = m.body;
    look.skin = m.skin;
    look.height = k.look.height;
    look.bulk = k.look.bulk;
    GameObject& model = buildHumanoid(root.scene(), "Model", look, &root.transform());
    // The costume hangs on the same "Body" object that the clips turn and lift, so it moves with
    // the figure.
    Transform& body = *model.transform().find("Body");
    dress(kind, body, m, k.look.bulk);
    Transform* head = body.find("Head");
    GameObject& npcHead = root.scene().createObject("NpcHead", head ? head : &root.transform());
    // On a head the target sits 0.12 above the head's origin. Without one it hangs on the root at
    // 93% of the height, about 1.73 m for a figure of 1.86 m.
    npcHead.transform().setLocalPosition(head ? Vec3{0, 0.12f, 0} : Vec3{0, k.look.height * 0.93f, 0});
    return npcHead;
}

// The enemy's sounds are named after it: "<name>_chase_loop" and so on.
AudioClipRef enemySound(GameObject& root, EnemyKind kind, const char* part)
{
    // The name in kSettings also labels the animator layer, the materials and the template, so
    // renaming an enemy there changes the sounds it asks for as well.
    return gameSound(root.scene().runtime(), std::string(kSettings[int(kind)].name) + part);
}

// The order of the steps matters: each initialiser below takes references to components made
// before it, and the figure comes first because NPC_Behave needs its head object.
void buildEnemy(EnemyKind kind, GameObject& root)
{
    const EnemySettings& s = kSettings[int(kind)];
    GameObject& npcHead = buildFigure(kind, root);

    // The walk speed reaches the enemy only through the agent; NPC_Behave is given the idle speed
    // but no walk speed.
    auto& agent = root.addComponent<NavMeshAgent>([&](NavMeshAgent& a) {
        a.speed = s.walkSpeed;
        a.acceleration = 12.0f;
        a.angularSpeed = 360.0f;
        a.radius = 0.4f;
        a.height = kindOf(kind).look.height;
        a.stoppingDistance = 0.0f; // a chase must be able to close to killDistance
    });
    // One fully positional source serves both NPC_Sounds and TriggerAnimationSound, so chase,
    // kill, escape and hit sounds come from the enemy's position.
    auto& src = root.addComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.setSpatialBlend(1.0f);
        a.setMinDistance(2.0f);
        a.setMaxDistance(40.0f);
        a.setOutputGroup("SFX");
    });
    auto& animator = root.addComponent<Animator>(
        [&](Animator& a) { a.controller = controllerFor(kind, enemySound(root, kind, "_attack_hit")); });
    auto& animations = root.addComponent<NPC_Animations>([&](NPC_Animations& a) {
        a.animator = Ref<Animator>(animator);
        a.animationLayer = 1;
    });
    auto& sounds = root.addComponent<NPC_Sounds>([&](NPC_Sounds& n) {
        n.src = Ref<AudioSource>(src);
        n.chaseMusic = enemySound(root, kind, "_chase_loop");
        n.killClip = enemySound(root, kind, "_sting_kill");
        n.escapeClip = enemySound(root, kind, "_sting_escape");
    });
    root.addComponent<TriggerAnimationSound>([&](TriggerAnimationSound& t) { t.src = Ref<AudioSource>(src); });
    auto& behave = root.addComponent<NPC_Behave>([&](NPC_Behave& b) {
        b.agent = Ref<NavMeshAgent>(agent);
        b.idleSpeed = s.idleSpeed;
        b.seeDistance = s.seeDistance;
        b.escapeDistance = s.escapeDistance;
        b.killDistance = s.killDistance;
        b.npcHead = Ref<GameObject>(npcHead);
        b.destinationStopDistance = s.destinationStopDistance;
        b.minWaitTime = s.minWaitTime;
        b.maxWaitTime = s.maxWaitTime;
        b.animations = Ref<NPC_Animations>(animations);
        b.sounds = Ref<NPC_Sounds>(sounds);
    });
    root.addComponent<KillAnimationCue>([&](KillAnimationCue& c) {
        c.behave = Ref<NPC_Behave>(behave);
        c.animations = Ref<NPC_Animations>(animations);
    });
}

} // namespace

// The reference points into the constant table, so callers need not copy it. The kind must be one
// of the five, as it is the index.
const EnemySettings& enemySettings(EnemyKind kind) { return kSettings[int(kind)]; }

// The kind is captured by value, so the recipe does not depend on the caller's variable.
TemplateRef makeEnemyTemplate(EnemyKind kind)
{
    return makeTemplate(kSettings[int(kind)].name, [kind](GameObject& root) { buildEnemy(kind, root); });
}

std::vector<TemplateRef> makeEnemyTemplates()
{
    std::vector<TemplateRef> out;
    // The cast relies on the enum running from 0 without gaps and on kEnemyKindCount matching it.
    for (int i = 0; i < kEnemyKindCount; ++i)
        out.push_back(makeEnemyTemplate(EnemyKind(i)));
    return out;
}

GameObject* placeEnemy(Scene& scene, int npcIndex, Vec3 position, Quat rotation, Transform* parent)
{
    // Tested before the range check, which would otherwise log a warning for a deliberate "no
    // enemy".
    if (npcIndex == -1)
        return nullptr;
    if (npcIndex < 0 || npcIndex >= kEnemyKindCount)
    {
        Log::warning("placeEnemy: no enemy " + std::to_string(npcIndex) + " (0 to 4, or -1 for none)");
        return nullptr;
    }
    // Each call makes its own template, even for an index used before.
    TemplateRef recipe = makeEnemyTemplate(EnemyKind(npcIndex));
    return &scene.instantiate(*recipe, position, rotation, parent);
}

TemplateRef makeDeadlyObstacleTemplate(Vec3 size)
{
    // The materials are made once, outside the recipe, and the capture by value keeps them alive
    // as long as the recipe exists.
    auto spikes = material("Spikes", Color(0.35f, 0.08f, 0.06f));
    spikes->setFloat("_Smoothness", 0.6f);
    auto bed = material("SpikeBed", Color(0.16f, 0.14f, 0.13f));
    return makeTemplate("DeadlyObstacle", [=](GameObject& root) {
        root.setTag("Obstacle");
        // Raising the centre by half the height stands the box on the origin: for a height of 0.6
        // it spans 0 to 0.6.
        makeDeadlyObstacle(root, size, {0, size.y * 0.5f, 0}, gameSound(root.scene().runtime(), "spikes_hit"));
        kit::part(root.transform(), "Bed", Meshes::unitBox(), {0, 0.03f, 0}, {size.x, 0.06f, size.z}, bed);
        // About one spike per 0.4 m, rounded down, but at least two each way. The default 1.6 m
        // side gives 4, so 16 spikes; a side of 0.5 m would give 1 and is raised to 2.
        const int rows = std::max(2, int(size.x / 0.4f));
        const int columns = std::max(2, int(size.z / 0.4f));
        // One mesh, 1 m tall, is shared by all spikes and stretched in y to fit. For a height of
        // 0.6 a spike is 0.54 tall and centred at 0.27, so it stands on the ground and ends below
        // the top of the trigger box.
        auto spike = Meshes::box({0.06f, 1.0f, 0.06f});
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                // Spikes stand in the middle of their cells, half a cell in from the edge: four
                // rows over 1.6 m lie at -0.6, -0.2, 0.2 and 0.6.
                const Vec3 at{size.x * ((float(r) + 0.5f) / float(rows) - 0.5f), size.y * 0.45f,
                              size.z * ((float(c) + 0.5f) / float(columns) - 0.5f)};
                kit::part(root.transform(), "Spike", spike, at, {1, size.y * 0.9f, 1}, spikes, {0, 45, 0});
            }
    });
}

GameObject& placeDeadlyObstacle(Scene& scene, Vec3 position, Vec3 size, Transform* parent)
{
    TemplateRef recipe = makeDeadlyObstacleTemplate(size);
    return scene.instantiate(*recipe, position, Quat::identity(), parent);
}

void addKillPresentation(GameObject& view, Animator* playerBody)
{
    view.addComponent<SmothLookAtTarget>();
    view.addComponent<DeadAnimationsManager>([&](DeadAnimationsManager& d) {
        // Without a body the reference is left as the component set it up.
        if (playerBody)
            d.animatorPlayer = Ref<Animator>(playerBody);
    });
}

// Both channels drive the same part with keys at the same times: a small dip of 0.2 with a 20
// degree tilt by 0.3 s, then the long fall to 1.2 down, 0.4 back and 80 degrees by the end.
AnimationClipPtr makeCrazyManDeathClip(const char* bodyPart)
{
    auto clip = AnimationClip::make("Crazy Man Npc Kill Animation", 1.2f, false);
    clip->addChannel(bodyPart, ChannelProperty::LocalEulerAngles,
                     {{0.0f, {0, 0, 0}}, {0.3f, {-20, 0, 5}}, {1.2f, {-80, 0, 10}}});
    clip->addChannel(bodyPart, ChannelProperty::LocalPosition,
                     {{0.0f, {0, 0, 0}}, {0.3f, {0, -0.2f, 0}}, {1.2f, {0, -1.2f, -0.4f}}});
    return clip;
}

} // namespace hf
