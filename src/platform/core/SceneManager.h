#pragma once
// Scenes by build index and name. Loading replaces the active scene at the
// end of the frame; an asynchronous load reports progress over later frames
// and completes when activation is allowed. One extra scene holds the objects
// kept across loads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

class Runtime;
class Scene;

struct SceneInfo
{
    std::string name;
    int buildIndex = -1; // -1: reachable by name only
    std::function<void(Scene&)> build;
};

class AsyncOperation
{
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0.0f;
    bool done_ = false;
    int framesLeft_ = 3;
};

class SceneManager
{
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    void registerScene(SceneInfo info);
    const std::vector<SceneInfo>& registered() const { return scenes_; }
    const SceneInfo* findScene(std::string_view name) const;
    const SceneInfo* findScene(int buildIndex) const;
    int sceneCountInBuild() const;

    // False (with an error line) when no such scene is registered.
    bool loadScene(int buildIndex);
    bool loadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    // Loads at once, outside the frame (start-up and tests).
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() const { return *persistent_; }
    int activeSceneIndex() const;

    // Runtime side: called at the end of each frame.
    void applyPendingLoad();
    void unloadAll();
    template <class F>
    void forEachScene(F&& f) const
    {
        if (persistent_)
            f(*persistent_);
        if (active_)
            f(*active_);
    }

private:
    void activate(const SceneInfo& info);

    Runtime& runtime_;
    std::vector<SceneInfo> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    const SceneInfo* pending_ = nullptr;
    struct AsyncLoad
    {
        const SceneInfo* info;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<AsyncLoad> async_;
};

} // namespace hf
