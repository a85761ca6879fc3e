/*
 * Keeps the state of all voices and turns it into interleaved stereo sound. Commands go through
 * apply(), which changes voices, one-shots, listener and group gains but writes no sound. render()
 * then cuts the request into short blocks, and each block adds up three pools: the voices' own
 * clips, the one-shots, and short tails. Whatever is cut off while sounding is first copied into a
 * tail with its position, step and gains, so it can fade after its voice has moved on. Clip
 * references that are let go pass through retire(), and the reports are rebuilt at the end of
 * render(), so they lag behind commands applied since.
 */
#include "platform/audio/MixCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hf
{
namespace
{
// Once this reserve is used up addTail() adds no more, and a sound cut off then simply ends.
constexpr int kMaxTails = 64;

// Mixes up to n frames of `clip` from `cursor` into out, the gains moving in
// a straight line from g0 to g1 over the first rampFrames frames and holding
// g1 after. Linear interpolation between neighbouring frames; a looping clip
// interpolates across its seam. Returns the frames mixed: fewer than n when a
// clip that does not loop ran out.
int mixClip(float* out, int n, const AudioClip& clip, double& cursor, double step, bool loop, StereoGains g0,
            StereoGains g1, int rampFrames)
{
    const int16_t* data = clip.pcm();
    const std::size_t frames = clip.frames();
    // With no frames, frames - 1 below would wrap to a huge index, so leave first.
    if (frames == 0)
        return 0;
    const double end = double(frames);
    const bool stereo = clip.channels() == 2;
    // The gains take the integer samples' scale, so the loop reads them as they are.
    constexpr float unit = 1.0f / AudioClip::kFullScale;
    g0 = {g0.left * unit, g0.right * unit};
    g1 = {g1.left * unit, g1.right * unit};
    float gl = g0.left, gr = g0.right;
    // The step is added before each frame is mixed. Going from 0 to 1 over 256 frames, frame 0
    // gets 1/256 and frame 255 arrives at the target, where the next block takes over.
    const float dl = rampFrames > 0 ? (g1.left - g0.left) / float(rampFrames) : 0.0f;
    const float dr = rampFrames > 0 ? (g1.right - g0.right) / float(rampFrames) : 0.0f;
    if (rampFrames <= 0)
    {
        gl = g1.left;
        gr = g1.right;
    }
    for (int i = 0; i < n; ++i)
    {
        std::size_t idx = std::size_t(cursor);
        // A seek to the very end leaves the cursor at frames. The last frame is then read with
        // frac 1, which gives zero for a clip that does not loop and the first frame for one that
        // does.
        if (idx >= frames)
            idx = frames - 1;
        const float frac = float(cursor - double(idx));
        std::size_t next = idx + 1;
        // After the last frame of a clip that does not loop the neighbour counts as zero, so the
        // final sample slides to silence. next still wraps to 0 to stay a valid index.
        const bool hasNext = next < frames || loop;
        if (next >= frames)
            next = 0;
        if (i < rampFrames)
        {
            gl += dl;
            gr += dr;
        }
        if (stereo)
        {
            const float l0 = float(data[2 * idx]), r0 = float(data[2 * idx + 1]);
            const float l1 = hasNext ? float(data[2 * next]) : 0.0f, r1 = hasNext ? float(data[2 * next + 1]) : 0.0f;
            out[2 * i] += (l0 + (l1 - l0) * frac) * gl;
            out[2 * i + 1] += (r0 + (r1 - r0) * frac) * gr;
        }
        else
        {
            const float s0 = float(data[idx]);
            const float s1 = hasNext ? float(data[next]) : 0.0f;
            const float s = s0 + (s1 - s0) * frac;
            out[2 * i] += s * gl;
            out[2 * i + 1] += s * gr;
        }
        cursor += step;
        if (cursor >= end)
        {
            // The frame just mixed counts, so a clip that ends on the block's last frame returns
            // n. renderBlock() therefore checks the cursor as well as the count.
            if (!loop)
                return i + 1;
            // A remainder and not one subtraction, because a big step in a tiny clip can pass the
            // end more than once: with end 100, 250 becomes 50.
            cursor = std::fmod(cursor, end);
        }
    }
    return n;
}

// The same motion as mixClip without the mixing.
int advanceClip(int n, const AudioClip& clip, double& cursor, double step, bool loop)
{
    const double end = double(clip.frames());
    if (end <= 0.0)
        return 0;
    const double moved = cursor + double(n) * step;
    if (moved < end)
    {
        cursor = moved;
        return n;
    }
    if (loop)
    {
        cursor = std::fmod(moved, end);
        return n;
    }
    // Counts the steps that begin inside the clip. From 90 with end 100 and step 4 these are 90,
    // 94 and 98: ceil(10 / 4) = 3, as mixClip would return. A zero step gets here only with the
    // cursor already at the end, and must not divide.
    int used = step > 0.0 ? int(std::ceil((end - cursor) / step)) : n;
    cursor = end;
    return std::clamp(used, 0, n);
}

// A clip still being made elsewhere is heard as silence, moving on in time;
// only a mix on the game thread may make it here.
int moveClip(bool makeMissing, float* out, int n, const AudioClip& clip, double& cursor, double step, bool loop,
             StereoGains g0, StereoGains g1, int rampFrames)
{
    // Without an output buffer only time passes, so a missing clip is left unmade.
    if (out && !clip.ready() && makeMissing)
        clip.prepare();
    return out && clip.ready() ? mixClip(out, n, clip, cursor, step, loop, g0, g1, rampFrames)
                               : advanceClip(n, clip, cursor, step, loop);
}

bool audible(StereoGains g) { return g.left > 0.0f || g.right > 0.0f; }
} // namespace

// Sizes every pool up front so that the pushes made later need not reallocate. Counts below one
// become one. reports_ takes its size from voices_, which is declared earlier and so is built
// first.
MixCore::MixCore(int sampleRate, int maxVoices, int maxOneShots)
    : sampleRate_(sampleRate), voices_(std::size_t(std::max(maxVoices, 1))), reports_(voices_.size())
{
    oneShots_.reserve(std::size_t(std::max(maxOneShots, 1)));
    tails_.reserve(kMaxTails);
    // Every reference the mix can hold at once, plus a margin of commands.
    retired_.reserve(voices_.size() * 2 + oneShots_.capacity() + kMaxTails + 1024);
    // The array has no initialiser in the class, and a group that gets no gain command must still
    // play at unity.
    std::fill(std::begin(groupGains_), std::end(groupGains_), 1.0f);
}

// Finds the voice a command was meant for, or null when the slot is out of range or has been
// reused. If slot 3 now has generation 2, a late command with generation 1 is turned away.
// Generation 0 marks a free slot, so two zeros must not match.
MixCore::Voice* MixCore::voiceFor(const AudioCommand& c)
{
    if (c.slot >= voices_.size())
        return nullptr;
    Voice& v = voices_[c.slot];
    return v.generation == c.generation && c.generation != 0 ? &v : nullptr;
}

void MixCore::retire(AudioClipRef&& clip)
{
    if (!clip)
        return;
    // The reserve covers normal use; past it, freeing here is the lesser evil.
    if (retired_.size() < retired_.capacity())
        retired_.push_back(std::move(clip));
    else
        clip.reset();
}

// Copies a sound that is being cut off so it can fade by itself. The step is fixed here, so later
// pitch changes of the voice do not reach it. A silent sound is refused, since it would only take
// up a place.
void MixCore::addTail(const AudioClipRef& clip, double cursor, double step, bool loop, StereoGains gains)
{
    if (!clip || !audible(gains) || tails_.size() >= tails_.capacity())
        return;
    tails_.push_back({clip, cursor, step, loop, gains, kReleaseFrames});
}

// Call this before changing the voice's clip, cursor or state, because it copies them. While
// jumpToTarget is set no block has been mixed since play, so nothing was heard that needs a fade.
void MixCore::releaseMain(Voice& v)
{
    if (v.state == PlayState::Playing && v.clip && !v.jumpToTarget)
        addTail(v.clip, v.cursor, stepFor(*v.clip, v.pitch), v.loop, v.gains);
}

void MixCore::releaseOneShots(uint32_t slot)
{
    // Runs backwards because removeOneShot() moves the last entry into the gap; going down, that
    // entry has already been looked at.
    for (std::size_t i = oneShots_.size(); i-- > 0;)
    {
        OneShot& s = oneShots_[i];
        if (s.slot != slot)
            continue;
        if (!s.jumpToTarget)
            addTail(s.clip, s.cursor, stepFor(*s.clip, voices_[slot].pitch), false, s.gains);
        removeOneShot(i);
    }
    voices_[slot].oneShots = 0;
}

void MixCore::removeOneShot(std::size_t index)
{
    retire(std::move(oneShots_[index].clip));
    if (index + 1 != oneShots_.size())
        oneShots_[index] = std::move(oneShots_.back());
    oneShots_.pop_back();
}

// Clip frames to move per output frame: a 32000 Hz clip in a 48000 Hz mix at pitch 1.5 moves 32000
// / 48000 x 1.5 = 1 frame.
double MixCore::stepFor(const AudioClip& clip, float pitch) const
{
    return double(clip.sampleRate()) / double(sampleRate_) * double(pitch);
}

void MixCore::apply(AudioCommand&& c)
{
    switch (c.type)
    {
    case AudioCommandType::CreateVoice:
        if (c.slot < voices_.size())
        {
            Voice& v = voices_[c.slot];
            // Parked first, because the assignment below would drop the old reference right here.
            retire(std::move(v.clip));
            v = Voice{};
            v.generation = c.generation;
            v.serial = c.serial;
        }
        return;
    case AudioCommandType::SetListener:
        listenerPosition_ = c.vector;
        listenerRotation_ = Quat(c.value[0], c.value[1], c.value[2], c.value[3]);
        return;
    case AudioCommandType::SetListenerVolume: listenerVolume_ = std::max(0.0f, c.value[0]); return;
    case AudioCommandType::SetGroupGain:
        if (c.slot < uint32_t(kMaxGroups))
            groupGains_[c.slot] = std::max(0.0f, c.value[0]);
        return;
    default: break;
    }

    Voice* vp = voiceFor(c);
    if (!vp)
    {
        // A late command for a replaced voice can still carry a clip, which is parked and not left
        // to die with the command.
        retire(std::move(c.clip));
        return;
    }
    Voice& v = *vp;
    v.serial = c.serial;
    switch (c.type)
    {
    case AudioCommandType::DestroyVoice:
        // The fades must be taken before the reset: they read the voice's clip, cursor, gains and
        // pitch.
        releaseMain(v);
        releaseOneShots(c.slot);
        retire(std::move(v.clip));
        v = Voice{};
        break;
    case AudioCommandType::SetLoop: v.loop = c.value[0] != 0.0f; break;
    case AudioCommandType::SetVolume: v.volume = c.value[0]; break;
    // Never backwards: a negative step would read before the clip.
    case AudioCommandType::SetPitch: v.pitch = std::clamp(c.value[0], 0.0f, kMaxPitch); break;
    case AudioCommandType::SetMute: v.mute = c.value[0] != 0.0f; break;
    case AudioCommandType::SetSpatialBlend: v.spatialBlend = Mathf::clamp01(c.value[0]); break;
    case AudioCommandType::SetMinDistance: v.minDistance = c.value[0]; break;
    case AudioCommandType::SetMaxDistance: v.maxDistance = c.value[0]; break;
    case AudioCommandType::SetRolloff:
        v.rolloff = c.value[0] != 0.0f ? AudioRolloff::Linear : AudioRolloff::Logarithmic;
        break;
    // targetFor() uses this as an index without a check, so it has to be in range here.
    case AudioCommandType::SetGroup: v.group = std::clamp(int(c.value[0]), 0, kMaxGroups - 1); break;
    case AudioCommandType::SetPosition: v.worldPosition = c.vector; break;
    case AudioCommandType::PlayOneShot:
        if (!c.clip)
            break;
        // When the pool is full the new one-shot is refused and counted; those already sounding
        // are not disturbed.
        if (oneShots_.size() >= oneShots_.capacity())
        {
            ++droppedOneShots_;
            retire(std::move(c.clip));
            break;
        }
        oneShots_.push_back({c.slot, std::move(c.clip), 0.0, std::max(0.0f, c.value[0]), {0, 0}, true, 0.0f});
        ++v.oneShots;
        break;
    default: applyTransport(v, c.slot, c); break;
    }
    // SetClip copies the clip into the voice, so the command's own reference still has to be let
    // go.
    retire(std::move(c.clip));
}

void MixCore::applyTransport(Voice& v, uint32_t slot, const AudioCommand& c)
{
    switch (c.type)
    {
    case AudioCommandType::SetClip:
        // Setting the same clip again leaves playback as it is. A null clip goes on and stops the
        // voice.
        if (c.clip == v.clip)
            return;
        releaseMain(v);
        retire(std::move(v.clip));
        v.clip = c.clip;
        v.state = PlayState::Stopped;
        v.cursor = v.startCursor = 0.0;
        return;
    case AudioCommandType::Play:
        // On a restart the old position fades out as a tail while the new start comes in at full
        // gain.
        releaseMain(v);
        if (!v.clip)
            return;
        v.state = PlayState::Playing;
        v.cursor = std::min(v.startCursor, double(v.clip->frames()));
        // A start position set by a seek serves one play; the next begins at 0.
        v.startCursor = 0.0;
        v.jumpToTarget = true;
        v.fadeIn = false;
        return;
    case AudioCommandType::Pause:
        if (v.state != PlayState::Playing)
            return;
        // The tail sounds a little past the cursor, which itself stays put. Unpausing repeats that
        // stretch while fading in.
        releaseMain(v);
        v.state = PlayState::Paused;
        return;
    case AudioCommandType::Unpause:
        if (v.state != PlayState::Paused)
            return;
        v.state = PlayState::Playing;
        v.fadeIn = true;
        return;
    case AudioCommandType::Stop:
        releaseMain(v);
        releaseOneShots(slot);
        v.state = PlayState::Stopped;
        v.cursor = v.startCursor = 0.0;
        return;
    case AudioCommandType::SetTime:
    {
        if (!v.clip)
            return;
        // Seconds become clip frames: 2.5 s at 48000 Hz is 120000, held to 96000 in a two-second
        // clip. While stopped this only sets where play starts; while paused it moves the cursor
        // without a fade.
        double at = std::clamp(double(c.value[0]) * v.clip->sampleRate(), 0.0, double(v.clip->frames()));
        if (v.state == PlayState::Stopped)
        {
            v.startCursor = at;
            return;
        }
        if (v.state == PlayState::Playing)
        {
            releaseMain(v);
            v.fadeIn = true;
        }
        v.cursor = at;
        return;
    }
    default: return;
    }
}

// Works out the gains a sound should reach by the end of the block; scale is 1 for the voice's own
// clip and volumeScale for a one-shot. A half spatial blend with a rolloff gain of 0.2 gives a
// distance gain of 0.6, and halves the pan. Mute only makes the gain zero, so the sound keeps
// moving on in time.
MixCore::Target MixCore::targetFor(const Voice& v, float scale) const
{
    float distanceGain = 1.0f;
    float pan = 0.0f;
    if (v.spatialBlend > 0.0f)
    {
        float d = Vec3::distance(v.worldPosition, listenerPosition_);
        distanceGain = Mathf::lerp(1.0f, rolloffGain(v.rolloff, d, v.minDistance, v.maxDistance), v.spatialBlend);
        pan = listenerPan(listenerPosition_, listenerRotation_, v.worldPosition) * v.spatialBlend;
    }
    float gain =
        (v.mute ? 0.0f : std::max(0.0f, v.volume)) * scale * groupGains_[v.group] * listenerVolume_ * distanceGain;
    // A position or listener pose gone NaN must not poison the whole mix.
    if (!std::isfinite(gain))
        gain = 0.0f;
    if (!std::isfinite(pan))
        pan = 0.0f;
    StereoGains p = panGains(pan);
    return {gain, {gain * p.left, gain * p.right}};
}

void MixCore::render(float* out, int frames, bool makeMissing)
{
    makeMissing_ = makeMissing;
    if (out)
        std::memset(out, 0, sizeof(float) * std::size_t(std::max(frames, 0)) * 2);
    // 600 frames become 256 + 256 + 88. A gain change is thus finished within the first block and
    // not stretched over the whole request.
    for (int done = 0; done < frames;)
    {
        int n = std::min(kBlockFrames, frames - done);
        renderBlock(out ? out + 2 * done : nullptr, n);
        done += n;
    }
    refreshReports();
}

void MixCore::renderBlock(float* out, int n)
{
    for (std::size_t slot = 0; slot < voices_.size(); ++slot)
    {
        Voice& v = voices_[slot];
        if (v.generation == 0 || v.state != PlayState::Playing || !v.clip)
            continue;
        Target t = targetFor(v, 1.0f);
        // A block starts at the target after a play, at zero after an unpause or a seek, and
        // otherwise where the last block ended.
        StereoGains from = v.jumpToTarget ? t.stereo : (v.fadeIn ? StereoGains{0, 0} : v.gains);
        int used =
            moveClip(makeMissing_, out, n, *v.clip, v.cursor, stepFor(*v.clip, v.pitch), v.loop, from, t.stereo, n);
        v.gains = t.stereo;
        v.lastGain = t.gain;
        v.jumpToTarget = v.fadeIn = false;
        // A looping clip gets here only when it has no frames.
        if (used < n || (!v.loop && v.cursor >= double(v.clip->frames())))
        {
            v.state = PlayState::Stopped;
            v.cursor = v.startCursor = 0.0;
        }
    }
    for (std::size_t i = oneShots_.size(); i-- > 0;)
    {
        OneShot& s = oneShots_[i];
        Voice& v = voices_[s.slot];
        // Only a pause holds one-shots back; they sound on while the voice's own clip is stopped.
        // Their gain and pitch follow the voice's current settings.
        if (v.state == PlayState::Paused)
            continue;
        Target t = targetFor(v, s.volumeScale);
        StereoGains from = s.jumpToTarget ? t.stereo : s.gains;
        int used =
            moveClip(makeMissing_, out, n, *s.clip, s.cursor, stepFor(*s.clip, v.pitch), false, from, t.stereo, n);
        s.gains = t.stereo;
        s.lastGain = t.gain;
        s.jumpToTarget = false;
        if (used < n || s.cursor >= double(s.clip->frames()))
        {
            --v.oneShots;
            removeOneShot(i);
        }
    }
    for (std::size_t i = tails_.size(); i-- > 0;)
    {
        Tail& tail = tails_[i];
        // The fade stays straight across blocks. With 96 frames left and a block of 40, the gains
        // fall to 56/96, then to 16/56 of that, which is 16/96 of the start. framesLeft is above
        // zero here, since a finished tail is removed below.
        int ramp = std::min(tail.framesLeft, n);
        StereoGains to{tail.gains.left * float(tail.framesLeft - ramp) / float(tail.framesLeft),
                       tail.gains.right * float(tail.framesLeft - ramp) / float(tail.framesLeft)};
        int used =
            moveClip(makeMissing_, out, ramp, *tail.clip, tail.cursor, tail.step, tail.loop, tail.gains, to, ramp);
        tail.gains = to;
        tail.framesLeft -= ramp;
        if (used < ramp || tail.framesLeft <= 0 || (!tail.loop && tail.cursor >= double(tail.clip->frames())))
        {
            retire(std::move(tail.clip));
            if (i + 1 != tails_.size())
                tails_[i] = std::move(tails_.back());
            tails_.pop_back();
        }
    }
}

void MixCore::refreshReports()
{
    for (std::size_t slot = 0; slot < voices_.size(); ++slot)
    {
        const Voice& v = voices_[slot];
        VoiceReport& r = reports_[slot];
        r.generation = v.generation;
        r.serial = v.serial;
        r.state = v.state;
        r.oneShots = v.oneShots;
        r.time = v.clip && v.state != PlayState::Stopped ? float(v.cursor / v.clip->sampleRate()) : 0.0f;
        // The target and not the ramped gain, so a report does not show a value halfway through a
        // change.
        r.gain = v.state == PlayState::Stopped ? 0.0f : targetFor(v, 1.0f).gain;
    }
}

void MixCore::collectOneShotReports(std::vector<OneShotReport>& reports) const
{
    reports.clear();
    for (const OneShot& s : oneShots_)
    {
        // Stops at the list's capacity so that it does not grow; a list with nothing reserved
        // stays empty.
        if (reports.size() == reports.capacity())
            break;
        const Voice& v = voices_[s.slot];
        reports.push_back(
            {s.slot, v.generation, s.clip, float(s.cursor / s.clip->sampleRate()), targetFor(v, s.volumeScale).gain});
    }
}

} // namespace hf
