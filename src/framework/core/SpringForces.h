#pragma once
// Small records that carry spring settings and kicks between components.
#include "platform/core/Math.h"

#include <algorithm>
#include <string>

namespace Travane
{

struct SpringData
{
    hf::Vec3 Stiffness;
    hf::Vec3 Damping;

    static constexpr SpringData Default() { return {{0.1f, 0.1f, 0.1f}, {0.25f, 0.25f, 0.25f}}; }
    std::string ToString() const;
};

struct SpringSettings
{
    SpringData Position = SpringData::Default();
    SpringData Rotation = SpringData::Default();

    static constexpr SpringSettings Default() { return {}; }
};

struct SpringForce
{
    hf::Vec3 Force;
    int Distribution = 1;

    constexpr SpringForce() = default;
    constexpr SpringForce(hf::Vec3 force, int distribution) : Force(force), Distribution(std::max(distribution, 1)) {}

    constexpr SpringForce operator*(float scale) const { return {Force * scale, Distribution}; }
};

struct SimpleSpringForce
{
    float PosForce = 1.0f;
    float RotForce = 1.0f;
    int Distribution = 1;

    constexpr SimpleSpringForce() = default;
    constexpr SimpleSpringForce(float posForce, float rotForce, int distribution)
        : PosForce(posForce), RotForce(rotForce), Distribution(std::max(distribution, 1))
    {}
};

// Per-state tuning read by the view-motion handlers.
struct SpringControlInfo
{
    float SpringLerpSpeed = 25.0f;
    float PositionBobOffset = 0.0f;
    float RotationBobOffset = 0.5f;
    float SpringForceMultiplier = 1.0f;
};

struct ForceJitter
{
    float xJitter = 0.0f;
    float yJitter = 0.0f;
    float zJitter = 0.0f;

    // Each axis v with jitter j becomes v - 2|v r|, r uniform in [0, j]:
    // a jitter of 0.5 can cancel an axis, 1 can reverse it.
    hf::Vec3 Apply(hf::Vec3 v) const;
};

struct RecoilForce
{
    hf::Vec3 m_RotForce;
    hf::Vec3 m_PosForce;
    int Distribution = 1;
    ForceJitter JitterForce;

    hf::Vec3 RotationForce() const { return JitterForce.Apply(m_RotForce); }
    // Position kicks are authored a hundred times larger than they act.
    hf::Vec3 PositionForce() const { return JitterForce.Apply(m_PosForce) / 100.0f; }
};

} // namespace Travane
