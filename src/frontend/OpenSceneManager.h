#pragma once
// The launch scene's opening: prepares the video player, plays the clip once
// the player is ready (a slow preparation lengthens the opening by that
// time), and after the clip's length hands over to the menu through the
// loading scene.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>

namespace hf
{

class VideoPlayer;
struct VideoClip;

class OpenSceneManager : public Component
{
    HF_COMPONENT(OpenSceneManager)
public:
    Ref<VideoPlayer> videoplayer;
    std::shared_ptr<const VideoClip> clip;
    bool isStart = false;

    void awake() override;
    void update() override;

private:
    Sequence C_Opening();
};

} // namespace hf
