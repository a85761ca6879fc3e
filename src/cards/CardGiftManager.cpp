/*
 * Picks a random gift panel from a list that start() fills and ShowGiftCardUI() narrows by the
 * shop's card counts. start() must therefore run before the draw. If every kind is full, control
 * goes to the loading scene instead.
 */
#include "cards/CardGiftManager.h"

#include "frontend/BuildIndex.h"
#include "frontend/CardShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"

#include <algorithm>

namespace hf
{

void CardGiftManager::awake()
{
    registerMethod("ShowGiftCardUI", [this] { ShowGiftCardUI(); });
}

void CardGiftManager::start()
{
    giftCards.push_back(speedUpGiftCard);
    giftCards.push_back(magnetGiftCard);
    giftCards.push_back(invisibleGiftCard);
    giftCards.push_back(docGiftCard);
}

void CardGiftManager::ShowGiftCardUI()
{
    const CardShopManager* shop = cards.get();
    if (!shop)
    {
        Log::error("CardGiftManager: no CardShopManager set; no gift is offered");
        return;
    }
    auto full = [](int count) { return count >= fullCount; };
    if (full(shop->docCardCount) && full(shop->magnetCardCount) && full(shop->speedUpCardCount) &&
        full(shop->invisibleCardCount))
    {
        if (textFreeGift)
            textFreeGift->setActive(false);
        runtime().scenes().loadScene(BuildIndex::Loading);
        return;
    }
    // Dropped kinds stay out of the list for later calls too. With only the magnet below the cap,
    // three panels go and the draw has one choice.
    if (full(shop->docCardCount))
        drop(docGiftCard);
    if (full(shop->magnetCardCount))
        drop(magnetGiftCard);
    if (full(shop->speedUpCardCount))
        drop(speedUpGiftCard);
    if (full(shop->invisibleCardCount))
        drop(invisibleGiftCard);
    // Reached with an empty list if start() has not filled it yet; the draw below needs at least
    // one entry.
    if (giftCards.empty())
        return;
    // The index relies on the range excluding its upper bound.
    if (GameObject* panel = giftCards[size_t(Random::range(0, int(giftCards.size())))].get())
        panel->setActive(true);
}

// A panel that is no longer listed is ignored, so repeated calls do no harm.
void CardGiftManager::drop(const Ref<GameObject>& panel)
{
    auto at = std::find(giftCards.begin(), giftCards.end(), panel);
    if (at != giftCards.end())
        giftCards.erase(at);
}

} // namespace hf
