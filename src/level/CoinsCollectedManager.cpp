#include "level/CoinsCollectedManager.h"

#include "frontend/ProgressKeys.h"
#include "level/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Label.h"

#include <string>

namespace hf
{

void CoinsCollectedManager::awake()
{
    registerMethod("CoinsDoubleRewardVideo", [this] { CoinsDoubleRewardVideo(); });
    registerMethod("CollectCoins", [this] { CollectCoins(); });
}

void CoinsCollectedManager::update()
{
    if (!isDoublePrice)
        coinsCollected = GamePlayUI::collectedCoinNum;
}

void CoinsCollectedManager::CoinsDoubleRewardVideo()
{
    isDoublePrice = true;
    coinsCollected *= 2;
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
    progress::write(*store, progress::Coins, progress::read(*store, progress::Coins) + coinsCollected);
}

} // namespace hf
