// The card gift before a level: one panel per card kind, the one drawn
// shown with its claim button, over a dark screen with its caption.
#include "cards/CardGiftManager.h"
#include "content/frontend/shops/ShopPanels.h"
#include "frontend/CardShopManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hf::shops
{

void buildGiftScreen(Shops& s, Transform& canvas)
{
    // Each gift panel brings its dark screen and caption.
    Transform& t = ui::rect(s.scene, "GiftScreen", canvas, ui::fill()).transform();
    CardGiftManager& g = s.gift;
    struct Kind
    {
        const char* object;
        const char* title;
        Color tint;
        Ref<GameObject>* field;
    };
    const Kind kinds[] = {{"SpeedUpGift", "SPEED-UP", Color(0.2f, 0.5f, 0.8f, 1), &g.speedUpGiftCard},
                          {"MagnetGift", "MAGNET", Color(0.75f, 0.2f, 0.2f, 1), &g.magnetGiftCard},
                          {"InvisibleGift", "INVISIBILITY", Color(0.45f, 0.4f, 0.7f, 1), &g.invisibleGiftCard},
                          {"DocumentGift", "DOCUMENTS", Color(0.8f, 0.75f, 0.55f, 1), &g.docGiftCard}};
    Ref<CardShopManager> cards(s.cards);
    for (int i = 0; i < 4; ++i)
    {
        const Kind& k = kinds[i];
        UiImage& screen = ui::panel(s.scene, k.object, t, ui::fill(), Color(0, 0, 0, 0.9f));
        Transform& c = ui::panel(s.scene, std::string(k.object) + "Card", screen.transform(),
                                 ui::at({0.5f, 0.5f}, {0, -40}, {420, 480}), kCard)
                           .transform();
        ui::label(s.scene, std::string(k.object) + "Caption", screen.transform(),
                  ui::at({0.5f, 1}, {0, -110}, {1000, 80}), "A FREE CARD FOR THE ROAD",
                  {.size = 54.0f, .color = ui::kGold, .bold = true});
        ui::panel(s.scene, std::string(k.object) + "Art", c, ui::at({0.5f, 1}, {0, -150}, {300, 220}), k.tint);
        ui::label(s.scene, std::string(k.object) + "Title", c, ui::at({0.5f, 1}, {0, -310}, {400, 60}), k.title,
                  {.size = 44.0f, .color = ui::kInk, .bold = true});
        ui::button(s.scene, std::string(k.object) + "Claim", c, ui::at({0.5f, 0}, {0, 70}, {300, 84}), "TAKE IT",
                   s.clicked([cards, i] {
                       if (cards)
                           cards->GiftCard(i);
                   }),
                   {.back = ui::kBlood});
        screen.gameObject().setActive(false);
        *k.field = Ref<GameObject>(screen.gameObject());
    }
    // Hidden when there is nothing to give, as the loading scene starts.
    g.textFreeGift = Ref<GameObject>(t.gameObject());
}

} // namespace hf::shops
