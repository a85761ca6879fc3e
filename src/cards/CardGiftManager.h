#pragma once
// The gift screen: one free ability card of a random kind, drawn among the
// kinds the player holds fewer than 5 of. When every kind is full the screen
// is skipped and the loading scene loads at once, going on to the target
// set before the gift step. The shown panel's claim button grants the card
// through the card shop.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{

class CardShopManager;

class CardGiftManager : public Component
{
    HF_COMPONENT(CardGiftManager)
public:
    // The card shop's cap; a kind held this often (or more) is not offered.
    static constexpr int fullCount = 5;

    Ref<CardShopManager> cards;
    Ref<GameObject> speedUpGiftCard;
    Ref<GameObject> magnetGiftCard;
    Ref<GameObject> invisibleGiftCard;
    Ref<GameObject> docGiftCard;
    Ref<GameObject> textFreeGift;
    std::vector<Ref<GameObject>> giftCards;

    void ShowGiftCardUI();

    void awake() override;
    void start() override;

private:
    void drop(const Ref<GameObject>& panel);
};

} // namespace hf
