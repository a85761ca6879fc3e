/*
 * Checks the sound maths on plain numbers: conversion between decibels and linear gain, loudness
 * over distance, and left-right placement for a turned listener. Ordinary values are compared
 * within a tolerance, while silence, minus infinity and NaN must give exact results. No engine or
 * device is needed.
 */
#include "platform/audio/AudioMath.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace hf;

TEST(AudioMath, DecibelsAndLinearGainConvertBothWays)
{
    struct Case
    {
        float decibels;
        float linear;
    };
    const Case cases[] = {
        {0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-40.0f, 0.01f}, {6.0206f, 2.0f}, {-79.0f, 1.122e-4f},
    };
    for (const Case& c : cases)
    {
        // Gain is 10^(dB/20), so -20 dB gives 0.1. The tolerance scales with the gain, because a
        // fixed one could hide errors at -79 dB.
        EXPECT_NEAR(decibelsToLinear(c.decibels), c.linear, c.linear * 1e-3f) << c.decibels << " dB";
        EXPECT_NEAR(linearToDecibels(c.linear), c.decibels, 1e-2f) << c.linear;
    }
}

TEST(AudioMath, SilenceAtTheBottomOfTheFaderAndForLogOfZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(decibelsToLinear(-80.0f), 0.0f);
    EXPECT_EQ(decibelsToLinear(-200.0f), 0.0f);
    // The options screen sends 20 log10(0) for a slider at 0.
    EXPECT_EQ(decibelsToLinear(20.0f * std::log10(0.0f)), 0.0f);
    EXPECT_EQ(decibelsToLinear(-inf), 0.0f);
    // NaN is not less than any number, so a plain "below the floor" test would let it through.
    EXPECT_EQ(decibelsToLinear(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(linearToDecibels(0.0f), kSilenceDecibels);
    EXPECT_EQ(linearToDecibels(-1.0f), kSilenceDecibels);
    EXPECT_EQ(linearToDecibels(1e-9f), kSilenceDecibels);
}

TEST(AudioMath, RolloffCurvesAtMinBetweenMaxAndBeyond)
{
    // Beyond 2 m the logarithmic curve is min / distance: 2 / 8 = 0.25, frozen at 2 / 10 from 10 m
    // on. The linear one is (max - distance) / (max - min): (10 - 8) / 8 = 0.25.
    struct Case
    {
        AudioRolloff mode;
        float distance;
        float expected;
    };
    // min 2 m, max 10 m.
    const Case cases[] = {
        {AudioRolloff::Logarithmic, 0.0f, 1.0f},  {AudioRolloff::Logarithmic, 2.0f, 1.0f},
        {AudioRolloff::Logarithmic, 4.0f, 0.5f},  {AudioRolloff::Logarithmic, 8.0f, 0.25f},
        {AudioRolloff::Logarithmic, 10.0f, 0.2f}, {AudioRolloff::Logarithmic, 50.0f, 0.2f}, // holds its level past max
        {AudioRolloff::Linear, 0.0f, 1.0f},       {AudioRolloff::Linear, 2.0f, 1.0f},
        {AudioRolloff::Linear, 6.0f, 0.5f},       {AudioRolloff::Linear, 8.0f, 0.25f},
        {AudioRolloff::Linear, 10.0f, 0.0f},      {AudioRolloff::Linear, 50.0f, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rolloffGain(c.mode, c.distance, 2.0f, 10.0f), c.expected, 1e-5f)
            << (c.mode == AudioRolloff::Linear ? "linear" : "log") << " at " << c.distance << " m";
}

TEST(AudioMath, RolloffSurvivesDegenerateDistances)
{
    // max below min, zero min: no division by zero, no NaN.
    EXPECT_NEAR(rolloffGain(AudioRolloff::Linear, 3.0f, 5.0f, 1.0f), 1.0f, 1e-6f);
    // With min equal to max the linear range is 0 wide and must not be divided by.
    EXPECT_NEAR(rolloffGain(AudioRolloff::Linear, 6.0f, 5.0f, 5.0f), 0.0f, 1e-6f);
    float g = rolloffGain(AudioRolloff::Logarithmic, 1.0f, 0.0f, 10.0f);
    EXPECT_TRUE(std::isfinite(g));
    EXPECT_GT(g, 0.0f);
}

TEST(AudioMath, PanFollowsTheListenersOrientation)
{
    const Vec3 ear{0, 0, 0};
    EXPECT_NEAR(listenerPan(ear, Quat::identity(), {5, 0, 0}), 1.0f, 1e-5f);
    EXPECT_NEAR(listenerPan(ear, Quat::identity(), {-5, 0, 0}), -1.0f, 1e-5f);
    EXPECT_NEAR(listenerPan(ear, Quat::identity(), {0, 0, 5}), 0.0f, 1e-5f);
    // A source on the listener has no direction; it must come out centred.
    EXPECT_NEAR(listenerPan(ear, Quat::identity(), {0, 0, 0}), 0.0f, 1e-5f);
    // Turned 90 degrees right (yaw), what was ahead is now on the left.
    EXPECT_NEAR(listenerPan(ear, Quat::euler(0, 90, 0), {0, 0, 5}), -1.0f, 1e-4f);

    // Panning fully right lowers the left side by kPanDepth and does not boost the right.
    StereoGains centre = panGains(0.0f), right = panGains(1.0f);
    EXPECT_FLOAT_EQ(centre.left, 1.0f);
    EXPECT_FLOAT_EQ(centre.right, 1.0f);
    EXPECT_FLOAT_EQ(right.right, 1.0f);
    EXPECT_NEAR(right.left, 1.0f - kPanDepth, 1e-6f);
}
