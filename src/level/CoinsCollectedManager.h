#pragma once
// The coin total on the result screens: mirrors the run's coin counter until
// doubled, and banks the total into the stored balance. Both operations are
// bound to result-screen buttons; banking has no guard, so every call adds
// the total again.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class Label;

class CoinsCollectedManager : public Component
{
    HF_COMPONENT(CoinsCollectedManager)
public:
    int coinsCollected = 0;
    Ref<Label> coinTextWinScreen;
    Ref<Label> coinTextLosseScreen;
    Ref<GameObject> rewardDoubleCoinDead;
    Ref<GameObject> rewardDoubleCoinWin;
    bool isDoublePrice = false;

    void CoinsDoubleRewardVideo();
    void CollectCoins();

    void awake() override;
    void update() override;
};

} // namespace hf
