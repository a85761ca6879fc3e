/*
 * Keeps one manager alive across scene loads and ties the active scene's player to its interface.
 * awake settles which manager stays, start attaches to the first scene, and update compares the
 * active scene with the last attached one to notice a load. OnSceneLoaded refreshes CurrentPlayer
 * and CurrentInterface, which the spawn methods then rely on.
 */
#include "framework/hud/GameManager.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/hud/PlayerSpawnPoints.h"
#include "framework/hud/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace Travane
{

namespace
{
// Squared length below which a spawn point counts as the origin: 1e-10 is a distance of 0.00001.
constexpr float ZeroSquared = 1e-10f;

void HideAndLockCursor(hf::Runtime& runtime)
{
    if (hf::Input* input = runtime.service<hf::Input>())
    {
        input->setCursorLockState(hf::CursorLockMode::Locked);
        input->setCursorVisible(false);
    }
}
} // namespace

void GameManager::awake()
{
    GameManager* first = FrameworkContext::Of(*this).Find<GameManager>();
    if (first && first != this)
    {
        // The flag makes start and update do nothing on this object, should they still be called
        // after the destroy request. Returning here also keeps the duplicate from being marked to
        // survive loads.
        m_Duplicate = true;
        scene().destroy(gameObject());
        return;
    }
    scene().dontDestroyOnLoad(gameObject());
}

void GameManager::start()
{
    if (!m_Duplicate)
        OnSceneLoaded();
}

// The runtime tells no one of loads: a new active scene is one.
void GameManager::update()
{
    const hf::Scene* active = runtime().scenes().activeScene();
    if (!m_Duplicate && active && active != m_AttachedScene)
        OnSceneLoaded();
}

void GameManager::OnSceneLoaded()
{
    hf::Scene* active = runtime().scenes().activeScene();
    // Recorded before the lookups, so update attaches once per scene even when that scene has no
    // player or interface.
    m_AttachedScene = active;
    if (!active)
        return;
    CurrentPlayer = hf::Ref<Travane::Player>(active->findObjectOfType<Travane::Player>(true));
    CurrentInterface = hf::Ref<Travane::UIManager>(active->findObjectOfType<Travane::UIManager>(true));
    // The player may be null here, in a scene with an interface but no player.
    if (CurrentInterface)
        CurrentInterface->AttachToPlayer(CurrentPlayer.get());
}

void GameManager::StartGame(int index)
{
    HideAndLockCursor(runtime());
    hf::SceneManager& scenes = runtime().scenes();
    // -1 loads the active scene again by its name. Other indexes pick from m_GameScenes, and one
    // outside the list loads nothing.
    if (index == -1)
    {
        if (const hf::Scene* active = scenes.activeScene())
            scenes.loadSceneAsync(active->name());
        return;
    }
    if (index >= 0 && index < int(m_GameScenes.size()))
        scenes.loadSceneAsync(m_GameScenes[size_t(index)]);
}

void GameManager::SetPlayerPosition()
{
    if (Travane::Player* player = CurrentPlayer.get())
        player->transform().setPositionAndRotation(GetSpawnPoint(), GetSpawnRotation());
}

// The manager lives outside the loaded scenes: the spawn points are the active scene's.
PlayerSpawnPoints* GameManager::SpawnPoints() const
{
    const hf::Scene* active = runtime().scenes().activeScene();
    return active ? active->findObjectOfType<PlayerSpawnPoints>() : nullptr;
}

// Falls back to the player's present position, or the origin without a player. A pick at the
// origin is taken as no pick, so a spawn point placed at (0, 0, 0) leaves the player where it is.
hf::Vec3 GameManager::GetSpawnPoint()
{
    Travane::Player* player = CurrentPlayer.get();
    hf::Vec3 point = player ? player->transform().position() : hf::Vec3{};
    if (PlayerSpawnPoints* spawns = SpawnPoints())
        if (const hf::Vec3 pick = spawns->GetRandomSpawnPoint(); pick.sqrLength() >= ZeroSquared)
            point = pick;
    return point;
}

hf::Quat GameManager::GetSpawnRotation()
{
    if (PlayerSpawnPoints* spawns = SpawnPoints())
        return spawns->GetRandomRotation();
    Travane::Player* player = CurrentPlayer.get();
    return player ? player->transform().rotation() : hf::Quat::identity();
}

void GameManager::Quit() { runtime().requestQuit(); }

} // namespace Travane
