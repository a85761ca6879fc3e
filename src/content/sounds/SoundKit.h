#pragma once
// The instruments the game's sounds are built from, on top of the engine's
// synthesis blocks, and the random stream each recipe draws from.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/audio/Synth.h"
#include "platform/core/Random.h"

namespace hf::sounds
{

inline constexpr double kTwoPi = 6.283185307179586;
// Long loops (music, ambiences, the chase) are made at a lower rate: their
// content lies well below 16 kHz and this halves the time they take.
inline constexpr int kLoopRate = 32000;

double fract(double x);

// The random stream of one sound.
class Dice
{
public:
    explicit Dice(uint64_t seed) : r_(seed) {}
    float range(float a, float b) { return r_.range(a, b); }
    int range(int a, int b) { return r_.range(a, b); }
    uint64_t seed() { return (uint64_t(r_.nextU32()) << 32) | r_.nextU32(); }

private:
    RandomSource r_;
};

using synth::Adsr;
using synth::kSampleRate;
using synth::NoiseColour;
using synth::Signal;
using synth::Stereo;

// A sine whose pitch falls from `fromHz` towards `toHz` (time constant
// `glide`) while it dies away (time constant `tau`): kicks, thuds, bodies.
Signal thump(float fromHz, float toHz, float glide, float tau, float seconds, int rate = kSampleRate);
// A burst of noise with an instant attack and an exponential fall.
Signal hiss(Dice& d, NoiseColour colour, float tau, float seconds, float attack = 0.0005f, int rate = kSampleRate);

struct Mode
{
    float hz;
    float tau;
    float amp;
};
// A struck object: a few decaying partials.
Signal modes(std::initializer_list<Mode> partials, float seconds, int rate = kSampleRate);
// A bell: inharmonic partials, the higher dying first.
Signal bell(float hz, float tau, float seconds, int rate = kSampleRate);
// Grit: `count` tiny clicks, denser at the start of `span`, through a band.
Signal crackle(Dice& d, int count, float span, float seconds, float hz, float q);
// A plucked or bowed note: saw and square through a low pass whose cutoff
// falls from `brightHz` to `darkHz` (time constant `filterTau`).
Signal wahNote(float hz, float seconds, float brightHz, float darkHz, float filterTau, float ampTau,
               int rate = kSampleRate, float squareMix = 0.3f);
// A soft sustained chord tone: detuned triangle and sine pairs.
Signal padVoice(float hz, float seconds, const Adsr& env, float gate, int rate = kSampleRate);
// A dark sustained tone: detuned saws through a low pass.
Signal sawPad(float hz, float seconds, const Adsr& env, float gate, float cutoff, int rate = kSampleRate);
// Rounds a frequency so a tone repeats exactly within a loop of `period` s.
float loopHz(float hz, float period);

// Constant-power pan gains, unity per channel at the centre.
std::pair<float, float> panPair(float position);
void mixStereo(Stereo& dst, const Signal& src, float at, float gain, float position);
void mixStereoWrapped(Stereo& dst, const Signal& src, float at, float gain, float position);
Stereo silentStereo(float seconds, int rate = kSampleRate);

// Noise through a band whose centre wanders: wind, air, breath.
Signal bandNoise(Dice& d, NoiseColour colour, float seconds, float q, const std::function<float(float)>& centreAt,
                 int rate = kSampleRate);
// Smooth random level in [1 - depth, 1], changing about `hz` times a second.
Signal wobble(Dice& d, float seconds, float hz, float depth, int rate = kSampleRate);
// A noise bed of `period` seconds that loops, one independent take per channel.
Stereo noiseBed(Dice& d, NoiseColour colour, float period, const std::function<void(Signal&)>& shape, int rate);

} // namespace hf::sounds
