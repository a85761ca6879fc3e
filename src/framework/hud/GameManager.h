#pragma once
// The framework's game manager: one per process run, kept across scene
// loads. Whenever a scene has loaded it finds the scene's player and
// interface and attaches the one to the other. A second one made by a later
// scene removes itself.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace hf
{
class Scene;
}

namespace Travane
{

class Player;
class PlayerSpawnPoints;
class UIManager;

class GameManager : public hf::Component
{
    HF_COMPONENT(GameManager)

public:
    hf::Ref<Travane::Player> CurrentPlayer;
    hf::Ref<Travane::UIManager> CurrentInterface;

    // Set in the scene: the names of the scenes StartGame loads.
    std::vector<std::string> m_GameScenes;

    void awake() override;
    void start() override;
    void update() override;

    // -1 reloads the active scene.
    void StartGame(int index);
    void SetPlayerPosition();
    hf::Vec3 GetSpawnPoint();
    hf::Quat GetSpawnRotation();
    void Quit();

private:
    void OnSceneLoaded();
    PlayerSpawnPoints* SpawnPoints() const;

    const hf::Scene* m_AttachedScene = nullptr;
    bool m_Duplicate = false;
};

} // namespace Travane
