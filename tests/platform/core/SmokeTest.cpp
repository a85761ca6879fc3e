/*
 * Checks that a runtime without a registered scene completes and counts one frame.
 */
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

TEST(Smoke, RuntimeRunsAFrame)
{
    hf::Runtime rt;
    rt.frame(1.0 / 60.0);
    EXPECT_EQ(rt.clock().frameCount(), 1u);
}
