/*
 * Checks that clips made ahead of their first read, on a worker thread or a little each frame,
 * match clips made on demand. A registry hands out clips whose samples do not exist yet, request
 * queues them, and pump or finish gets them made. Asking ready leaves a clip unmade, while reading
 * its peak forces the work. A worker's log lines are held until pump, so the order of finish and
 * pump matters.
 */
#include "platform/audio/SoundMaker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/SoundRegistry.h"

using namespace hf;

namespace
{
constexpr ClipShape kShape{1, 8000, 4000};

// Half a second of a ramp that depends on the seed: enough to tell clips apart.
AudioClipRef ramp(const std::string& name, uint64_t seed)
{
    std::vector<float> s(kShape.frames);
    // The step is 1 to 7, taken from the seed, and wraps at 200, so samples run from -0.5 to
    // 0.495. With a step of 3, sample 70 is 210 % 200 = 10, which gives -0.45.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = float((i * (seed % 7 + 1)) % 200) / 200.0f - 0.5f;
    return AudioClip::mono(name, kShape.sampleRate, std::move(s));
}

bool sameSamples(const AudioClip& a, const AudioClip& b)
{
    // Comparing shapes first ensures that b has as many samples as the range read from a.
    return a.shape() == b.shape() && std::equal(a.pcm(), a.pcm() + a.frames() * std::size_t(a.channels()), b.pcm());
}

SoundRegistry rampRegistry(int count)
{
    // The fixed seed gives two registries the same streams, so clips of one name can be compared
    // across them.
    SoundRegistry r(5);
    for (int i = 0; i < count; ++i)
        r.add("ramp" + std::to_string(i), kShape, ramp);
    return r;
}
} // namespace

// Both ways of making clips away from the frame give exactly the samples the
// clip would have made on first read.
TEST(SoundMaker, ClipsMadeAwayFromTheFrameMatchThoseMadeOnRead)
{
    for (SoundMaker::Mode mode : {SoundMaker::Mode::Worker, SoundMaker::Mode::Frames})
    {
        SoundRegistry background = rampRegistry(6), direct = rampRegistry(6);
        SoundMaker maker(mode, 0.0); // Frames: one clip a pump
        std::vector<AudioClipRef> clips;
        for (const std::string& name : background.names())
        {
            clips.push_back(background.get(name));
            EXPECT_EQ(clips.back()->length(), 0.5f);
            maker.request(clips.back());
            maker.request(clips.back()); // queued once
        }
        // Holds for the worker too, because it does not start before the first pump.
        EXPECT_FALSE(clips.back()->ready());
        if (mode == SoundMaker::Mode::Frames)
        {
            maker.pump();
            // Six clips were requested twice each. One pump makes one and leaves 5; double
            // queueing would leave 11.
            EXPECT_EQ(maker.waiting(), clips.size() - 1);
        }
        maker.finish();
        EXPECT_EQ(maker.waiting(), 0u);
        for (const AudioClipRef& clip : clips)
        {
            ASSERT_TRUE(clip->ready()) << clip->name();
            EXPECT_TRUE(sameSamples(*clip, *direct.get(clip->name()))) << clip->name();
        }
    }
}

TEST(SoundMaker, AWorkersLogLinesAreWrittenOnTheGameThreadAtItsPump)
{
    SoundRegistry r;
    r.add("broken", kShape, [](const std::string&, uint64_t) { return AudioClipRef(); });
    LogCapture log;
    SoundMaker maker(SoundMaker::Mode::Worker);
    AudioClipRef clip = r.get("broken");
    maker.request(clip);
    maker.finish();
    EXPECT_TRUE(clip->ready());
    // The clip is made by now, but the worker's messages wait for the pump below.
    EXPECT_EQ(log.errors(), 0);
    maker.pump();
    EXPECT_TRUE(log.contains("Sound recipe \"broken\" made no sound"));
    EXPECT_TRUE(log.contains("Audio clip \"broken\" could not be made; it stays silent"));
    EXPECT_EQ(clip->frames(), kShape.frames); // silence of the declared length
}

// Destroying the maker mid-clip waits for that clip and drops the rest.
TEST(SoundMaker, DestroyedWhileAClipIsBeingMade)
{
    // Declared ahead of the maker so that they outlive its worker, which reaches them by
    // reference.
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    SoundRegistry r;
    r.add("slow", kShape, [&](const std::string& name, uint64_t seed) {
        started.set_value();
        released.wait();
        return ramp(name, seed);
    });
    r.add("next", kShape, ramp);
    AudioClipRef slow = r.get("slow"), next = r.get("next");
    std::thread releaser;
    {
        SoundMaker maker(SoundMaker::Mode::Worker);
        maker.request(slow);
        maker.request(next);
        maker.pump(); // the worker starts at the first frame's end
        // Without this wait the maker could go before the worker had begun "slow".
        started.get_future().wait();
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            release.set_value();
        });
    } // the maker goes while "slow" is still being made
    releaser.join();
    EXPECT_TRUE(slow->ready());
    EXPECT_EQ(slow->frames(), kShape.frames);
    EXPECT_FALSE(next->ready());
}

TEST(AudioClip, AShapedClipGivesItsLengthWithoutMakingAndRefusesAnotherShape)
{
    int made = 0;
    auto make = [&made](std::size_t frames) {
        return [&made, frames] {
            ++made;
            return AudioClip::mono("x", kShape.sampleRate, std::vector<float>(frames, 0.25f));
        };
    };
    AudioClipRef right = AudioClip::deferred("right", kShape, make(kShape.frames));
    EXPECT_TRUE(right->shapeKnown());
    EXPECT_EQ(right->length(), 0.5f);
    EXPECT_EQ(right->channels(), 1);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(right->peak(), 0.25f);

    AudioClipRef wrong = AudioClip::deferred("wrong", kShape, make(10));
    LogCapture log;
    // Ten frames were made against 4000 declared, so they are dropped and silence of the declared
    // length stands in.
    EXPECT_EQ(wrong->peak(), 0.0f);
    EXPECT_EQ(wrong->frames(), kShape.frames);
    EXPECT_TRUE(log.contains("Audio clip \"wrong\" was made in another shape than it declared"));
}
