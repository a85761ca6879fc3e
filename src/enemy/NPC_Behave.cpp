/*
 * Runs the enemy as a small state machine of bool flags that update tests in a fixed order each
 * frame: a level hold first, then a catch in progress, then waiting and patrolling, and last the
 * chase test, which can take over from either. Two timed sequences work between frames: one ends a
 * wait by choosing a new waypoint, the other declares the death after a catch. The agent,
 * animations and sounds are optional partners, and a missing one is skipped without stopping the
 * rest.
 */
#include "enemy/NPC_Behave.h"

#include "cards/InvisibleCardManager.h"
#include "enemy/NPC_Animations.h"
#include "enemy/NPC_Sounds.h"
#include "enemy/SmothLookAtTarget.h"
#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "player/MouseLook.h"

#include <string>

namespace hf
{

void NPC_Behave::start()
{
    walkSpeed = agent ? agent->speed : 0.0f;
    runSpeed = walkSpeed + walkSpeed;
    waypoints.clear();
    for (GameObject* point : scene().findGameObjectsWithTag("npcpatrolpoint"))
        waypoints.emplace_back(point);
    player = Ref<GameObject>(scene().findWithTag("Player"));
    invisibleCard = Ref<InvisibleCardManager>(scene().findObjectOfType<InvisibleCardManager>());

    const std::string name = gameObject().name();
    if (!agent)
        Log::warning("NPC_Behave on '" + name + "': no navigation agent; the enemy cannot move");
    // A see distance above the escape distance would flip the state inside one frame: with 15 and
    // 10, a player at 12 starts a chase in Chase and meets its escape test a few lines later,
    // frame after frame.
    if (!(killDistance < seeDistance && seeDistance < escapeDistance))
        Log::warning("NPC_Behave on '" + name +
                     "': expected killDistance < seeDistance < escapeDistance; chases will misbehave");
    if (!invisibleCard)
        Log::warning("NPC_Behave on '" + name +
                     "': no InvisibleCardManager in the level; the player is always visible");
    if (waypoints.size() == 1)
        Log::warning("NPC_Behave on '" + name + "': only one patrol point; the enemy waits there");
}

void NPC_Behave::update()
{
    if (holdForLevel())
        return;
    // Reached from the catch until PlayKillSequence sets isPlayerDead; from then on holdForLevel
    // returns first and the view stops turning.
    if (isKillPlayer)
    {
        MouseLook::canLook = false;
        if (SmothLookAtTarget* look = SmothLookAtTarget::instance.get())
            look->LookToTarget(npcHead.get());
        else
            warnOnce(warnedNoLook_, "NPC_Behave: no SmothLookAtTarget in the level; the view does not turn");
        return;
    }
    if (!isChasing)
    {
        // On arrival Idle clears isPatroling, so that Patrol does not put the walk speed and
        // animation back in the same frame.
        Idle();
        Patrol();
    }
    // Skipping Chase drops the sighting, catch and escape tests together while the card is active.
    if (invisibleCard && invisibleCard->isInvisible)
        return;
    Chase();
}

bool NPC_Behave::holdForLevel()
{
    GameManager* level = GameManager::instance.get();
    if (!level)
        warnOnce(warnedNoLevel_, "NPC_Behave: no GameManager in the level; the enemy stays still");
    const bool over = level && (level->isPlayerDead || level->isPlayerWin);
    // A missing GameManager counts as a level not yet started, so the enemy is held.
    const bool before = !level || !level->isGameStart;
    held_ = over || before;
    if (!held_)
        return false;
    setSpeed(0.0f);
    if (animations)
        animations->PlayIdleAnimation();
    if (over && sounds)
        sounds->StopAllStateNPCSounds();
    return true;
}

void NPC_Behave::Idle()
{
    if (isIdle)
        return;
    GameObject* target = currentWaypoint();
    if (!target || distanceTo(*target) > destinationStopDistance)
        return;
    isIdle = true;
    isPatroling = false;
    startSequence(NextWaypoint());
    setSpeed(idleSpeed);
    if (animations)
        animations->PlayIdleAnimation();
}

void NPC_Behave::Patrol()
{
    if (!isPatroling)
        return;
    setSpeed(walkSpeed);
    if (GameObject* target = currentWaypoint())
        setDestination(*target);
    if (animations)
        animations->PlayWalkAnimation();
}

Sequence NPC_Behave::NextWaypoint()
{
    // An integer draw with the upper bound excluded: 2 and 5 give a wait of 2, 3 or 4 whole
    // seconds.
    const int wait = Random::range(minWaitTime, maxWaitTime);
    co_await Wait(float(wait));
    destinatonIndex = drawNextWaypoint();
    isIdle = false;
    isPatroling = true;
    lastDestinationIndex = destinatonIndex;
}

int NPC_Behave::drawNextWaypoint() const
{
    const int count = int(waypoints.size());
    // A different point needs two; with one the enemy keeps to it.
    if (count < 2)
        return 0;
    // Starting from the last index makes the loop draw at least once, and two or more points
    // guarantee that another index exists: with 3 points and last 1, a draw of 1 is repeated until
    // 0 or 2 comes.
    int next = lastDestinationIndex;
    while (next == lastDestinationIndex)
        next = Random::range(0, count);
    return next;
}

void NPC_Behave::Chase()
{
    GameObject* target = player.get();
    if (!target)
    {
        warnOnce(warnedNoPlayer_, "NPC_Behave: no object tagged \"Player\"; the enemy never chases");
        return;
    }
    // Starting and ending a chase use different limits. With seeDistance 10 and escapeDistance 15,
    // a player at 12 does not start a chase but does not end a running one either.
    if (distanceTo(*target) <= seeDistance)
    {
        isChasing = true;
        isIdle = false;
        isPatroling = false;
        if (animations)
            animations->PlayRunAnimation();
        setSpeed(runSpeed);
        if (sounds)
            sounds->PlayChaseMusic();
    }
    if (!isChasing)
        return;
    setDestination(*target);
    if (distanceTo(*target) <= killDistance)
    {
        isKillPlayer = true;
        isChasing = false;
        Kill();
        if (sounds)
            sounds->PlayKillMusic();
        // A catch is final: no escape test on the same frame.
        return;
    }
    if (distanceTo(*target) >= escapeDistance)
    {
        isChasing = false;
        isPatroling = true;
        if (sounds)
            sounds->PlayEscapeMusic();
    }
}

void NPC_Behave::Kill()
{
    setSpeed(0.0f);
    if (animations)
        animations->PlayIdleAnimation();
    startSequence(PlayKillSequence());
}

Sequence NPC_Behave::PlayKillSequence()
{
    co_await Wait(killDelay);
    if (GameManager* level = GameManager::instance.get())
        level->isPlayerDead = true;
}

std::string_view NPC_Behave::stateName() const
{
    // The hold is tested first because holdForLevel leaves the state flags as they were; once a
    // catch has led to the death, this gives "held" and not "kill".
    if (held_)
        return "held";
    if (isKillPlayer)
        return "kill";
    if (isChasing)
        return "chase";
    if (isIdle)
        return "idle";
    if (isPatroling)
        return "patrol";
    return "none";
}

void NPC_Behave::setSpeed(float speed)
{
    if (agent)
        agent->setSpeed(speed);
}

void NPC_Behave::setDestination(GameObject& target)
{
    if (agent)
        agent->setDestination(target.transform().position());
}

float NPC_Behave::distanceTo(const GameObject& other) const
{
    return Vec3::distance(transform().position(), other.transform().position());
}

GameObject* NPC_Behave::currentWaypoint()
{
    if (waypoints.empty())
    {
        warnOnce(warnedNoPoints_, "NPC_Behave: no objects tagged \"npcpatrolpoint\"; the enemy does not patrol");
        return nullptr;
    }
    if (destinatonIndex < 0 || destinatonIndex >= int(waypoints.size()))
        return nullptr;
    return waypoints[size_t(destinatonIndex)].get();
}

void NPC_Behave::warnOnce(bool& flag, std::string_view text)
{
    if (flag)
        return;
    flag = true;
    Log::warning(text);
}

} // namespace hf
