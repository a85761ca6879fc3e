/*
 * Fills the launch scene with one object whose component moves on to play.
 */
#include "content/LaunchToFirstLevel.h"
#include "content/Scenes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hf
{

void buildLaunchScene(Scene& scene) { scene.createObject("Launch").addComponent<LaunchToFirstLevel>(); }

} // namespace hf
