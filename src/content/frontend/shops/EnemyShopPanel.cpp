// The enemy shop and the choice of the maze's enemy on one panel: a card
// per enemy (locked, for sale or free, then selectable), the chosen enemy's
// figure turning with its name, speed and vision, and the way into the maze.
#include "content/frontend/shops/FigureTurn.h"
#include "content/frontend/shops/ShopPanels.h"
#include "content/sounds/GameSounds.h"
#include "frontend/BuildIndex.h"
#include "frontend/EnemiesSelectManager.h"
#include "frontend/EnemyShopManager.h"
#include "frontend/ShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hf::shops
{

namespace
{

// How each enemy's figure is drawn: clothes, skin, and its build.
struct Build
{
    Color clothes;
    Color skin;
    float width;  // body width
    float height; // body height
    // Side of the square head, in the same units as the body.
    float head;
};

// Read with the same index as kEnemyCards, so both tables must keep the same order.
constexpr Build kBuilds[5] = {
    {{0.35f, 0.3f, 0.25f, 1}, {0.75f, 0.62f, 0.55f, 1}, 56, 80, 40}, // Crazy
    {{0.85f, 0.45f, 0.1f, 1}, {0.7f, 0.55f, 0.45f, 1}, 58, 84, 38},  // Prisoner
    {{0.45f, 0.5f, 0.35f, 1}, {0.8f, 0.65f, 0.6f, 1}, 100, 88, 46},  // FATMAN
    {{0.2f, 0.3f, 0.5f, 1}, {0.7f, 0.6f, 0.5f, 1}, 60, 84, 38},      // Mechanics
    {{0.8f, 0.78f, 0.72f, 1}, {0.65f, 0.5f, 0.45f, 1}, 70, 100, 42}, // Butcher
};

// `turns`: the figure turns about its upright axis while shown.
GameObject& figure(Shops& s, Transform& parent, const std::string& name, const Build& b, const ui::Place& place,
                   bool turns)
{
    // The parts are stacked upwards from the bottom centre of this rectangle: legs, body, then
    // head. For the last build the head's centre is at 60 + 100 + 21 + 4 = 185 and its top at 206,
    // within the height of 220 that both callers give.
    RectTransform& root = ui::rect(s.scene, name, parent, place);
    Transform& t = root.transform();
    const float legs = 60.0f;
    shade(s, t, name + "Legs", ui::at({0.5f, 0}, {0, legs / 2}, {b.width * 0.7f, legs}), Color(0.12f, 0.11f, 0.1f, 1));
    // One bar behind both arms: 36 wider than the body, so 18 shows on each side.
    shade(s, t, name + "Arms", ui::at({0.5f, 0}, {0, legs + b.height * 0.55f}, {b.width + 36, b.height * 0.7f}),
          b.skin);
    shade(s, t, name + "Body", ui::at({0.5f, 0}, {0, legs + b.height / 2}, {b.width, b.height}), b.clothes);
    UiImage& head =
        shade(s, t, name + "Head", ui::at({0.5f, 0}, {0, legs + b.height + b.head / 2 + 4}, {b.head, b.head}), b.skin);
    // Eyes and mouth hang under one empty rectangle, so that FigureTurn can be given the whole
    // face as a single object.
    RectTransform& face = ui::rect(s.scene, name + "Face", head.transform(), ui::fill());
    // The sign of x picks both side and name: a head of 40 gets EyeL at -8 and EyeR at 8.
    for (float x : {-b.head * 0.2f, b.head * 0.2f})
        shade(s, face.transform(), name + (x < 0 ? "EyeL" : "EyeR"), ui::at({0.5f, 0.5f}, {x, 4}, {7, 7}),
              Color(0.05f, 0, 0, 1));
    shade(s, face.transform(), name + "Mouth", ui::at({0.5f, 0.5f}, {0, -10}, {b.head * 0.45f, 4}),
          Color(0.3f, 0.02f, 0.02f, 1));
    // The small figures on the cards stand still; the large ones on the stage get this component.
    if (turns)
        root.gameObject().addComponent<FigureTurn>([&](FigureTurn& f) { f.face = Ref<GameObject>(face.gameObject()); });
    return root.gameObject();
}

// One enemy's card and what the two screens switch on it.
struct EnemyCardParts
{
    UiImage* border = nullptr;
    UiImage* overlay = nullptr;
    // Null for enemy 0, which has no lock.
    GameObject* lock = nullptr;
    // Null, like priceText, for enemies 0 and 1, which have no price.
    GameObject* priceImg = nullptr;
    Label* priceText = nullptr;
    GameObject* buy = nullptr; // the buy button, or enemy 2's free unlock
    // Present on every card, as is `selected`; both share their place with the buy button.
    GameObject* select = nullptr;
    GameObject* selected = nullptr;
};

// Makes the click handler for choosing an enemy. An index of -1 is also passed, by the "NO ENEMY"
// button, so SelectEnemy has to accept it.
std::function<void()> selectAction(Shops& s, int index)
{
    Ref<EnemiesSelectManager> m(s.select);
    return s.clicked([m, index] {
        if (m)
            m->SelectEnemy(index);
    });
}

// Builds the card for an index from 0 to 4 and returns pointers to the parts that change later.
// The scene holds the parts; a pointer left null means that this card has no such part.
EnemyCardParts enemyCard(Shops& s, Transform& row, int index)
{
    const EnemyCard& info = kEnemyCards[size_t(index)];
    const std::string name = std::string(info.name) + "Card";
    EnemyCardParts p;
    // The border is a full panel with the card's back laid 5 units inside it, so recolouring this
    // panel changes just the rim.
    p.border = &ui::panel(s.scene, name, row, {}, Color(0.3f, 0.3f, 0.3f, 1));
    Transform& t = ui::panel(s.scene, name + "Back", p.border->transform(), ui::fill(5), kCard).transform();
    // Drawn at 0.7 of its size, so the rectangle of 120 by 220 takes up 84 by 154 on the card.
    figure(s, t, name + "Figure", kBuilds[index], ui::at({0.5f, 1}, {0, -95}, {120, 220}, {0.5f, 0.5f}), false)
        .transform()
        .setLocalScale({0.7f, 0.7f, 1});
    ui::label(s.scene, name + "Name", t, ui::at({0.5f, 1}, {0, -180}, {170, 40}), std::string(info.name),
              {.size = 28.0f, .color = ui::kInk, .bold = true});
    p.overlay = &shade(s, t, name + "Overlay", ui::fill(), Color(0, 0, 0, 0.35f));
    // Three kinds of card: index 0 is open from the start, index 1 is unlocked for free, and 2 to
    // 4 are bought.
    const bool free = index == 1, forSale = index >= 2;
    if (free || forSale)
    {
        p.lock = &ui::label(s.scene, name + "Lock", t, ui::at({0.5f, 1}, {0, -95}, {170, 50}), "LOCKED",
                            {.size = 30.0f, .color = ui::kBlood, .bold = true})
                      .gameObject();
    }
    if (forSale)
    {
        p.priceImg = &ui::rect(s.scene, name + "Price", t, ui::at({0.5f, 0}, {0, 105}, {170, 40})).gameObject();
        p.priceText = &ui::label(s.scene, name + "PriceText", p.priceImg->transform(), ui::fill(), "",
                                 {.size = 34.0f, .color = Color(1, 1, 1, 1), .bold = true});
    }
    if (free || forSale)
    {
        Ref<EnemyShopManager> shop(s.enemies);
        // BuyEnemy counts from the first enemy for sale, so index 2 becomes 0 and index 4 becomes
        // 2. The free enemy has its own call, and index - 2 would be negative for it.
        p.buy = &ui::button(s.scene, name + (free ? "Unlock" : "Buy"), t, ui::at({0.5f, 0}, {0, 50}, {160, 64}),
                            free ? "FREE" : "BUY", s.clicked([shop, index] {
                                if (shop)
                                    index == 1 ? shop->UnlockEnemyTwo() : shop->BuyEnemy(index - 2);
                            }),
                            {.back = ui::kBlood, .text = {.size = 30.0f, .color = ui::kButtonInk}})
                     .gameObject();
    }
    p.select = &ui::button(s.scene, name + "Select", t, ui::at({0.5f, 0}, {0, 50}, {160, 64}), "SELECT",
                           selectAction(s, index), {.text = {.size = 30.0f, .color = ui::kButtonInk}})
                    .gameObject();
    p.selected = &ui::label(s.scene, name + "Selected", t, ui::at({0.5f, 0}, {0, 50}, {160, 64}), "CHOSEN",
                            {.size = 30.0f, .color = ui::kGold, .bold = true})
                      .gameObject();
    p.selected->setActive(false);
    // Leaves one of the three at the shared spot to begin with: SELECT on card 0, FREE on card 1,
    // BUY on cards 2 to 4.
    if (free || forSale)
        p.select->setActive(false);
    return p;
}

// Gives the shop manager the parts it switches on a purchase. Its fields count from one and the
// array from zero, so enemyTwo is cards[1] and enemyFive is cards[4]; cards[0] is not for sale and
// is left out.
void wireShop(EnemyShopManager& shop, EnemyCardParts (&cards)[5])
{
    shop.enemyTwoOverlay = Ref<UiImage>(cards[1].overlay);
    shop.enemyTwoLockImage = Ref<GameObject>(cards[1].lock);
    // The free unlock button is kept in the `buy` part, which serves both kinds of card.
    shop.enemyTwoUnlockImage = Ref<GameObject>(cards[1].buy);
    shop.enemyTwoSelectImage = Ref<GameObject>(cards[1].select);
    // Holds references to the manager's own fields, so assigning through a slot in the loop below
    // writes straight into the manager.
    struct Slot
    {
        Ref<UiImage>& overlay;
        Ref<GameObject>& price;
        Ref<GameObject>& lock;
        Ref<GameObject>& buy;
        Ref<GameObject>& select;
        Ref<Label>& text;
    };
    // Filled by position. Price, lock, buy and select have the same type, so a swapped pair would
    // compile and switch the wrong part.
    Slot slots[3] = {
        {shop.enemyThreeOverlay, shop.enemyThreePriceImage, shop.enemyThreeLockImage, shop.enemyThreePurchaseImage,
         shop.enemyThreeSelectImage, shop.enemyThreePriceText},
        {shop.enemyFourOverlay, shop.enemyFourPriceImage, shop.enemyFourLockImage, shop.enemyFourPurchaseImage,
         shop.enemyFourSelectImage, shop.enemyFourPriceText},
        {shop.enemyFiveOverlay, shop.enemyFivePriceImage, shop.enemyFiveLockImage, shop.enemyFivePurchaseImage,
         shop.enemyFiveSelectImage, shop.enemyFivePriceText},
    };
    for (int i = 0; i < 3; ++i)
    {
        // Slot 0 is enemy three, which is cards[2].
        const EnemyCardParts& c = cards[i + 2];
        slots[i].overlay = Ref<UiImage>(c.overlay);
        slots[i].price = Ref<GameObject>(c.priceImg);
        slots[i].lock = Ref<GameObject>(c.lock);
        slots[i].buy = Ref<GameObject>(c.buy);
        slots[i].select = Ref<GameObject>(c.select);
        slots[i].text = Ref<Label>(c.priceText);
    }
}

// Gives the selection manager its parts for all five enemies. The overlays and select buttons of
// cards 1 to 4 also go to the shop manager, so a change by one manager acts on the same objects
// the other holds.
void wireSelection(Shops& s, EnemyCardParts (&cards)[5], GameObject* (&models)[5])
{
    EnemiesSelectManager& m = s.select;
    // This and the following tables list the manager's fields in card order: crazy, prisoner, fat,
    // mechanics, butcher. One loop index runs through them all, so an entry out of order would
    // join one enemy's figure or sound to another's card.
    Ref<UiImage>* borders[] = {&m.borderCrazyUI, &m.borderPrisonerUI, &m.borderFatUI, &m.borderMechanicsUI,
                               &m.borderButcherUI};
    Ref<UiImage>* overlays[] = {&m.overlyaCrazyUI, &m.overlyaPrisonerUI, &m.overlyaFatUI, &m.overlyaMechanicsUI,
                                &m.overlyaButcherUI};
    Ref<GameObject>* selects[] = {&m.selectBtnCrazyUI, &m.selectBtnPrisonerUI, &m.selectBtnFatUI,
                                  &m.selectBtnMechanicsUI, &m.selectBtnButcherUI};
    Ref<GameObject>* selected[] = {&m.selectedBtnCrazyUI, &m.selectedBtnPrisonerUI, &m.selectedBtnFatUI,
                                   &m.selectedBtnMechanicsUI, &m.selectedBtnButcherUI};
    Ref<GameObject>* figures[] = {&m.crazy, &m.prisoner, &m.fat, &m.mechanics, &m.butcher};
    // The clip's name is built from the card's name, as in name + "_sting_escape", so renaming an
    // entry of kEnemyCards also changes the sound that is asked for.
    AudioClipRef* clips[] = {&m.crazyClip, &m.prisonerClip, &m.fatClip, &m.mechanicsClip, &m.butcherClip};
    for (int i = 0; i < 5; ++i)
    {
        *borders[i] = Ref<UiImage>(cards[i].border);
        *overlays[i] = Ref<UiImage>(cards[i].overlay);
        *selects[i] = Ref<GameObject>(cards[i].select);
        *selected[i] = Ref<GameObject>(cards[i].selected);
        *figures[i] = Ref<GameObject>(models[i]);
        *clips[i] = gameSound(s.scene.runtime(), std::string(kEnemyCards[size_t(i)].name) + "_sting_escape");
    }
}

// Builds the lower panel and fills `models` for wireSelection, which must therefore run after it.
// The name, speed and vision labels go straight into the manager.
void choicePanel(Shops& s, Transform& a, GameObject* (&models)[5])
{
    EnemiesSelectManager& m = s.select;
    Transform& bottom =
        ui::panel(s.scene, "EnemyChoice", a, ui::at({0.5f, 0}, {0, 0}, {1000, 200}, {0.5f, 0}), kCard).transform();
    Transform& stage = ui::rect(s.scene, "EnemyStage", bottom, ui::at({0, 0.5f}, {130, 0}, {240, 200})).transform();
    for (int i = 0; i < 5; ++i)
    {
        // All five figures stand on the same spot of the stage, so no more than one should be
        // active at a time.
        models[i] = &figure(s, stage, std::string(kEnemyCards[size_t(i)].name) + "Model", kBuilds[i],
                            ui::at({0.5f, 0}, {0, 8}, {140, 220}, {0.5f, 0}), true);
        // Squeezed in height to fit the stage: 220 * 0.85 = 187, and with the offset of 8 the top
        // comes to 195 of 200.
        models[i]->transform().setLocalScale({1, 0.85f, 1});
        models[i]->setActive(false);
    }
    const ui::TextStyle info{.size = 32.0f, .align = TextAlign::MiddleLeft, .color = ui::kInk, .bold = true};
    // The three labels are 60 apart and start empty, since no enemy is shown yet.
    m.nameTxt =
        Ref<Label>(ui::label(s.scene, "EnemyName", bottom, ui::at({0, 1}, {270, -40}, {380, 50}, {0, 0.5f}), "", info));
    m.speedText = Ref<Label>(
        ui::label(s.scene, "EnemySpeed", bottom, ui::at({0, 1}, {270, -100}, {380, 50}, {0, 0.5f}), "", info));
    m.visionText = Ref<Label>(
        ui::label(s.scene, "EnemyVision", bottom, ui::at({0, 1}, {270, -160}, {380, 50}, {0, 0.5f}), "", info));
    ui::button(s.scene, "NoEnemy", bottom, ui::at({1, 1}, {-165, -50}, {290, 70}), "NO ENEMY", selectAction(s, -1),
               {.text = {.size = 30.0f, .color = ui::kButtonInk}});
    // Shares its place and size with the "CHOOSE AN ENEMY" text below. Both go to the manager, so
    // that one can stand in for the other.
    m.continueBtn =
        Ref<GameObject>(ui::button(s.scene, "PlayMaze", bottom, ui::at({1, 0}, {-165, 55}, {290, 80}), "PLAY MAZE",
                                   s.playThroughGift(BuildIndex::Maze),
                                   {.back = ui::kBlood, .text = {.size = 34.0f, .color = ui::kButtonInk, .bold = true}})
                            .gameObject());
    m.selectText = Ref<GameObject>(ui::label(s.scene, "ChooseEnemy", bottom, ui::at({1, 0}, {-165, 55}, {290, 80}),
                                             "CHOOSE AN ENEMY", {.size = 28.0f, .color = ui::kDim, .wrap = true})
                                       .gameObject());
}

} // namespace

// Builds the cards and the choice panel first and wires the two managers afterwards, because the
// wiring copies pointers that those steps produce.
void buildEnemyShop(Shops& s, Transform& place)
{
    Transform& a = area(s, place, "EnemyShopArea");
    // The row sets the size of its children, which is why the cards are made without a place of
    // their own. Five cards with four gaps of 20 get (1000 - 80) / 5 = 184 each, which leaves room
    // for labels of 170.
    Transform& row = ui::row(s.scene, "EnemyCards", a, ui::at({0.5f, 1}, {0, -60}, {1000, 340}, {0.5f, 1}),
                             {.spacing = 20,
                              .controlChildWidth = true,
                              .controlChildHeight = true,
                              .expandChildWidth = true,
                              .expandChildHeight = true})
                         .transform();
    EnemyCardParts cards[5];
    for (int i = 0; i < 5; ++i)
        cards[i] = enemyCard(s, row, i);
    // All null until choicePanel fills them.
    GameObject* models[5] = {};
    choicePanel(s, a, models);

    EnemyShopManager& shop = s.enemies;
    // These belong to cards 2, 3 and 4, the ones BuyEnemy knows as 0, 1 and 2.
    shop.enemyThreePrice = 1000;
    shop.enemyFourPrice = 1500;
    shop.enemyFivePrice = 2500;
    // Fully transparent, so an overlay given this colour no longer darkens its card.
    shop.unlockColor = Color(0, 0, 0, 0);
    wireShop(shop, cards);
    shop.noCurrancyWarningUI = Ref<GameObject>(warning(s, a, "EnemyNoCoinsWarning", "NOT ENOUGH COINS"));
    shop.unlockEnemyClip = gameSound(s.scene.runtime(), "jingle_win");
    shop.noCurrancyClip = gameSound(s.scene.runtime(), "connection_lost");

    EnemiesSelectManager& m = s.select;
    // The overlay has three looks: clear for the active enemy, a light shade for an inactive one,
    // and kLocked for one not yet bought.
    m.overlayActiveColor = Color(0, 0, 0, 0);
    m.overlayInactiveColor = Color(0, 0, 0, 0.3f);
    m.overlayUnPurshaceColor = kLocked;
    m.borderActiveColor = ui::kGold;
    // Equal to the colour enemyCard gives a new border, so an unchosen card looks as it did when
    // built.
    m.borderInactiveColor = Color(0.3f, 0.3f, 0.3f, 1);
    wireSelection(s, cards, models);
}

} // namespace hf::shops
