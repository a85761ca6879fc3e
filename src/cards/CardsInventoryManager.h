#pragma once
// The in-level card panel: the four kinds of ability card with their counts
// (loaded from the store when the level starts, written back on every
// change), a use button while a card is held and its ability is not
// running, and a reward button while none is held. The buttons and tints
// follow the counts and the abilities every frame.
#include "frontend/ProgressKeys.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <array>
#include <functional>

namespace hf
{

class Animator;
class InvisibleCardManager;
class Label;
class ShowDocsManager;
class UiImage;

class CardsInventoryManager : public Component
{
    HF_COMPONENT(CardsInventoryManager)
public:
    // Seconds the panel's hide animation takes before the panel goes.
    static constexpr float hideSeconds = 1.0f;

    Ref<GameObject> cardsInventoryUI;
    Ref<Animator> cardsInvUIAnimator;
    Ref<GameObject> showInventoryBtn;

    Ref<UiImage> speedUpCardImg;
    Ref<Label> speedCardCountText;
    Ref<GameObject> useSpeedUpCardBtn;
    Ref<GameObject> rewardSpeedUpCardBtn;
    int speedUpCardCount = 0;

    Ref<UiImage> magnetCardImg;
    Ref<Label> magnetCountText;
    Ref<GameObject> useMagnetCardBtn;
    Ref<GameObject> rewardMagnetCardBtn;
    int magnetCount = 0;

    Ref<UiImage> docCardImg;
    Ref<Label> docCountText;
    Ref<GameObject> useDocCardBtn;
    Ref<GameObject> rewardDocCardBtn;
    int docCount = 0;

    Ref<UiImage> invisibleCardImg;
    Ref<Label> invisibleCountText;
    Ref<GameObject> useInvisibleCardBtn;
    Ref<GameObject> rewardInvisibleCardBtn;
    int invisibleCount = 0;

    Ref<ShowDocsManager> docsManager;
    Ref<InvisibleCardManager> invisibleManager;
    Color useAbilityCardColor{0.45f, 0.45f, 0.45f, 1.0f};
    Color defAbilityCardColor{1, 1, 1, 1};

    void UseSpeedUpCard();
    void UseMagnetCard();
    void UseDocCard();
    void UseInvisibleCard();
    void CollectSpeedUpCard();
    void CollectLMagnetCard();
    void CollectDocCard();
    void CollectInvisibleCard();
    void ShowCardIneventoryUI();
    void HideCardInventoryUI();

    void awake() override;
    void start() override;
    void update() override;

private:
    // One kind's fields and what its use starts, so every kind is handled alike.
    struct Card
    {
        Ref<UiImage>& image;
        Ref<Label>& countText;
        Ref<GameObject>& useButton;
        Ref<GameObject>& rewardButton;
        int& count;
        progress::Key<int32_t> key;
    };
    enum Kind
    {
        SpeedUp,
        Magnet,
        Document,
        Invisible,
        KindCount
    };
    std::array<Card, KindCount> cards();
    bool running(Kind kind) const;
    // Starts the kind's ability; false (logged) when the level lacks it.
    bool startAbility(Kind kind);
    void use(Kind kind);
    void collect(Kind kind);
    void save(const Card& card);
    void refreshSpeedUp(const Card& card, bool running);
    void refreshTimed(const Card& card, bool running);
    void tint(const Card& card, const Color& color);
    Sequence HideCardInventroy();
};

} // namespace hf
