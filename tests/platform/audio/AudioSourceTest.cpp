/*
 * Exercises audio components on a headless runtime, where no device pulls samples and the mix
 * moves on only when a frame runs. Each test builds objects in one scene, steps frames of 1/60 s,
 * then reads an engine snapshot or asks the component itself. Play state answers at once, while
 * gain, position and the voice list are checked after a frame has carried them into the engine.
 * Expected gains leave out the clip's own sample value, so a clip of 0.5 at full volume still
 * reports a gain of 1.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"

using namespace hf;

namespace
{
// Mono at 48000 Hz, so 0.25 s gives 12000 samples, or 15 test frames of 800.
AudioClipRef constantClip(std::string name, float seconds)
{
    return AudioClip::mono(std::move(name), 48000, std::vector<float>(std::size_t(seconds * 48000), 0.5f));
}

// A headless runtime with the audio service: the mix advances by the frame time.
class AudioSourceTest : public ::testing::Test
{
protected:
    Runtime rt;
    // Set from the references addService returns; the fixture does not delete them.
    DumpRegistry* dump = nullptr;
    AudioService* audio = nullptr;

    AudioSourceTest()
    {
        dump = &rt.addService<DumpRegistry>();
        audio = &rt.addService<AudioService>(rt);
        rt.scenes().registerScene({"test", -1, {}});
        // Has to come before any test body: scene() dereferences the active scene without a check.
        rt.scenes().loadSceneNow("test");
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(1.0 / 60.0);
    }
    // A fresh copy on each call, so values from two calls can differ if a frame ran between them.
    AudioSnapshot snap() { return audio->engine().snapshot(); }
    GameObject& listenerAt(Vec3 position, const char* name = "camera")
    {
        GameObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.addComponent<AudioListener>();
        return o;
    }
    // The callback runs while the component is being added, early enough for playOnAwake = false
    // to prevent the first play. Settings made on the returned reference come after that play has
    // begun.
    AudioSource& source(const char* name, AudioClipRef clip, std::function<void(AudioSource&)> more = {})
    {
        GameObject& o = scene().createObject(name);
        return o.addComponent<AudioSource>([&](AudioSource& s) {
            s.setClip(clip);
            if (more)
                more(s);
        });
    }
};
} // namespace

TEST_F(AudioSourceTest, PlaysOnAwakeAndItsPositionFollowsTheTransform)
{
    listenerAt({0, 0, 0});
    AudioSource& src = source("radio", constantClip("static", 2.0f), [](AudioSource& s) {
        s.setLoop(true);
        s.setSpatialBlend(1.0f);
        s.setMinDistance(1.0f);
    });
    // Logarithmic falloff is min distance over distance: 1/2 = 0.5 here, and 1/4 = 0.25 after the
    // move below.
    src.transform().setPosition({0, 0, 2});
    EXPECT_TRUE(src.isPlaying()); // at once, before any frame
    frames(1);
    ASSERT_EQ(snap().voices.size(), 1u);
    EXPECT_EQ(snap().voices[0].clip, "static");
    EXPECT_NEAR(snap().voices[0].gain, 0.5f, 1e-5f);
    src.transform().setPosition({0, 0, 4});
    frames(1);
    EXPECT_NEAR(snap().voices[0].gain, 0.25f, 1e-5f);
    EXPECT_NEAR(src.time(), 2.0f / 60.0f, 1e-4f);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysAgainFromTheStart)
{
    AudioSource& src = source("music", constantClip("song", 5.0f));
    frames(30);
    EXPECT_NEAR(src.time(), 0.5f, 1e-3f);
    src.gameObject().setActive(false);
    EXPECT_FALSE(src.isPlaying());
    frames(5);
    EXPECT_TRUE(snap().voices.empty());
    src.gameObject().setActive(true);
    EXPECT_TRUE(src.isPlaying());
    // 6 frames are 0.1 s. Had the position survived the disabling, time would read 0.6.
    frames(6);
    EXPECT_NEAR(src.time(), 0.1f, 1e-3f);

    AudioSource& quiet = source("quiet", constantClip("song", 5.0f), [](AudioSource& s) { s.playOnAwake = false; });
    frames(1);
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectFreesItsVoice)
{
    // The clip lasts 5 s, so after four frames only the destruction can explain an empty voice
    // list.
    AudioSource& src = source("door", constantClip("creak", 5.0f));
    frames(2);
    EXPECT_EQ(snap().voices.size(), 1u);
    scene().destroy(src.gameObject());
    frames(2);
    EXPECT_TRUE(snap().voices.empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll)
{
    AudioSource& src = source("player", nullptr);
    AudioClipRef step = constantClip("step", 0.25f);
    src.playOneShot(step, 0.5f);
    // The step lasts 15 frames and the first is 7 frames in when the snapshot is taken, so both
    // must still be sounding.
    frames(6);
    src.playOneShot(step, 1.0f);
    frames(1);
    AudioSnapshot s = snap();
    ASSERT_EQ(s.voices.size(), 2u);
    EXPECT_FALSE(src.isPlaying()); // no clip of its own
    EXPECT_TRUE(s.voices[0].oneShot && s.voices[1].oneShot);
    src.stop();
    frames(1);
    EXPECT_TRUE(snap().voices.empty());
}

TEST_F(AudioSourceTest, ClipAtAPointPlaysWithoutASource)
{
    listenerAt({0, 0, 0});
    AudioSource::playClipAtPoint(rt, constantClip("shot", 0.1f), {0, 0, 4}, 1.0f);
    frames(1);
    ASSERT_EQ(snap().voices.size(), 1u);
    EXPECT_NEAR(snap().voices[0].gain, 0.25f, 1e-5f);
    // The clip covers 6 frames; 9 have run by the end, leaving time for the voice to be released.
    frames(8);
    EXPECT_TRUE(snap().voices.empty());
}

TEST_F(AudioSourceTest, ListenerVolumeSilencesEverything)
{
    AudioSource& src = source("music", constantClip("song", 5.0f));
    src.setVolume(0.8f);
    // The listener volume belongs to the runtime, not to a listener component: this scene has
    // none.
    AudioListener::setVolume(rt, 0.0f);
    EXPECT_EQ(AudioListener::volume(rt), 0.0f);
    frames(2);
    EXPECT_EQ(snap().voices[0].gain, 0.0f);
    EXPECT_TRUE(src.isPlaying()); // silent, still running
    AudioListener::setVolume(rt, 1.0f);
    frames(1);
    EXPECT_NEAR(snap().voices[0].gain, 0.8f, 1e-6f);
}

TEST_F(AudioSourceTest, TheListenerEnabledLastIsHeard)
{
    AudioSource& src = source("drip", constantClip("drip", 5.0f), [](AudioSource& s) {
        s.setSpatialBlend(1.0f);
        s.setLoop(true);
    });
    src.transform().setPosition({0, 0, 0});
    listenerAt({0, 0, 2}, "near");
    // Capture starts after the first listener, so the warning can only come from adding the
    // second.
    LogCapture log;
    GameObject& far = listenerAt({0, 0, 8}, "far");
    EXPECT_TRUE(log.contains("More than one AudioListener"));
    frames(1);
    // The far listener is 8 away, giving 1/8. Disabling it hands hearing back to the near one at
    // 2, giving 1/2.
    EXPECT_NEAR(snap().voices[0].gain, 0.125f, 1e-5f);
    far.setActive(false);
    frames(1);
    EXPECT_NEAR(snap().voices[0].gain, 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, MisconfigurationIsLoggedNotFatal)
{
    // Must exist before the source is made, because the unknown group is reported from inside the
    // setup callback. The voice then falls back to Master.
    LogCapture log;
    AudioSource& src =
        source("radio", constantClip("static", 1.0f), [](AudioSource& s) { s.setOutputGroup("Voices"); });
    EXPECT_TRUE(log.contains("no mixer group \"Voices\""));
    frames(1);
    EXPECT_EQ(snap().voices[0].group, "Master");

    src.setEnabled(false);
    src.play();
    EXPECT_TRUE(log.contains("cannot play while disabled"));
    EXPECT_FALSE(src.isPlaying());

    AudioSource& empty = source("empty", nullptr);
    empty.play();
    empty.play();
    // Checks the last line whole, so the message has to name the object at fault.
    EXPECT_EQ(log.lines().back().text, "AudioSource on \"empty\" has no clip to play");
    empty.playOneShot(nullptr);
    EXPECT_TRUE(log.contains("playOneShot was given no clip"));
}

TEST_F(AudioSourceTest, StateDumpListsWhatPlays)
{
    source("music", constantClip("song", 5.0f), [](AudioSource& s) {
        s.setOutputGroup("Music");
        s.setVolume(0.7f);
        s.setLoop(true);
    });
    audio->engine().mixer().setFloat("vol", -6.0f);
    frames(3);
    nlohmann::json state = nlohmann::json::object();
    dump->contributeState(state);
    const nlohmann::json& a = state.at("audio");
    EXPECT_EQ(a.at("listenerVolume"), 1.0);
    EXPECT_EQ(a.at("device"), false);
    EXPECT_NEAR(a.at("mixer").at("vol").get<double>(), -6.0, 1e-6);
    ASSERT_EQ(a.at("voices").size(), 1u);
    const nlohmann::json& v = a.at("voices")[0];
    EXPECT_EQ(v.at("clip"), "song");
    EXPECT_EQ(v.at("group"), "Music");
    EXPECT_EQ(v.at("loop"), true);
    // -6 dB is a factor of about 0.501, so 0.7 becomes about 0.351. The Music group adds nothing
    // of its own, but the master's "vol" still applies to it.
    EXPECT_NEAR(v.at("gain").get<double>(), 0.7 * std::pow(10.0, -6.0 / 20.0), 1e-5);
    EXPECT_NEAR(v.at("time").get<double>(), 3.0 / 60.0, 1e-4);
}
