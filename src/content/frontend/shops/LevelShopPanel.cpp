// The level shop: the tutorial unlocked free, the sewer and the basement
// bought; an unlocked level shows its play button, which goes through the
// card gift. A level whose scene the game does not have yet says so.
#include "content/frontend/shops/ShopPanels.h"
#include "content/sounds/GameSounds.h"
#include "frontend/BuildIndex.h"
#include "frontend/LevelShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hf::shops
{

namespace
{

// Where levelCard leaves the pieces it made, so that buildLevelShop can hand them to the manager
// as Refs. The pointers own nothing and are only read during the build. priceImg and priceText
// stay null for a free offer.
struct LevelCard
{
    UiImage* overlay = nullptr;
    GameObject* unlock = nullptr; // the buy or free-unlock button
    GameObject* priceImg = nullptr;
    Label* priceText = nullptr;
    GameObject* lock = nullptr;
    GameObject* play = nullptr;
};

// What differs from one card to the next. The buy button's callback keeps a copy of it, which is
// sound because the strings given below are literals and outlive any press.
struct LevelOffer
{
    const char* object;
    const char* title;
    const char* what;
    int buildIndex;
    Color tint;
    bool free;
    int buyIndex;
};

// Builds one card from top to bottom under the row and returns its changeable pieces. `object` is
// the prefix of the names, so "SewerOffer" gives "SewerOfferArt", "SewerOfferBuy" and so on; two
// offers with one prefix would get the same names.
LevelCard levelCard(Shops& s, Transform& row, const LevelOffer& o)
{
    LevelCard c;
    const std::string n = o.object;
    Transform& t = ui::panel(s.scene, n, row, {}, kCard).transform();
    ui::panel(s.scene, n + "Art", t, ui::at({0.5f, 1}, {0, -120}, {270, 200}), o.tint);
    ui::label(s.scene, n + "Title", t, ui::at({0.5f, 1}, {0, -255}, {300, 50}), o.title,
              {.size = 34.0f, .color = ui::kInk, .bold = true});
    ui::label(s.scene, n + "What", t, ui::at({0.5f, 1}, {0, -315}, {290, 70}), o.what,
              {.size = 22.0f, .color = ui::kDim, .wrap = true});
    // The same place and size as the art, so the shade covers exactly the picture and leaves the
    // title and description clear.
    c.overlay = &shade(s, t, n + "Overlay", ui::at({0.5f, 1}, {0, -120}, {270, 200}), kLocked);
    c.lock = &ui::label(s.scene, n + "Lock", t, ui::at({0.5f, 1}, {0, -120}, {270, 60}), "LOCKED",
                        {.size = 36.0f, .color = ui::kBlood, .bold = true})
                  .gameObject();
    // The callback below runs long after this function has returned, so it holds a Ref and tests
    // it before use.
    Ref<LevelShopManager> shop(s.levels);
    if (!o.free)
    {
        c.priceImg = &ui::rect(s.scene, n + "Price", t, ui::at({0.5f, 0}, {0, 130}, {270, 50})).gameObject();
        c.priceText = &ui::label(s.scene, n + "PriceText", c.priceImg->transform(), ui::fill(), "",
                                 {.size = 38.0f, .color = Color(1, 1, 1, 1), .bold = true});
    }
    // Sits in the same place and size as the play button further down, so only one of the two
    // should be active at a time.
    c.unlock = &ui::button(s.scene, n + (o.free ? "Unlock" : "Buy"), t, ui::at({0.5f, 0}, {0, 60}, {240, 76}),
                           o.free ? "FREE" : "BUY", s.clicked([shop, o] {
                               // A free offer never reads buyIndex; a bought one passes it on, 0
                               // for the sewer and 1 for the basement.
                               if (shop)
                                   o.free ? shop->UnlockTutoLevel() : shop->BuyLevel(o.buyIndex);
                           }),
                           {.back = ui::kBlood})
                    .gameObject();
    // Until the game has the level's scene its play button stays locked and says so.
    const bool made = s.scene.runtime().scenes().findScene(o.buildIndex) != nullptr;
    // The scene lookup happens once, while the menu is built. Without a scene the button gets the
    // longer caption in a smaller size, 28 instead of 36, and an empty handler.
    Button& play =
        ui::button(s.scene, n + "Play", t, ui::at({0.5f, 0}, {0, 60}, {240, 76}), made ? "PLAY" : "COMING SOON",
                   made ? s.playThroughGift(o.buildIndex) : std::function<void()>{},
                   {.back = made ? ui::kBlood : ui::kButtonBack,
                    .text = {.size = made ? 36.0f : 28.0f, .color = ui::kButtonInk, .bold = true}});
    // Keeps presses away from a button whose handler is empty.
    play.interactable = made;
    c.play = &play.gameObject();
    // Every card starts locked, with its unlock button in this place.
    c.play->setActive(false);
    return c;
}

} // namespace

// Sets the prices, builds the three cards and wires their pieces into the manager. A new level
// needs its card here and its own set of manager fields below.
void buildLevelShop(Shops& s, Transform& place)
{
    Transform& a = area(s, place, "LevelShopArea");
    Transform& row = offerRow(s, a, "LevelOffers");
    LevelShopManager& m = s.levels;
    m.swerGroundLevelPrice = 2000;
    m.basementLevelPrice = 3500;
    // Black at alpha 0, fully clear, against the 0.72 alpha of kLocked that the overlays start
    // with.
    m.unlockColor = Color(0, 0, 0, 0);
    // Free, so the -1 is never passed to BuyLevel, and the price pieces stay null and are not
    // wired below.
    const LevelCard tuto = levelCard(s, row,
                                     {"TutorialOffer", "TUTORIAL", "Learn to hide, run and read the signs.",
                                      BuildIndex::Tutorial, Color(0.25f, 0.3f, 0.35f, 1), true, -1});
    // The last number must agree with the numbering BuyLevel uses, here and for the basement.
    const LevelCard sewer = levelCard(s, row,
                                      {"SewerOffer", "SEWER", "Wet tunnels under the town.", BuildIndex::Sewer,
                                       Color(0.2f, 0.3f, 0.2f, 1), false, 0});
    const LevelCard basement = levelCard(s, row,
                                         {"BasementOffer", "BASEMENT", "Something lives below the house.",
                                          BuildIndex::Basement, Color(0.35f, 0.2f, 0.15f, 1), false, 1});
    m.overlayTutoLevel = Ref<UiImage>(tuto.overlay);
    m.unlockImageTutoLevel = Ref<GameObject>(tuto.unlock);
    m.playTutoBtn = Ref<GameObject>(tuto.play);
    m.lockTutoObject = Ref<GameObject>(tuto.lock);
    m.overlaySwerLevel = Ref<UiImage>(sewer.overlay);
    m.purchaseSwerLevel = Ref<GameObject>(sewer.unlock);
    m.playeSwerLevelBtn = Ref<GameObject>(sewer.play);
    m.priceSwerLevel = Ref<GameObject>(sewer.priceImg);
    m.swerLevelPriceText = Ref<Label>(sewer.priceText);
    m.lockSwerObject = Ref<GameObject>(sewer.lock);
    m.overlayBasementLevel = Ref<UiImage>(basement.overlay);
    m.purchaseBasementLevel = Ref<GameObject>(basement.unlock);
    m.playeBasementLevelBtn = Ref<GameObject>(basement.play);
    m.priceBasementLevel = Ref<GameObject>(basement.priceImg);
    m.basementLevelPriceText = Ref<Label>(basement.priceText);
    m.lockBasementObject = Ref<GameObject>(basement.lock);
    // Built on the area rather than in the row, so the row's layout does not size it as a fourth
    // card.
    m.noCurrancyWarningUI = Ref<GameObject>(warning(s, a, "LevelNoCoinsWarning", "NOT ENOUGH COINS"));
    m.purshaceClip = gameSound(s.scene.runtime(), "jingle_win");
    m.cantPurshaceClip = gameSound(s.scene.runtime(), "connection_lost");
}

} // namespace hf::shops
