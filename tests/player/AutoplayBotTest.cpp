// The autoplay player on an open floor (no navigation mesh, so it heads
// straight for its target): it walks and turns through the controller's
// touch inputs, gives up on a target it cannot reach, and spends a card
// when chased.
#include "PlayerFixture.h"

#include "cards/CardsInventoryManager.h"
#include "cards/InvisibleCardManager.h"
#include "enemy/NPC_Behave.h"
#include "level/CoinItemManager.h"
#include "level/DocumentItemManager.h"
#include "level/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "player/AutoplayBot.h"
#include "player/PlayerMobileInput.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

using namespace hf;
using namespace hf::test;

namespace
{

// A running level: the referee with the game started.
void startedLevel(Scene& s)
{
    // The start flag is set as the component is added, before the bot exists. Without it the bot
    // stands still, as HoldsStillUntilTheLevelRuns checks.
    s.createObject("GameManager").addComponent<GameManager>([](GameManager& g) { g.isGameStart = true; });
}

template <typename Item>
GameObject& item(Scene& s, const char* name, const char* tag, Vec3 at)
{
    GameObject& o = s.createObject(name);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.addComponent<Item>();
    return o;
}

// Height is left out: items sit at y = 1 while the player's root rests at half the body height,
// and that gap would eat into the 0.6 m arrival limit.
float floorDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

TEST(AutoplayBot, WalksToTheDocumentAndTurnsTheWayItWalks)
{
    struct Case
    {
        Vec3 at;
        // Measured from +z towards +x: {12, 1, 0} gives 90, and {-9, 1, 9} gives -45, written as
        // 315.
        float heading; // degrees the body should face on the way, clockwise from +z
    };
    for (Case c :
         {Case{{0, 1, 12}, 0.0f}, Case{{12, 1, 0}, 90.0f}, Case{{0, 1, -12}, 180.0f}, Case{{-9, 1, 9}, 315.0f}})
    {
        SCOPED_TRACE(c.heading);
        PlayerFixture f(true, {}, [&](Scene& s) {
            startedLevel(s);
            item<DocumentItemManager>(s, "Doc", "Doc", c.at);
        });
        AutoplayBot& bot = f.player.root->addComponent<AutoplayBot>();
        // The heading is read mid-walk: the nearest document is 12 m off, and 0.5 s covers about 6
        // m even at the 12 m/s run.
        f.seconds(0.5f);
        // Compared as the shortest turn, so a body at 359 degrees is 1 degree off a heading of 0,
        // not 359.
        EXPECT_NEAR(Mathf::deltaAngle(f.root().localEulerAngles().y, c.heading), 0.0f, 2.0f);
        EXPECT_EQ(bot.targetName(), "Doc");
        f.seconds(2.5f);
        EXPECT_LT(floorDistance(f.position(), c.at), 0.6f);
        EXPECT_EQ(bot.outcome(), "running");
        // Arriving does not collect the document here, so it still counts as left and the run
        // stays open.
        EXPECT_EQ(bot.documentsLeft(), 1);
    }
}

TEST(AutoplayBot, HoldsStillUntilTheLevelRuns)
{
    PlayerFixture f(true, {}, [&](Scene& s) {
        s.createObject("GameManager").addComponent<GameManager>();
        item<DocumentItemManager>(s, "Doc", "Doc", {0, 1, 10});
    });
    f.player.root->addComponent<AutoplayBot>();
    const Vec3 start = f.position();
    f.seconds(1.0f);
    EXPECT_LT(floorDistance(f.position(), start), 0.01f);
    // Flipped on the level already loaded, so the bot has to notice the change while it runs, not
    // just when it is added.
    GameManager::instance->isGameStart = true;
    f.seconds(1.0f);
    EXPECT_GT(floorDistance(f.position(), start), 3.0f);
}

TEST(AutoplayBot, SetsAsideACoinItCannotReachAndGoesOnToTheDocument)
{
    const Vec3 coinAt{2, 1, 0};
    const Vec3 docAt{0, 1, -10};
    PlayerFixture f(true, {}, [&](Scene& s) {
        startedLevel(s);
        item<CoinItemManager>(s, "Coin", "Coin", coinAt);
        item<DocumentItemManager>(s, "Doc", "Doc", docAt);
        // A wall between the player and the near coin.
        GameObject& wall = s.createObject("Wall");
        wall.transform().setPosition({1, 1, 0});
        // Centred at x = 1, the wall spans x 0.9 to 1.1 and z -3 to 3, so it cuts the straight
        // line from the start to the coin at x = 2.
        wall.addComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.2f, 2, 6}; });
    });
    AutoplayBot& bot = f.player.root->addComponent<AutoplayBot>();
    f.seconds(1.0f);
    EXPECT_EQ(bot.targetName(), "Coin") << "a near coin comes first";
    // The extra 3 s leave room for the 10 m walk to the document, which takes 1.25 s at 8 m/s.
    f.seconds(bot.giveUpSeconds + 3.0f);
    EXPECT_EQ(bot.targetName(), "Doc");
    EXPECT_LT(floorDistance(f.position(), docAt), 0.6f);
}

TEST(AutoplayBot, TakesTheTouchBridgesPlaceAndDumpsItsState)
{
    PlayerFixture f(false, {}, [&](Scene& s) {
        startedLevel(s);
        item<DocumentItemManager>(s, "Doc", "Doc", {0, 1, 10});
    });
    AutoplayBot& bot = f.player.root->addComponent<AutoplayBot>();
    f.seconds(1.0f);
    EXPECT_TRUE(f.fpc().isMobile) << "a desktop player is driven through the touch inputs too";
    // The bridge writes the held touch buttons every frame, so left enabled it would compete with
    // the bot for the same inputs.
    EXPECT_FALSE(f.player.mobileInput->enabled());
    nlohmann::json entry;
    bot.dump(entry);
    EXPECT_EQ(entry["target"], "Doc");
    EXPECT_EQ(entry["documentsLeft"], 1);
    EXPECT_EQ(entry["outcome"], "running");
    EXPECT_NEAR(entry["time"].get<float>(), 1.0f, 0.05f);
}

TEST(AutoplayBot, SpendsTheInvisibilityCardOnlyWhenTheEnemyChases)
{
    for (bool chasing : {false, true})
    {
        SCOPED_TRACE(chasing);
        CardsInventoryManager* cards = nullptr;
        PlayerFixture f(true, {}, [&](Scene& s) {
            startedLevel(s);
            item<DocumentItemManager>(s, "Doc", "Doc", {0, 1, 20});
            // Held inactive: only its chase flag is read.
            GameObject& enemy = s.createObject("Enemy");
            enemy.setActive(false);
            // Pointed at this enemy by hand, anew in each pass, so the flag set below is the one
            // found through the shared instance.
            NPC_Behave::instance = Ref<NPC_Behave>(enemy.addComponent<NPC_Behave>());
            NPC_Behave::instance->isChasing = chasing;
            GameObject& inventory = s.createObject("Cards");
            auto& invisible = inventory.addComponent<InvisibleCardManager>();
            cards = &inventory.addComponent<CardsInventoryManager>(
                [&](CardsInventoryManager& c) { c.invisibleManager = Ref<InvisibleCardManager>(invisible); });
        });
        cards->invisibleCount = 1; // the stored count was read on start
        f.player.root->addComponent<AutoplayBot>();
        f.seconds(0.5f);
        // Both effects are checked together: a chase takes the count from 1 to 0 and turns
        // invisibility on, and without one neither changes.
        EXPECT_EQ(cards->invisibleCount, chasing ? 0 : 1);
        EXPECT_EQ(cards->invisibleManager->isInvisible, chasing);
    }
}
