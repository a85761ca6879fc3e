/*
 * Checks how a quality level trims a finished render frame. Each test fills a frame by hand,
 * applies the settings for a level and looks at what is left, so no runtime or scene is involved.
 */
#include "platform/render/RenderQuality.h"

#include "platform/render/RenderFrame.h"

#include <gtest/gtest.h>

namespace hf::test
{
namespace
{

// Eight lights, the shadowed one fourth, particles and shadow casters.
RenderFrame busyFrame()
{
    RenderFrame f;
    f.lights.resize(8);
    // An index into lights, so it sits inside a cap of five lights but outside a cap of three.
    f.shadowLight = 3;
    f.lights[3].shadows = true;
    f.shadowCasters.resize(5);
    f.sprites.resize(2);
    return f;
}

TEST(RenderQuality, EachLevelDropsWhatItLeavesOut)
{
    struct Case
    {
        int level;
        size_t lights;
        int shadowLight;
        size_t sprites;
        float resolutionScale;
    };
    // Outside 0..2 draws as the nearest level.
    for (Case c : {Case{-3, 3, -1, 0, 0.5f}, Case{0, 3, -1, 0, 0.5f}, Case{1, 5, 3, 2, 0.75f}, Case{2, 8, 3, 2, 1.0f},
                    Case{9, 8, 3, 2, 1.0f}})
    {
        SCOPED_TRACE(c.level);
        RenderFrame f = busyFrame();
        applyQuality(f, qualitySettingsFor(c.level));
        EXPECT_EQ(f.lights.size(), c.lights);
        EXPECT_EQ(f.shadowLight, c.shadowLight);
        // Casters are of use only to a shadow light, so the two must go together.
        EXPECT_EQ(f.shadowCasters.empty(), c.shadowLight < 0);
        EXPECT_EQ(f.sprites.size(), c.sprites);
        EXPECT_FLOAT_EQ(f.resolutionScale, c.resolutionScale);
        // No light may still claim a shadow once the frame has no shadow light.
        for (const LightData& l : f.lights)
            EXPECT_TRUE(!l.shadows || c.shadowLight >= 0);
    }
}

// A shadowed light past the cap goes with its shadow.
TEST(RenderQuality, AShadowedLightBeyondTheCapTakesItsShadowAlong)
{
    RenderFrame f = busyFrame();
    f.lights[3].shadows = false;
    // Level 1 keeps five lights, so index 6 is cut although the same level keeps a shadow at index
    // 3.
    f.shadowLight = 6;
    f.lights[6].shadows = true;
    applyQuality(f, qualitySettingsFor(1));
    EXPECT_EQ(f.shadowLight, -1);
    EXPECT_TRUE(f.shadowCasters.empty());
}

} // namespace
} // namespace hf::test
