/*
 * Turns load requests into changes of the active scene. loadScene() only notes its target in
 * pending_ and loadSceneAsync() queues an operation; applyPendingLoad() later acts on them with at
 * most one activation per call, while loadSceneNow() activates directly. Requests hold raw
 * pointers into scenes_, so that list must not reallocate. The persistent scene is untouched by
 * activation and is unloaded only by unloadAll().
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace hf
{

SceneManager::SceneManager(Runtime& runtime)
    : runtime_(runtime), persistent_(std::make_unique<Scene>(runtime, "DontDestroyOnLoad", -1))
{}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::registerScene(SceneInfo info)
{
    if (findScene(info.name))
    {
        Log::error("scene '" + info.name + "' is registered twice");
        return;
    }
    // Negative indexes are exempt, so any number of scenes may be reachable by name only.
    if (info.buildIndex >= 0 && findScene(info.buildIndex))
    {
        Log::error("build index " + std::to_string(info.buildIndex) + " is registered twice");
        return;
    }
    // Keep pointers into the list stable: reserve generously once.
    if (scenes_.capacity() == 0)
        scenes_.reserve(64);
    // Refuses the scene instead of growing, since a reallocation would leave pending_ and the
    // queued async loads pointing at freed memory.
    if (scenes_.size() == scenes_.capacity())
    {
        Log::error("too many scenes registered");
        return;
    }
    scenes_.push_back(std::move(info));
}

const SceneInfo* SceneManager::findScene(std::string_view name) const
{
    for (auto& s : scenes_)
        if (s.name == name)
            return &s;
    return nullptr;
}

const SceneInfo* SceneManager::findScene(int buildIndex) const
{
    // Without this test, a lookup of -1 would return the first scene that is registered by name
    // only.
    if (buildIndex < 0)
        return nullptr;
    for (auto& s : scenes_)
        if (s.buildIndex == buildIndex)
            return &s;
    return nullptr;
}

int SceneManager::sceneCountInBuild() const
{
    return int(std::count_if(scenes_.begin(), scenes_.end(), [](auto& s) { return s.buildIndex >= 0; }));
}

namespace
{
const SceneInfo* require(const SceneInfo* info, const std::string& what)
{
    if (!info)
        Log::error("no scene " + what + " is registered");
    return info;
}
} // namespace

bool SceneManager::loadScene(int buildIndex)
{
    // The last request before the end of the frame wins. An unknown index stores null, which also
    // drops an earlier request.
    pending_ = require(findScene(buildIndex), "with build index " + std::to_string(buildIndex));
    return pending_ != nullptr;
}

bool SceneManager::loadScene(std::string_view name)
{
    pending_ = require(findScene(name), "named '" + std::string(name) + "'");
    return pending_ != nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex)
{
    // The caller gets an operation even for an unknown scene. That one is not queued, so its
    // progress stays at 0 and isDone() stays false.
    auto op = std::make_shared<AsyncOperation>();
    if (const SceneInfo* info = require(findScene(buildIndex), "with build index " + std::to_string(buildIndex)))
        async_.push_back({info, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name)
{
    auto op = std::make_shared<AsyncOperation>();
    if (const SceneInfo* info = require(findScene(name), "named '" + std::string(name) + "'"))
        async_.push_back({info, op});
    return op;
}

bool SceneManager::loadSceneNow(std::string_view name)
{
    // The old scene and its objects are gone when this returns, so code belonging to them must not
    // call it. Requests already pending or queued are kept.
    const SceneInfo* info = require(findScene(name), "named '" + std::string(name) + "'");
    if (info)
        activate(*info);
    return info != nullptr;
}

bool SceneManager::loadSceneNow(int buildIndex)
{
    const SceneInfo* info = require(findScene(buildIndex), "with build index " + std::to_string(buildIndex));
    if (info)
        activate(*info);
    return info != nullptr;
}

int SceneManager::activeSceneIndex() const { return active_ ? active_->buildIndex() : -1; }

void SceneManager::applyPendingLoad()
{
    // Asynchronous loads advance one step a frame; the build itself happens
    // at activation, so a load that is never allowed costs nothing.
    for (size_t i = 0; i < async_.size();)
    {
        AsyncLoad& load = async_[i];
        AsyncOperation& op = *load.op;
        // With framesLeft_ at 3, successive calls report 0.3, 0.6 and 0.9, and the fourth may
        // activate. The cap stops float rounding from passing 0.9.
        if (op.framesLeft_ > 0)
        {
            --op.framesLeft_;
            op.progress_ = std::min(0.9f, op.progress_ + 0.3f);
            ++i;
            continue;
        }
        // An ordinary load goes first, and a ready asynchronous one waits for a later frame.
        if (!op.allowSceneActivation || pending_)
        {
            ++i;
            continue;
        }
        // `load` and `op` refer into async_ and do not survive the erase, so what is still needed
        // is copied out. Erasing before activation also lets the scene's build queue new loads.
        const SceneInfo* info = load.info;
        auto opRef = load.op;
        async_.erase(async_.begin() + long(i));
        activate(*info);
        opRef->progress_ = 1.0f;
        opRef->done_ = true;
        return; // one scene change a frame
    }
    // pending_ is emptied before activation, so a loadScene() made while the new scene builds is
    // kept for the next frame.
    if (const SceneInfo* info = std::exchange(pending_, nullptr))
        activate(*info);
}

void SceneManager::activate(const SceneInfo& info)
{
    if (active_)
    {
        active_->unload();
        active_.reset();
    }
    // Set before the build runs, so code called from it already sees the new scene as active. The
    // batch then awakens the built objects together when this function ends.
    active_ = std::make_unique<Scene>(runtime_, info.name, info.buildIndex);
    Scene::Batch batch(*active_);
    if (info.build)
        info.build(*active_);
}

void SceneManager::unloadAll()
{
    async_.clear();
    pending_ = nullptr;
    if (active_)
    {
        active_->unload();
        active_.reset();
    }
    // Unloaded last, so kept objects are still there while the active scene's objects are
    // destroyed.
    if (persistent_)
        persistent_->unload();
}

} // namespace hf
