/*
 * Runs fades, source creation and clip playback inside a live scene. The fixture puts the audio
 * utility and a fake source on separate objects, and a fade requested by a test moves on as that
 * test steps frames. The fake holds just a level and a playing flag, so fade results can be read
 * directly; the last tests use real audio sources instead.
 */
#include "framework/core/AudioUtils.h"
#include "framework/core/SoundPlayer.h"
#include "platform/audio/AudioService.h"

#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

// Stands in for an audio source: volume and playback only.
class FakeVolumeSource : public hf::Component
{
public:
    float level = 1.0f;
    bool playing = true;
    float volume() const { return level; }
    void setVolume(float v) { level = v; }
    void stop() { playing = false; }
};

// The scene fixture is a base class, so the runtime and its loaded scene exist before the two
// members below create objects in it.
class AudioUtilsTest : public ::testing::Test, public fwtest::SceneFixture
{
protected:
    AudioUtils& utils = object("audio").addComponent<AudioUtils>();
    FakeVolumeSource& source = object("source").addComponent<FakeVolumeSource>();
};

} // namespace

TEST_F(AudioUtilsTest, FadeMovesAtMostSpeedPerSecond)
{
    utils.LerpVolumeOverTime(source, 0.2f, 1.5f);
    frames(10);
    // One step is 0.025, so ten frames take the level from 1.0 to about 0.75. The bounds allow one
    // step either way.
    const float step = 1.5f / 60.0f;
    EXPECT_GE(source.level, 1.0f - 11.0f * step - 1e-4f) << "at most one step per frame";
    EXPECT_LE(source.level, 1.0f - 9.0f * step + 1e-4f);
    // About 22 more frames cover the remaining 0.55. A fade may end within 0.01 of its target,
    // hence the tolerance.
    frames(60);
    EXPECT_NEAR(source.level, 0.2f, 0.0101f);
    EXPECT_TRUE(source.playing);
    EXPECT_FALSE(utils.IsFading(&source));
}

TEST_F(AudioUtilsTest, FadeReachingSilenceStopsTheSource)
{
    source.level = 0.5f;
    // This speed allows a whole unit per frame, so the first step would overshoot zero if it were
    // not held at the target.
    utils.LerpVolumeOverTime(source, 0.0f, 60.0f);
    frames(2);
    EXPECT_EQ(source.level, 0.0f);
    EXPECT_FALSE(source.playing);
}

TEST_F(AudioUtilsTest, ASecondFadeReplacesTheFirst)
{
    // This fade loses 0.01 per frame. If it went on beside the second one, it would pull the level
    // back down after the second had finished.
    utils.LerpVolumeOverTime(source, 0.0f, 0.6f);
    frames(10);
    utils.LerpVolumeOverTime(source, 1.0f, 6.0f);
    frames(30);
    EXPECT_NEAR(source.level, 1.0f, 0.011f);
    EXPECT_TRUE(source.playing);
    EXPECT_FALSE(utils.IsFading(&source));
}

TEST_F(AudioUtilsTest, FadeEndingJustAboveSilenceKeepsPlaying)
{
    source.level = 0.009f;
    utils.LerpVolumeOverTime(source, 0.0f, 1.0f);
    frames(2);
    EXPECT_EQ(source.level, 0.009f) << "already within 0.01 of the target";
    EXPECT_TRUE(source.playing);
}

TEST_F(AudioUtilsTest, FadeOfADestroyedSourceEnds)
{
    // At this speed silence is ten seconds away, so a fade that is over after three frames ended
    // because its source went.
    utils.LerpVolumeOverTime(source, 0.0f, 0.1f);
    scene().destroy(source.gameObject());
    frames(3);
    EXPECT_FALSE(utils.IsFading(&source));
}

TEST_F(AudioUtilsTest, InstanceIsFoundInTheRunningRuntime) { EXPECT_EQ(AudioUtils::Instance(), &utils); }

TEST_F(AudioUtilsTest, CreatedSourcesCarryTheirSettings)
{
    hf::GameObject& parent = object("rig");
    hf::AudioSource* s = utils.CreateAudioSource("Audio Source", &parent.transform(), {0, 1, 0}, false, 0.7f, 2.5f);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->gameObject().name(), "Audio Source");
    EXPECT_EQ(s->transform().parent(), &parent.transform());
    EXPECT_EQ(s->transform().localPosition(), (hf::Vec3{0, 1, 0}));
    EXPECT_FLOAT_EQ(s->volume(), 0.7f);
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    EXPECT_EQ(s->minDistance(), 2.5f);
    EXPECT_EQ(utils.CreateAudioSource("2D", nullptr, {}, true, 1.0f, 1.0f)->spatialBlend(), 0.0f);
}

TEST_F(AudioUtilsTest, SoundPlayerDrivesARealSource)
{
    hf::AudioSource& s = object("speaker").addComponent<hf::AudioSource>();
    SoundPlayer p({hf::AudioClip::mono("tick", 8000, std::vector<float>(800, 0.1f))});
    // Equal ends leave one possible pitch, so it can be checked exactly.
    p.m_PitchRange = {1.2f, 1.2f};
    p.Play(&s, 1.0f);
    EXPECT_FLOAT_EQ(s.pitch(), 1.2f);
    // Without a shared 2D source nothing happens; with one the clip plays on it.
    auto oneShots = [this] {
        hf::AudioEngine& engine = hf::AudioService::engineOf(rt);
        engine.update(0.0f);
        int n = 0;
        for (const auto& v : engine.snapshot().voices)
            n += v.oneShot && v.clip == "tick";
        return n;
    };
    // Play has already used this clip, so the checks compare against a baseline and not against
    // zero.
    const int before = oneShots();
    p.Play2D(ItemSelection::Method::Random, 1.0f);
    EXPECT_EQ(oneShots(), before);
    utils.m_2DAudioSource = hf::Ref<hf::AudioSource>(&s);
    p.Play2D(ItemSelection::Method::Random, 1.0f);
    EXPECT_EQ(oneShots(), before + 1);
}
