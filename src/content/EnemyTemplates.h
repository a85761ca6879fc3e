#pragma once
// The five enemies as object templates, indexed like SpawnNPCManager::npcIndex
// (0 Crazy, 1 Prisoner, 2 FATMAN, 3 Mechanics, 4 Butcher), and the deadly
// obstacle. Each enemy is a figure of primitives with its own colours and
// proportions, a navigation agent, an animator (layer 0 plus its own layer
// with "Idle", "Walk", "Run" and "Kill"), synthesised chase, kill and escape
// sounds, and its own speed, distances and waits.
//
// Placing an enemy needs, in the same level: patrol points tagged
// "npcpatrolpoint", the player tagged "Player", a GameManager (its
// musicWorldSrc is paused by chases), one InvisibleCardManager, a baked
// navigation mesh, SmothLookAtTarget on the object whose rotation is the
// player's view, and a DeadAnimationsManager for the Crazy enemy's kill.
#include "platform/animation/AnimationClip.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

#include <vector>

namespace hf
{

class Animator;
class GameObject;
class Scene;
class Transform;

enum class EnemyKind
{
    Crazy,
    Prisoner,
    FATMAN,
    Mechanics,
    Butcher,
};
inline constexpr int kEnemyKindCount = 5;

// The scene values an enemy plays with; killDistance < seeDistance < escapeDistance.
struct EnemySettings
{
    const char* name;
    float walkSpeed; // the agent's speed; chases run at twice it
    float idleSpeed;
    float seeDistance;
    float escapeDistance;
    float killDistance;
    float destinationStopDistance;
    int minWaitTime;
    int maxWaitTime; // excluded
};

const EnemySettings& enemySettings(EnemyKind kind);

// Builds the template with its clips and sounds (a few milliseconds each).
TemplateRef makeEnemyTemplate(EnemyKind kind);
// All five, in npcIndex order.
std::vector<TemplateRef> makeEnemyTemplates();

// Places enemy `npcIndex` standing at `position`, facing `rotation`. Nothing
// for -1 (no enemy); an index out of range is logged and places nothing.
GameObject* placeEnemy(Scene& scene, int npcIndex, Vec3 position, Quat rotation = Quat::identity(),
                       Transform* parent = nullptr);

// A bed of spikes whose trigger box (`size`, standing on the object's
// origin) kills the player on contact.
TemplateRef makeDeadlyObstacleTemplate(Vec3 size = {1.6f, 0.6f, 1.6f});
GameObject& placeDeadlyObstacle(Scene& scene, Vec3 position, Vec3 size = {1.6f, 0.6f, 1.6f},
                                Transform* parent = nullptr);

// The player's side of a kill: SmothLookAtTarget on `view` (the object whose
// rotation is the player's view) and a DeadAnimationsManager on it bound to
// `playerBody` (none: the Crazy kill leaves the body standing, with a warning).
void addKillPresentation(GameObject& view, Animator* playerBody = nullptr);

// A clip for the player body's state "Crazy Man Npc Kill Animation": the
// object named `bodyPart` below the body's animator sinks and tips backwards.
AnimationClipPtr makeCrazyManDeathClip(const char* bodyPart = "");

} // namespace hf
