#pragma once
// The blackboard: every process-wide static and singleton handle the game's
// components meet on, gathered in one include. Each field is a static member
// of its owner class (declared in the owner's header, which later work
// completes); values survive scene loads and are never stored. A handle to
// an object of a scene that has been unloaded tests as absent.
//
//   handle / field                           at start  written by
//   GameManager::instance                    none      each level's controller, on creation
//   NPC_Behave::instance                     none      the enemy, on creation
//   DeadAnimationsManager::instance          none      the kill presentation, on creation
//   SmothLookAtTarget::instance              none      the kill view turn, on creation
//   FirstPersonController::canMove           false     the controller, on start
//   MouseLook::canLook                       true      controller start (true), kill (false)
//   MouseLook::xSensOption, ySensOption      0         the options screen
//   SpeedUpItemManager::isSpeedUp            false     speed-up; cleared when a level is created
//   SpeedUpItemManager::isUseTheSpeedCard    false     card use; cleared when a speed-up ends
//   MagnetAbility::isMagnet                  false     card use; cleared when a level is created
//   MagnetAbility::pickDistance              0         magnet: 1 on start, 8.5 while running
//   GamePlayUI::collectedCoinNum             0         the HUD: 0 on start, +1 per coin
//   GameplayWaveSimulator::mazeSize          2         difficulty steps
//   GameplayWaveSimulator::maxTimeRandomItems 3        difficulty steps
//   LoadingManager::loadingSceneIndex        0         scene flow
//   SceneFlow::loadFailure                   ""        a failed level load, for the menu
//   SpawnNPCManager::npcIndex                0         enemy selection (-1 none, 0..4)
//   written, never read: OptionManager::isVibrate, ButtonActiveManager::isActiveBtn,
//   EnemiesSelectManager::is*UISelected, GameplayWaveSimulator::isStart (true).
//
// Instance members other work reads through a handle or a scene reference:
// NPC_Behave::isKillPlayer, InvisibleCardManager::isInvisible,
// ShowDocsManager::isAllDocShowed.
#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SpeedUpItemManager.h"
#include "enemy/DeadAnimationsManager.h"
#include "enemy/NPC_Behave.h"
#include "enemy/SmothLookAtTarget.h"
#include "frontend/ButtonActiveManager.h"
#include "frontend/EnemiesSelectManager.h"
#include "frontend/LoadingManager.h"
#include "frontend/OptionManager.h"
#include "frontend/SceneFlow.h"
#include "generation/SpawnNPCManager.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "level/GameplayWaveSimulator.h"
#include "player/FirstPersonController.h"
#include "player/MouseLook.h"

#include <nlohmann/json_fwd.hpp>

namespace hf
{

class Runtime;

// Every field above back to its value at start, as a fresh process has it
// (tests run many levels in one process).
void resetSharedState();

// Writes the blackboard into a dump's "state" under the owners' names
// ("GameManager.instance", "MagnetAbility.pickDistance", ...), then the
// current level's GameManager and GamePlayUI fields ("GameManager", "GamePlayUI").
void dumpSharedState(nlohmann::json& state);
void dumpLevelState(nlohmann::json& state);
// Adds both to the runtime's DumpRegistry, once per runtime (nothing when
// it has no registry). Every level scene calls it when it is built; the
// contributors read only statics, so they stay valid across scene loads.
void installLevelDump(Runtime& runtime);

} // namespace hf
