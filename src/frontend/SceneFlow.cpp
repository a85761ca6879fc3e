/*
 * Routes scene changes and deals with those that fail. LoadScene leaves its target in
 * LoadingManager::loadingSceneIndex, and LoadFailed compares the failed index with that value to
 * tell a scene reached through the loading scene from one started directly.
 */
#include "frontend/SceneFlow.h"

#include "frontend/LoadingManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"

namespace hf
{

void SceneFlow::LoadScene(Runtime& runtime, int buildIndex)
{
    SceneManager& scenes = runtime.scenes();
    if (scenes.findScene(BuildIndex::Loading))
    {
        LoadingManager::loadingSceneIndex = buildIndex;
        scenes.loadScene(BuildIndex::Loading);
        return;
    }
    scenes.loadScene(buildIndex);
}

int SceneFlow::MenuIndex(Runtime& runtime)
{
    return runtime.scenes().findScene(BuildIndex::Menu) ? BuildIndex::Menu : BuildIndex::Launch;
}

void SceneFlow::LoadFailed(Runtime& runtime, int buildIndex, std::string message)
{
    Log::error(message);
    // The menu is excluded because going back to a menu that cannot be built would fail again,
    // without end.
    const bool chosenInMenu = buildIndex >= 0 && buildIndex != BuildIndex::Menu &&
                              buildIndex == LoadingManager::loadingSceneIndex &&
                              runtime.scenes().findScene(BuildIndex::Menu);
    if (!chosenInMenu)
    {
        runtime.requestQuit(std::move(message));
        return;
    }
    loadFailure = std::move(message);
    runtime.scenes().loadScene(BuildIndex::Menu);
}

} // namespace hf
