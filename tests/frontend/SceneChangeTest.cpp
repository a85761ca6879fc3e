// The opening, the loading screen and the scene hand-over, on small scenes
// built from the real controllers.
#include "frontend/BuildIndex.h"
#include "frontend/LoadingManager.h"
#include "frontend/OpenSceneManager.h"
#include "frontend/SceneFlow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/VideoPlayer.h"

#include <gtest/gtest.h>

#include <map>

namespace hf::test
{
namespace
{

constexpr double kFrame = 1.0 / 60.0;

// Launch (an opening of `clipSeconds` whose player takes `prepareFrames`),
// loading, menu and one level; counts how often each scene is built.
struct Game
{
    Runtime rt;
    Input& input = rt.addService<Input>(rt);
    std::map<int, int> builds;
    double clipSeconds = 1.0;
    int prepareFrames = 3;

    Game()
    {
        LoadingManager::loadingSceneIndex = 0;
        auto counted = [this](int index, std::function<void(Scene&)> build) {
            return [this, index, build](Scene& s) {
                ++builds[index];
                if (build)
                    build(s);
            };
        };
        rt.scenes().registerScene({"Launch", BuildIndex::Launch, counted(BuildIndex::Launch, [this](Scene& s) {
                                       auto clip = std::make_shared<VideoClip>();
                                       clip->length = clipSeconds;
                                       GameObject& o = s.createObject("Opening");
                                       VideoPlayer& player = o.addComponent<VideoPlayer>(
                                           [this](VideoPlayer& p) { p.prepareFrames = prepareFrames; });
                                       o.addComponent<OpenSceneManager>([&](OpenSceneManager& m) {
                                           m.videoplayer = Ref<VideoPlayer>(player);
                                           m.clip = clip;
                                       });
                                   })});
        rt.scenes().registerScene({"Loading", BuildIndex::Loading, counted(BuildIndex::Loading, [](Scene& s) {
                                       s.createObject("Loading").addComponent<LoadingManager>();
                                   })});
        rt.scenes().registerScene({"Menu", BuildIndex::Menu, counted(BuildIndex::Menu, {})});
        rt.scenes().registerScene({"Tutorial", BuildIndex::Tutorial, counted(BuildIndex::Tutorial, {})});
    }
    ~Game() { LoadingManager::loadingSceneIndex = 0; }

    int scene() { return rt.scenes().activeSceneIndex(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame);
    }
    void seconds(double s) { frames(int(s / kFrame + 0.5)); }
    void tap()
    {
        input.push({.type = InputEventType::TouchDown, .id = 0, .x = 100, .y = 100});
        frames(1);
        input.push({.type = InputEventType::TouchUp, .id = 0, .x = 100, .y = 100});
        frames(1);
    }
    // Frames until the active scene is `index`, at most `limit`.
    bool reaches(int index, int limit = 30)
    {
        for (int i = 0; i < limit && scene() != index; ++i)
            frames(1);
        return scene() == index;
    }
};

TEST(SceneChange, ColdStartPlaysTheOpeningThenWaitsForATapBeforeTheMenu)
{
    Game g;
    g.rt.scenes().loadSceneNow(BuildIndex::Launch);
    g.seconds(0.5);
    EXPECT_EQ(g.scene(), BuildIndex::Launch) << "the opening plays its clip first";
    g.seconds(0.7);
    ASSERT_EQ(g.scene(), BuildIndex::Loading);
    EXPECT_EQ(LoadingManager::loadingSceneIndex, BuildIndex::Menu);
    g.seconds(3.0);
    EXPECT_EQ(g.scene(), BuildIndex::Loading) << "nothing loads before the tap";
    EXPECT_EQ(g.builds[BuildIndex::Menu], 0);
    g.tap();
    EXPECT_TRUE(g.reaches(BuildIndex::Menu));
}

// The player's preparation comes before the clip's time: a slow one
// lengthens the opening by as much.
TEST(SceneChange, TheOpeningWaitsForTheVideoPlayerToBePrepared)
{
    for (int prepareFrames : {1, 60})
    {
        SCOPED_TRACE(prepareFrames);
        Game g;
        g.prepareFrames = prepareFrames;
        g.rt.scenes().loadSceneNow(BuildIndex::Launch);
        g.frames(prepareFrames + 55); // the clip's second less a few frames, after the preparation
        EXPECT_EQ(g.scene(), BuildIndex::Launch);
        EXPECT_TRUE(g.reaches(BuildIndex::Loading, 12));
    }
}

TEST(SceneChange, TapsAfterTheFirstStartNoSecondLoad)
{
    Game g;
    LoadingManager::SetLoadLevelIndex(BuildIndex::Tutorial);
    g.rt.scenes().loadSceneNow(BuildIndex::Loading);
    g.frames(1);
    LoadingManager* loading = g.rt.scenes().activeScene()->findObjectOfType<LoadingManager>();
    ASSERT_NE(loading, nullptr);
    g.tap();
    g.input.push({.type = InputEventType::KeyDown, .key = "Space"});
    g.tap();
    EXPECT_TRUE(g.reaches(BuildIndex::Tutorial));
    g.frames(10);
    EXPECT_EQ(g.builds[BuildIndex::Tutorial], 1);
    EXPECT_EQ(g.scene(), BuildIndex::Tutorial);
}

// A level that loads the loading scene without a new target restarts itself.
TEST(SceneChange, TheLoadingSceneWithoutANewTargetReloadsTheLastOne)
{
    Game g;
    g.rt.scenes().loadSceneNow(BuildIndex::Launch);
    SceneFlow::LoadScene(g.rt, BuildIndex::Tutorial);
    ASSERT_TRUE(g.reaches(BuildIndex::Loading, 2));
    g.tap();
    ASSERT_TRUE(g.reaches(BuildIndex::Tutorial));
    g.rt.scenes().loadScene(BuildIndex::Loading);
    ASSERT_TRUE(g.reaches(BuildIndex::Loading, 2));
    g.tap();
    EXPECT_TRUE(g.reaches(BuildIndex::Tutorial));
    EXPECT_EQ(g.builds[BuildIndex::Tutorial], 2);
}

// Loading itself, or a scene the game does not have, would strand the
// player on the loading screen: the menu loads instead.
TEST(SceneChange, ATargetThatCannotBeLoadedGoesToTheMenu)
{
    for (int target : {BuildIndex::Loading, 42})
    {
        SCOPED_TRACE(target);
        Game g;
        LoadingManager::SetLoadLevelIndex(target);
        g.rt.scenes().loadSceneNow(BuildIndex::Loading);
        g.frames(1);
        g.tap();
        EXPECT_TRUE(g.reaches(BuildIndex::Menu));
    }
}

} // namespace
} // namespace hf::test
