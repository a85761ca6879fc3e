/*
 * Tests the screens where enemies and levels are unlocked, bought and chosen. The fixtures add
 * their managers to a ShopScene, so purchases are paid from the ShopManager balance and recorded
 * in the same store. Card gathers the scene objects of one card; Enemies gives the same five cards
 * to both the enemy shop and the selection screen, while Levels builds three for the level shop. A
 * choice leaves through the static SpawnNPCManager::npcIndex, which the test that makes one sets
 * back to 0.
 */
#include "ShopFixture.h"

#include "content/EnemyTemplates.h"
#include "frontend/EnemiesSelectManager.h"
#include "frontend/EnemyShopManager.h"
#include "frontend/LevelShopManager.h"
#include "generation/SpawnNPCManager.h"

#include <gtest/gtest.h>

#include <array>

namespace hf::test
{
namespace
{

// The shop managers paint with the first colour and the selection screen with the second, so an
// overlay's colour tells whether its card is shown as unlocked or locked.
const Color kUnlocked(0, 1, 0, 1), kLockedShade(0, 0, 0, 0.8f);

// One card's switchable parts, as both enemy screens and the level shop use them.
struct Card
{
    // The pointers here are non-owning and belong to the scene; make() replaces them when the
    // scene is built again.
    UiImage* overlay = nullptr;
    GameObject *price = nullptr, *lock = nullptr, *buy = nullptr, *select = nullptr, *selected = nullptr;
    Label* priceText = nullptr;
    UiImage* border = nullptr;
    GameObject* model = nullptr;

    // The prefix n keeps the object names of different cards apart within one scene.
    void make(Scene& s, const std::string& n)
    {
        overlay = &s.createObject(n + "Overlay").addComponent<UiImage>();
        border = &s.createObject(n + "Border").addComponent<UiImage>();
        price = &s.createObject(n + "Price");
        // The label sits on the price object itself, so hiding the price takes its text along.
        priceText = &price->addComponent<Label>();
        lock = &s.createObject(n + "Lock");
        buy = &s.createObject(n + "Buy");
        select = &s.createObject(n + "Select");
        selected = &s.createObject(n + "Selected");
        model = &s.createObject(n + "Model");
        // Leaves the card in its locked look: price, lock and buy button shown, the rest hidden.
        // Whatever a test later finds switched was therefore done by a manager or by the fixture's
        // own wiring.
        select->setActive(false);
        selected->setActive(false);
        model->setActive(false);
    }
    // Every part has to agree, so a half-updated card counts as locked. The border, the selected
    // mark and the model are left out because they follow the choice, not the unlock.
    bool showsUnlocked() const
    {
        return overlay->color == kUnlocked && !price->activeSelf() && !lock->activeSelf() && !buy->activeSelf() &&
               select->activeSelf();
    }
};

// The enemy shop (FATMAN 1000, Mechanics 1500, Butcher 2500) and the
// selection screen over the same five cards.
struct Enemies
{
    // The position is the enemy index used by SelectEnemy: 0 Crazy, 1 Prisoner, 2 FATMAN, 3
    // Mechanics, 4 Butcher.
    std::array<Card, 5> cards;
    EnemyShopManager* shop = nullptr;
    EnemiesSelectManager* select = nullptr;
    Label *name = nullptr, *speed = nullptr, *vision = nullptr;
    GameObject *continueBtn = nullptr, *prompt = nullptr, *warning = nullptr;
    // Must stay the last member. Its constructor loads the scene and so calls build(), which fills
    // the members above; if they were declared after it, their initialisers would run later and
    // set the pointers back to null.
    ShopScene s;

    // The stored lambda keeps `this` and is used again by s.restart(), so an Enemies object must
    // not be copied or moved.
    explicit Enemies(const std::function<void(PreferencesStore&)>& stored)
        : s(stored, [this](Scene& scene, ShopScene& coins) { build(scene, coins); })
    {}

    // Runs on each load of the scene, after ShopScene::build(), so coins.shop already points at
    // the shop of the new scene.
    void build(Scene& scene, ShopScene& coins)
    {
        for (int i = 0; i < 5; ++i)
            cards[size_t(i)].make(scene, "Enemy" + std::to_string(i));
        name = &scene.createObject("Name").addComponent<Label>();
        speed = &scene.createObject("Speed").addComponent<Label>();
        vision = &scene.createObject("Vision").addComponent<Label>();
        continueBtn = &scene.createObject("Continue");
        prompt = &scene.createObject("Prompt");
        warning = &scene.createObject("Warning");
        warning->setActive(false);
        GameObject& o = scene.createObject("Enemies");
        shop = &o.addComponent<EnemyShopManager>([&](EnemyShopManager& m) {
            m.shop = Ref<ShopManager>(coins.shop);
            m.unlockColor = kUnlocked;
            // These three paid enemies are cards 2, 3 and 4, while BuyEnemy counts them from 0:
            // BuyEnemy(1) pays 1500 for card 3.
            m.enemyThreePrice = 1000;
            m.enemyFourPrice = 1500;
            m.enemyFivePrice = 2500;
            m.noCurrancyWarningUI = Ref<GameObject>(warning);
            Card& two = cards[1];
            m.enemyTwoOverlay = Ref<UiImage>(two.overlay);
            m.enemyTwoLockImage = Ref<GameObject>(two.lock);
            m.enemyTwoUnlockImage = Ref<GameObject>(two.buy);
            m.enemyTwoSelectImage = Ref<GameObject>(two.select);
            // Enemy two is free and the manager gets no price object for it, so the fixture hides
            // the price that make() has shown.
            two.price->setActive(false);
            // Fills one enemy's fields of the manager from a card. Four of the parameters share
            // one type, so a swapped argument would compile and wire the wrong object; keep the
            // calls in the order price, lock, buy, select.
            auto wire = [](Card& c, Ref<UiImage>& ov, Ref<GameObject>& pr, Ref<GameObject>& lo, Ref<GameObject>& bu,
                           Ref<GameObject>& se, Ref<Label>& tx) {
                ov = Ref<UiImage>(c.overlay);
                pr = Ref<GameObject>(c.price);
                lo = Ref<GameObject>(c.lock);
                bu = Ref<GameObject>(c.buy);
                se = Ref<GameObject>(c.select);
                tx = Ref<Label>(c.priceText);
            };
            wire(cards[2], m.enemyThreeOverlay, m.enemyThreePriceImage, m.enemyThreeLockImage,
                 m.enemyThreePurchaseImage, m.enemyThreeSelectImage, m.enemyThreePriceText);
            wire(cards[3], m.enemyFourOverlay, m.enemyFourPriceImage, m.enemyFourLockImage, m.enemyFourPurchaseImage,
                 m.enemyFourSelectImage, m.enemyFourPriceText);
            wire(cards[4], m.enemyFiveOverlay, m.enemyFivePriceImage, m.enemyFiveLockImage, m.enemyFivePurchaseImage,
                 m.enemyFiveSelectImage, m.enemyFivePriceText);
        });
        select = &o.addComponent<EnemiesSelectManager>([&](EnemiesSelectManager& m) {
            // The five tables hold pointers to the manager's fields in card order, so one index
            // joins a card with its border, overlay, buttons and model. Changing the order in one
            // table alone would mix parts of two enemies.
            Ref<UiImage>* borders[] = {&m.borderCrazyUI, &m.borderPrisonerUI, &m.borderFatUI, &m.borderMechanicsUI,
                                       &m.borderButcherUI};
            Ref<UiImage>* overlays[] = {&m.overlyaCrazyUI, &m.overlyaPrisonerUI, &m.overlyaFatUI, &m.overlyaMechanicsUI,
                                        &m.overlyaButcherUI};
            Ref<GameObject>* selects[] = {&m.selectBtnCrazyUI, &m.selectBtnPrisonerUI, &m.selectBtnFatUI,
                                          &m.selectBtnMechanicsUI, &m.selectBtnButcherUI};
            Ref<GameObject>* marks[] = {&m.selectedBtnCrazyUI, &m.selectedBtnPrisonerUI, &m.selectedBtnFatUI,
                                        &m.selectedBtnMechanicsUI, &m.selectedBtnButcherUI};
            Ref<GameObject>* models[] = {&m.crazy, &m.prisoner, &m.fat, &m.mechanics, &m.butcher};
            for (size_t i = 0; i < 5; ++i)
            {
                *borders[i] = Ref<UiImage>(cards[i].border);
                *overlays[i] = Ref<UiImage>(cards[i].overlay);
                *selects[i] = Ref<GameObject>(cards[i].select);
                *marks[i] = Ref<GameObject>(cards[i].selected);
                *models[i] = Ref<GameObject>(cards[i].model);
            }
            m.nameTxt = Ref<Label>(name);
            m.speedText = Ref<Label>(speed);
            m.visionText = Ref<Label>(vision);
            m.continueBtn = Ref<GameObject>(continueBtn);
            m.selectText = Ref<GameObject>(prompt);
            m.overlayUnPurshaceColor = kLockedShade;
        });
    }
};

TEST(EnemyShopManager, OnAFreshStartOnlyCrazyCanBeChosen)
{
    // The store starts without keys, so neither coins nor unlocks exist.
    Enemies e({});
    EXPECT_TRUE(e.cards[0].select->activeSelf());
    for (size_t i = 1; i < 5; ++i)
    {
        EXPECT_FALSE(e.cards[i].select->activeSelf()) << i;
        EXPECT_EQ(e.cards[i].overlay->color, kLockedShade) << i;
    }
    EXPECT_EQ(e.cards[2].priceText->text(), "1K");
    // The price 2500 is cut to whole thousands and reads 2K, though 2500 coins are charged.
    EXPECT_EQ(e.cards[4].priceText->text(), "2K");
    EXPECT_EQ(e.name->text(), "NAME : ???");
    EXPECT_FALSE(e.continueBtn->activeSelf());
    EXPECT_TRUE(e.prompt->activeSelf());
}

TEST(EnemyShopManager, BuyingAtExactlyThePriceUnlocksAndOneCoinShortWarns)
{
    struct Case
    {
        int coins;
        bool bought;
    };
    for (const Case& c : {Case{1500, true}, Case{1499, false}})
    {
        // The coins are stored before the start because the price colour is read before anything
        // is bought.
        Enemies e([&](PreferencesStore& p) { p.setInt("coins", c.coins); });
        // 1500 coins against 1500 give white, 1499 give red, the same limit the purchase below has
        // to keep.
        EXPECT_EQ(e.cards[3].priceText->color, c.bought ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1));
        e.shop->BuyEnemy(1);
        e.s.frames(1);
        EXPECT_EQ(e.s.store.hasKey("enemyFour"), c.bought) << c.coins;
        // A purchase leaves 1500 - 1500 = 0; a refused one must not touch the balance.
        EXPECT_EQ(e.s.store.getInt("coins"), c.bought ? 0 : c.coins) << c.coins;
        EXPECT_EQ(e.cards[3].showsUnlocked(), c.bought) << c.coins;
        EXPECT_EQ(e.warning->activeSelf(), !c.bought) << c.coins;
    }
}

TEST(EnemyShopManager, UnlocksLastAcrossStartsAndOtherIndicesDoNothing)
{
    Enemies e([](PreferencesStore& p) { p.setInt("coins", 9000); });
    // Enemy two costs nothing, so the balance is still 9000 when it is checked below.
    e.shop->UnlockEnemyTwo();
    // Valid indices run from 0 to 2. Both neighbours of that range are tried with enough coins for
    // any enemy, so a lack of money cannot be what stops them.
    e.shop->BuyEnemy(3);
    e.shop->BuyEnemy(-1);
    EXPECT_EQ(e.s.store.getInt("coins"), 9000);
    e.shop->BuyEnemy(2);
    EXPECT_EQ(e.s.store.getInt("coins"), 9000 - 2500);
    // The menu entered again: the selection's own colours aside, both show unlocked.
    e.s.restart();
    // Cards 1 and 4 are the free enemy and the one bought with BuyEnemy(2). Their parts are
    // checked one by one, as showsUnlocked() would also demand the shop's overlay colour.
    for (size_t i : {1u, 4u})
    {
        const Card& c = e.cards[i];
        EXPECT_TRUE(c.select->activeSelf() && !c.lock->activeSelf() && !c.buy->activeSelf()) << i;
    }
    // This enemy was never bought, although the balance would have covered it.
    EXPECT_TRUE(e.cards[2].lock->activeSelf());
}

TEST(EnemiesSelectManager, AChoiceShowsItsEnemyAndReachesTheMaze)
{
    // An unlock is recorded by the key being present; its value is 0 and carries no meaning.
    Enemies e([](PreferencesStore& p) { p.setInt("enemyFour", 0); });
    e.select->SelectEnemy(3);
    EXPECT_EQ(SpawnNPCManager::npcIndex, 3);
    EXPECT_EQ(e.name->text(), "NAME : Mechanics");
    EXPECT_EQ(e.speed->text(), "SPEED : Fast");
    EXPECT_EQ(e.vision->text(), "VISON : Normal");
    EXPECT_TRUE(e.cards[3].model->activeSelf());
    EXPECT_TRUE(e.cards[3].selected->activeSelf());
    // The select button gives way to the selected mark, so the chosen card never shows both.
    EXPECT_FALSE(e.cards[3].select->activeSelf());
    EXPECT_TRUE(e.continueBtn->activeSelf());
    EXPECT_FALSE(e.prompt->activeSelf());

    // Another choice leaves nothing of the first.
    e.select->SelectEnemy(-1);
    // Minus one is passed on as it is, as the index for no chosen enemy.
    EXPECT_EQ(SpawnNPCManager::npcIndex, -1);
    EXPECT_FALSE(e.cards[3].model->activeSelf());
    EXPECT_FALSE(e.cards[3].selected->activeSelf());
    EXPECT_EQ(e.name->text(), "NAME : ???");
    // Having no enemy still counts as a choice, so the way on stays open although the name shows
    // question marks.
    EXPECT_TRUE(e.continueBtn->activeSelf());
    // The index is static and would otherwise carry this choice into later tests.
    SpawnNPCManager::npcIndex = 0;
}

// What the menu says of an enemy is what it does.
TEST(EnemiesSelectManager, TheShownSpeedAndVisionMatchTheEnemiesValues)
{
    // Below 2.6 is slow, from 3.6 on is fast, and the span between is normal; a walk of exactly
    // 2.6 already reads Normal.
    auto speedWord = [](float walk) { return walk < 2.6f ? "Slow" : walk >= 3.6f ? "Fast" : "Normal"; };
    auto visionWord = [](float see) { return see >= 11.0f ? "High" : "Normal"; };
    for (int i = 0; i < kEnemyKindCount; ++i)
    {
        const EnemySettings& s = enemySettings(EnemyKind(i));
        // Cards and settings are matched by position, and the name check below catches two lists
        // that have drifted apart.
        const EnemyCard& card = kEnemyCards[size_t(i)];
        EXPECT_EQ(card.name, s.name) << i;
        EXPECT_EQ(card.speed, speedWord(s.walkSpeed)) << s.name;
        EXPECT_EQ(card.vision, visionWord(s.seeDistance)) << s.name;
        // The chase is taken as twice the walk and the player's run as 8, so a walk speed has to
        // stay under 4: 3.6 gives 7.2 and passes.
        EXPECT_LT(s.walkSpeed * 2.0f, 8.0f) << s.name << ": the player's run must outrun the chase";
    }
}

// The level shop: tutorial free, sewer 2000, basement 3500.
struct Levels
{
    Card tuto, sewer, basement;
    GameObject* warning = nullptr;
    LevelShopManager* shop = nullptr;
    // Last for the same reason as in Enemies: its constructor runs the lambda that fills the cards
    // and pointers above.
    ShopScene s;

    explicit Levels(const std::function<void(PreferencesStore&)>& stored)
        : s(stored, [this](Scene& scene, ShopScene& coins) {
              tuto.make(scene, "Tuto");
              sewer.make(scene, "Sewer");
              basement.make(scene, "Basement");
              warning = &scene.createObject("Warning");
              warning->setActive(false);
              shop = &scene.createObject("Levels").addComponent<LevelShopManager>([&](LevelShopManager& m) {
                  m.shop = Ref<ShopManager>(coins.shop);
                  m.unlockColor = kUnlocked;
                  // BuyLevel numbers only the paid levels: 0 is the sewer at 2000, 1 the basement
                  // at 3500.
                  m.swerGroundLevelPrice = 2000;
                  m.basementLevelPrice = 3500;
                  m.noCurrancyWarningUI = Ref<GameObject>(warning);
                  m.overlayTutoLevel = Ref<UiImage>(tuto.overlay);
                  m.unlockImageTutoLevel = Ref<GameObject>(tuto.buy);
                  m.playTutoBtn = Ref<GameObject>(tuto.select);
                  m.lockTutoObject = Ref<GameObject>(tuto.lock);
                  // The free level has no price field in the manager, so the fixture hides this
                  // object itself.
                  tuto.price->setActive(false);
                  m.overlaySwerLevel = Ref<UiImage>(sewer.overlay);
                  m.purchaseSwerLevel = Ref<GameObject>(sewer.buy);
                  m.playeSwerLevelBtn = Ref<GameObject>(sewer.select);
                  m.priceSwerLevel = Ref<GameObject>(sewer.price);
                  m.swerLevelPriceText = Ref<Label>(sewer.priceText);
                  m.lockSwerObject = Ref<GameObject>(sewer.lock);
                  m.overlayBasementLevel = Ref<UiImage>(basement.overlay);
                  m.purchaseBasementLevel = Ref<GameObject>(basement.buy);
                  m.playeBasementLevelBtn = Ref<GameObject>(basement.select);
                  m.priceBasementLevel = Ref<GameObject>(basement.price);
                  m.basementLevelPriceText = Ref<Label>(basement.priceText);
                  m.lockBasementObject = Ref<GameObject>(basement.lock);
              });
          })
    {}
};

TEST(LevelShopManager, LevelsUnlockFreeOrAtTheirPriceAndStayUnlocked)
{
    // Enough for exactly the sewer, which makes its price white and the basement's red.
    Levels l([](PreferencesStore& p) { p.setInt("coins", 2000); });
    EXPECT_EQ(l.sewer.priceText->text(), "2K");
    EXPECT_EQ(l.basement.priceText->color, Color(1, 0, 0, 1));
    EXPECT_EQ(l.sewer.priceText->color, Color(1, 1, 1, 1));

    // The refused purchase comes first: it must leave all 2000 coins, or the sewer below could not
    // be paid.
    l.shop->BuyLevel(1); // basement, 1500 short
    EXPECT_TRUE(l.warning->activeSelf());
    EXPECT_FALSE(l.s.store.hasKey("basementLevel"));
    l.shop->BuyLevel(0); // sewer at exactly its price
    EXPECT_EQ(l.s.store.getInt("coins"), 0);
    EXPECT_TRUE(l.s.store.hasKey("swerLevel"));
    EXPECT_TRUE(l.sewer.showsUnlocked());
    l.shop->UnlockTutoLevel();
    EXPECT_TRUE(l.s.store.hasKey("tutoLevel"));
    EXPECT_TRUE(l.tuto.select->activeSelf());

    // The scene is rebuilt with locked cards, so the open ones found below are restored from the
    // stored keys.
    l.s.restart();
    EXPECT_TRUE(l.sewer.showsUnlocked());
    EXPECT_TRUE(l.tuto.select->activeSelf());
    EXPECT_FALSE(l.basement.select->activeSelf());
}

} // namespace
} // namespace hf::test
