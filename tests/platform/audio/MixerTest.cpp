/*
 * Checks the mixing engine sample by sample, without scenes or components. Tests set up voices,
 * render interleaved stereo blocks and compare chosen frames, or count the frames that are not
 * silent. Clips are mostly constant, so an output sample equals the product of the gains and a
 * clip's end shows as an exact frame count. Control calls take effect at once for queries such as
 * isPlaying, while time moves only as frames are rendered or, headless, through update. Successive
 * renders continue one mix, so the order of calls and the frame counts between them matter.
 */
#include "platform/audio/AudioEngine.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using namespace hf;

namespace
{
constexpr int kRate = 48000;
// Clips hold 16-bit samples, so a clip of 1.0 plays one step short of it.
constexpr float kHeld = 2.0f / 32768.0f;

// Values such as 0.5 and 0.25 survive 16-bit storage exactly, which is why tests using them can
// compare with EXPECT_FLOAT_EQ.
AudioClipRef constantClip(float value, int frames, int rate = kRate, std::string name = "dc")
{
    return AudioClip::mono(std::move(name), rate, std::vector<float>(std::size_t(frames), value));
}

class MixerTest : public ::testing::Test
{
protected:
    // The small limits are part of the tests: 8 voices is the number that must be free again after
    // a clip at a point, and the number that uses them up.
    AudioEngine engine{{.sampleRate = kRate, .maxVoices = 8, .maxOneShots = 4}};

    // Returns two floats per frame, left then right, and moves the engine's mix on by that many
    // frames.
    std::vector<float> render(int frames)
    {
        std::vector<float> out(std::size_t(frames) * 2);
        engine.render(out.data(), frames);
        return out;
    }
    // Play comes last because setting a clip stops the voice. The voice stays allocated after its
    // clip ends, until destroyVoice or the end of the engine.
    VoiceId playing(AudioClipRef clip, bool loop = false)
    {
        VoiceId v = engine.createVoice();
        engine.setClip(v, std::move(clip));
        engine.setLoop(v, loop);
        engine.play(v);
        return v;
    }
    // Counts frames in which either channel is audible, wherever they lie; it does not prove they
    // are contiguous.
    static int soundingFrames(const std::vector<float>& out)
    {
        int n = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            if (std::fabs(out[i]) > 1e-6f || std::fabs(out[i + 1]) > 1e-6f)
                ++n;
        return n;
    }
    static float left(const std::vector<float>& out, int frame) { return out[std::size_t(frame) * 2]; }
    static float right(const std::vector<float>& out, int frame) { return out[std::size_t(frame) * 2 + 1]; }
};
} // namespace

TEST_F(MixerTest, ClipPlaysOnceForItsLengthThenStops)
{
    VoiceId v = playing(constantClip(0.5f, 1000));
    auto out = render(1500);
    // The very first frame is at full level: a clip starts without a fade-in.
    EXPECT_FLOAT_EQ(left(out, 0), 0.5f);
    EXPECT_FLOAT_EQ(right(out, 999), 0.5f);
    EXPECT_EQ(soundingFrames(out), 1000);
    EXPECT_FALSE(engine.isPlaying(v));
    // A clip that ran out rewinds to 0 and does not rest at its end.
    EXPECT_EQ(engine.time(v), 0.0f);
}

TEST_F(MixerTest, LoopingClipWrapsWithoutAGap)
{
    VoiceId v = playing(constantClip(0.5f, 1000), true);
    auto out = render(2500);
    EXPECT_EQ(soundingFrames(out), 2500);
    EXPECT_FLOAT_EQ(left(out, 1000), 0.5f);
    EXPECT_TRUE(engine.isPlaying(v));
    // 2500 frames are two full loops and 500 frames of a third, about 0.0104 s.
    EXPECT_NEAR(engine.time(v), 500.0f / kRate, 1e-6f);
}

TEST_F(MixerTest, LoopInterpolatesAcrossItsSeam)
{
    // 10 whole cycles of a sine in the loop; at pitch 1.37 every output
    // sample falls between two clip frames, the seam included.
    const int frames = 4800;
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i)
        s[std::size_t(i)] = std::sin(2.0f * Mathf::Pi * 10.0f * float(i) / float(frames));
    VoiceId v = playing(AudioClip::mono("sine", kRate, s), true);
    engine.setPitch(v, 1.37f);
    // 14400 output frames at pitch 1.37 read 19728 clip frames, so the loop point is crossed four
    // times.
    auto out = render(frames * 3);
    float worstJump = 0.0f;
    for (int i = 1; i < frames * 3; ++i)
        worstJump = std::max(worstJump, std::fabs(left(out, i) - left(out, i - 1)));
    // A sine is steepest at its zero crossings, and the seam is one. The largest step there is
    // 2π·10/4800·1.37, about 0.0179 per output frame. Skipping one clip frame at the seam would
    // add about 0.013 and exceed the 5% allowance.
    const float expectedStep = 2.0f * Mathf::Pi * 10.0f / float(frames) * 1.37f;
    EXPECT_LT(worstJump, expectedStep * 1.05f);
}

TEST_F(MixerTest, PlayIsVisibleAtOnceAndTimeFollowsTheMix)
{
    AudioClipRef clip = constantClip(0.5f, 4800);
    VoiceId v = engine.createVoice();
    engine.setClip(v, clip);
    engine.play(v);
    EXPECT_TRUE(engine.isPlaying(v)); // before any mixing
    EXPECT_EQ(engine.time(v), 0.0f);
    render(480);
    // 480 of 48000 frames a second is 0.01 s.
    EXPECT_NEAR(engine.time(v), 0.01f, 1e-6f);
    engine.stop(v);
    EXPECT_FALSE(engine.isPlaying(v));
    EXPECT_EQ(engine.time(v), 0.0f);
}

TEST_F(MixerTest, OneShotsOverlapOnTheSameSource)
{
    AudioClipRef shot = constantClip(0.25f, 1000);
    VoiceId v = engine.createVoice();
    engine.playOneShot(v, shot);
    auto a = render(400);
    engine.playOneShot(v, shot);
    // Begins with the first shot 400 frames in, so that one has 600 left while the second has its
    // full 1000.
    auto b = render(1200);
    EXPECT_FLOAT_EQ(left(a, 399), 0.25f);
    EXPECT_FLOAT_EQ(left(b, 0), 0.5f); // both
    EXPECT_FLOAT_EQ(left(b, 599), 0.5f);
    EXPECT_FLOAT_EQ(left(b, 600), 0.25f); // first ended at 1000
    EXPECT_FLOAT_EQ(left(b, 999), 0.25f);
    EXPECT_EQ(soundingFrames(b), 1000);
    EXPECT_FALSE(engine.isPlaying(v)); // one-shots are not the source's clip
}

TEST_F(MixerTest, ADeferredClipIsMadeAsItStartsPlaying)
{
    int made = 0;
    // Counts how often the maker runs, which shows the moment the clip is built: not on setClip,
    // but inside play or playOneShot, before the call returns.
    auto deferred = [&](const char* name) {
        return AudioClip::deferred(name, [&made] {
            ++made;
            return constantClip(0.5f, 2000);
        });
    };
    VoiceId v = engine.createVoice();
    engine.setClip(v, deferred("music"));
    EXPECT_EQ(made, 0);
    engine.play(v);
    EXPECT_EQ(made, 1);
    engine.playOneShot(v, deferred("step"));
    EXPECT_EQ(made, 2);
    // Both clips give 0.5 and add up to 1.0, so the made samples really reach the mix.
    EXPECT_FLOAT_EQ(left(render(100), 50), 1.0f);
}

TEST_F(MixerTest, OneShotPlaysOverTheClipWithItsVolumeScale)
{
    VoiceId v = playing(constantClip(0.5f, 2000));
    engine.setVolume(v, 0.5f);
    // The voice's volume applies to its one-shots too: 1.0 · 0.5 · 0.5 = 0.25, on top of the
    // clip's 0.5 · 0.5 = 0.25. From frame 500 only the clip is left.
    engine.playOneShot(v, constantClip(1.0f, 500), 0.5f);
    auto out = render(1000);
    EXPECT_NEAR(left(out, 10), 0.25f + 0.25f, kHeld);
    EXPECT_FLOAT_EQ(left(out, 700), 0.25f);
    EXPECT_TRUE(engine.isPlaying(v));
}

TEST_F(MixerTest, StopSilencesTheClipAndItsOneShotsWithoutAClick)
{
    // The clip loops and the one-shot lasts 10000 frames, so neither can end by itself in the
    // frames rendered here.
    VoiceId v = playing(constantClip(0.5f, 10000), true);
    engine.playOneShot(v, constantClip(0.25f, 10000));
    auto before = render(512);
    EXPECT_FLOAT_EQ(left(before, 511), 0.75f);
    engine.stop(v);
    EXPECT_FALSE(engine.isPlaying(v));
    auto after = render(1024);
    // Fades from where it was to nothing, never jumping by much.
    EXPECT_LT(std::fabs(left(after, 0) - 0.75f), 0.75f / MixCore::kReleaseFrames * 2);
    for (int i = 1; i < MixCore::kReleaseFrames; ++i)
        EXPECT_LE(left(after, i), left(after, i - 1));
    // One less than the release length, because the fade's last frame is already zero.
    EXPECT_EQ(soundingFrames(after), MixCore::kReleaseFrames - 1);
    EXPECT_TRUE(engine.snapshot().voices.empty());
}

TEST_F(MixerTest, PitchAndClipRateChangeThePlayedLength)
{
    struct Case
    {
        float pitch;
        int clipRate;
        int expectedFrames;
    };
    // Expected frames are 960 · (output rate / clip rate) / pitch. The last case gives 960 · 2 /
    // 1.5 = 1280.
    const Case cases[] = {
        {1.0f, kRate, 960}, {2.0f, kRate, 480}, {0.5f, kRate, 1920}, {1.0f, kRate / 2, 1920}, {1.5f, 24000, 1280},
    };
    for (const Case& c : cases)
    {
        // 960 frames of clip at its own rate.
        VoiceId v = playing(constantClip(0.5f, 960, c.clipRate));
        engine.setPitch(v, c.pitch);
        int sounded = soundingFrames(render(4000));
        // One frame either way is allowed for where the fractional read position crosses the
        // clip's end.
        EXPECT_NEAR(sounded, c.expectedFrames, 1) << "pitch " << c.pitch << " at " << c.clipRate << " Hz";
        engine.destroyVoice(v);
    }
}

TEST_F(MixerTest, PauseKeepsThePositionAndUnpauseResumesFromIt)
{
    VoiceId v = playing(constantClip(0.5f, 2000));
    render(500);
    engine.pause(v);
    EXPECT_TRUE(engine.isPaused(v));
    EXPECT_FALSE(engine.isPlaying(v));
    EXPECT_NEAR(engine.time(v), 500.0f / kRate, 1e-6f);
    auto paused = render(1000);
    // A paused voice may sound briefly while it fades out, but its position must not move
    // meanwhile.
    EXPECT_LE(soundingFrames(paused), MixCore::kReleaseFrames);
    EXPECT_NEAR(engine.time(v), 500.0f / kRate, 1e-6f);
    engine.unpause(v);
    EXPECT_TRUE(engine.isPlaying(v));
    auto resumed = render(3000);
    // 2000 - 500 = 1500: the frames heard during the fade are not taken from the clip, so the
    // resumed part is complete.
    EXPECT_EQ(soundingFrames(resumed), 1500);
    EXPECT_FALSE(engine.isPlaying(v));
    // Play after a pause starts over instead.
    engine.play(v);
    render(100);
    engine.pause(v);
    engine.play(v);
    EXPECT_EQ(engine.time(v), 0.0f);
}

TEST_F(MixerTest, TimeSetWhileStoppedIsWherePlayStarts)
{
    VoiceId v = engine.createVoice();
    engine.setClip(v, constantClip(0.5f, 4800));
    // 0.05 s is frame 2400 of 4800, which leaves 2400 to sound. The set time serves one play only.
    engine.setTime(v, 0.05f);
    engine.play(v);
    EXPECT_NEAR(engine.time(v), 0.05f, 1e-6f);
    EXPECT_EQ(soundingFrames(render(4800)), 2400);
    // Once played, the next play starts from the top again.
    engine.play(v);
    EXPECT_EQ(engine.time(v), 0.0f);
    EXPECT_EQ(soundingFrames(render(4800)), 4800);
}

TEST_F(MixerTest, GainIsVolumeTimesMuteGroupsAndListener)
{
    struct Case
    {
        const char* what;
        float volume;
        bool mute;
        float masterDb;
        float sfxDb;
        float listener;
        float expected;
    };
    // -6.0206 dB is a factor of 0.5 and -20 dB is 0.1, so "master and sfx" is 0.5 · 0.5 · 0.1 =
    // 0.025. The bottom case must be true silence: plain conversion of -80 dB would give 0.0001,
    // more than either tolerance lets through.
    const Case cases[] = {
        {"unity", 1.0f, false, 0.0f, 0.0f, 1.0f, 1.0f},
        {"half volume", 0.5f, false, 0.0f, 0.0f, 1.0f, 0.5f},
        {"muted", 1.0f, true, 0.0f, 0.0f, 1.0f, 0.0f},
        {"master -6 dB", 1.0f, false, -6.0206f, 0.0f, 1.0f, 0.5f},
        {"sfx -20 dB", 1.0f, false, 0.0f, -20.0f, 1.0f, 0.1f},
        {"master and sfx", 0.5f, false, -6.0206f, -20.0f, 1.0f, 0.025f},
        {"listener quarter", 1.0f, false, 0.0f, 0.0f, 0.25f, 0.25f},
        {"listener silent", 1.0f, false, 0.0f, 0.0f, 0.0f, 0.0f},
        {"master at the bottom", 1.0f, false, -80.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        // A new engine for each case keeps group and listener volumes from leaking into the next.
        AudioEngine e({.sampleRate = kRate, .maxVoices = 4});
        VoiceId v = e.createVoice();
        e.setClip(v, constantClip(1.0f, 4000));
        e.setOutputGroup(v, e.mixer().findGroup("SFX"));
        e.setVolume(v, c.volume);
        e.setMute(v, c.mute);
        // "vol" is the exposed parameter that drives the master group; SFX has to be set through
        // its group id.
        e.mixer().setFloat("vol", c.masterDb);
        e.mixer().setGroupVolume(e.mixer().findGroup("SFX"), c.sfxDb);
        e.setListenerVolume(c.listener);
        e.play(v);
        std::vector<float> out(2000 * 2);
        e.render(out.data(), 2000);
        EXPECT_NEAR(out[1000 * 2], c.expected, kHeld) << c.what;
        EXPECT_NEAR(out[1000 * 2 + 1], c.expected, kHeld) << c.what;
        ASSERT_EQ(e.snapshot().voices.size(), 1u);
        // The snapshot's gain excludes the clip's sample value, so it is not subject to the 16-bit
        // error and gets a tighter tolerance.
        EXPECT_NEAR(e.snapshot().voices[0].gain, c.expected, 1e-5f) << c.what;
        // Silenced voices still run.
        EXPECT_NEAR(e.time(v), 2000.0f / kRate, 1e-6f) << c.what;
    }
}

TEST_F(MixerTest, VolumeChangesRampInsteadOfStepping)
{
    VoiceId v = playing(constantClip(1.0f, 10000));
    // Lets the voice sound at full volume first, so the change below has a level to ramp down
    // from.
    render(512);
    engine.setVolume(v, 0.0f);
    auto out = render(512);
    for (int i = 1; i < 512; ++i)
        EXPECT_LE(left(out, i - 1) - left(out, i), 1.0f / MixCore::kBlockFrames + 1e-5f);
    EXPECT_FLOAT_EQ(left(out, 511), 0.0f);
}

TEST_F(MixerTest, ExposedParametersReadBackAndRefuseWhatTheyCannotUse)
{
    AudioMixer& mixer = engine.mixer();
    // Starts at a value the mixer does not hold, to show that a successful read overwrites it. The
    // 7 below shows the reverse: a failed read leaves the argument alone.
    float db = 99.0f;
    EXPECT_TRUE(mixer.getFloat("vol", db));
    EXPECT_EQ(db, 0.0f);
    EXPECT_TRUE(mixer.setFloat("vol", -12.5f));
    EXPECT_TRUE(mixer.getFloat("vol", db));
    EXPECT_EQ(db, -12.5f);

    LogCapture log;
    EXPECT_FALSE(mixer.setFloat("volume", -3.0f));
    EXPECT_TRUE(log.contains("no exposed parameter \"volume\""));
    db = 7.0f;
    EXPECT_FALSE(mixer.getFloat("volume", db));
    EXPECT_EQ(db, 7.0f);
    // NaN is refused and the earlier -12.5 stays in force.
    EXPECT_FALSE(mixer.setFloat("vol", std::nanf("")));
    EXPECT_TRUE(mixer.getFloat("vol", db));
    EXPECT_EQ(db, -12.5f);

    // A volume slider at 0 sends the log of 0: accepted, and silent.
    EXPECT_TRUE(mixer.setFloat("vol", 20.0f * std::log10(0.0f)));
    playing(constantClip(1.0f, 1000));
    EXPECT_EQ(soundingFrames(render(1000)), 0);

    EXPECT_TRUE(mixer.exposeParameter("musicVol", mixer.findGroup("Music")));
    // A name can be exposed once only, even when the second request is for another group. An id
    // that matches no group is refused as well.
    EXPECT_FALSE(mixer.exposeParameter("musicVol", mixer.master()));
    EXPECT_FALSE(mixer.exposeParameter("x", MixerGroupId{42}));
}

TEST_F(MixerTest, NestedGroupsMultiply)
{
    AudioMixer& mixer = engine.mixer();
    MixerGroupId music = mixer.findGroup("Music");
    MixerGroupId chase = mixer.addGroup("Chase", music);
    mixer.setGroupVolume(music, -6.0206f);
    mixer.setGroupVolume(chase, -6.0206f);
    EXPECT_NEAR(mixer.effectiveGain(chase), 0.25f, 1e-5f);
    // Adding a name that exists returns the existing group, here even with no parent given.
    EXPECT_EQ(mixer.addGroup("Chase"), chase);
    VoiceId v = playing(constantClip(1.0f, 1000));
    engine.setOutputGroup(v, chase);
    // Two groups at half each give 0.25; the master stays at unity.
    EXPECT_NEAR(left(render(500), 400), 0.25f, 1e-5f);
}

TEST_F(MixerTest, SpatialBlendDistanceAndPan)
{
    struct Case
    {
        const char* what;
        float blend;
        AudioRolloff rolloff;
        Vec3 position;
        Quat listenerTurn;
        float left;
        float right;
    };
    // Panning only turns down the ear facing away; the nearer ear keeps the full distance gain.
    const float far = 1.0f - kPanDepth;
    // With min 2 and max 10, logarithmic at 4 gives 2/4 = 0.5 and linear at 6 gives (10 - 6)/(10 -
    // 2) = 0.5. Half blend goes halfway from 1 to 0.5, so 0.75, and halves the pan depth too.
    // Turning the listener 180 degrees swaps which ear is turned down.
    const Case cases[] = {
        {"2D ignores where it is", 0.0f, AudioRolloff::Logarithmic, {4, 0, 0}, {}, 1.0f, 1.0f},
        {"3D right, log", 1.0f, AudioRolloff::Logarithmic, {4, 0, 0}, {}, 0.5f * far, 0.5f},
        {"3D ahead, linear", 1.0f, AudioRolloff::Linear, {0, 0, 6}, {}, 0.5f, 0.5f},
        {"3D beyond max, linear", 1.0f, AudioRolloff::Linear, {0, 0, 12}, {}, 0.0f, 0.0f},
        {"half blend", 0.5f, AudioRolloff::Logarithmic, {4, 0, 0}, {}, 0.75f * (1.0f - kPanDepth * 0.5f), 0.75f},
        {"listener turned round", 1.0f, AudioRolloff::Logarithmic, {4, 0, 0}, Quat::euler(0, 180, 0), 0.5f, 0.5f * far},
    };
    for (const Case& c : cases)
    {
        AudioEngine e({.sampleRate = kRate, .maxVoices = 4});
        e.setListenerPose({0, 0, 0}, c.listenerTurn);
        VoiceId v = e.createVoice();
        e.setClip(v, constantClip(1.0f, 4000));
        e.setSpatialBlend(v, c.blend);
        e.setRolloff(v, c.rolloff);
        e.setMinDistance(v, 2.0f);
        e.setMaxDistance(v, 10.0f);
        e.setPosition(v, c.position);
        e.play(v);
        std::vector<float> out(1000 * 2);
        e.render(out.data(), 1000);
        // Samples 600 and 601 are the left and right of frame 300.
        EXPECT_NEAR(out[600], c.left, 1e-4f) << c.what;
        EXPECT_NEAR(out[601], c.right, 1e-4f) << c.what;
    }
}

TEST_F(MixerTest, SourceFollowsItsPositionUpdates)
{
    VoiceId v = playing(constantClip(1.0f, 48000));
    engine.setSpatialBlend(v, 1.0f);
    engine.setPosition(v, {0, 0, 1});
    // Reads the last frame of each block, so that a gain ramp after a move has finished.
    EXPECT_NEAR(left(render(1000), 999), 1.0f, kHeld);
    engine.setPosition(v, {0, 0, 4});
    EXPECT_NEAR(left(render(1000), 999), 0.25f, kHeld);
    // Only the listener moves: 3 to 4 is a distance of 1, back to full gain.
    engine.setListenerPose({0, 0, 3}, {});
    EXPECT_NEAR(left(render(1000), 999), 1.0f, kHeld);
}

TEST_F(MixerTest, StereoClipKeepsItsChannels)
{
    std::vector<float> s;
    // Different levels and opposite signs per channel, so swapping or blending the two would show.
    for (int i = 0; i < 1000; ++i)
        s.insert(s.end(), {0.5f, -0.25f});
    playing(AudioClip::create("stereo", 2, kRate, s));
    auto out = render(1000);
    EXPECT_FLOAT_EQ(left(out, 500), 0.5f);
    EXPECT_FLOAT_EQ(right(out, 500), -0.25f);
}

TEST_F(MixerTest, ClipAtAPointPlaysOnceThenFreesItsVoice)
{
    engine.setListenerPose({0, 0, 0}, {});
    // No group is named in the call, yet the voice ends up in SFX, as the snapshot below shows.
    engine.playClipAtPoint(constantClip(1.0f, 960, kRate, "thud"), {0, 0, 2}, 0.8f);
    auto out = render(480);
    EXPECT_NEAR(left(out, 300), 0.8f * 0.5f, kHeld); // min distance 1, log
    AudioSnapshot snap = engine.snapshot();
    ASSERT_EQ(snap.voices.size(), 1u);
    EXPECT_EQ(snap.voices[0].clip, "thud");
    EXPECT_TRUE(snap.voices[0].oneShot);
    EXPECT_EQ(snap.voices[0].group, "SFX");
    // 480 of 960 frames were played; another 1000 pass the end and release the voice.
    render(1000);
    EXPECT_TRUE(engine.snapshot().voices.empty());
    // Every voice is free again.
    std::vector<VoiceId> all;
    // The engine has exactly 8 voices, so all these handles are valid only if the clip's own voice
    // was returned.
    for (int i = 0; i < 8; ++i)
        all.push_back(engine.createVoice());
    for (VoiceId v : all)
        EXPECT_TRUE(engine.isValid(v));
}

TEST_F(MixerTest, SetClipStopsWhatWasPlaying)
{
    VoiceId v = playing(constantClip(0.5f, 4000, kRate, "a"), true);
    render(100);
    engine.setClip(v, constantClip(0.5f, 4000, kRate, "b"));
    EXPECT_FALSE(engine.isPlaying(v));
    engine.play(v);
    render(100);
    ASSERT_EQ(engine.snapshot().voices.size(), 1u);
    EXPECT_EQ(engine.snapshot().voices[0].clip, "b");
    // Time counts from the new clip's start; the 100 frames played of the old one are not carried
    // over.
    EXPECT_NEAR(engine.time(v), 100.0f / kRate, 1e-6f);
}

TEST_F(MixerTest, SnapshotListsEverySoundingClip)
{
    VoiceId music = playing(constantClip(0.1f, 48000, kRate, "music"), true);
    engine.setOutputGroup(music, engine.mixer().findGroup("Music"));
    engine.setVolume(music, 0.7f);
    VoiceId steps = engine.createVoice();
    engine.playOneShot(steps, constantClip(0.1f, 48000, kRate, "step"), 0.5f);
    VoiceId paused = playing(constantClip(0.1f, 48000, kRate, "drone"));
    VoiceId idle = engine.createVoice();
    engine.setClip(idle, constantClip(0.1f, 100, kRate, "unused"));
    render(4800);
    engine.pause(paused);
    AudioSnapshot snap = engine.snapshot();
    // Four voices exist, but the idle one has a clip that never played and is left out. A paused
    // one stays listed, with its flag set.
    ASSERT_EQ(snap.voices.size(), 3u);
    EXPECT_EQ(snap.voices[0].clip, "music");
    EXPECT_EQ(snap.voices[0].group, "Music");
    EXPECT_TRUE(snap.voices[0].loop);
    EXPECT_NEAR(snap.voices[0].gain, 0.7f, 1e-6f);
    EXPECT_NEAR(snap.voices[0].time, 0.1f, 1e-6f);
    EXPECT_EQ(snap.voices[1].clip, "drone");
    EXPECT_TRUE(snap.voices[1].paused);
    // One-shots come after all the voices' own clips: "step" is last although its voice was
    // created before the drone's.
    EXPECT_EQ(snap.voices[2].clip, "step");
    EXPECT_TRUE(snap.voices[2].oneShot);
    EXPECT_NEAR(snap.voices[2].gain, 0.5f, 1e-6f);
    EXPECT_NEAR(snap.voices[2].time, 0.1f, 1e-6f);
}

TEST_F(MixerTest, HandlesOfDestroyedVoicesStayInvalid)
{
    VoiceId a = playing(constantClip(0.5f, 1000));
    engine.destroyVoice(a);
    EXPECT_FALSE(engine.isValid(a));
    VoiceId b = engine.createVoice();
    // The slot is reused at once, so the slot number alone cannot identify a voice: the old handle
    // must stay invalid while the new one works.
    EXPECT_EQ(b.slot, a.slot);
    EXPECT_FALSE(engine.isValid(a));
    // Calls through an old handle must not reach the voice now in that slot; otherwise b would get
    // a clip and start. The default handle at the end is likewise ignored.
    engine.setClip(a, constantClip(1.0f, 1000));
    engine.play(a);
    EXPECT_FALSE(engine.isPlaying(a));
    EXPECT_FALSE(engine.isPlaying(b));
    EXPECT_EQ(soundingFrames(render(1000)), 0); // a never sounded: destroyed before any mixing
    engine.play(VoiceId{});
}

TEST_F(MixerTest, RunningOutOfVoicesOrOneShotsWarns)
{
    LogCapture log;
    for (int i = 0; i < 8; ++i)
        engine.createVoice();
    EXPECT_FALSE(engine.isValid(engine.createVoice()));
    EXPECT_FALSE(engine.isValid(engine.createVoice()));
    // Two requests failed but only one warning came, so a caller that keeps asking does not flood
    // the log. This count is read before the second engine adds its own message.
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.contains("voices are in use"));

    AudioEngine e({.sampleRate = kRate, .maxVoices = 2, .maxOneShots = 2});
    VoiceId v = e.createVoice();
    // With room for 2, five requests lose 3. They are reported together as one count, which is
    // looked for after a render.
    for (int i = 0; i < 5; ++i)
        e.playOneShot(v, constantClip(0.1f, 1000));
    std::vector<float> out(200);
    e.render(out.data(), 100);
    EXPECT_TRUE(log.contains("3 one-shot(s) dropped"));
}

TEST(AudioEngineHeadless, UpdateAdvancesVoicesByTheGameFrameTime)
{
    // Records the time after each update, with -1 for a voice that has ended, since a finished
    // voice's time of 0 would look like a start.
    auto run = [](std::vector<float>& times) {
        AudioEngine e({.sampleRate = kRate, .maxVoices = 4});
        VoiceId v = e.createVoice();
        e.setClip(v, constantClip(0.5f, kRate)); // 1 s
        e.play(v);
        for (int frame = 0; frame < 90; ++frame)
        {
            e.update(1.0f / 60.0f);
            times.push_back(e.isPlaying(v) ? e.time(v) : -1.0f);
        }
    };
    std::vector<float> a, b;
    run(a);
    run(b);
    // Exact comparison of floats is intended: equal frame times must give identical results from
    // run to run.
    EXPECT_EQ(a, b);
    // Index 29 is the state after 30 updates, 30/60 = 0.5 s. Index 59 is not asserted, as that
    // update ends right at the clip's end.
    EXPECT_NEAR(a[29], 0.5f, 1e-4f);
    EXPECT_GT(a[58], 0.95f);
    EXPECT_EQ(a[60], -1.0f); // ended with the 60th frame
}

TEST(AudioEngineHeadless, PlayClipAtPointIsReleasedAfterItsLength)
{
    AudioEngine e({.sampleRate = kRate, .maxVoices = 4});
    e.playClipAtPoint(constantClip(0.5f, kRate / 10, kRate, "shot"), {1, 0, 0});
    e.update(1.0f / 60.0f);
    EXPECT_EQ(e.snapshot().voices.size(), 1u);
    // The clip lasts 0.1 s, or 6 updates. Eight run in all, which goes past its end and leaves
    // time for the release.
    for (int i = 0; i < 6; ++i)
        e.update(1.0f / 60.0f);
    e.update(1.0f / 60.0f);
    EXPECT_TRUE(e.snapshot().voices.empty());
}
