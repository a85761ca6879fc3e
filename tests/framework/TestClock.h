#pragma once
// A framework clock for tests that run the event primitives without a
// runtime: while it lives, Travane::Now() reads what it is set to.
#include "framework/core/FrameworkContext.h"

#include <gtest/gtest.h>

namespace fwtest
{

class ClockFixture : public ::testing::Test
{
protected:
    void setNow(float t) { clock.SetManualTime(t); }
    Travane::FrameworkContext clock;
};

} // namespace fwtest
