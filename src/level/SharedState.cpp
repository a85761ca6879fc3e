/*
 * Puts the game's process-wide statics back to starting values and writes them, together with the
 * current level's fields, into a JSON state dump. installLevelDump registers one contributor per
 * runtime, which runs dumpSharedState and then dumpLevelState on the same object. The reset and
 * the dump are separate handwritten lists, so a new shared static has to be added to each list it
 * belongs in.
 */
#include "level/SharedState.h"

#include "cards/SoundCaptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Label.h"

#include <nlohmann/json.hpp>

namespace hf
{

namespace
{

// A handle as the path of the object it names, or null when absent.
template <class T>
nlohmann::json handle(const Ref<T>& ref)
{
    if (T* target = ref.get())
        return objectPath(target->gameObject());
    return nullptr;
}

// An unset label gives JSON null, which stays distinct from a label whose text is empty.
nlohmann::json text(const Ref<Label>& label)
{
    if (Label* l = label.get())
        return l->text();
    return nullptr;
}

} // namespace

// Statics outlive scenes and runtimes within one process, so without this a second run would begin
// with whatever the first one left behind.
void resetSharedState()
{
    // From here until a controller's next awake, GameManager::levelRuns returns false.
    GameManager::instance = nullptr;
    NPC_Behave::instance = nullptr;
    DeadAnimationsManager::instance = nullptr;
    SmothLookAtTarget::instance = nullptr;
    // Not a plain zeroing: moving starts switched off, looking starts switched on.
    FirstPersonController::canMove = false;
    MouseLook::canLook = true;
    MouseLook::xSensOption = 0.0f;
    MouseLook::ySensOption = 0.0f;
    SpeedUpItemManager::isSpeedUp = false;
    SpeedUpItemManager::isUseTheSpeedCard = false;
    MagnetAbility::isMagnet = false;
    // At 0, driftTowards leaves every item in place that is not exactly at the player's position,
    // so nothing is drawn in until a distance is set.
    MagnetAbility::pickDistance = 0.0f;
    SoundCaptions::forceOn = false;
    GamePlayUI::collectedCoinNum = 0;
    // These repeat the initial values in GameplayWaveSimulator.h and have to change together with
    // them.
    GameplayWaveSimulator::mazeSize = 2;
    GameplayWaveSimulator::maxTimeRandomItems = 3;
    GameplayWaveSimulator::isStart = true;
    LoadingManager::loadingSceneIndex = 0;
    SceneFlow::loadFailure.clear();
    SpawnNPCManager::npcIndex = 0;
    OptionManager::isVibrate = false;
    ButtonActiveManager::isActiveBtn = false;
    EnemiesSelectManager::isCrazyUISelected = false;
    EnemiesSelectManager::isPrisonerUISelected = false;
    EnemiesSelectManager::isFatUISelected = false;
    EnemiesSelectManager::isMechanicsUISelected = false;
    EnemiesSelectManager::isButcherUISelected = false;
}

// Covers what resetSharedState sets, apart from SoundCaptions::forceOn and SceneFlow::loadFailure.
void dumpSharedState(nlohmann::json& state)
{
    // The flat "Class.member" keys stay apart from the nested "GameManager" and "GamePlayUI"
    // objects that dumpLevelState adds.
    state["GameManager.instance"] = handle(GameManager::instance);
    state["NPC_Behave.instance"] = handle(NPC_Behave::instance);
    state["DeadAnimationsManager.instance"] = handle(DeadAnimationsManager::instance);
    state["SmothLookAtTarget.instance"] = handle(SmothLookAtTarget::instance);
    state["FirstPersonController.canMove"] = FirstPersonController::canMove;
    state["MouseLook.canLook"] = MouseLook::canLook;
    // Floats go through dumpFloat here and in dumpLevelState, so they share one form throughout
    // the dump.
    state["MouseLook.xSensOption"] = dumpFloat(MouseLook::xSensOption);
    state["MouseLook.ySensOption"] = dumpFloat(MouseLook::ySensOption);
    state["SpeedUpItemManager.isSpeedUp"] = SpeedUpItemManager::isSpeedUp;
    state["SpeedUpItemManager.isUseTheSpeedCard"] = SpeedUpItemManager::isUseTheSpeedCard;
    state["MagnetAbility.isMagnet"] = MagnetAbility::isMagnet;
    state["MagnetAbility.pickDistance"] = dumpFloat(MagnetAbility::pickDistance);
    state["GamePlayUI.collectedCoinNum"] = GamePlayUI::collectedCoinNum;
    state["GameplayWaveSimulator.mazeSize"] = GameplayWaveSimulator::mazeSize;
    state["GameplayWaveSimulator.maxTimeRandomItems"] = GameplayWaveSimulator::maxTimeRandomItems;
    state["GameplayWaveSimulator.isStart"] = GameplayWaveSimulator::isStart;
    state["LoadingManager.loadingSceneIndex"] = LoadingManager::loadingSceneIndex;
    state["SpawnNPCManager.npcIndex"] = SpawnNPCManager::npcIndex;
    state["OptionManager.isVibrate"] = OptionManager::isVibrate;
    state["ButtonActiveManager.isActiveBtn"] = ButtonActiveManager::isActiveBtn;
    state["EnemiesSelectManager.isCrazyUISelected"] = EnemiesSelectManager::isCrazyUISelected;
    state["EnemiesSelectManager.isPrisonerUISelected"] = EnemiesSelectManager::isPrisonerUISelected;
    state["EnemiesSelectManager.isFatUISelected"] = EnemiesSelectManager::isFatUISelected;
    state["EnemiesSelectManager.isMechanicsUISelected"] = EnemiesSelectManager::isMechanicsUISelected;
    state["EnemiesSelectManager.isButcherUISelected"] = EnemiesSelectManager::isButcherUISelected;
}

// Without a controller neither object is written, and without a HUD on the controller "GamePlayUI"
// is left out, so a reader has to treat both keys as optional.
void dumpLevelState(nlohmann::json& state)
{
    if (GameManager* gm = GameManager::instance.get())
    {
        // operator[] inserts the missing key as null, and the first assignment through the
        // reference turns it into an object.
        nlohmann::json& g = state["GameManager"];
        g["isGameStart"] = gm->isGameStart;
        g["isPlayerDead"] = gm->isPlayerDead;
        g["isPlayerWin"] = gm->isPlayerWin;
        g["isDeadStateDone"] = gm->isDeadStateDone;
        g["isCollectItems"] = gm->isCollectItems;
        g["docNumber"] = gm->docNumber;
        g["coinNumber"] = gm->coinNumber;
    }
    // The HUD is reached only through the controller; one that is in the scene but not set there
    // is not dumped.
    GamePlayUI* hud = nullptr;
    if (GameManager* gm = GameManager::instance.get())
        hud = gm->gamePlayUI.get();
    if (!hud)
        return;
    nlohmann::json& h = state["GamePlayUI"];
    h["collectedNum"] = hud->collectedNum;
    // Static, so the same number also appears under dumpSharedState's flat key.
    h["collectedCoinNum"] = GamePlayUI::collectedCoinNum;
    h["maxDocNum"] = hud->maxDocNum;
    h["maxCoinNum"] = hud->maxCoinNum;
    // The three progress values are those of the last fillResultScreens call and stand still once
    // the run has ended.
    h["progress"] = dumpFloat(hud->progress);
    h["maxProgress"] = dumpFloat(hud->maxProgress);
    h["playerGameProgress"] = dumpFloat(hud->playerGameProgress);
    // The label texts stand beside the raw counts, so a dump can show a label that lags behind its
    // number.
    h["countDocText"] = text(hud->countDocText);
    h["countCoinText"] = text(hud->countCoinText);
    h["timerText"] = text(hud->timerText);
    h["timerWinUI"] = text(hud->timerWinUI);
    h["timerDeadUI"] = text(hud->timerDeadUI);
    h["docCounterWinText"] = text(hud->docCounterWinText);
    h["docCounterDeadText"] = text(hud->docCounterDeadText);
    h["coinCounterWinText"] = text(hud->coinCounterWinText);
    h["coinCounterDeadText"] = text(hud->coinCounterDeadText);
    h["progressWinCount"] = text(hud->progressWinCount);
    h["progressDeadCount"] = text(hud->progressDeadCount);
    // False for a screen that is not set as well as for one that is hidden.
    h["winScreenActive"] = hud->winScreenUI && hud->winScreenUI->activeInHierarchy();
    h["deadScreenActive"] = hud->deadScreenUI && hud->deadScreenUI->activeInHierarchy();
}

namespace
{

// Marks a runtime whose dump already has the level's fields.
class LevelDumpInstalled : public RuntimeService
{};

} // namespace

void installLevelDump(Runtime& runtime)
{
    // A second call for the same runtime stops at the marker; otherwise another contributor would
    // write the same keys again in each dump.
    auto* registry = runtime.service<DumpRegistry>();
    if (!registry || runtime.service<LevelDumpInstalled>())
        return;
    // Added only once the registry is known to exist, so a call that came too early can be
    // repeated later.
    runtime.addService<LevelDumpInstalled>();
    // Captures nothing and reads the statics when a dump is made, so one registration serves every
    // later level.
    registry->addStateContributor([](nlohmann::json& state) {
        dumpSharedState(state);
        dumpLevelState(state);
    });
}

} // namespace hf
