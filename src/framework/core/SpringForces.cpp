/*
 * Formats spring settings as text, two decimals per axis, and lowers the axes of a kick by random
 * amounts.
 */
#include "framework/core/SpringForces.h"

#include "platform/core/Random.h"

#include <cmath>
#include <cstdio>

namespace Travane
{
namespace
{
std::string VectorText(hf::Vec3 v)
{
    char buf[96];
    std::snprintf(buf, sizeof(buf), "(%.2f, %.2f, %.2f)", double(v.x), double(v.y), double(v.z));
    return buf;
}

// For v = 4 and j = 0.5, a draw of 0.25 gives 4 - 2 * 1 = 2.
float Jitter(float v, float j) { return v - 2.0f * std::fabs(v * hf::Random::range(0.0f, j)); }
} // namespace

std::string SpringData::ToString() const
{
    return "Stiffness: " + VectorText(Stiffness) + " | Damping: " + VectorText(Damping);
}

hf::Vec3 ForceJitter::Apply(hf::Vec3 v) const
{
    return {Jitter(v.x, xJitter), Jitter(v.y, yJitter), Jitter(v.z, zJitter)};
}

} // namespace Travane
