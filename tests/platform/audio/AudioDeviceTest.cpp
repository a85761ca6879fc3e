#include "platform/audio/AudioEngine.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using namespace hf;

namespace
{
// SDL's "dummy" output pulls buffers on its own thread like a sound card
// would, without hardware: the threaded path runs for real.
class AudioDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!engine.openDevice())
            GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

    // Calls update like the game loop until `done` or the time runs out.
    template <class Done>
    bool pumpUntil(Done done, double seconds = 5.0)
    {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until)
        {
            engine.update(1.0f / 60.0f);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    AudioEngine engine;
};
} // namespace

TEST_F(AudioDeviceTest, TheAudioThreadPlaysWhatTheGameThreadPosts)
{
    ASSERT_TRUE(engine.deviceOpen());
    AudioClipRef clip = AudioClip::mono("tone", 48000, std::vector<float>(4800, 0.25f)); // 0.1 s
    VoiceId v = engine.createVoice();
    engine.setClip(v, clip);
    engine.play(v);
    EXPECT_TRUE(engine.isPlaying(v));
    EXPECT_TRUE(pumpUntil([&] { return engine.time(v) > 0.0f; })) << "the mix never advanced the voice";
    EXPECT_TRUE(engine.snapshot().device);
    EXPECT_TRUE(pumpUntil([&] { return !engine.isPlaying(v); })) << "the clip never ended";

    // Many voices and one-shots posted at once, then a clip at a point.
    for (int i = 0; i < 20; ++i)
    {
        VoiceId w = engine.createVoice();
        engine.setClip(w, clip);
        engine.setLoop(w, i % 2 == 0);
        engine.play(w);
        engine.playOneShot(w, clip, 0.5f);
        if (i % 3 == 0)
            engine.destroyVoice(w);
    }
    engine.playClipAtPoint(clip, {1, 0, 0});
    EXPECT_TRUE(pumpUntil([&] { return engine.snapshot().voices.size() == 6u; })) // the 6 looping survivors
        << engine.snapshot().voices.size();
    engine.closeDevice();
    EXPECT_FALSE(engine.deviceOpen());
    // Back on the null device, the engine goes on from where the mix was.
    engine.update(1.0f / 60.0f);
    EXPECT_EQ(engine.snapshot().voices.size(), 6u);
}

TEST_F(AudioDeviceTest, OfflineRenderIsRefusedWhileTheDeviceRuns)
{
    LogCapture log;
    std::vector<float> out(64, 1.0f);
    engine.render(out.data(), 32);
    EXPECT_EQ(out[10], 0.0f);
    EXPECT_TRUE(log.contains("sound device is open"));
}
