#include "frontend/LoadingManager.h"

#include "frontend/BuildIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/Slider.h"

#include <string>

namespace hf
{

namespace
{

void show(const Ref<GameObject>& object, bool on)
{
    if (object)
        object->setActive(on);
}

} // namespace

void LoadingManager::LaodLoadingScene() { runtime().scenes().loadScene(BuildIndex::Loading); }

void LoadingManager::update()
{
    const Input* input = runtime().service<Input>();
    if (isLoading || !input || !input->anyKeyDown())
        return;
    beginLoading();
}

void LoadingManager::beginLoading()
{
    show(tapanyKeyObj, false);
    show(loadingIcon, true);
    show(hintBgText, true);
    show(hintText, true);
    isLoading = true;
    startSequence(C_Load(), "Load");
}

// Loading itself would wait for a tap forever; a target that does not exist
// would leave the player on this screen. Both go to the menu instead.
int LoadingManager::target() const
{
    const SceneManager& scenes = runtime().scenes();
    if (loadingSceneIndex != BuildIndex::Loading && scenes.findScene(loadingSceneIndex))
        return loadingSceneIndex;
    const int fallback = scenes.findScene(BuildIndex::Menu) ? BuildIndex::Menu : BuildIndex::Launch;
    Log::warning("LoadingManager: no scene " + std::to_string(loadingSceneIndex) + " to load; loading scene " +
                 std::to_string(fallback) + " instead");
    return fallback;
}

Sequence LoadingManager::C_Load()
{
    load_ = runtime().scenes().loadSceneAsync(target());
    if (!load_)
        co_return;
    // The runtime switches scenes when the load completes; until then the
    // indicator follows its progress.
    while (load_->progress() < 1.0f && !load_->isDone())
    {
        progress_ = load_->progress();
        if (progressBar)
            progressBar->setValueWithoutNotify(100.0f * progress_);
        co_await EndOfFrame();
    }
    progress_ = 1.0f;
    if (progressBar)
        progressBar->setValueWithoutNotify(100.0f);
}

} // namespace hf
