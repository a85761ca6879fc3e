/*
 * Asks SceneFlow for the tutorial, once without and once with a loading scene registered, and
 * checks which scene is active one frame later. With a loading scene, that one becomes active and
 * the real target waits in the static LoadingManager::loadingSceneIndex; without it the tutorial
 * opens directly and the index stays 0.
 */
#include "frontend/SceneFlow.h"
#include "frontend/LoadingManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

TEST(SceneFlow, GoesThroughTheLoadingSceneOnlyWhenTheGameHasOne)
{
    struct Case
    {
        bool hasLoading;
        int landsIn;
        int handedOver;
    };
    for (Case c : {Case{false, BuildIndex::Tutorial, 0}, Case{true, BuildIndex::Loading, BuildIndex::Tutorial}})
    {
        SCOPED_TRACE(c.hasLoading ? "with a loading scene" : "without");
        // The index is static and outlives each Runtime, so a value left by an earlier test or
        // case would break the expected 0.
        LoadingManager::loadingSceneIndex = 0;
        Runtime rt;
        rt.scenes().registerScene({"Launch", BuildIndex::Launch, {}});
        rt.scenes().registerScene({"Tutorial", BuildIndex::Tutorial, {}});
        if (c.hasLoading)
            rt.scenes().registerScene({"Loading", BuildIndex::Loading, {}});
        rt.scenes().loadSceneNow(BuildIndex::Launch);
        SceneFlow::LoadScene(rt, BuildIndex::Tutorial);
        // The scene is checked only after this frame, unlike Launch, which loadSceneNow opens at
        // once.
        rt.frame(1.0 / 60.0);
        EXPECT_EQ(rt.scenes().activeScene()->buildIndex(), c.landsIn);
        EXPECT_EQ(LoadingManager::loadingSceneIndex, c.handedOver);
        EXPECT_EQ(SceneFlow::MenuIndex(rt), BuildIndex::Launch) << "no menu yet";
    }
    LoadingManager::loadingSceneIndex = 0;
}

} // namespace
} // namespace hf::test
