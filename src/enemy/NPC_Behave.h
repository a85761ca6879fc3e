#pragma once
// The enemy's brain. Every frame it waits at a patrol point, walks to the
// next one, chases the player or holds a catch. Noticing is a pure distance
// test between object origins: no sight lines, no hearing.
//
// The level controller polls instance->isKillPlayer; the death itself is
// declared here 0.7 s after the catch. Before the level starts and after
// either outcome the enemy is held still.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <string_view>
#include <vector>

namespace hf
{

class NavMeshAgent;
class NPC_Animations;
class NPC_Sounds;
class InvisibleCardManager;

class NPC_Behave : public Component
{
    HF_COMPONENT(NPC_Behave)
public:
    // The enemy created last; absent once its scene is gone.
    static inline Ref<NPC_Behave> instance;

    // Seconds from the catch to the declared death.
    static constexpr float killDelay = 0.7f;

    Ref<NavMeshAgent> agent;
    float walkSpeed = 0.0f; // taken from the agent on start
    float runSpeed = 0.0f;  // twice walkSpeed
    float idleSpeed = 0.0f;
    float seeDistance = 0.0f;
    float escapeDistance = 0.0f;
    float killDistance = 0.0f;
    Ref<GameObject> npcHead;
    std::vector<Ref<GameObject>> waypoints; // every "npcpatrolpoint", found on start
    float destinationStopDistance = 0.0f;
    int minWaitTime = 0;
    int maxWaitTime = 0; // excluded
    int destinatonIndex = 0;
    int lastDestinationIndex = -1;
    bool isPatroling = true;
    // The player has been caught; never cleared within a level.
    bool isKillPlayer = false;
    bool isChasing = false;
    bool isIdle = false;
    Ref<GameObject> player;
    Ref<NPC_Animations> animations;
    Ref<NPC_Sounds> sounds;
    Ref<InvisibleCardManager> invisibleCard;

    void awake() override { instance = Ref<NPC_Behave>(this); }
    void start() override;
    void update() override;

    // "held", "kill", "chase", "idle" or "patrol", for the dump and tools.
    std::string_view stateName() const;

private:
    void Idle();
    void Patrol();
    void Chase();
    void Kill();
    Sequence NextWaypoint();
    Sequence PlayKillSequence();

    // True (with the enemy stopped and idle) while the level is not running.
    bool holdForLevel();
    void setSpeed(float speed);
    void setDestination(GameObject& target);
    float distanceTo(const GameObject& other) const;
    GameObject* currentWaypoint();
    int drawNextWaypoint() const;
    void warnOnce(bool& flag, std::string_view text);

    bool held_ = true;
    bool warnedNoLevel_ = false;
    bool warnedNoPlayer_ = false;
    bool warnedNoPoints_ = false;
    bool warnedNoLook_ = false;
};

} // namespace hf
