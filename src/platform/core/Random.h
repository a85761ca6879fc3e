#pragma once
// The one seedable random source every game and framework draw comes from.
// Our own generator and mappings (not <random>'s distributions), so a seed
// gives the same sequence on every platform.
#include <cstdint>

namespace hf
{

class RandomSource
{
public:
    explicit RandomSource(uint64_t seed = 0x9E3779B97F4A7C15ull) { setSeed(seed); }

    void setSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    uint32_t nextU32();
    // Uniform in [0, 1], both ends included.
    float value();
    // Float draw in [a, b], both ends included.
    float range(float a, float b);
    // Integer draw in [a, b): excludes b; returns a when a >= b.
    int range(int a, int b);

private:
    uint64_t seed_ = 0;
    uint64_t state_ = 0;
};

// Process-wide source, reseeded by the runner's --seed.
namespace Random
{
RandomSource& source();
inline void setSeed(uint64_t seed) { source().setSeed(seed); }
inline float value() { return source().value(); }
inline float range(float a, float b) { return source().range(a, b); }
inline int range(int a, int b) { return source().range(a, b); }
} // namespace Random

} // namespace hf
