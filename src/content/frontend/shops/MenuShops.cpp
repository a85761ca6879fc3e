/*
 * Creates the shop managers on one "Shops" object, links them to each other and has every panel
 * built into its place in the menu. The Shops struct carries the managers, sounds and links
 * through the builders, and the small helpers here make the pieces the panels share. It is a local
 * of buildMenuShops and is gone before a button is pressed, so callbacks must capture Refs or
 * copies and never the struct itself.
 */
#include "content/frontend/shops/MenuShops.h"

#include "cards/CardGiftManager.h"
#include "content/frontend/shops/ShopPanels.h"
#include "content/sounds/GameSounds.h"
#include "frontend/CardShopManager.h"
#include "frontend/EnemiesSelectManager.h"
#include "frontend/EnemyShopManager.h"
#include "frontend/LevelShopManager.h"
#include "frontend/LoadingManager.h"
#include "frontend/MenuNavigationManager.h"
#include "frontend/SceneFlow.h"
#include "frontend/ShopManager.h"
#include "frontend/UIAudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hf
{

namespace shops
{

// Wraps an action in a handler that plays the click first. `action` must not be empty, since
// calling an empty std::function throws.
std::function<void()> Shops::clicked(std::function<void()> action) const
{
    // Copies the two members instead of capturing `this`, which would dangle once the build is
    // over.
    return [s = sounds, c = click, action] {
        if (s)
            s->TriggerUISound(c);
        // Outside the test, so the action runs even when there is no sound manager.
        action();
    };
}

// On a press the order is click, level index, gift screen. The index is stored before the screen
// opens, so it is already there whichever way the player leaves the gift.
std::function<void()> Shops::playThroughGift(int buildIndex) const
{
    Ref<CardGiftManager> g(gift);
    return clicked([g, buildIndex] {
        // The loading scene goes on to this level once the gift is taken or skipped.
        LoadingManager::SetLoadLevelIndex(buildIndex);
        if (g)
            g->ShowGiftCardUI();
    });
}

// The balance label takes its name from the area, as in "LevelShopAreaBalance".
Transform& area(Shops& s, Transform& place, const std::string& name)
{
    Transform& a = ui::rect(s.scene, name, place, ui::at({0.5f, 0.5f}, {}, {1000, 620})).transform();
    balanceLabel(s, a, name + "Balance", ui::at({1, 1}, {0, 0}, {420, 50}, {1, 1}));
    return a;
}

// At 540 high in an area of 620 it leaves 80 at the top, enough for the balance line of 50. Three
// cards with two gaps of 20 share the remaining 960, 320 each.
Transform& offerRow(Shops& s, Transform& area, const std::string& name)
{
    return ui::row(s.scene, name, area, ui::at({0.5f, 0}, {0, 0}, {1000, 540}, {0.5f, 0}),
                   {.spacing = 20,
                    .controlChildWidth = true,
                    .controlChildHeight = true,
                    .expandChildWidth = true,
                    .expandChildHeight = true})
        .transform();
}

// Caption and number share one place, the first aligned left and the second right, so `place` must
// be wide enough for both.
Label& balanceLabel(Shops& s, Transform& parent, const std::string& name, const ui::Place& place)
{
    ui::label(s.scene, name + "Caption", parent, place, "COINS",
              {.size = 30.0f, .align = TextAlign::MiddleLeft, .color = ui::kDim});
    Label& l = ui::label(s.scene, name, parent, place, "0",
                         {.size = 40.0f, .align = TextAlign::MiddleRight, .color = ui::kGold, .bold = true});
    // Appended, not assigned: each call adds one more label to the coin shop's list.
    s.coins.playercoinText.push_back(Ref<Label>(l));
    return l;
}

GameObject& warning(Shops& s, Transform& parent, const std::string& name, const std::string& text)
{
    UiImage& back =
        ui::panel(s.scene, name, parent, ui::at({0.5f, 0.5f}, {0, 40}, {760, 120}), Color(0.3f, 0.03f, 0.03f, 0.97f));
    ui::label(s.scene, name + "Text", back.transform(), ui::fill(10), text,
              {.size = 38.0f, .color = ui::kInk, .bold = true, .wrap = true});
    // Switches off the panel object, and the text goes with it as its child.
    back.gameObject().setActive(false);
    return back.gameObject();
}

UiImage& shade(Shops& s, Transform& parent, const std::string& name, const ui::Place& place, Color color)
{
    return ui::image(s.scene, name, parent, place, color, 0, false);
}

} // namespace shops

void buildMenuShops(Scene& scene, const ShopPlaces& places, Ref<UIAudioManager> sounds, Ref<MenuNavigationManager> nav,
                    const LinkList& links)
{
    Runtime& rt = scene.runtime();
    GameObject& object = scene.createObject("Shops");
    // The values follow the order of the members in Shops; a member added or moved there must be
    // added or moved here too.
    shops::Shops s{scene,
                   object.addComponent<ShopManager>(),
                   object.addComponent<CardShopManager>(),
                   object.addComponent<EnemyShopManager>(),
                   object.addComponent<LevelShopManager>(),
                   object.addComponent<EnemiesSelectManager>(),
                   object.addComponent<CardGiftManager>(),
                   sounds,
                   nav,
                   links,
                   gameSound(rt, "beep_countdown")};
    // The gift manager is not among the five that receive the sounds.
    s.coins.uIAudioManager = s.cards.uIAudioManager = s.enemies.uIAudioManager = s.levels.uIAudioManager =
        s.select.uIAudioManager = sounds;
    // The three other shops point at the one coin shop, so they share a single balance.
    s.cards.shop = s.enemies.shop = s.levels.shop = Ref<ShopManager>(s.coins);
    s.gift.cards = Ref<CardShopManager>(s.cards);
    shops::buildCoinShop(s, places.coins);
    shops::buildCardShop(s, places.cards);
    shops::buildEnemyShop(s, places.enemies);
    shops::buildLevelShop(s, places.levels);
    // The gift screen and the coin feedback go on the canvas itself, not inside one shop's place.
    shops::buildGiftScreen(s, places.canvas);
    shops::buildCoinFeedback(s, places.canvas);
}

} // namespace hf
