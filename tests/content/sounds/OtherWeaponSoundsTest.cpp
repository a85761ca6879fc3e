/*
 * Asks for each sound of the hand-held and thrown weapons and the crossbow by name and checks that
 * it is made without logged errors, is loud enough and falls within its own range of lengths. The
 * expectations stand in one table, which a single test walks through.
 */
#include "content/sounds/OtherWeaponSounds.h"

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>

using namespace hf;

namespace
{

struct Expected
{
    const char* name;
    float minSeconds, maxSeconds;
};

// The names the weapons ask for; a throw or swing is short, a reload longer.
constexpr Expected kSounds[] = {
    {"knife_swing_1", 0.2f, 0.6f},   {"knife_swing_2", 0.2f, 0.6f},   {"knife_hit_1", 0.2f, 1.0f},
    {"knife_hit_2", 0.2f, 1.0f},     {"hatchet_swing_1", 0.3f, 0.8f}, {"hatchet_swing_2", 0.3f, 0.8f},
    {"hatchet_hit_1", 0.2f, 1.0f},   {"hatchet_hit_2", 0.2f, 1.0f},   {"crossbow_shot", 0.3f, 1.0f},
    {"crossbow_reload", 1.0f, 2.0f}, {"grenade_pin", 0.2f, 0.6f},     {"grenade_throw", 0.3f, 0.8f},
    {"bottle_throw", 0.3f, 0.8f},
};

TEST(OtherWeaponSounds, EachNamedSoundIsAudibleAndOfItsLength)
{
    LogCapture log;
    Runtime rt;
    for (const Expected& e : kSounds)
    {
        SCOPED_TRACE(e.name);
        AudioClipRef clip = otherWeaponSound(rt, e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), e.name);
        // Both limits are exclusive, in seconds.
        EXPECT_GT(clip->length(), e.minSeconds);
        EXPECT_LT(clip->length(), e.maxSeconds);
        EXPECT_GT(clip->peak(), 0.3f);
        EXPECT_LE(clip->peak(), 1.0f);
    }
    // The registry must hold exactly as many names as the table, so a recipe added without a row
    // here fails the test.
    EXPECT_EQ(rt.service<AudioService>()->sounds().names().size(), std::size(kSounds));
    EXPECT_EQ(log.errors(), 0);
}

} // namespace
