/*
 * Plays the four kinds of card in a small level and checks what the panel shows and what it
 * stores. CardLevel starts from a map of stored counts; a test then presses a button through use
 * or collect, or calls the panel itself, and steps frames. Stepping matters, because some changes
 * show as soon as the call returns and others only on a later frame. A kind is an index from 0 to
 * 3 that selects the slot, the store key and the ability check alike. Several of the abilities'
 * flags are static, so they are read from their classes and not from the level.
 */
#include "CardsFixture.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

// Two colours that cannot be mistaken for each other, so a tint check tells which of the panel's
// two states a button is in.
const Color kUsed{0.2f, 0.2f, 0.2f, 1.0f};
const Color kUsable{0.9f, 0.95f, 1.0f, 1.0f};

// Call this before the frames or presses whose tint is compared, since it changes the panel's
// colours and not the buttons'.
void tints(CardLevel& c)
{
    c.panel->useAbilityCardColor = kUsed;
    c.panel->defAbilityCardColor = kUsable;
}

TEST(CardsInventory, CountsFromTheStoreDecideTheButtons)
{
    // "speedUpCard" absent reads as 0.
    CardLevel c({{"magnetCard", 2}, {"documentCard", 0}, {"invisible", 7}});
    c.frame();
    struct Expect
    {
        int count;
        const char* text;
        bool use, reward;
    };
    // One row per kind in index order: the 2 at index 1 is the magnet card, the 7 at index 3 the
    // invisible card. The two zeros cover both a stored 0 and a key that is absent. In each row
    // exactly one of the two buttons shows, use above zero and reward at zero.
    const Expect expected[] = {
        {0, "0", false, true}, {2, "2", true, false}, {0, "0", false, true}, {7, "7", true, false}};
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(kindName(k));
        EXPECT_EQ(c.count(k), expected[k].count);
        EXPECT_EQ(c.slots[size_t(k)].text->text(), expected[k].text);
        EXPECT_EQ(c.useShown(k), expected[k].use);
        EXPECT_EQ(c.rewardShown(k), expected[k].reward);
    }
    EXPECT_FALSE(c.store->hasKey("speedUpCard")) << "reading never writes";
}

TEST(CardsInventory, UsingTheLastTimedCardShowsTheRewardNextFrameWhileTheAbilityRuns)
{
    // The speed-up card is not in this loop; the next test runs it with the other three.
    for (int k : {MagnetKind, DocKind, InvisibleKind})
    {
        SCOPED_TRACE(kindName(k));
        CardLevel c({{CardLevel::key(k), 1}});
        tints(c);
        c.frames(2);
        ASSERT_TRUE(c.useShown(k));
        c.use(k);
        EXPECT_TRUE(c.running(k));
        EXPECT_FALSE(c.useShown(k));
        EXPECT_EQ(c.tint(k), kUsed);
        EXPECT_EQ(c.count(k), 0);
        // No frame has passed since the press, so the count, the store and the text must all
        // change inside the call.
        EXPECT_EQ(c.store->getInt(CardLevel::key(k)), 0);
        EXPECT_EQ(c.slots[size_t(k)].text->text(), "0");
        EXPECT_FALSE(c.rewardShown(k)) << "the reward button waits for the next frame";
        // With the count at 0 the reward button comes on this frame, although the ability is still
        // running.
        c.frame();
        EXPECT_TRUE(c.rewardShown(k));
        EXPECT_FALSE(c.useShown(k));
        EXPECT_TRUE(c.running(k));
    }
}

TEST(CardsInventory, UseButtonReturnsTheFrameAfterTheAbilityEnds)
{
    struct Case
    {
        int kind;
        float seconds;
    };
    for (Case k : {Case{MagnetKind, MagnetAbility::magnetSeconds}, Case{DocKind, ShowDocsManager::revealSeconds},
                   Case{InvisibleKind, InvisibleCardManager::invisibleSeconds},
                   Case{SpeedUpKind, SpeedUpItemManager::speedUpSeconds}})
    {
        SCOPED_TRACE(kindName(k.kind));
        CardLevel c({{CardLevel::key(k.kind), 3}});
        tints(c);
        c.frames(2);
        c.use(k.kind);
        c.frame();
        EXPECT_FALSE(c.useShown(k.kind));
        EXPECT_FALSE(c.rewardShown(k.kind));
        EXPECT_EQ(c.tint(k.kind), kUsed);
        // One frame has gone by since the press, so this stops a little under a second before the
        // end. The 1.1 s below then passes the end by about 0.1 s, which leaves room for the frame
        // that brings the button back.
        c.seconds(k.seconds - 1.0f);
        EXPECT_TRUE(c.running(k.kind));
        EXPECT_FALSE(c.useShown(k.kind));
        c.seconds(1.1f);
        EXPECT_FALSE(c.running(k.kind));
        EXPECT_TRUE(c.useShown(k.kind));
        EXPECT_EQ(c.tint(k.kind), kUsable);
        // Three cards less the one used. As the count never reached 0, the reward button stayed
        // hidden above.
        EXPECT_EQ(c.count(k.kind), 2);
    }
}

TEST(CardsInventory, AStaleUseAtZeroChangesNothing)
{
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(kindName(k));
        CardLevel c;
        tints(c);
        c.frames(2);
        // Taken after two frames, when the panel has settled, so any later difference comes from
        // the press.
        const Color before = c.tint(k);
        c.use(k);
        EXPECT_EQ(c.count(k), 0);
        // A refused press writes nothing at all: neither a count of -1 nor a 0 under a key that
        // was absent.
        EXPECT_FALSE(c.store->hasKey(CardLevel::key(k)));
        EXPECT_EQ(c.tint(k), before);
        EXPECT_FALSE(c.running(k));
        EXPECT_FALSE(SpeedUpItemManager::isUseTheSpeedCard);
        EXPECT_FALSE(MagnetAbility::isMagnet);
        c.frame();
        EXPECT_FALSE(c.running(k));
        EXPECT_TRUE(c.rewardShown(k));
    }
}

TEST(CardsInventory, CollectingAddsACardPastTheShopsCapAndWritesIt)
{
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(kindName(k));
        CardLevel c({{CardLevel::key(k), 5}});
        c.frame();
        // From 5 to 6, with the store and the text checked before another frame runs.
        c.collect(k);
        EXPECT_EQ(c.count(k), 6);
        EXPECT_EQ(c.store->getInt(CardLevel::key(k)), 6);
        EXPECT_EQ(c.slots[size_t(k)].text->text(), "6");
    }
    // From nothing, one collected card must swap the buttons: use appears and reward goes.
    CardLevel empty;
    empty.frame();
    empty.panel->CollectSpeedUpCard();
    empty.frame();
    EXPECT_TRUE(empty.useShown(SpeedUpKind));
    EXPECT_FALSE(empty.rewardShown(SpeedUpKind));
}

TEST(CardsInventory, TheSpeedUpCardIsLockedWhilePickUpSpeedUpRuns)
{
    GameObject* model = nullptr;
    CardLevel c({{"speedUpCard", 2}}, [&](CardLevel& f) {
        GameObject& pick = f.l().object("SpeedUp");
        pick.transform().setPosition({0, 0, 0});
        pick.addComponent<BoxCollider>([](BoxCollider& b) {
            b.isTrigger = true;
            // Size 1.5 about a centre at 0.75 makes the trigger reach from y = 0 to y = 1.5,
            // standing on the pick-up's origin.
            b.size = {1, 1.5f, 1};
            b.center = {0, 0.75f, 0};
        });
        model = &f.scene().createObject("Model", &pick.transform());
        f.speedUp(pick, model);
    });
    tints(c);
    c.frame();
    ASSERT_TRUE(c.useShown(SpeedUpKind));
    c.l().walkTo({0, 0, 0});
    ASSERT_TRUE(SpeedUpItemManager::isSpeedUp);
    // The pick-up and the card have separate flags. Here only isSpeedUp is set, yet the card's
    // button must still be locked.
    EXPECT_FALSE(SpeedUpItemManager::isUseTheSpeedCard);
    EXPECT_FALSE(c.useShown(SpeedUpKind));
    EXPECT_EQ(c.tint(SpeedUpKind), kUsed);
    // The player leaves the trigger first, so the wait times one pick-up and not a stay inside it.
    c.l().walkTo({0, 0, -20});
    c.seconds(SpeedUpItemManager::speedUpSeconds);
    EXPECT_FALSE(SpeedUpItemManager::isSpeedUp);
    EXPECT_TRUE(c.useShown(SpeedUpKind));
    EXPECT_EQ(c.tint(SpeedUpKind), kUsable);
}

TEST(CardsInventory, PanelHidesThroughItsAnimationInOneSecond)
{
    CardLevel c;
    c.frame();
    c.panel->HideCardInventoryUI();
    c.frame();
    EXPECT_TRUE(c.panelAnimator->getBool("Hide"));
    // The panel must stay active while its animation plays; switching it off at once would cut the
    // animation short.
    EXPECT_TRUE(c.panelUI->activeSelf());
    EXPECT_FALSE(c.showButton->activeSelf());
    c.seconds(CardsInventoryManager::hideSeconds);
    EXPECT_FALSE(c.panelUI->activeSelf());
    // The flag is cleared as the panel goes, so the next showing does not start with a hide
    // pending.
    EXPECT_FALSE(c.panelAnimator->getBool("Hide"));
    EXPECT_TRUE(c.showButton->activeSelf());
    c.panel->ShowCardIneventoryUI();
    EXPECT_TRUE(c.panelUI->activeSelf());
    EXPECT_FALSE(c.showButton->activeSelf());
}

TEST(CardsInventory, ButtonsReachTheOperationsByName)
{
    CardLevel c({{"magnetCard", 1}});
    c.frame();
    // Buttons find their operation by a string, so these names must match the panel's spelling
    // letter for letter, the odd one below included.
    EXPECT_TRUE(c.panel->callMethod("UseMagnetCard"));
    EXPECT_EQ(MagnetAbility::pickDistance, MagnetAbility::magnetDistance);
    EXPECT_TRUE(c.panel->callMethod("CollectLMagnetCard"));
    // One card, less the one used, plus the one collected.
    EXPECT_EQ(c.panel->magnetCount, 1);
}

} // namespace
} // namespace hf::test
