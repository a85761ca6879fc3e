/*
 * Runs the selection screen over parallel lists indexed like kEnemyCards: borders, overlays,
 * buttons and figures. start() fills the lists and resets the look; SelectEnemy() resets again,
 * highlights one entry and hands its index to SpawnNPCManager::npcIndex. update() then corrects
 * the result every frame, hiding the select button and repainting the overlay of enemies whose
 * unlock key is absent.
 */
#include "frontend/EnemiesSelectManager.h"

#include "frontend/ProgressKeys.h"
#include "frontend/ShopWarning.h"
#include "frontend/UIAudioManager.h"
#include "generation/SpawnNPCManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace hf
{

const std::array<EnemyCard, 5> kEnemyCards{{
    {"Crazy", "Normal", "Normal", {}},
    {"Prisoner", "Fast", "Normal", progress::EnemyTwo.name},
    {"FATMAN", "Slow", "High", progress::EnemyThree.name},
    {"Mechanics", "Fast", "Normal", progress::EnemyFour.name},
    {"Butcher", "Fast", "High", progress::EnemyFive.name},
}};

namespace
{

void paint(const Ref<UiImage>& image, Color color)
{
    if (image)
        image->color = color;
}

void setText(const Ref<Label>& label, const std::string& text)
{
    if (label)
        label->setText(text);
}

} // namespace

void EnemiesSelectManager::start()
{
    // The five lists must keep the order of kEnemyCards, since one index addresses all of them.
    // They are filled before ResetScreen(), which skips entries that a list lacks.
    bordersImgs = {borderCrazyUI, borderPrisonerUI, borderFatUI, borderMechanicsUI, borderButcherUI};
    overlays = {overlyaCrazyUI, overlyaPrisonerUI, overlyaFatUI, overlyaMechanicsUI, overlyaButcherUI};
    selectBtns = {selectBtnCrazyUI, selectBtnPrisonerUI, selectBtnFatUI, selectBtnMechanicsUI, selectBtnButcherUI};
    selectedBtns = {selectedBtnCrazyUI, selectedBtnPrisonerUI, selectedBtnFatUI, selectedBtnMechanicsUI,
                    selectedBtnButcherUI};
    modles = {crazy, prisoner, fat, mechanics, butcher};
    ResetScreen();
}

// Vision comes before speed here, the reverse of EnemyCard's fields, and with all three being
// string_view a swapped call would still compile.
void EnemiesSelectManager::setLabels(std::string_view name, std::string_view vision, std::string_view speed)
{
    setText(nameTxt, "NAME : " + std::string(name));
    setText(visionText, "VISON : " + std::string(vision));
    setText(speedText, "SPEED : " + std::string(speed));
}

// Leaves npcIndex alone, so an earlier choice stays in force even while the screen shows nothing
// picked.
void EnemiesSelectManager::ResetScreen()
{
    for (size_t i = 0; i < kEnemyCards.size(); ++i)
    {
        if (i < bordersImgs.size())
            paint(bordersImgs[i], borderInactiveColor);
        if (i < selectBtns.size())
            shopui::setShown(selectBtns[i], true);
        if (i < selectedBtns.size())
            shopui::setShown(selectedBtns[i], false);
        if (i < overlays.size())
            paint(overlays[i], overlayInactiveColor);
        if (i < modles.size())
            shopui::setShown(modles[i], false);
    }
    setLabels("???", "???", "???");
    shopui::setShown(continueBtn, false);
    shopui::setShown(selectText, true);
    isCrazyUISelected = isPrisonerUISelected = isFatUISelected = isMechanicsUISelected = isButcherUISelected = false;
}

void EnemiesSelectManager::SelectEnemy(int enemyIndex)
{
    // Clears the old highlight first, so at most one card looks chosen.
    ResetScreen();
    if (enemyIndex >= 0 && enemyIndex < int(kEnemyCards.size()))
    {
        const size_t i = size_t(enemyIndex);
        if (i < bordersImgs.size())
            paint(bordersImgs[i], borderActiveColor);
        if (i < selectBtns.size())
            shopui::setShown(selectBtns[i], false);
        if (i < selectedBtns.size())
            shopui::setShown(selectedBtns[i], true);
        if (i < overlays.size())
            paint(overlays[i], overlayActiveColor);
        if (i < modles.size())
            shopui::setShown(modles[i], true);
        const EnemyCard& card = kEnemyCards[i];
        setLabels(card.name, card.vision, card.speed);
        const AudioClipRef clips[] = {crazyClip, prisonerClip, fatClip, mechanicsClip, butcherClip};
        if (uIAudioManager)
            uIAudioManager->TriggerUISound(clips[i]);
        bool* flags[] = {&isCrazyUISelected, &isPrisonerUISelected, &isFatUISelected, &isMechanicsUISelected,
                         &isButcherUISelected};
        *flags[i] = true;
        SpawnNPCManager::npcIndex = enemyIndex;
    }
    else if (enemyIndex == -1)
        SpawnNPCManager::npcIndex = -1;
    // Reached for every index: -1 highlights nothing but still brings up the continue button, and
    // another out-of-range value leaves npcIndex unchanged.
    shopui::setShown(continueBtn, true);
    shopui::setShown(selectText, false);
}

void EnemiesSelectManager::update()
{
    const auto* prefs = runtime().service<PreferencesStore>();
    // Starts at 1 because the first enemy has an empty key and is available without one. Running
    // each frame hides again what ResetScreen() shows, and picks up a key written while the screen
    // is open. Without preferences, enemies 1 to 4 all look locked.
    for (size_t i = 1; i < kEnemyCards.size(); ++i)
        if (!prefs || !prefs->hasKey(kEnemyCards[i].unlockKey))
        {
            if (i < selectBtns.size())
                shopui::setShown(selectBtns[i], false);
            if (i < overlays.size())
                paint(overlays[i], overlayUnPurshaceColor);
        }
}

} // namespace hf
