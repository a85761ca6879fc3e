#pragma once
// The enemy selection screen: the player picks one of the unlocked enemies,
// or none, for the generated maze; the choice goes to
// SpawnNPCManager::npcIndex and lasts until the process ends. The chosen
// enemy's figure is shown with its name, speed and vision.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <string_view>
#include <vector>

namespace hf
{

class Label;
class UiImage;
class UIAudioManager;

// What the screen tells of each enemy, in npcIndex order. The enemies' real
// values are tuned to match (the enemy templates).
struct EnemyCard
{
    std::string_view name;
    std::string_view speed;     // "Slow", "Normal" or "Fast"
    std::string_view vision;    // "Normal" or "High"
    std::string_view unlockKey; // empty: always available
};
extern const std::array<EnemyCard, 5> kEnemyCards;

class EnemiesSelectManager : public Component
{
    HF_COMPONENT(EnemiesSelectManager)
public:
    // Which enemy card is highlighted; written by the screen, read by nobody.
    static inline bool isCrazyUISelected = false;
    static inline bool isPrisonerUISelected = false;
    static inline bool isFatUISelected = false;
    static inline bool isMechanicsUISelected = false;
    static inline bool isButcherUISelected = false;

    Ref<GameObject> crazy, prisoner, fat, mechanics, butcher;
    Ref<UiImage> borderCrazyUI, borderPrisonerUI, borderFatUI, borderMechanicsUI, borderButcherUI;
    Ref<GameObject> selectBtnCrazyUI, selectBtnPrisonerUI, selectBtnFatUI, selectBtnMechanicsUI, selectBtnButcherUI;
    Ref<GameObject> selectedBtnCrazyUI, selectedBtnPrisonerUI, selectedBtnFatUI, selectedBtnMechanicsUI,
        selectedBtnButcherUI;
    Ref<UiImage> overlyaCrazyUI, overlyaPrisonerUI, overlyaFatUI, overlyaMechanicsUI, overlyaButcherUI;
    AudioClipRef crazyClip, prisonerClip, fatClip, mechanicsClip, butcherClip;

    Ref<Label> nameTxt, speedText, visionText;
    Ref<GameObject> continueBtn, selectText;
    Color overlayActiveColor{1, 1, 1, 0.0f};
    Color overlayInactiveColor{0, 0, 0, 0.35f};
    Color overlayUnPurshaceColor{0, 0, 0, 0.8f};
    Color borderInactiveColor{0.3f, 0.3f, 0.3f, 1};
    Color borderActiveColor{0.95f, 0.75f, 0.2f, 1};
    Ref<UIAudioManager> uIAudioManager;

    std::vector<Ref<UiImage>> bordersImgs;
    std::vector<Ref<UiImage>> overlays;
    std::vector<Ref<GameObject>> selectBtns;
    std::vector<Ref<GameObject>> selectedBtns;
    std::vector<Ref<GameObject>> modles;

    // -1 (no enemy) or 0 to 4.
    void SelectEnemy(int enemyIndex);
    void ResetScreen();

    void start() override;
    void update() override;

private:
    void setLabels(std::string_view name, std::string_view vision, std::string_view speed);
};

} // namespace hf
