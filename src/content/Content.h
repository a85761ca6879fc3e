#pragma once
// The game's scenes from this module: the tutorial level at build index 3
// (0 to 2 are the launch, loading and menu scenes).
#include <string>

namespace hf
{

class SceneManager;
class Scene;

inline constexpr int kTutorialBuildIndex = 3;
inline constexpr const char* kTutorialSceneName = "Tutorial";

void registerGameScenes(SceneManager& scenes);

// Where level layouts are read from: `<dir>/levels/<name>.txt`. Default:
// $HUSHFALL_ASSET_DIR, else "assets" if that folder exists, else "assets"
// next to the executable's folder. The runner sets the source tree's copy.
void setContentAssetDirectory(std::string directory);
std::string contentAssetDirectory();

// The tutorial level, built from levels/tutorial.txt. A malformed layout
// logs "file:line: reason" as an error, builds nothing and asks the
// runtime to stop.
void buildTutorialLevel(Scene& scene);

} // namespace hf
