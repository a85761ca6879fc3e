/*
 * Runs the speed-up, magnet, reveal and invisibility abilities in a miniature level and checks how
 * they start, how long they last and what they put back. A test builds a CardLevel, adds pick-ups
 * or documents in its callback, triggers an ability by walking, by a panel call or by a key, then
 * steps frames and reads the result. Speed-up and magnet state is static and so shared between
 * levels; CardStatics resets it around a test. Durations are checked just before and after the
 * end, or by stepping until the state flips.
 */
#include "CardsFixture.h"

#include "level/GameplayWaveSimulator.h"
#include "platform/core/InputEvent.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

// A speed-up pick-up with its trigger, model, idle effect and outline.
struct PickUp
{
    SpeedUpItemManager* item = nullptr;
    GameObject* model = nullptr;
    GameObject* vfx = nullptr;
    Outline* outline = nullptr;
};

// Call it from the CardLevel callback: that runs after build() has made the controller that
// speedUp() wires into the item. The pointers returned don't own anything.
PickUp pickUp(CardLevel& c, const std::string& name, Vec3 at)
{
    PickUp p;
    GameObject& o = c.l().object(name);
    o.transform().setPosition(at);
    // Size 1.5 around a centre at 0.75 makes the trigger stand on the object's origin, from height
    // 0 to 1.5.
    o.addComponent<BoxCollider>([](BoxCollider& b) {
        b.isTrigger = true;
        b.size = {1, 1.5f, 1};
        b.center = {0, 0.75f, 0};
    });
    p.model = &c.scene().createObject("Model", &o.transform());
    p.outline = &p.model->addComponent<Outline>();
    p.vfx = &c.scene().createObject("Vfx", &o.transform());
    p.item = &c.speedUp(o, p.model);
    p.item->speedItemEffect = Ref<Outline>(p.outline);
    p.item->vfx = Ref<GameObject>(p.vfx);
    return p;
}

TEST(SpeedUp, PickUpRunsFifteenSecondsThenRestoresAndRemovesItself)
{
    // Both are declared ahead of the level because its constructor fills them through the
    // callback.
    PickUp p, second;
    CardLevel c({}, [&](CardLevel& f) {
        p = pickUp(f, "SpeedUp", {0, 0, 0});
        second = pickUp(f, "SpeedUp2", {3, 0, 0});
    });
    // A Ref turns false once its object is destroyed, so the removal can be checked at the end
    // without following p's raw pointers, which dangle by then.
    Ref<GameObject> picked(p.item->gameObject());
    c.frame();
    EXPECT_EQ(p.outline->outlineColor, Color(1, 1, 1, 1));
    c.l().walkTo({0, 0, 0});
    ASSERT_TRUE(SpeedUpItemManager::isSpeedUp);
    EXPECT_EQ(c.fpc->m_WalkSpeed, FirstPersonController::kBoostedWalkSpeed);
    EXPECT_EQ(c.music->clip(), c.fastMusic);
    EXPECT_TRUE(c.music->loop());
    EXPECT_TRUE(c.speedEffect->activeSelf());
    EXPECT_TRUE(c.l().flash->activeSelf());
    EXPECT_FALSE(p.vfx->activeSelf());
    EXPECT_EQ(second.outline->outlineColor, Color(1, 0, 0, 1));

    // The second pick-up is out of reach while the first runs.
    c.l().walkTo({3, 0, 0});
    EXPECT_TRUE(second.model->activeSelf());
    EXPECT_EQ(second.item->secondsLeft(), 0.0f);
    c.seconds(1.0f);
    EXPECT_FALSE(c.l().flash->activeSelf());
    c.l().walkTo({0, 0, -20});
    EXPECT_EQ(second.item->transform().position(), Vec3(3, 0, 0)) << "no drift during a speed-up";

    // The 1 s above plus 13.8 s here is 14.8 s, which leaves 0.2 s for the frames the walkTo calls
    // take. The next 0.25 s brings the total past 15 s.
    c.seconds(SpeedUpItemManager::speedUpSeconds - 1.2f);
    EXPECT_TRUE(SpeedUpItemManager::isSpeedUp);
    c.seconds(0.25f);
    EXPECT_FALSE(SpeedUpItemManager::isSpeedUp);
    EXPECT_EQ(c.fpc->m_WalkSpeed, FirstPersonController::kDefaultWalkSpeed);
    EXPECT_EQ(c.music->clip(), c.worldMusic);
    EXPECT_FALSE(c.speedEffect->activeSelf());
    c.seconds(0.2f);
    EXPECT_FALSE(picked) << "removed 0.1 s after the end";

    // Now the second one can be taken.
    c.l().walkTo({3, 0, 0});
    EXPECT_TRUE(SpeedUpItemManager::isSpeedUp);
}

// A card used before the start is held as a request in isUseTheSpeedCard, while touching a pick-up
// before the start has no effect at all.
TEST(SpeedUp, NothingHappensBeforeTheLevelStartsAndACardWaitsForIt)
{
    PickUp p;
    CardLevel c(
        {{"speedUpCard", 1}},
        [&](CardLevel& f) {
            p = pickUp(f, "SpeedUp", {0, 0, 0});
        },
        false);
    c.frame();
    c.panel->UseSpeedUpCard();
    c.l().walkTo({0, 0, 0});
    c.frames(10);
    EXPECT_FALSE(SpeedUpItemManager::isSpeedUp);
    EXPECT_TRUE(SpeedUpItemManager::isUseTheSpeedCard);
    EXPECT_EQ(p.model->transform().localScale(), Vec3::one());

    // The player leaves the pick-up before the game starts, so the speed-up that follows can come
    // only from the waiting card.
    c.l().walkTo({0, 0, -20});
    c.l().gm->isGameStart = true;
    c.frame();
    EXPECT_TRUE(SpeedUpItemManager::isSpeedUp);
    EXPECT_EQ(c.music->clip(), c.fastMusic);
}

// Unlike a pick-up, the server has to survive the end of a speed-up, or the second card would find
// nothing to serve it. That is why the whole cycle runs twice on one level.
TEST(SpeedUp, TheCardServerOutlivesEveryCardOfTheLevel)
{
    CardLevel c({{"speedUpCard", 2}});
    Ref<GameObject> server(c.server->gameObject());
    c.frame();
    for (int use = 0; use < 2; ++use)
    {
        SCOPED_TRACE(use);
        c.panel->UseSpeedUpCard();
        c.frame();
        EXPECT_TRUE(SpeedUpItemManager::isSpeedUp);
        EXPECT_EQ(c.fpc->m_WalkSpeed, FirstPersonController::kBoostedWalkSpeed);
        // The tolerance allows for time already run off since the card was served: 0.05 s is three
        // frames at 60 Hz.
        EXPECT_NEAR(SpeedUpItemManager::secondsLeftIn(c.scene()), 15.0f, 0.05f);
        c.seconds(SpeedUpItemManager::speedUpSeconds + 0.2f);
        EXPECT_FALSE(SpeedUpItemManager::isSpeedUp);
        EXPECT_FALSE(SpeedUpItemManager::isUseTheSpeedCard);
        EXPECT_TRUE(server);
    }
}

TEST(SpeedUp, APickUpThatAppliedACardGoesWhenItEnds)
{
    PickUp p;
    CardLevel c({{"speedUpCard", 1}}, [&](CardLevel& f) {
        // With the server gone, the pick-up is the only speed-up component left to serve the card.
        // It stands 30 units away, so it can't have been started by touch.
        f.scene().destroy(f.server->gameObject());
        p = pickUp(f, "SpeedUp", {30, 0, 0});
    });
    Ref<GameObject> item(p.item->gameObject());
    c.frame();
    c.panel->UseSpeedUpCard();
    c.frame();
    EXPECT_TRUE(SpeedUpItemManager::isSpeedUp);
    c.seconds(SpeedUpItemManager::speedUpSeconds + 0.2f);
    EXPECT_FALSE(item);
}

// The cases bracket the radius: 8.0 lies inside 8.5 and drifts, 9.0 lies outside and stays, and
// 1.5 stays with the normal radius of 1.0.
TEST(SpeedUp, PickUpsFlyToThePlayerWithinTheMagnetDistance)
{
    struct Case
    {
        float pickDistance, away;
        bool drifts;
    };
    for (const Case& k : {Case{1.0f, 1.5f, false}, Case{8.5f, 8.0f, true}, Case{8.5f, 9.0f, false}})
    {
        SCOPED_TRACE(testing::Message() << k.pickDistance << " " << k.away);
        PickUp p;
        CardLevel c({}, [&](CardLevel& f) { p = pickUp(f, "SpeedUp", {k.away, 2.0f, 0}); });
        // Player and item share the height 2.0 and z 0, so the distance between them is exactly
        // `away` along x.
        c.l().player->transform().setPosition({0, 2.0f, 0});
        c.frame();
        // Set only after the first frame, because the magnet writes 1.0 when the level starts and
        // would overwrite an earlier value.
        MagnetAbility::pickDistance = k.pickDistance;
        c.frames(2);
        // The player is at x = 0, so a drifting item shows as an x below its starting value.
        EXPECT_EQ(p.item->transform().position().x < k.away, k.drifts);
    }
}

// isMagnet is only a request: the use sets it together with the radius, and the next frame clears
// it, shows the icon and starts the countdown. The radius, not the flag, tells how long the magnet
// lasts.
TEST(Magnet, RadiusAtOnceFifteenSecondsFromTheNextFrameThenExactlyOne)
{
    CardLevel c({{"magnetCard", 2}});
    c.frame();
    EXPECT_EQ(MagnetAbility::pickDistance, 1.0f) << "set by the magnet when the level starts";
    c.panel->UseMagnetCard();
    EXPECT_EQ(MagnetAbility::pickDistance, 8.5f);
    EXPECT_TRUE(MagnetAbility::isMagnet);
    EXPECT_FALSE(c.magnetIcon->activeSelf());
    EXPECT_EQ(c.magnet->secondsLeft(), 15.0f);
    c.frame();
    EXPECT_FALSE(MagnetAbility::isMagnet);
    EXPECT_TRUE(c.magnetIcon->activeSelf());
    const float started = c.l().rt.clock().time();
    // The 20 s limit makes a magnet that never ends fail the check below instead of hanging the
    // test. The end is seen on a whole frame, hence the tolerance of 1/60 s plus a little for
    // float rounding.
    while (MagnetAbility::pickDistance != 1.0f && c.l().rt.clock().time() < started + 20.0f)
        c.frame();
    EXPECT_NEAR(c.l().rt.clock().time() - started, 15.0f, 1.0f / 60.0f + 1e-3f);
    EXPECT_EQ(MagnetAbility::pickDistance, 1.0f);
    EXPECT_FALSE(c.magnetIcon->activeSelf());
    EXPECT_EQ(c.magnet->secondsLeft(), 0.0f);
    EXPECT_FALSE(c.useShown(MagnetKind)) << "the use button returns on the next frame";
    c.frame();
    EXPECT_TRUE(c.useShown(MagnetKind));
}

TEST(Reveal, OutlinesTheDocumentsLeftForFifteenSeconds)
{
    Outline* kept = nullptr;
    CardLevel c({{"documentCard", 1}}, [&](CardLevel& f) {
        kept = &f.book("Doc1", {20, 0, 0});
        f.book("Doc2", {0, 0, 0}); // picked up before the reveal
        f.reveal->src = Ref<AudioSource>(f.scene().createObject("RevealSound").addComponent<AudioSource>());
    });
    // Disabling the game manager holds back its item count, which shows that the reveal builds no
    // list before that count is done.
    c.l().gm->setEnabled(false);
    c.frame();
    EXPECT_FALSE(c.reveal->isCollectedDocsOutline) << "waits for the level to count its items";
    c.l().gm->setEnabled(true);
    c.frame();
    ASSERT_TRUE(c.reveal->once);
    // Doc1 and Doc2 are listed. The fixture's FarDoc has no "Book" child and isn't among them.
    EXPECT_EQ(c.reveal->docs.size(), 2u);

    c.l().walkTo({0, 0, 0});
    c.seconds(4.5f); // the picked document is destroyed 4 s after the pick-up
    // The entry of the picked document stays in the list but is now empty, so the reveal below
    // also has to step over a destroyed outline.
    ASSERT_FALSE(c.reveal->docsOutline[1]);
    Outline& late = c.book("Doc3", {30, 0, 0});
    c.frame();

    c.panel->UseDocCard();
    EXPECT_TRUE(c.reveal->isAllDocShowed);
    EXPECT_TRUE(c.revealIcon->activeSelf());
    EXPECT_EQ(kept->outlineColor, Color(0, 1, 0, 1));
    EXPECT_EQ(kept->visibility, OutlineVisibility::AlwaysOnTop);
    EXPECT_EQ(late.outlineColor, Color(1, 1, 1, 1)) << "appeared after the list was built";
    EXPECT_EQ(late.visibility, OutlineVisibility::Normal);

    const float started = c.l().rt.clock().time();
    while (c.reveal->isAllDocShowed && c.l().rt.clock().time() < started + 20.0f)
        c.frame();
    EXPECT_NEAR(c.l().rt.clock().time() - started, 15.0f, 1.0f / 60.0f + 1e-3f);
    EXPECT_EQ(kept->outlineColor, Color(1, 1, 1, 1));
    EXPECT_EQ(kept->visibility, OutlineVisibility::Normal);
    EXPECT_FALSE(c.revealIcon->activeSelf());
}

TEST(Reveal, TheOKeyRevealsWithoutSpendingACard)
{
    Outline* book = nullptr;
    Input* input = nullptr;
    CardLevel c({{"documentCard", 3}}, [&](CardLevel& f) {
        input = &installInput(f.l().rt);
        book = &f.book("Doc1", {20, 0, 0});
    });
    // The frames come before the key so that the reveal already has its document list when the key
    // arrives.
    c.frames(2);
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = "O";
    // The event waits in the input until the next frame handles it.
    input->push(e);
    c.frame();
    EXPECT_TRUE(c.reveal->isAllDocShowed);
    EXPECT_EQ(book->visibility, OutlineVisibility::AlwaysOnTop);
    EXPECT_EQ(c.count(DocKind), 3);
    EXPECT_NEAR(c.reveal->secondsLeft(), 15.0f, 0.05f);
}

TEST(Invisibility, TwentySecondsWithItsIcon)
{
    CardLevel c({{"invisible", 1}});
    c.frame();
    c.panel->UseInvisibleCard();
    EXPECT_TRUE(c.invisible->isInvisible);
    EXPECT_TRUE(c.invisibleIcon->activeSelf());
    EXPECT_FLOAT_EQ(c.invisible->secondsLeft(), 20.0f);
    c.seconds(10.0f);
    EXPECT_NEAR(c.invisible->secondsLeft(), 10.0f, 0.05f);
    // 10 s and 9.9 s make 19.9 s, still invisible; the 0.2 s after that reaches 20.1 s, past the
    // end.
    c.seconds(9.9f);
    EXPECT_TRUE(c.invisible->isInvisible);
    c.seconds(0.2f);
    EXPECT_FALSE(c.invisible->isInvisible);
    EXPECT_FALSE(c.invisibleIcon->activeSelf());
    EXPECT_EQ(c.invisible->secondsLeft(), 0.0f);
}

// Every ability running, then the next level loads: none of them comes along.
TEST(Abilities, ANewLevelNeverStartsWithOneRunning)
{
    // Declared before the runtime, so it is destroyed after it and clears whatever the scene's
    // teardown may leave in the statics.
    CardStatics statics;
    Runtime rt;
    rt.addService<Store>().setInt("magnetCard", 1);
    int loads = 0;
    rt.scenes().registerScene({"level", -1, [&](Scene& s) {
                                   ++loads;
                                   Scene::Batch batch(s);
                                   GameObject& root = s.createObject("Abilities");
                                   auto& invisible = root.addComponent<InvisibleCardManager>();
                                   auto& docs = root.addComponent<ShowDocsManager>();
                                   root.addComponent<MagnetAbility>();
                                   root.addComponent<SpeedUpItemManager>();
                                   root.addComponent<GameplayWaveSimulator>([&](GameplayWaveSimulator& w) {
                                       w.invisible = Ref<InvisibleCardManager>(invisible);
                                       w.docs = Ref<ShowDocsManager>(docs);
                                   });
                               }});
    rt.scenes().loadSceneNow("level");
    rt.frame(1.0 / 60.0);
    MagnetAbility::UseMagnetAbility();
    // This scene has no card panel and no player, so the speed-up flags are set by hand.
    SpeedUpItemManager::isSpeedUp = true;
    SpeedUpItemManager::isUseTheSpeedCard = true;
    rt.frame(1.0 / 60.0);
    rt.scenes().loadSceneNow("level");
    ASSERT_EQ(loads, 2);
    // Checked before any frame of the new level, so loading alone must have cleared the flags. The
    // radius is checked after a frame, once the new magnet has started.
    EXPECT_FALSE(SpeedUpItemManager::isSpeedUp);
    EXPECT_FALSE(SpeedUpItemManager::isUseTheSpeedCard);
    EXPECT_FALSE(MagnetAbility::isMagnet);
    rt.frame(1.0 / 60.0);
    EXPECT_EQ(MagnetAbility::pickDistance, 1.0f);
    EXPECT_FALSE(SpeedUpItemManager::isSpeedUp);
    // The components are looked up again because those of the first load belonged to the replaced
    // scene.
    Scene& next = *rt.scenes().activeScene();
    EXPECT_FALSE(next.findObjectOfType<InvisibleCardManager>()->isInvisible);
    EXPECT_FALSE(next.findObjectOfType<ShowDocsManager>()->isAllDocShowed);
}

} // namespace
} // namespace hf::test
