/*
 * Prepares the clip, polls each frame until the player is ready, then starts playback once, with a
 * sequence that waits out the clip before requesting the menu. Without a player, update returns
 * early and this component never leaves the scene.
 */
#include "frontend/OpenSceneManager.h"

#include "frontend/SceneFlow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/VideoPlayer.h"

namespace hf
{

void OpenSceneManager::awake()
{
    if (!videoplayer)
    {
        Log::warning("OpenSceneManager on \"" + gameObject().name() + "\" has no video player");
        return;
    }
    // The player prepares the clip it holds, so the clip goes in first.
    videoplayer->clip = clip;
    videoplayer->prepare();
}

void OpenSceneManager::update()
{
    if (isStart || !videoplayer || !videoplayer->isPrepared())
        return;
    videoplayer->play();
    startSequence(C_Opening(), "Opening");
    isStart = true;
}

Sequence OpenSceneManager::C_Opening()
{
    // The length is read once, as the wait begins; a null player gives a wait of 0 s.
    co_await Wait(float(videoplayer ? videoplayer->length() : 0.0));
    if (videoplayer)
        videoplayer->stop();
    SceneFlow::LoadScene(runtime(), BuildIndex::Menu);
}

} // namespace hf
