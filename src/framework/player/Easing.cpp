/*
 * Evaluates easing curves and steps an Easer along one of them. Evaluate sends each function to
 * one of three groups (polynomial, trigonometric, overshooting) by its position in the enum. Easer
 * turns a duration into a speed, advances a clamped time with each Update and stores the curve's
 * value at that time.
 */
#include "framework/player/Easing.h"

#include "platform/core/Math.h"

#include <cmath>

namespace Travane
{

namespace
{
using F = Easing::Function;
constexpr float Pi = hf::Mathf::Pi;
constexpr float HalfPi = Pi / 2.0f;
constexpr float ElasticFreq = 13.0f * HalfPi;

// Four parabolas that meet at a value of 1, at p = 4/11, 8/11 and 9/10. At the first joint, 121 *
// (16/121) / 16 = 1. Changing one coefficient would open a jump at a joint.
float BounceOut(float p)
{
    if (p < 4.0f / 11.0f)
        return 121.0f * p * p / 16.0f;
    if (p < 8.0f / 11.0f)
        return 363.0f / 40.0f * p * p - 99.0f / 10.0f * p + 17.0f / 5.0f;
    if (p < 9.0f / 10.0f)
        return 4356.0f / 361.0f * p * p - 35442.0f / 1805.0f * p + 16061.0f / 1805.0f;
    return 54.0f / 5.0f * p * p - 513.0f / 25.0f * p + 268.0f / 25.0f;
}

// The out curve turned around in both time and value, so only one set of coefficients is needed.
float BounceIn(float p) { return 1.0f - BounceOut(1.0f - p); }

// Dips below zero before it rises: at f = 0.5 it is 0.125 - 0.5 = -0.375.
float BackIn(float f) { return f * f * f - f * std::sin(f * Pi); }

float Polynomial(F function, float p)
{
    // The base p - 1 is negative inside the range; pow accepts it because the exponents are whole
    // numbers, while a fractional one would give NaN.
    switch (function)
    {
    case F::QuadraticEaseIn: return p * p;
    case F::QuadraticEaseOut: return -(p * (p - 2.0f));
    case F::QuadraticEaseInOut: return p < 0.5f ? 2.0f * p * p : -2.0f * p * p + 4.0f * p - 1.0f;
    case F::CubicEaseIn: return p * p * p;
    case F::CubicEaseOut: return std::pow(p - 1.0f, 3.0f) + 1.0f;
    case F::CubicEaseInOut: return p < 0.5f ? 4.0f * p * p * p : 0.5f * std::pow(2.0f * p - 2.0f, 3.0f) + 1.0f;
    case F::QuarticEaseIn: return std::pow(p, 4.0f);
    case F::QuarticEaseOut: return std::pow(p - 1.0f, 3.0f) * (1.0f - p) + 1.0f;
    case F::QuarticEaseInOut: return p < 0.5f ? 8.0f * std::pow(p, 4.0f) : -8.0f * std::pow(p - 1.0f, 4.0f) + 1.0f;
    case F::QuinticEaseIn: return std::pow(p, 5.0f);
    case F::QuinticEaseOut: return std::pow(p - 1.0f, 5.0f) + 1.0f;
    case F::QuinticEaseInOut:
        return p < 0.5f ? 16.0f * std::pow(p, 5.0f) : 0.5f * std::pow(2.0f * p - 2.0f, 5.0f) + 1.0f;
    default: return p;
    }
}

float Trigonometric(F function, float p)
{
    // The circular curves need p within 0..1, since outside it a square root can get a negative
    // argument and return NaN.
    switch (function)
    {
    case F::SineEaseIn: return std::sin((p - 1.0f) * HalfPi) + 1.0f;
    case F::SineEaseOut: return std::sin(p * HalfPi);
    case F::SineEaseInOut: return 0.5f * (1.0f - std::cos(p * Pi));
    case F::CircularEaseIn: return 1.0f - std::sqrt(1.0f - p * p);
    case F::CircularEaseOut: return std::sqrt((2.0f - p) * p);
    case F::CircularEaseInOut:
        return p < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * p * p))
                        : 0.5f * (std::sqrt(-((2.0f * p) - 3.0f) * ((2.0f * p) - 1.0f)) + 1.0f);
    // The exponential alone never reaches its end value: at p = 0 it would give 2^-10, about
    // 0.001, so the ends are returned exactly.
    case F::ExponentialEaseIn: return p == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (p - 1.0f));
    case F::ExponentialEaseOut: return p == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * p);
    case F::ExponentialEaseInOut:
        if (p == 0.0f || p == 1.0f)
            return p;
        return p < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * p - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * p);
    default: return p;
    }
}

float Overshooting(F function, float p)
{
    switch (function)
    {
    case F::ElasticEaseIn: return std::sin(ElasticFreq * p) * std::pow(2.0f, 10.0f * (p - 1.0f));
    case F::ElasticEaseOut: return std::sin(-ElasticFreq * (p + 1.0f)) * std::pow(2.0f, -10.0f * p) + 1.0f;
    case F::ElasticEaseInOut:
        return p < 0.5f
                   ? 0.5f * std::sin(ElasticFreq * 2.0f * p) * std::pow(2.0f, 10.0f * (2.0f * p - 1.0f))
                   : 0.5f * (std::sin(-ElasticFreq * 2.0f * p) * std::pow(2.0f, -10.0f * (2.0f * p - 1.0f)) + 2.0f);
    case F::BackEaseIn: return BackIn(p);
    case F::BackEaseOut: return 1.0f - BackIn(1.0f - p);
    case F::BackEaseInOut: return p < 0.5f ? 0.5f * BackIn(2.0f * p) : 0.5f * (1.0f - BackIn(2.0f - 2.0f * p)) + 0.5f;
    case F::BounceEaseIn: return BounceIn(p);
    case F::BounceEaseOut: return BounceOut(p);
    case F::BounceEaseInOut: return p < 0.5f ? 0.5f * BounceIn(2.0f * p) : 0.5f * BounceOut(2.0f * p - 1.0f) + 0.5f;
    default: return p;
    }
}
} // namespace

float Easing::Evaluate(Function function, float p)
{
    // Relies on the enum's order: a function added to a group must stand within that group's range
    // and have a case in its switch. Values outside the enum reach a default branch, which returns
    // p.
    const int index = int(function);
    if (index <= int(F::QuinticEaseInOut))
        return Polynomial(function, p);
    if (index <= int(F::ExponentialEaseInOut))
        return Trigonometric(function, p);
    return Overshooting(function, p);
}

Easer::Easer(Easing::Function function, float duration)
    : m_Function(function), m_Speed(duration > 0.0f ? 1.0f / duration : 0.0f)
{}

void Easer::Reset()
{
    InterpolatedValue = 0.0f;
    m_Time = 0.0f;
}

void Easer::Update(float deltaTime)
{
    // Clamping makes the time land on exactly 1, which Done tests for. With a duration of 0.5 the
    // speed is 2, so steps of 0.125 s add 0.25 each and finish on the fourth update.
    m_Time = m_Speed > 0.0f ? hf::Mathf::clamp01(m_Time + m_Speed * deltaTime) : 1.0f;
    InterpolatedValue = Easing::Evaluate(m_Function, m_Time);
}

} // namespace Travane
