#pragma once
// The loading scene's controller. A change of scene sets the target
// (SetLoadLevelIndex) and loads this scene; it shows a prompt until the
// first tap, key or button, then shows the loading indicator and the hint
// and loads the target in the background. Later taps change nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>

namespace hf
{

class AsyncOperation;
class Slider;

class LoadingManager : public Component
{
    HF_COMPONENT(LoadingManager)
public:
    // Build index the loading scene loads next; kept across scene loads.
    static inline int loadingSceneIndex = 0;

    Ref<GameObject> tapanyKeyObj;
    Ref<GameObject> loadingIcon;
    Ref<GameObject> hintText;
    Ref<GameObject> hintBgText;
    // Shows the load's progress, 0 to 100, when set.
    Ref<Slider> progressBar;
    bool isLoading = false;

    static void SetLoadLevelIndex(int index) { loadingSceneIndex = index; }
    // Loads the loading scene at once (at the end of this frame).
    void LaodLoadingScene();

    void update() override;

    // 0 before the tap, then the background load's progress.
    float progress() const { return progress_; }

private:
    void beginLoading();
    int target() const;
    Sequence C_Load();
    std::shared_ptr<AsyncOperation> load_;
    float progress_ = 0.0f;
};

} // namespace hf
