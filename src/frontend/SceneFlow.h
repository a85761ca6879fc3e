#pragma once
// Every change of scene the game makes goes through SceneFlow, so the way
// between scenes is decided in one place: through the loading scene when
// the game has one (the target waits in LoadingManager::loadingSceneIndex),
// else straight to the target. The load happens at the end of the frame.
#include "frontend/BuildIndex.h"

#include <string>

namespace hf
{

class Runtime;

class SceneFlow
{
public:
    static void LoadScene(Runtime& runtime, int buildIndex);
    // The menu, or the launch scene while the game has no menu.
    static int MenuIndex(Runtime& runtime);
    // A scene that cannot be built. Chosen in the front end (the loading
    // scene loaded it), it sends the player back to the menu, which shows
    // `message` once; named on the command line, it stops the run with
    // `message` as its failure.
    static void LoadFailed(Runtime& runtime, int buildIndex, std::string message);
    // What the last failed load said, until the menu has shown it.
    static inline std::string loadFailure;
};

} // namespace hf
