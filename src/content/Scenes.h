#pragma once
// Every scene content builds, one builder per scene. The runner's scene
// table (app/SceneList.cpp) lists each with its name and build index
// (frontend/BuildIndex.h); adding a scene is a builder here and one row there.
namespace hf
{

class Scene;

// Hands over to the first level until the opening and the menu exist.
void buildLaunchScene(Scene& scene);
void buildTutorialLevel(Scene& scene);

} // namespace hf
