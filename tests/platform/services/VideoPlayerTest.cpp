/*
 * Checks VideoPlayer with a half-second clip whose renderFrame callback records the times it is
 * asked to draw. A Runtime frame of 0.1 s equals one clip frame at 10 per second, so counting
 * frames gives the clip time. Preparation takes several frames, and a play call made earlier waits
 * for it.
 */
#include "platform/services/VideoPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <vector>

namespace hf
{
namespace
{

class Video : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rt_.scenes().registerScene({"v", -1, [this](Scene& s) { scene_ = &s; }});
        rt_.scenes().loadSceneNow("v");
        auto clip = std::make_shared<VideoClip>();
        clip->name = "title card";
        clip->length = 0.5;
        clip->frameRate = 10;
        clip->renderFrame = [this](VideoPlayer&, double t) { shown_.push_back(t); };
        clip_ = clip;
        player_ = &scene_->createObject("video").addComponent<VideoPlayer>([&](VideoPlayer& p) { p.clip = clip_; });
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt_.frame(0.1);
    }
    Runtime rt_;
    Scene* scene_ = nullptr;
    std::shared_ptr<const VideoClip> clip_;
    VideoPlayer* player_ = nullptr;
    std::vector<double> shown_;
};

// Preparation is complete on the third frame, not earlier, and by itself neither starts playback
// nor draws a picture.
TEST_F(Video, PreparedAFewFramesAfterPrepare)
{
    EXPECT_DOUBLE_EQ(player_->length(), 0.5);
    player_->prepare();
    EXPECT_FALSE(player_->isPrepared());
    frames(2);
    EXPECT_FALSE(player_->isPrepared());
    frames(1);
    EXPECT_TRUE(player_->isPrepared());
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_TRUE(shown_.empty());
}

// The third frame completes preparation and shows time 0.0; two more reach 0.2 s, and four more
// pass the end, where the time stays at 0.5 and the end callback has run once.
TEST_F(Video, PlaysToTheEndThenStops)
{
    int ends = 0;
    player_->loopPointReached = [&](VideoPlayer&) { ++ends; };
    player_->play(); // not prepared yet: starts once it is
    frames(3);
    ASSERT_TRUE(player_->isPlaying());
    EXPECT_EQ(shown_, (std::vector<double>{0.0}));
    frames(2);
    EXPECT_NEAR(player_->currentTime(), 0.2, 1e-6);
    EXPECT_EQ(player_->frame(), 2);
    frames(4);
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_DOUBLE_EQ(player_->currentTime(), 0.5);
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(shown_.back(), 0.5);

    // Unlike reaching the end, stop drops the preparation and returns to time 0.
    player_->stop();
    EXPECT_FALSE(player_->isPrepared());
    EXPECT_DOUBLE_EQ(player_->currentTime(), 0.0);
}

TEST_F(Video, LoopsWhenAskedAndWarnsWithoutAClip)
{
    player_->isLooping = true;
    player_->play();
    // Three frames prepare and seven play: 0.7 s in a clip of 0.5 s wraps round to 0.2 s.
    frames(3 + 7);
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_NEAR(player_->currentTime(), 0.2, 1e-6);

    LogCapture capture;
    VideoPlayer& empty = scene_->createObject("empty").addComponent<VideoPlayer>();
    empty.prepare();
    // More than the three frames that sufficed with a clip, so the player is not merely slow to
    // get ready.
    frames(5);
    EXPECT_FALSE(empty.isPrepared());
    EXPECT_TRUE(capture.contains("no clip to prepare"));
}

} // namespace
} // namespace hf
