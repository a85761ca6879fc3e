#pragma once
// What the shop panels share while they are built: the shop components, the
// sounds, and small builders of their common pieces.
#include "content/kit/Ui.h"
#include "frontend/FrontendTexts.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>

namespace hf
{

class CardGiftManager;
class CardShopManager;
class EnemiesSelectManager;
class EnemyShopManager;
class GameObject;
class Label;
class LevelShopManager;
class MenuNavigationManager;
class RectTransform;
class ShopManager;
class UiImage;
class UIAudioManager;

namespace shops
{

inline const Color kCard{0.1f, 0.09f, 0.085f, 0.96f};
inline const Color kTaken{0.22f, 0.22f, 0.22f, 0.96f};
inline const Color kGain{0.12f, 0.42f, 0.16f, 0.95f};
inline const Color kLocked{0, 0, 0, 0.72f};

struct Shops
{
    Scene& scene;
    ShopManager& coins;
    CardShopManager& cards;
    EnemyShopManager& enemies;
    LevelShopManager& levels;
    EnemiesSelectManager& select;
    CardGiftManager& gift;
    Ref<UIAudioManager> sounds;
    Ref<MenuNavigationManager> nav;
    LinkList links;
    AudioClipRef click;

    // The click, then `action`.
    std::function<void()> clicked(std::function<void()> action) const;
    // The gift screen, then the level `buildIndex` through the loading scene.
    std::function<void()> playThroughGift(int buildIndex) const;
};

// The 1000 x 620 area every panel is laid out in, centred in its place,
// with the balance along its top.
Transform& area(Shops& s, Transform& place, const std::string& name);
// The row of equal offer cards that fills the bottom of an area.
Transform& offerRow(Shops& s, Transform& area, const std::string& name);
// A label with the balance, kept up to date by the coin shop.
Label& balanceLabel(Shops& s, Transform& parent, const std::string& name, const ui::Place& place);
// A warning shown for a while by the shops; hidden at first.
GameObject& warning(Shops& s, Transform& parent, const std::string& name, const std::string& text);
// A flat square of `color` that lets presses through.
UiImage& shade(Shops& s, Transform& parent, const std::string& name, const ui::Place& place, Color color);

void buildCoinShop(Shops& s, Transform& place);
void buildCardShop(Shops& s, Transform& place);
void buildEnemyShop(Shops& s, Transform& place);
void buildLevelShop(Shops& s, Transform& place);
void buildGiftScreen(Shops& s, Transform& canvas);
void buildCoinFeedback(Shops& s, Transform& canvas);

} // namespace shops

} // namespace hf
