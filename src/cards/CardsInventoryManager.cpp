/*
 * Runs the in-level card panel by treating the four card kinds as rows of references to the
 * component's own fields. start() loads the counts, and update() sets buttons and tints from those
 * counts and from the running state of the abilities. The named handlers lead to use() or
 * collect(), which change a count and pass it to save() for the store and the label. Abilities
 * report back through static flags or their managers, which running() polls.
 */
#include "cards/CardsInventoryManager.h"

#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SpeedUpItemManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace hf
{

namespace
{

// Skips an unset reference, so a panel may lack some of its widgets.
void setShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.get())
        o->setActive(shown);
}

void showCount(const Ref<Label>& text, int count)
{
    if (Label* label = text.get())
        label->setText(std::to_string(count));
}

} // namespace

// The rows must stay in the order of Kind, because callers index the array with it. Each row
// refers to this object's members, so writing card.count changes the real field, and a row must
// not outlive the component.
std::array<CardsInventoryManager::Card, CardsInventoryManager::KindCount> CardsInventoryManager::cards()
{
    return {
        Card{speedUpCardImg, speedCardCountText, useSpeedUpCardBtn, rewardSpeedUpCardBtn, speedUpCardCount,
             progress::SpeedUpCard},
        Card{magnetCardImg, magnetCountText, useMagnetCardBtn, rewardMagnetCardBtn, magnetCount, progress::MagnetCard},
        Card{docCardImg, docCountText, useDocCardBtn, rewardDocCardBtn, docCount, progress::DocumentCard},
        Card{invisibleCardImg, invisibleCountText, useInvisibleCardBtn, rewardInvisibleCardBtn, invisibleCount,
             progress::InvisibleCard}};
}

void CardsInventoryManager::awake()
{
    // Callers reach these methods by string, so a name must be spelled exactly as registered,
    // whatever the spelling.
    registerMethod("UseSpeedUpCard", [this] { UseSpeedUpCard(); });
    registerMethod("UseMagnetCard", [this] { UseMagnetCard(); });
    registerMethod("UseDocCard", [this] { UseDocCard(); });
    registerMethod("UseInvisibleCard", [this] { UseInvisibleCard(); });
    registerMethod("CollectSpeedUpCard", [this] { CollectSpeedUpCard(); });
    registerMethod("CollectLMagnetCard", [this] { CollectLMagnetCard(); });
    registerMethod("CollectDocCard", [this] { CollectDocCard(); });
    registerMethod("CollectInvisibleCard", [this] { CollectInvisibleCard(); });
    registerMethod("ShowCardIneventoryUI", [this] { ShowCardIneventoryUI(); });
    registerMethod("HideCardInventoryUI", [this] { HideCardInventoryUI(); });
}

void CardsInventoryManager::start()
{
    const PreferencesStore* store = runtime().service<PreferencesStore>();
    if (!store)
        Log::warning("CardsInventoryManager: no preferences store; every card count is 0 and nothing is kept");
    for (Card& card : cards())
    {
        // Assigns through the row's reference, so the loaded value lands in the matching member
        // count.
        card.count = store ? progress::read(*store, card.key) : 0;
        showCount(card.countText, card.count);
    }
}

// Speed-up has its own refresh because its buttons follow different rules while the ability runs.
void CardsInventoryManager::update()
{
    auto all = cards();
    refreshSpeedUp(all[SpeedUp], running(SpeedUp));
    for (Kind kind : {Magnet, Document, Invisible})
        refreshTimed(all[kind], running(kind));
}

bool CardsInventoryManager::running(Kind kind) const
{
    switch (kind)
    {
    case SpeedUp: return SpeedUpItemManager::isSpeedUp;
    case Magnet: return MagnetAbility::running();
    // Without its manager the ability counts as not running; the speed-up and magnet cases read
    // statics and need no component.
    case Document: return docsManager && docsManager->isAllDocShowed;
    case Invisible: return invisibleManager && invisibleManager->isInvisible;
    default: return false;
    }
}

// While speed-up runs, the use button is hidden on every frame and the reward button is not
// brought up. After the last card is used, the reward button therefore appears only once the run
// ends. The tint goes back to normal when a card is held and nothing runs.
void CardsInventoryManager::refreshSpeedUp(const Card& card, bool isRunning)
{
    if (isRunning)
    {
        setShown(card.useButton, false);
        tint(card, useAbilityCardColor);
    }
    else if (card.count <= 0)
    {
        setShown(card.useButton, false);
        setShown(card.rewardButton, true);
    }
    else
    {
        setShown(card.useButton, true);
        tint(card, defAbilityCardColor);
    }
    if (card.count > 0)
        setShown(card.rewardButton, false);
}

// Unlike speed-up, the reward button appears as soon as the count is 0, even during a run. With
// cards left and the ability running, the use button is left as it is: use() hid it, and it
// returns when the run ends.
void CardsInventoryManager::refreshTimed(const Card& card, bool isRunning)
{
    if (!isRunning && card.count > 0)
    {
        setShown(card.useButton, true);
        tint(card, defAbilityCardColor);
        setShown(card.rewardButton, false);
    }
    if (card.count <= 0)
    {
        setShown(card.rewardButton, true);
        setShown(card.useButton, false);
    }
    if (card.count > 0)
        setShown(card.rewardButton, false);
}

void CardsInventoryManager::tint(const Card& card, const Color& color)
{
    if (UiImage* image = card.image.get())
        image->color = color;
}

// Returning false tells use() to keep the card, so a kind whose manager is missing costs the
// player nothing.
bool CardsInventoryManager::startAbility(Kind kind)
{
    switch (kind)
    {
    // Raises a request flag; running() watches a different one, isSpeedUp.
    case SpeedUp: SpeedUpItemManager::isUseTheSpeedCard = true; return true;
    case Magnet:
        // The pick distance is widened along with the flag, since both are statics read outside
        // this class.
        MagnetAbility::pickDistance = MagnetAbility::magnetDistance;
        MagnetAbility::isMagnet = true;
        return true;
    case Document:
        if (ShowDocsManager* docs = docsManager.get())
        {
            docs->ShowAllDocPlaces();
            return true;
        }
        Log::error("CardsInventoryManager: no ShowDocsManager set; the document card is not used");
        return false;
    case Invisible:
        if (InvisibleCardManager* invisible = invisibleManager.get())
        {
            invisible->InvisiblePlayer();
            return true;
        }
        Log::error("CardsInventoryManager: no InvisibleCardManager set; the invisibility card is not used");
        return false;
    default: return false;
    }
}

void CardsInventoryManager::use(Kind kind)
{
    // Copying the row copies its references, so the decrement below still reaches the member
    // count.
    Card card = cards()[kind];
    // The count is tested first, so no ability starts without a card, and a card is taken only
    // after a successful start. With 2 cards, a use leaves 1 in the field, the store and the
    // label.
    if (card.count <= 0 || !startAbility(kind))
        return;
    tint(card, useAbilityCardColor);
    setShown(card.useButton, false);
    --card.count;
    save(card);
}

// Leaves the buttons to the next update(): going from 0 to 1 hides the reward button there, and
// shows the use button if the ability is not running.
void CardsInventoryManager::collect(Kind kind)
{
    Card card = cards()[kind];
    ++card.count;
    save(card);
}

// Without a store the label still changes, and the count lasts only as long as this component.
void CardsInventoryManager::save(const Card& card)
{
    if (PreferencesStore* store = runtime().service<PreferencesStore>())
        progress::write(*store, card.key, card.count);
    showCount(card.countText, card.count);
}

void CardsInventoryManager::UseSpeedUpCard() { use(SpeedUp); }
void CardsInventoryManager::UseMagnetCard() { use(Magnet); }
void CardsInventoryManager::UseDocCard() { use(Document); }
void CardsInventoryManager::UseInvisibleCard() { use(Invisible); }
void CardsInventoryManager::CollectSpeedUpCard() { collect(SpeedUp); }
void CardsInventoryManager::CollectLMagnetCard() { collect(Magnet); }
void CardsInventoryManager::CollectDocCard() { collect(Document); }
void CardsInventoryManager::CollectInvisibleCard() { collect(Invisible); }

void CardsInventoryManager::ShowCardIneventoryUI()
{
    setShown(showInventoryBtn, false);
    setShown(cardsInventoryUI, true);
}

// Starts the hide animation and leaves the deactivation to the sequence, since switching the panel
// off here would cut the animation short.
void CardsInventoryManager::HideCardInventoryUI()
{
    if (Animator* animator = cardsInvUIAnimator.get())
        animator->setBool("Hide", true);
    startSequence(HideCardInventroy(), "HideCardInventroy");
}

Sequence CardsInventoryManager::HideCardInventroy()
{
    // Must cover the length of the hide animation.
    co_await Wait(hideSeconds);
    setShown(cardsInventoryUI, false);
    // Hide is cleared after the panel is off, so the flag is not still set the next time the panel
    // is shown.
    if (Animator* animator = cardsInvUIAnimator.get())
        animator->setBool("Hide", false);
    // The show button returns last, so it cannot reopen the panel in the middle of hiding.
    setShown(showInventoryBtn, true);
}

} // namespace hf
