/*
 * Writes the current enemy's state into the JSON dump through a contributor registered with the
 * runtime. The enemy is looked up afresh on each dump, so a scene change needs no new
 * registration.
 */
#include "enemy/EnemyDump.h"

#include "enemy/NPC_Behave.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/navigation/NavMeshAgent.h"

#include <nlohmann/json.hpp>

#include <string>

namespace hf
{

void dumpEnemyState(nlohmann::json& state)
{
    NPC_Behave* enemy = NPC_Behave::instance.get();
    if (!enemy)
    {
        // An explicit null keeps the key present, so a reader can tell a level without an enemy
        // from a dump without this contributor.
        state["enemy"] = nullptr;
        return;
    }
    // Creates the entry if it is absent; the writes below go straight into the dump.
    nlohmann::json& e = state["enemy"];
    e["path"] = objectPath(enemy->gameObject());
    e["position"] = dumpVec3(enemy->transform().position());
    e["state"] = std::string(enemy->stateName());
    e["isPatroling"] = enemy->isPatroling;
    e["isIdle"] = enemy->isIdle;
    e["isChasing"] = enemy->isChasing;
    e["isKillPlayer"] = enemy->isKillPlayer;
    e["destinatonIndex"] = enemy->destinatonIndex;
    e["lastDestinationIndex"] = enemy->lastDestinationIndex;
    e["walkSpeed"] = dumpFloat(enemy->walkSpeed);
    e["runSpeed"] = dumpFloat(enemy->runSpeed);
    if (NavMeshAgent* agent = enemy->agent.get())
    {
        e["agentSpeed"] = dumpFloat(agent->speed);
        e["agentDestination"] = dumpVec3(agent->destination());
    }
    else
    {
        // The agent's keys stay in the output without an agent, too.
        e["agentSpeed"] = nullptr;
        e["agentDestination"] = nullptr;
    }
}

void installEnemyDump(Runtime& runtime)
{
    if (auto* registry = runtime.service<DumpRegistry>())
        registry->addStateContributor(dumpEnemyState);
}

} // namespace hf
