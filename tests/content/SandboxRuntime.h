#pragma once
// The sandbox as a run with --scene 7 builds it, in process: the state dump's
// registry, the source assets and the input a script plays into.
#include "content/kit/AssetRoot.h"
#include "content/sandbox/SandboxScene.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"

#include <string>

namespace hf::test
{

struct SandboxRuntime
{
    LogCapture log;
    Runtime rt;
    Input* input = nullptr;

    SandboxRuntime()
    {
        rt.addService<DumpRegistry>();
        rt.addService<AssetRoot>(std::string(HF_TEST_ASSET_DIR) + "/");
        input = &installInput(rt);
        rt.scenes().registerScene({"Sandbox", 7, buildSandboxScene});
        rt.scenes().loadSceneNow("Sandbox");
    }
};

} // namespace hf::test
