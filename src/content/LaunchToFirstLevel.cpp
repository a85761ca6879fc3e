/*
 * Registers the scene load by name in awake, so start can invoke it afterwards.
 */
#include "content/LaunchToFirstLevel.h"

#include "frontend/SceneFlow.h"

namespace hf
{

void LaunchToFirstLevel::awake()
{
    registerMethod("LoadFirstLevel", [this] { SceneFlow::LoadScene(runtime(), BuildIndex::Tutorial); });
}

void LaunchToFirstLevel::start() { invoke("LoadFirstLevel", 0.0f); }

} // namespace hf
