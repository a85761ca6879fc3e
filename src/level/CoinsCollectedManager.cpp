/*
 * Keeps the coin sum of a run, doubles it for the reward and adds it to the stored balance. Until
 * the doubling, update copies the live counter every frame; afterwards the sum stands on its own,
 * and CollectCoins banks whatever it holds.
 */
#include "level/CoinsCollectedManager.h"

#include "frontend/ProgressKeys.h"
#include "level/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"

#include <cstdint>
#include <limits>
#include <string>

namespace hf
{

namespace
{

// Coin sums stop at the limits of the stored 32-bit balance instead of
// wrapping round.
int32_t saturated(int64_t sum)
{
    // For example, 1500000000 doubled is 3000000000, which becomes 2147483647.
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return int32_t(sum < lo ? lo : sum > hi ? hi : sum);
}

} // namespace

void CoinsCollectedManager::awake()
{
    // Registered by name so that both actions can be called through their text names.
    registerMethod("CoinsDoubleRewardVideo", [this] { CoinsDoubleRewardVideo(); });
    registerMethod("CollectCoins", [this] { CollectCoins(); });
}

void CoinsCollectedManager::update()
{
    // Without this test the next frame would overwrite the doubled sum with the plain counter.
    if (!isDoublePrice)
        coinsCollected = GamePlayUI::collectedCoinNum;
}

void CoinsCollectedManager::CoinsDoubleRewardVideo()
{
    isDoublePrice = true;
    // Widened before multiplying, since a 32-bit product could overflow before saturated sees it.
    coinsCollected = saturated(int64_t(coinsCollected) * 2);
    const std::string text = std::to_string(coinsCollected);
    if (coinTextLosseScreen)
        coinTextLosseScreen->setText(text);
    if (coinTextWinScreen)
        coinTextWinScreen->setText(text);
    if (rewardDoubleCoinWin)
        rewardDoubleCoinWin->setActive(false);
    if (rewardDoubleCoinDead)
        rewardDoubleCoinDead->setActive(false);
}

void CoinsCollectedManager::CollectCoins()
{
    auto* store = runtime().service<PreferencesStore>();
    if (!store)
    {
        Log::warning("CoinsCollectedManager: no preferences store, " + std::to_string(coinsCollected) +
                     " coins not banked");
        return;
    }
    // Held in 64 bits so that adding the coins cannot overflow before the limit is applied.
    const int64_t balance = progress::readChecked(*store, progress::Coins, progress::CoinsRange);
    progress::write(*store, progress::Coins, saturated(balance + coinsCollected));
}

} // namespace hf
