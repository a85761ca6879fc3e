#pragma once
// The card shop: sells the four ability cards for coins, up to 5 of each,
// and grants the card gift's free card before a level. It keeps its own copy
// of the four counts, loaded on start and written through on every change.
// Card indices: 0 speed-up, 1 magnet, 2 invisibility, 3 document reveal.
#include "frontend/ProgressKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace hf
{

class Label;
class ShopManager;
class UIAudioManager;

class CardShopManager : public Component
{
    HF_COMPONENT(CardShopManager)
public:
    // The most a purchase brings a count to; counts collected in levels may pass it.
    static constexpr int32_t maxCards = 5;

    int32_t speedUpCardCount = 0;
    int32_t magnetCardCount = 0;
    int32_t invisibleCardCount = 0;
    int32_t docCardCount = 0;

    int32_t speedUpCardPrice = 0, magnetCardPrice = 0, invisibleCardPrice = 0, docCardPrice = 0;
    Ref<Label> speedUpCardPriceText, magnetCardPriceText, invisibleCardPriceText, docCardPriceText;
    Ref<Label> speedUpCountText, magnetCountText, invisibleCountText, docCountText;

    Ref<ShopManager> shop;
    Ref<GameObject> maxCardUI;
    Ref<GameObject> noEnoughCurrancyUI;
    Ref<UIAudioManager> uIAudioManager;
    AudioClipRef maxCardSound, noCurrancyClip, purchaseCardClip;

    void BuyCard(int cardIndex);
    // Free of charge, then on to the loading scene (which goes to the level set before).
    void GiftCard(int cardIndex);

    void start() override;
    void update() override;

private:
    struct Card
    {
        progress::Key<int32_t> key;
        int32_t& count;
        int32_t price;
        Ref<Label>& priceText;
        Ref<Label>& countText;
    };
    Card card(int index);
    void store(Card& c);
};

} // namespace hf
