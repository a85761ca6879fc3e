/*
 * Steps two static difficulty numbers within fixed limits and clears leftovers of an earlier run
 * on creation. Each step clamps first and then moves by one, so a value outside the limits is
 * pulled back by the next step.
 */
#include "level/GameplayWaveSimulator.h"

#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SpeedUpItemManager.h"

#include <algorithm>

namespace hf
{

void GameplayWaveSimulator::awake()
{
    registerMethod("IncreaseLevelGameplay", [this] { IncreaseLevelGameplay(); });
    registerMethod("DeacreseLevelGameplay", [this] { DeacreseLevelGameplay(); });
    registerMethod("RestStartWave", [this] { RestStartWave(); });

    if (InvisibleCardManager* card = invisible.get())
        card->isInvisible = false;
    SpeedUpItemManager::isSpeedUp = false;
    // A card request left pending by a previous level is not this run's.
    SpeedUpItemManager::isUseTheSpeedCard = false;
    MagnetAbility::isMagnet = false;
    if (ShowDocsManager* reveal = docs.get())
        reveal->isAllDocShowed = false;

    // If either number is 0, both return to their starting values.
    if (mazeSize == 0 || maxTimeRandomItems == 0)
    {
        mazeSize = 2;
        maxTimeRandomItems = 3;
    }
}

void GameplayWaveSimulator::IncreaseLevelGameplay()
{
    // From 2 the size becomes 3; at 6 it is clamped to 5 and ends at 6 again, so growth stops
    // there. The prop passes stop at 16 in the same way.
    mazeSize = std::min(std::max(mazeSize, 2), 5) + 1;
    maxTimeRandomItems = std::min(std::max(maxTimeRandomItems, 3), 15) + 1;
}

void GameplayWaveSimulator::DeacreseLevelGameplay()
{
    // From 2 the size drops to 1, and from 1 it is first raised to 2 and lands on 1 again. The
    // passes bottom out at 4.
    mazeSize = std::min(std::max(mazeSize, 2), 20) - 1;
    maxTimeRandomItems = std::min(std::max(maxTimeRandomItems, 5), 25) - 1;
}

void GameplayWaveSimulator::RestStartWave()
{
    mazeSize = 2;
    maxTimeRandomItems = 5;
}

} // namespace hf
