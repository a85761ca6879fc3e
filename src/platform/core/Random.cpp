#include "platform/core/Random.h"

namespace hf
{

void RandomSource::setSeed(uint64_t seed)
{
    seed_ = seed;
    state_ = seed;
}

// splitmix64: tiny, fast, passes the usual batteries; plenty for a game.
uint32_t RandomSource::nextU32()
{
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

float RandomSource::value()
{
    // 24 bits over 2^24 - 1 so that 1.0 itself is reachable.
    return float(nextU32() >> 8) / float((1u << 24) - 1u);
}

float RandomSource::range(float a, float b)
{
    float t = value();
    float r = a + (b - a) * t;
    // Guard rounding so the result stays within [min, max].
    float lo = a < b ? a : b, hi = a < b ? b : a;
    return r < lo ? lo : (r > hi ? hi : r);
}

int RandomSource::range(int a, int b)
{
    if (b <= a)
        return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Multiply-shift maps 32 random bits onto the span without modulo bias worth noticing.
    return int(int64_t(a) + int64_t((uint64_t(nextU32()) * span) >> 32));
}

RandomSource& Random::source()
{
    static RandomSource s;
    return s;
}

} // namespace hf
