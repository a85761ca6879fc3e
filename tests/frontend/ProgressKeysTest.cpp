/*
 * Tests the typed access to preference keys on a bare store: readOrCreate writes a default when
 * the key is missing, read leaves the store alone, and flags count by presence, not value.
 */
#include "frontend/ProgressKeys.h"

#include <gtest/gtest.h>

using namespace hf;
namespace p = hf::progress;

TEST(ProgressKeys, FirstStartDefaultsAreWrittenOnce)
{
    PreferencesStore store;
    // The literals repeat the defaults on purpose: a changed default alters what a first start
    // stores and should fail here.
    EXPECT_EQ(p::readOrCreate(store, p::Quality), 2);
    EXPECT_EQ(p::readOrCreate(store, p::Effect), 1);
    EXPECT_EQ(p::readOrCreate(store, p::Vibration), 0);
    EXPECT_FLOAT_EQ(p::readOrCreate(store, p::Volume), 1.0f);
    EXPECT_FLOAT_EQ(p::readOrCreate(store, p::Brightness), 0.0f);
    EXPECT_FLOAT_EQ(p::readOrCreate(store, p::Sensitivity), 0.2f);
    EXPECT_TRUE(store.hasKey("sensitivity"));
    // A stored value wins over the default, out of range or not.
    p::write(store, p::Quality, 7);
    EXPECT_EQ(p::readOrCreate(store, p::Quality), 7);
}

TEST(ProgressKeys, FlagsArePresenceOnly)
{
    PreferencesStore store;
    EXPECT_FALSE(p::isSet(store, p::EnemyThree));
    store.setInt("enemyThree", 42); // any value counts
    EXPECT_TRUE(p::isSet(store, p::EnemyThree));
    p::set(store, p::ReviewApp);
    EXPECT_TRUE(p::isSet(store, p::ReviewApp));
    // Setting a flag stores 0, the same number a plain read gives for a missing key, so only the
    // key's presence can tell the two apart.
    EXPECT_EQ(store.getInt("reviewApp"), 0);
}

TEST(ProgressKeys, PlainReadsUseTheAbsentZero)
{
    PreferencesStore store;
    EXPECT_EQ(p::read(store, p::Coins), 0);
    EXPECT_FALSE(store.hasKey("coins")); // a plain read writes nothing
    p::write(store, p::Coins, 12);
    EXPECT_EQ(p::read(store, p::Coins), 12);
}
