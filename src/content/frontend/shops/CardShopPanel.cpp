// The card shop: the four ability cards with what each costs and how many
// are held, and the two warnings of a refused purchase.
#include "content/frontend/shops/ShopPanels.h"
#include "content/sounds/GameSounds.h"
#include "frontend/CardShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hf::shops
{

namespace
{

// One row of the table in buildCardShop. The two Ref pointers aim at fields of the
// CardShopManager, which cardOffer fills with the labels it makes.
struct CardOffer
{
    const char* object;
    const char* title;
    const char* what;
    int price;
    Color tint;
    Ref<Label>* priceText;
    Ref<Label>* countText;
};

// Builds one card and stores its price and count labels through the pointers in `o`. The strings
// of `o` are used during the call and the click handler keeps just `index`, so the table may be a
// local of the caller.
void cardOffer(Shops& s, Transform& row, int index, const CardOffer& o)
{
    UiImage& back = ui::panel(s.scene, o.object, row, {}, kCard);
    Transform& t = back.transform();
    ui::panel(s.scene, std::string(o.object) + "Art", t, ui::at({0.5f, 1}, {0, -100}, {170, 150}), o.tint);
    ui::label(s.scene, std::string(o.object) + "Title", t, ui::at({0.5f, 1}, {0, -210}, {225, 50}), o.title,
              {.size = 30.0f, .color = ui::kInk, .bold = true});
    ui::label(s.scene, std::string(o.object) + "What", t, ui::at({0.5f, 1}, {0, -275}, {215, 80}), o.what,
              {.size = 22.0f, .color = ui::kDim, .wrap = true});
    Label& count = ui::label(s.scene, std::string(o.object) + "Count", t, ui::at({0.5f, 0}, {0, 190}, {225, 44}), "0",
                             {.size = 34.0f, .color = ui::kInk});
    // Has the same place and size as the count above it, and is aligned left so that caption and
    // number share one line.
    ui::label(s.scene, std::string(o.object) + "CountCaption", t, ui::at({0.5f, 0}, {0, 190}, {225, 44}), "HELD",
              {.size = 22.0f, .align = TextAlign::MiddleLeft, .color = ui::kDim});
    // Starts empty: the text is left to the holder of the Ref stored through o.priceText.
    Label& price = ui::label(s.scene, std::string(o.object) + "Price", t, ui::at({0.5f, 0}, {0, 135}, {225, 50}), "",
                             {.size = 38.0f, .color = Color(1, 1, 1, 1), .bold = true});
    Ref<CardShopManager> shop(s.cards);
    // The index is captured by value and is what BuyCard receives, so it must match the manager's
    // numbering of the cards.
    ui::button(s.scene, std::string(o.object) + "Buy", t, ui::at({0.5f, 0}, {0, 60}, {200, 76}), "BUY",
               s.clicked([shop, index] {
                   if (shop)
                       shop->BuyCard(index);
               }),
               {.back = ui::kBlood});
    *o.priceText = Ref<Label>(price);
    *o.countText = Ref<Label>(count);
}

} // namespace

void buildCardShop(Shops& s, Transform& place)
{
    Transform& a = area(s, place, "CardShopArea");
    Transform& row = offerRow(s, a, "CardOffers");
    CardShopManager& c = s.cards;
    c.speedUpCardPrice = 300;
    c.magnetCardPrice = 1500;
    c.invisibleCardPrice = 2000;
    c.docCardPrice = 2500;
    // The position in this table is the index given to BuyCard: 0 speed-up, 1 magnet, 2
    // invisibility, 3 documents. Reordering the entries changes what each BUY button asks for, not
    // just the layout.
    const CardOffer offers[] = {
        {"SpeedUpCardOffer", "SPEED-UP", "Run faster for a while.", c.speedUpCardPrice, Color(0.2f, 0.5f, 0.8f, 1),
         &c.speedUpCardPriceText, &c.speedUpCountText},
        {"MagnetCardOffer", "MAGNET", "Coins nearby fly to you.", c.magnetCardPrice, Color(0.75f, 0.2f, 0.2f, 1),
         &c.magnetCardPriceText, &c.magnetCountText},
        {"InvisibleCardOffer", "INVISIBILITY", "The enemy cannot see you.", c.invisibleCardPrice,
         Color(0.45f, 0.4f, 0.7f, 1), &c.invisibleCardPriceText, &c.invisibleCountText},
        {"DocumentCardOffer", "DOCUMENTS", "Shows where the documents lie.", c.docCardPrice,
         Color(0.8f, 0.75f, 0.55f, 1), &c.docCardPriceText, &c.docCountText},
    };
    // The bound is written out, so it has to change along with the number of entries.
    for (int i = 0; i < 4; ++i)
        cardOffer(s, row, i, offers[i]);
    // The 5 is plain text: nothing in this function passes a limit to the manager, so a changed
    // limit needs a changed message too.
    c.maxCardUI = Ref<GameObject>(warning(s, a, "MaxCardsWarning", "YOU HOLD 5 OF THIS CARD ALREADY"));
    c.noEnoughCurrancyUI = Ref<GameObject>(warning(s, a, "CardNoCoinsWarning", "NOT ENOUGH COINS"));
    Runtime& rt = s.scene.runtime();
    // Both refusals, too many cards and too few coins, share one sound.
    c.maxCardSound = gameSound(rt, "connection_lost");
    c.noCurrancyClip = gameSound(rt, "connection_lost");
    c.purchaseCardClip = gameSound(rt, "jingle_win");
}

} // namespace hf::shops
