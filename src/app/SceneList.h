#pragma once
// The scenes the executable knows, by build index and name. Index 0 is the
// launch scene; 1 and 2 are kept for the loading and menu scenes and 3 on for
// the levels. Scenes with index -1 are reached by name only.
#include "platform/core/SceneManager.h"

#include <string_view>
#include <vector>

namespace hf
{

std::vector<SceneInfo> sceneList();
void registerScenes(SceneManager& scenes);

// A whole number names a build index, anything else a scene name; -1, as the
// list shows by-name scenes, names the one by-name scene if there is just
// one. Null when no registered scene matches.
const SceneInfo* resolveScene(const SceneManager& scenes, std::string_view nameOrIndex);

// "INDEX NAME" per line: build indices in order, then the by-name scenes.
std::string formatSceneList(const std::vector<SceneInfo>& scenes);

// Builders, public for tests.
void buildLaunchScene(Scene& scene);
void buildDemoScene(Scene& scene);

} // namespace hf
