#pragma once
// The menu's shops: coins and free rewards, cards, enemies with the choice
// of the maze's enemy, and levels, each built into the place the menu keeps
// for it, and the card gift screen that comes before a level.
#include "platform/core/Ref.h"

namespace hf
{

class MenuNavigationManager;
class Scene;
class Transform;
class UIAudioManager;
struct LinkList;

struct ShopPlaces
{
    Transform& coins;
    Transform& cards;
    Transform& enemies;
    Transform& levels;
    Transform& canvas; // the gift screen goes on it, above the panels
};

void buildMenuShops(Scene& scene, const ShopPlaces& places, Ref<UIAudioManager> sounds, Ref<MenuNavigationManager> nav,
                    const LinkList& links);

} // namespace hf
