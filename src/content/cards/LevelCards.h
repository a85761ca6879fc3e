#pragma once
// The ability cards of a level scene: the card panel with a card per kind
// (its count, a use and a reward button), the icons of the running
// abilities with their seconds left, the level's magnet, invisibility,
// reveal and a speed-up that serves the card requests, and the sound
// captions with the enemy marker. Build it before the layout's contents, so
// the card requests are served before any pick-up sees them.
//
//   LevelCards cards = buildLevelCards(scene, {.canvas = &hudCanvas, .playPanel = &playPanel,
//                                              .listener = &camera, .controller = &fpc});
//   gameManager.speedUpAbilityNotificationIcon = Ref<GameObject>(cards.speedUpIcon);
namespace hf
{

class CardsInventoryManager;
class FirstPersonController;
class GameObject;
class InvisibleCardManager;
class MagnetAbility;
class Scene;
class ShowDocsManager;
class SoundCaptions;
class SpeedUpItemManager;
class Transform;

struct LevelCardsSetup
{
    Transform* canvas = nullptr;    // the HUD's canvas: the captions and the marker
    Transform* playPanel = nullptr; // shown while the level is played: the cards and the icons
    Transform* listener = nullptr;  // the player's camera
    FirstPersonController* controller = nullptr;
};

struct LevelCards
{
    CardsInventoryManager* panel = nullptr;
    MagnetAbility* magnet = nullptr;
    InvisibleCardManager* invisible = nullptr;
    ShowDocsManager* reveal = nullptr;
    SpeedUpItemManager* speedUpCards = nullptr;
    // Shown by the level's controller while a speed-up runs.
    GameObject* speedUpIcon = nullptr;
    SoundCaptions* captions = nullptr;
};

LevelCards buildLevelCards(Scene& scene, const LevelCardsSetup& setup);

} // namespace hf
