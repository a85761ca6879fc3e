/*
 * Plays voices through a mixing core driven either by a sound device's callback or by the game
 * thread. Calls on a voice update its Shadow, the game thread's own copy, and queue a command in
 * pending_. With a device open, update() hands the queue over under exchange_, and
 * renderFromDevice() applies it and mixes; without one, the game thread applies and mixes by
 * itself. Reports travel back the same way, and until one matches a voice's latest generation and
 * serial, the shadow's prediction answers queries. While a device is open the core belongs to the
 * audio thread.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SoundMaker.h"
#include "platform/core/Log.h"

namespace hf
{
namespace
{

constexpr float kMaxPitch = 3.0f;

// Applied before clamping in the setters, because NaN compares false with both limits and would
// pass through a clamp.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// The device's output stays below full scale without a hard edge: samples
// pass untouched up to the knee and bend smoothly towards 1 above it.
float softClip(float x)
{
    constexpr float knee = 0.9f;
    float a = std::fabs(x);
    if (a <= knee)
        return x;
    // The curve leaves the knee with slope 1, so the join has no corner. An input of 1.0 gives 0.9
    // + 0.1 * tanh(1), about 0.976.
    float bent = knee + (1.0f - knee) * std::tanh((a - knee) / (1.0f - knee));
    return x < 0.0f ? -bent : bent;
}
} // namespace

AudioEngine::AudioEngine(AudioEngineConfig config)
    : config_(config), mixer_(AudioMixer::standard()),
      core_(std::make_unique<MixCore>(config.sampleRate, config.maxVoices, config.maxOneShots))
{
    // Sized by the core's own voice count, so one slot number indexes the shadows, the reports and
    // the core's voices alike.
    const std::size_t voices = std::size_t(core_->maxVoices());
    shadows_.resize(voices);
    reports_.resize(voices);
    reportsOut_.resize(voices);
    freeSlots_.reserve(voices);
    // Filled backwards, as createVoice() takes from the back: slot 0 goes out first.
    for (std::size_t i = voices; i-- > 0;)
        freeSlots_.push_back(uint32_t(i));
    oneShotReports_.reserve(std::size_t(config.maxOneShots));
    oneShotsOut_.reserve(std::size_t(config.maxOneShots));
    // These two lists are swapped between the threads, so both need the room: renderFromDevice()
    // fills whichever it has up to its capacity and never grows it.
    retiredOut_.reserve(core_->retired().capacity());
    retiredHere_.reserve(core_->retired().capacity());
    pending_.reserve(1024);
    inbox_.reserve(1024);
    work_.reserve(1024);
    mixer_.setGainListener([this](MixerGroupId group, float gain) { onGroupGain(group, gain); });
}

// The device's callback uses this object, so it has to end before any member is destroyed.
AudioEngine::~AudioEngine() { closeDevice(); }

// ---- device ---------------------------------------------------------------

bool AudioEngine::openDevice()
{
    if (device_)
        return true;
    // The mix moves to the audio thread: hand it everything recorded so far.
    applyPendingOffline();
    std::string error;
    device_ = SdlAudioDevice::open(
        config_.sampleRate, config_.deviceFrames, [this](float* out, int frames) { renderFromDevice(out, frames); },
        error);
    // device_ stays null here, so update() simply carries on mixing on the game thread.
    if (!device_)
    {
        Log::warning("Audio: " + error + "; continuing without sound");
        return false;
    }
    Log::info("Audio: output open (" + device_->driverName() + ", " + std::to_string(config_.sampleRate) +
              " Hz stereo)");
    // Exists only while a device is open; prefetch() and readyToPlay() take its absence to mean
    // that nobody is listening.
    maker_ = std::make_unique<SoundMaker>();
    return true;
}

void AudioEngine::closeDevice()
{
    if (!device_)
        return;
    device_.reset(); // the callback has returned for good after this
    maker_.reset();  // waits for a clip being made
    std::lock_guard lock(exchange_);
    // Commands handed over but not yet fetched by the callback are applied now, ahead of anything
    // still in pending_, so the order of calls survives the change to offline mixing.
    for (AudioCommand& c : inbox_)
        core_->apply(std::move(c));
    inbox_.clear();
    reports_ = core_->voiceReports();
    core_->collectOneShotReports(oneShotReports_);
    core_->retired().clear();
    retiredOut_.clear();
}

void AudioEngine::renderFromDevice(float* out, int frames)
{
    // The audio thread must not wait for the game thread. If the lock is taken, the commands stay
    // in inbox_ for the next callback and this one mixes with what it has.
    if (exchange_.try_lock())
    {
        // work_ was emptied by the previous callback, so the game thread gets back an empty inbox
        // that keeps its capacity.
        std::swap(inbox_, work_);
        // Taken before the new commands are applied, so these reports lag behind them;
        // reportCurrent() detects that by the serial.
        reportsOut_ = core_->voiceReports();
        core_->collectOneShotReports(oneShotsOut_);
        for (AudioClipRef& clip : core_->retired())
            if (retiredOut_.size() < retiredOut_.capacity())
                retiredOut_.push_back(std::move(clip));
        core_->retired().clear();
        droppedOut_ = core_->droppedOneShots();
        exchange_.unlock();
    }
    // Runs outside the lock to keep it short; work_ is empty when the lock was missed.
    for (AudioCommand& c : work_)
        core_->apply(std::move(c));
    work_.clear();
    core_->render(out, frames);
    for (int i = 0; i < frames * 2; ++i)
        out[i] = softClip(out[i]);
}

void AudioEngine::exchangeWithDevice()
{
    {
        std::lock_guard lock(exchange_);
        // Appended, not swapped: inbox_ may still hold commands from an earlier update that no
        // callback has fetched, and those must be applied first.
        for (AudioCommand& c : pending_)
            inbox_.push_back(std::move(c));
        // Copied, so that reportsOut_ stays complete if the next update comes before another
        // callback.
        reports_ = reportsOut_;
        oneShotReports_.swap(oneShotsOut_);
        // retiredHere_ was cleared at the end of the last exchange, so the callback gets an empty
        // list to fill.
        retiredHere_.swap(retiredOut_);
        droppedReported_ = droppedOut_;
    }
    pending_.clear();
    // Clips the mix let go of are freed here, on the game thread.
    retiredHere_.clear();
}

// ---- making clips ---------------------------------------------------------

void AudioEngine::prefetch(const AudioClipRef& clip)
{
    if (maker_ && clip)
        maker_->request(clip);
}

std::size_t AudioEngine::soundsInMaking() const { return maker_ ? maker_->waiting() : 0; }

void AudioEngine::finishMaking()
{
    if (maker_)
        maker_->finish();
}

// The mix reads a clip's shape on the audio thread: one that cannot give it
// without its samples is made here, now. Any other is made in the background
// when a device hears it, and not at all when none does.
void AudioEngine::readyToPlay(const AudioClipRef& clip)
{
    if (clip->ready())
        return;
    if (!clip->shapeKnown())
        clip->prepare();
    else if (maker_)
        maker_->request(clip, true);
}

// ---- offline --------------------------------------------------------------

void AudioEngine::applyPendingOffline()
{
    // Touches the core without a lock, so it may run only while no callback does: with no device,
    // or just before one is opened.
    for (AudioCommand& c : pending_)
        core_->apply(std::move(c));
    pending_.clear();
}

void AudioEngine::readReportsOffline()
{
    reports_ = core_->voiceReports();
    core_->collectOneShotReports(oneShotReports_);
    // No audio thread is running here, so the clips can be freed directly.
    core_->retired().clear();
}

void AudioEngine::update(float unscaledDeltaTime)
{
    if (maker_)
        maker_->pump();
    if (device_)
        exchangeWithDevice();
    else
    {
        applyPendingOffline();
        // The fraction of a frame is carried over so that time does not drift. At 44100 Hz a step
        // of 1/64 s is 689.0625 frames: 689 are mixed, 0.0625 is kept, and the sixteenth step
        // mixes 690. Negative or non-finite steps add nothing.
        frameDebt_ += std::max(0.0, double(finiteOr(unscaledDeltaTime, 0.0f))) * config_.sampleRate;
        int frames = int(std::floor(frameDebt_));
        frameDebt_ -= frames;
        if (frames > 0)
            core_->render(nullptr, frames);
        readReportsOffline();
    }
    // Has to follow the branches above, as it decides by the reports they have just refreshed.
    releaseFinishedTemporaries();
    reportDrops();
}

void AudioEngine::render(float* out, int frames)
{
    if (device_)
    {
        Log::error("AudioEngine::render called while a sound device is open; nothing rendered");
        // The caller still gets a defined buffer, two floats per frame; a negative count is
        // treated as zero.
        std::fill(out, out + std::size_t(std::max(frames, 0)) * 2, 0.0f);
        return;
    }
    applyPendingOffline();
    core_->render(out, frames, true);
    readReportsOffline();
    releaseFinishedTemporaries();
    reportDrops();
}

void AudioEngine::releaseFinishedTemporaries()
{
    for (uint32_t slot = 0; slot < shadows_.size(); ++slot)
    {
        Shadow& s = shadows_[slot];
        // The report must be current: right after play() the slot still shows an older state, and
        // trusting a Stopped there would destroy the voice before it was heard. One-shots still
        // sounding on the voice also keep it alive.
        if (s.alive && s.temporary && reportCurrent(s, slot) && reports_[slot].state == PlayState::Stopped &&
            reports_[slot].oneShots == 0)
            destroyVoice({slot, s.generation});
    }
}

void AudioEngine::reportDrops()
{
    // Both counts are running totals, so only the growth is logged: 3 seen and 5 now gives 2. With
    // a device open the core's own counter belongs to the audio thread, hence the copy.
    uint32_t dropped = device_ ? droppedReported_ : core_->droppedOneShots();
    if (dropped > droppedSeen_)
    {
        Log::warning("Audio: " + std::to_string(dropped - droppedSeen_) + " one-shot(s) dropped, more than " +
                     std::to_string(config_.maxOneShots) + " were sounding at once");
        droppedSeen_ = dropped;
    }
}

// ---- voices ---------------------------------------------------------------

AudioEngine::Shadow* AudioEngine::shadowFor(VoiceId voice)
{
    if (voice.slot >= shadows_.size())
        return nullptr;
    Shadow& s = shadows_[voice.slot];
    // The generation guards reused slots: a handle to slot 4, generation 1 finds nothing once slot
    // 4 holds generation 2.
    return s.alive && s.generation == voice.generation ? &s : nullptr;
}

const AudioEngine::Shadow* AudioEngine::shadowFor(VoiceId voice) const
{
    return const_cast<AudioEngine*>(this)->shadowFor(voice);
}

bool AudioEngine::isValid(VoiceId voice) const { return shadowFor(voice) != nullptr; }

bool AudioEngine::reportCurrent(const Shadow& s, uint32_t slot) const
{
    const VoiceReport& r = reports_[slot];
    // The generation ties the report to this voice, the serial to its latest transport command; an
    // older report describes a situation already left behind.
    return r.generation == s.generation && r.serial == s.serial;
}

PlayState AudioEngine::stateOf(const Shadow& s, uint32_t slot) const
{
    // Thanks to the prediction, isPlaying() is true directly after play(), before the mix has seen
    // the command.
    return reportCurrent(s, slot) ? reports_[slot].state : s.predicted;
}

float AudioEngine::timeOf(const Shadow& s, uint32_t slot) const
{
    return reportCurrent(s, slot) ? reports_[slot].time : s.predictedTime;
}

void AudioEngine::post(AudioCommandType type, VoiceId voice, const Shadow& s, float value)
{
    AudioCommand c;
    c.type = type;
    c.slot = voice.slot;
    c.generation = voice.generation;
    // Plain settings such as volume go out with the serial unchanged, so they do not make the
    // voice's reports outdated.
    c.serial = s.serial;
    c.value[0] = value;
    // Callers with a clip or a position add it through pending_.back() right afterwards, so
    // nothing else may be queued in between.
    pending_.push_back(std::move(c));
}

void AudioEngine::postTransport(AudioCommandType type, VoiceId voice, Shadow& s, PlayState predicted,
                                float predictedTime, float value)
{
    // Raised before posting so that the command carries the new serial; every report made under
    // the old one stops counting from here on.
    ++s.serial;
    s.predicted = predicted;
    s.predictedTime = predictedTime;
    post(type, voice, s, value);
}

VoiceId AudioEngine::createVoice()
{
    if (freeSlots_.empty())
    {
        // Logged once, then not again until destroyVoice() has freed a slot.
        if (!voicesExhaustedLogged_)
            Log::warning("Audio: all " + std::to_string(shadows_.size()) + " voices are in use; sound dropped");
        voicesExhaustedLogged_ = true;
        return {};
    }
    uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    Shadow& s = shadows_[slot];
    // Read before the shadow is reset below. When the counter wraps from 4294967295 to 0 it skips
    // to 1, so no voice is ever given generation 0.
    uint32_t generation = s.generation + 1;
    if (generation == 0)
        generation = 1;
    s = Shadow{};
    s.generation = generation;
    s.alive = true;
    VoiceId id{slot, generation};
    post(AudioCommandType::CreateVoice, id, s);
    return id;
}

void AudioEngine::destroyVoice(VoiceId voice)
{
    Shadow* s = shadowFor(voice);
    if (!s)
        return;
    post(AudioCommandType::DestroyVoice, voice, *s);
    s->alive = false;
    s->clip.reset();
    // The slot may be handed out again at once, since the queue keeps its order and the core gets
    // this DestroyVoice before the next CreateVoice.
    freeSlots_.push_back(voice.slot);
    voicesExhaustedLogged_ = false;
}

void AudioEngine::setClip(VoiceId voice, AudioClipRef clip)
{
    Shadow* s = shadowFor(voice);
    // Setting the clip the voice already has changes nothing, so it plays on; a different clip
    // stops it and forgets a stored start time.
    if (!s || s->clip == clip)
        return;
    s->clip = clip;
    s->startTime = 0.0f;
    postTransport(AudioCommandType::SetClip, voice, *s, PlayState::Stopped, 0.0f);
    pending_.back().clip = std::move(clip);
}

AudioClipRef AudioEngine::clip(VoiceId voice) const
{
    const Shadow* s = shadowFor(voice);
    return s ? s->clip : nullptr;
}

void AudioEngine::setLoop(VoiceId voice, bool loop)
{
    if (Shadow* s = shadowFor(voice))
    {
        s->loop = loop;
        post(AudioCommandType::SetLoop, voice, *s, loop ? 1.0f : 0.0f);
    }
}

void AudioEngine::setVolume(VoiceId voice, float volume)
{
    if (const Shadow* s = shadowFor(voice))
        post(AudioCommandType::SetVolume, voice, *s, Mathf::clamp01(finiteOr(volume, 0.0f)));
}

void AudioEngine::setPitch(VoiceId voice, float pitch)
{
    // A pitch of 5 becomes 3 and a negative one 0, but NaN and infinity both fall back to 1, the
    // normal speed.
    if (const Shadow* s = shadowFor(voice))
        post(AudioCommandType::SetPitch, voice, *s, Mathf::clamp(finiteOr(pitch, 1.0f), 0.0f, kMaxPitch));
}

void AudioEngine::setMute(VoiceId voice, bool mute)
{
    if (const Shadow* s = shadowFor(voice))
        post(AudioCommandType::SetMute, voice, *s, mute ? 1.0f : 0.0f);
}

void AudioEngine::setSpatialBlend(VoiceId voice, float blend)
{
    if (const Shadow* s = shadowFor(voice))
        post(AudioCommandType::SetSpatialBlend, voice, *s, Mathf::clamp01(finiteOr(blend, 0.0f)));
}

void AudioEngine::setMinDistance(VoiceId voice, float metres)
{
    if (const Shadow* s = shadowFor(voice))
        post(AudioCommandType::SetMinDistance, voice, *s, std::max(0.0f, finiteOr(metres, 1.0f)));
}

void AudioEngine::setMaxDistance(VoiceId voice, float metres)
{
    if (const Shadow* s = shadowFor(voice))
        post(AudioCommandType::SetMaxDistance, voice, *s, std::max(0.0f, finiteOr(metres, 500.0f)));
}

void AudioEngine::setRolloff(VoiceId voice, AudioRolloff rolloff)
{
    if (const Shadow* s = shadowFor(voice))
        post(AudioCommandType::SetRolloff, voice, *s, rolloff == AudioRolloff::Linear ? 1.0f : 0.0f);
}

void AudioEngine::setOutputGroup(VoiceId voice, MixerGroupId group)
{
    Shadow* s = shadowFor(voice);
    if (!s)
        return;
    // A group the mixer does not know, or one beyond those the core holds gains for, falls back to
    // the master, so the voice is still heard.
    if (!group.valid() || group.index >= mixer_.groupCount() || group.index >= MixCore::kMaxGroups)
        group = mixer_.master();
    s->group = group;
    post(AudioCommandType::SetGroup, voice, *s, float(group.index));
}

void AudioEngine::setPosition(VoiceId voice, Vec3 position)
{
    if (const Shadow* s = shadowFor(voice))
    {
        post(AudioCommandType::SetPosition, voice, *s);
        pending_.back().vector = position;
    }
}

void AudioEngine::play(VoiceId voice)
{
    Shadow* s = shadowFor(voice);
    if (!s || !s->clip)
        return;
    // Comes before the command is queued, so the clip's shape is known by the time the mix reads
    // it.
    readyToPlay(s->clip);
    // The stored start time is used up here: after setTime(2) on a stopped voice, the first play()
    // predicts 2 seconds and a later one 0.
    postTransport(AudioCommandType::Play, voice, *s, PlayState::Playing, std::exchange(s->startTime, 0.0f));
}

void AudioEngine::pause(VoiceId voice)
{
    Shadow* s = shadowFor(voice);
    // Asks stateOf(), not the raw report, so a pause() in the same frame as play() works.
    if (!s || stateOf(*s, voice.slot) != PlayState::Playing)
        return;
    // timeOf() is evaluated before postTransport() raises the serial, while a current report can
    // still supply the time.
    postTransport(AudioCommandType::Pause, voice, *s, PlayState::Paused, timeOf(*s, voice.slot));
}

void AudioEngine::unpause(VoiceId voice)
{
    Shadow* s = shadowFor(voice);
    if (!s || stateOf(*s, voice.slot) != PlayState::Paused)
        return;
    postTransport(AudioCommandType::Unpause, voice, *s, PlayState::Playing, timeOf(*s, voice.slot));
}

void AudioEngine::stop(VoiceId voice)
{
    if (Shadow* s = shadowFor(voice))
    {
        s->startTime = 0.0f;
        postTransport(AudioCommandType::Stop, voice, *s, PlayState::Stopped, 0.0f);
    }
}

void AudioEngine::playOneShot(VoiceId voice, AudioClipRef clip, float volumeScale)
{
    const Shadow* s = shadowFor(voice);
    if (!s || !clip)
        return;
    readyToPlay(clip);
    // Posted without a new serial: a one-shot sounds beside the voice's own clip and leaves its
    // state and time alone. The scale has no upper limit and may exceed 1.
    post(AudioCommandType::PlayOneShot, voice, *s, std::max(0.0f, finiteOr(volumeScale, 0.0f)));
    pending_.back().clip = std::move(clip);
}

void AudioEngine::setTime(VoiceId voice, float seconds)
{
    Shadow* s = shadowFor(voice);
    if (!s || !s->clip)
        return;
    // length() makes the samples here if the clip was deferred without a shape.
    float t = Mathf::clamp(finiteOr(seconds, 0.0f), 0.0f, s->clip->length());
    PlayState state = stateOf(*s, voice.slot);
    // Only a stopped voice keeps the time for its next play(); a playing or paused one moves there
    // directly and stays in its state.
    s->startTime = state == PlayState::Stopped ? t : 0.0f;
    postTransport(AudioCommandType::SetTime, voice, *s, state, t, t);
}

bool AudioEngine::isPlaying(VoiceId voice) const
{
    const Shadow* s = shadowFor(voice);
    return s && stateOf(*s, voice.slot) == PlayState::Playing;
}

bool AudioEngine::isPaused(VoiceId voice) const
{
    const Shadow* s = shadowFor(voice);
    return s && stateOf(*s, voice.slot) == PlayState::Paused;
}

float AudioEngine::time(VoiceId voice) const
{
    const Shadow* s = shadowFor(voice);
    return s ? timeOf(*s, voice.slot) : 0.0f;
}

void AudioEngine::playClipAtPoint(AudioClipRef clip, Vec3 position, float volume)
{
    if (!clip)
        return;
    VoiceId voice = createVoice();
    // Finds nothing when createVoice() had no free slot, and the sound is then dropped.
    Shadow* s = shadowFor(voice);
    if (!s)
        return;
    // The caller gets no handle, so this flag is what lets releaseFinishedTemporaries() return the
    // slot once the sound has ended.
    s->temporary = true;
    setSpatialBlend(voice, 1.0f);
    setPosition(voice, position);
    setOutputGroup(voice, mixer_.findGroup("SFX"));
    setVolume(voice, volume);
    // Must come before play(), which ignores a voice without a clip; the settings above are queued
    // first so that they hold from the first mixed frame.
    setClip(voice, std::move(clip));
    play(voice);
}

// ---- listener and mixer -----------------------------------------------------

int AudioEngine::claimListener()
{
    if (!listenerClaims_.empty())
        Log::warning("More than one AudioListener is enabled; the one enabled last is heard");
    // Tokens count upwards, so each claim is distinct and releasing one leaves the others in
    // place.
    listenerClaims_.push_back(++lastListenerToken_);
    return lastListenerToken_;
}

void AudioEngine::releaseListener(int token)
{
    listenerClaims_.erase(std::remove(listenerClaims_.begin(), listenerClaims_.end(), token), listenerClaims_.end());
}

void AudioEngine::setListenerPose(Vec3 position, Quat rotation)
{
    listenerPosition_ = position;
    AudioCommand c;
    c.type = AudioCommandType::SetListener;
    c.vector = position;
    c.value[0] = rotation.x;
    c.value[1] = rotation.y;
    c.value[2] = rotation.z;
    c.value[3] = rotation.w;
    pending_.push_back(std::move(c));
}

void AudioEngine::setListenerVolume(float volume)
{
    listenerVolume_ = Mathf::clamp01(finiteOr(volume, 0.0f));
    AudioCommand c;
    c.type = AudioCommandType::SetListenerVolume;
    c.value[0] = listenerVolume_;
    pending_.push_back(std::move(c));
}

void AudioEngine::onGroupGain(MixerGroupId group, float gain)
{
    // The core keeps no gain for such a group; setOutputGroup() sends its voices to the master
    // instead.
    if (group.index >= MixCore::kMaxGroups)
        return;
    AudioCommand c;
    c.type = AudioCommandType::SetGroupGain;
    // For this command the slot field carries the group's index, not a voice.
    c.slot = uint32_t(group.index);
    c.value[0] = gain;
    pending_.push_back(std::move(c));
}

AudioSnapshot AudioEngine::snapshot() const
{
    AudioSnapshot snap;
    snap.listenerVolume = listenerVolume_;
    snap.device = device_ != nullptr;
    for (uint32_t slot = 0; slot < shadows_.size(); ++slot)
    {
        const Shadow& s = shadows_[slot];
        if (!s.alive || !s.clip)
            continue;
        PlayState state = stateOf(s, slot);
        if (state == PlayState::Stopped)
            continue;
        const VoiceReport& r = reports_[slot];
        bool current = reportCurrent(s, slot);
        // An outdated report's gain belongs to an earlier transport, so 0 is shown until a
        // matching one arrives.
        snap.voices.push_back({s.clip->name(), mixer_.groupName(s.group), current ? r.gain : 0.0f, timeOf(s, slot),
                               s.loop, state == PlayState::Paused, s.temporary});
    }
    for (const OneShotReport& o : oneShotReports_)
    {
        const Shadow& s = shadows_[o.slot];
        // One-shot reports name their voice by slot and can lag behind, so those whose voice has
        // since been destroyed or replaced are left out.
        if (!s.alive || s.generation != o.generation || !o.clip)
            continue;
        snap.voices.push_back({o.clip->name(), mixer_.groupName(s.group), o.gain, o.time, false, false, true});
    }
    return snap;
}

} // namespace hf
