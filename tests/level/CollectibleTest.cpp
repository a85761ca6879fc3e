/*
 * Runs documents and coins through a small level and checks when they are picked up, what a
 * pick-up sets off and how they drift towards the player. Each test places its items in the
 * LevelFixture callback, moves the player or another object, lets frames pass and reads the once
 * flags and counters. A document named Far is kept 40 m away in most tests, so one always remains
 * uncollected there. Tests that change the static pickDistance set it back to 1 afterwards.
 */
#include "LevelFixture.h"

#include "level/RotateItemAround.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

// started goes to the fixture's constructor, while dead and win are written to the game manager
// before the first frame.
struct Outcome
{
    const char* name;
    bool started, dead, win;
};

TEST(Collectibles, InertBeforeTheStartAndAfterEitherOutcome)
{
    for (const Outcome& c : {Outcome{"before start", false, false, false}, Outcome{"dead", true, true, false},
                             Outcome{"won", true, false, true}})
    {
        SCOPED_TRACE(c.name);
        DocumentItemManager* doc = nullptr;
        CoinItemManager* coin = nullptr;
        LevelFixture l(
            [&](LevelFixture& f) {
                doc = &f.doc("Doc", {0, 0, 0});
                f.doc("Far", {40, 0, 0});
                coin = &f.coin("Coin", {0.5f, 0, 0.5f});
            },
            c.started);
        l.gm->isPlayerDead = c.dead;
        l.gm->isPlayerWin = c.win;
        l.frame();
        // This spot is about 0.67 m from the document and 0.22 m from the coin, within the usual
        // pick distance of 1 m, so only the level's state can keep the two items still.
        l.walkTo({0.6f, 0, 0.3f});
        l.frames(30);
        EXPECT_FALSE(doc->once);
        EXPECT_FALSE(coin->once);
        EXPECT_EQ(l.hud->collectedNum, 0);
        EXPECT_EQ(GamePlayUI::collectedCoinNum, 0);
        // No drift either.
        EXPECT_EQ(doc->transform().position(), Vec3::zero());
    }
}

TEST(Collectibles, OnlyThePlayersColliderWithTheModelShownPicks)
{
    DocumentItemManager* doc = nullptr;
    LevelFixture l([&](LevelFixture& f) {
        doc = &f.doc("Doc", {0, 0, 0});
        f.doc("Far", {40, 0, 0});
    });
    l.frame();
    // Something else moving through the trigger.
    GameObject& crate = l.object("Crate");
    // The crate starts 3 m up and is lowered after two frames, so it enters the trigger from
    // outside. Being kinematic, it stays where the test puts it instead of falling.
    crate.transform().setPosition({0, 3, 0});
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>([](Rigidbody& r) { r.setIsKinematic(true); });
    l.frames(2);
    crate.transform().setPosition({0, 0.5f, 0});
    l.frames(5);
    EXPECT_FALSE(doc->once);
    l.scene->destroy(crate);

    // The player while the model is hidden.
    doc->itemModle->setActive(false);
    l.walkTo({0, 0, 0});
    EXPECT_FALSE(doc->once);
    // Walking away first makes the next approach a new entry into the trigger, this time with the
    // model visible.
    l.walkTo({0, 0, -10});

    doc->itemModle->setActive(true);
    l.walkTo({0, 0, 0});
    EXPECT_TRUE(doc->once);
    EXPECT_EQ(l.hud->collectedNum, 1);
}

TEST(Collectibles, DocumentPickUpShrinksFlashesBurstsAndGoesAfterFourSeconds)
{
    DocumentItemManager* doc = nullptr;
    LevelFixture l([&](LevelFixture& f) {
        doc = &f.doc("Doc", {0, 0, 0});
        doc->pickEffectVfx = makeTemplate("Burst", {});
        f.doc("Far", {40, 0, 0});
    });
    // The document is destroyed during the test, which would leave doc dangling. A Ref turns false
    // instead, and the last checks rely on that.
    Ref<GameObject> docObject(doc->gameObject());
    Ref<GameObject> model = doc->itemModle;
    l.frame();
    l.walkTo({0, 0, 0});
    ASSERT_TRUE(doc->once);
    EXPECT_TRUE(l.flash->activeSelf());
    EXPECT_EQ(docObject->transform().find("Burst")->localPosition(), Vec3::zero());
    l.seconds(0.2f);
    EXPECT_EQ(model->transform().localScale(), Vec3::zero());
    // Leaving and coming back does not count again.
    l.walkTo({0, 0, -10});
    l.walkTo(docObject->transform().position());
    EXPECT_EQ(l.hud->collectedNum, 1);
    l.seconds(1.0f);
    EXPECT_FALSE(l.flash->activeSelf());
    // The waits so far come to 0.2 + 1.0 + 2.5 = 3.7 s, just short of the four seconds, and the
    // next 0.5 s goes past them. Time spent in the walks counts as well, so there is little room
    // to lengthen any step.
    l.seconds(2.5f);
    EXPECT_TRUE(docObject);
    l.seconds(0.5f);
    EXPECT_FALSE(docObject);
}

TEST(Collectibles, CoinPickUpCountsAndItsEffectRidesWithThePlayer)
{
    CoinItemManager* coin = nullptr;
    LevelFixture l([&](LevelFixture& f) {
        coin = &f.coin("Coin", {0, 0, 0});
        coin->moneyVfx = makeTemplate("Money", {});
        f.doc("Far", {40, 0, 0});
    });
    l.frame();
    l.walkTo({0, 0, 0});
    ASSERT_TRUE(coin->once);
    EXPECT_EQ(GamePlayUI::collectedCoinNum, 1);
    EXPECT_EQ(l.text("CoinCounter"), "1/1");
    // The effect is looked up under the player and not under the coin, which is what makes it
    // travel along.
    Transform* money = l.player->transform().find("Money");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->localPosition(), Vec3(0, 0.6f, 0));
}

// The flash is one object: the first pick-up's hide ends the second's flash early.
TEST(Collectibles, SharedFlashIsCutShortByAnEarlierPickUp)
{
    LevelFixture l([&](LevelFixture& f) {
        f.coin("CoinA", {0, 0, 0});
        f.coin("CoinB", {10, 0, 0});
        f.doc("Far", {40, 0, 0});
    });
    l.frame();
    l.walkTo({0, 0, 0});
    ASSERT_TRUE(l.flash->activeSelf());
    l.seconds(0.5f);
    l.walkTo({10, 0, 0});
    ASSERT_EQ(GamePlayUI::collectedCoinNum, 2);
    EXPECT_TRUE(l.flash->activeSelf());
    // By now about 1 s has passed since the first pick-up but only about 0.5 s since the second,
    // so it is the first one's hide that turns the flash off.
    l.seconds(0.5f);
    EXPECT_FALSE(l.flash->activeSelf());
}

TEST(Collectibles, DriftStartsWithinThePickDistance)
{
    struct Case
    {
        float pickDistance, away;
        bool drifts;
    };
    // Each pick distance is tried with a coin just inside and one outside: 0.9 and 1.5 m around 1
    // m, then 8 and 9 m around 8.5 m.
    for (const Case& c :
         {Case{1.0f, 0.9f, true}, Case{1.0f, 1.5f, false}, Case{8.5f, 8.0f, true}, Case{8.5f, 9.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << c.pickDistance << " " << c.away);
        CoinItemManager* coin = nullptr;
        // The coin sits above the player's capsule so only the drift can reach it.
        LevelFixture l([&](LevelFixture& f) {
            coin = &f.coin("Coin", {c.away, 0, 0});
            f.doc("Far", {40, 0, 0});
        });
        l.player->transform().setPosition({0, 0, 0});
        MagnetAbility::pickDistance = c.pickDistance;
        l.frames(2);
        EXPECT_EQ(coin->transform().position().x < c.away, c.drifts);
        if (c.drifts)
        {
            l.seconds(0.5f);
            EXPECT_TRUE(coin->once) << "picked by the contact once it arrives";
        }
        // Static, so it would otherwise carry over into the tests that follow.
        MagnetAbility::pickDistance = 1.0f;
    }
}

TEST(Collectibles, DriftFollowsAMovingPlayerFrameByFrame)
{
    CoinItemManager* coin = nullptr;
    LevelFixture l([&](LevelFixture& f) {
        coin = &f.coin("Coin", {0, 0, 6});
        f.doc("Far", {40, 0, 0});
    });
    MagnetAbility::pickDistance = 8.5f;
    l.player->transform().setPosition({0, 0, 0});
    l.frame();
    // Sideways at 6 m/s for 0.2 s, the length of one drift.
    for (int i = 1; i <= 12; ++i)
    {
        // Twelve frames of 0.1 m move the player 1.2 m in 0.2 s. The coin starts 6 m away, inside
        // the 8.5 m distance. It must have followed sideways past 0.3 m and covered over half of
        // the 6 m, yet not have arrived.
        l.player->transform().setPosition({0.1f * float(i), 0, 0});
        l.frame();
    }
    const Vec3 at = coin->transform().position();
    EXPECT_GT(at.x, 0.3f) << "still heading where the player was 0.2 s ago";
    EXPECT_LT(at.z, 3.0f);
    EXPECT_FALSE(coin->once);
    l.seconds(1.0f);
    EXPECT_TRUE(coin->once);
    MagnetAbility::pickDistance = 1.0f;
}

TEST(Collectibles, RotateStepsPerFrame)
{
    LevelFixture l;
    GameObject& o = l.object("Spin");
    o.addComponent<RotateItemAround>([](RotateItemAround& r) { r.rotationSpeed = 2.0f; });
    l.frames(5);
    // Five frames make 60°, which is 12° a frame at a rotationSpeed of 2.
    EXPECT_NEAR(o.transform().eulerAngles().y, 60.0f, 1e-3f);
}

} // namespace
} // namespace hf::test
