#pragma once
// Every scene content builds, one builder per scene. The runner's scene
// table (app/SceneList.cpp) lists each with its name and build index
// (frontend/BuildIndex.h); adding a scene is a builder here and one row there.
namespace hf
{

class Scene;

// The opening clip, then the menu through the loading scene.
void buildLaunchScene(Scene& scene);
// A picture, a hint and a tap before the next scene loads.
void buildLoadingScene(Scene& scene);
void buildMenuScene(Scene& scene);
void buildTutorialLevel(Scene& scene);
void buildSewerLevel(Scene& scene);
void buildBasementLevel(Scene& scene);
// A maze of GameplayWaveSimulator::mazeSize rooms a side, new every load (assets/rooms/).
void buildMazeLevel(Scene& scene);

} // namespace hf
