#pragma once
// The scenes the executable knows, by build index (frontend/BuildIndex.h)
// and name. Scenes with index -1 are reached by name only. The app, the
// tests and the tools all register scenes from this one table.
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

// The engine's demo scene ("demo"), public for tests.
void buildDemoScene(Scene& scene);

} // namespace hf
