#pragma once
// Every change of scene the game makes goes through SceneFlow, so the way
// between scenes is decided in one place: through the loading scene when
// the game has one (the target waits in LoadingManager::loadingSceneIndex),
// else straight to the target. The load happens at the end of the frame.
#include "frontend/BuildIndex.h"

namespace hf
{

class Runtime;

class SceneFlow
{
public:
    static void LoadScene(Runtime& runtime, int buildIndex);
    // The menu, or the launch scene while the game has no menu.
    static int MenuIndex(Runtime& runtime);
};

} // namespace hf
