/*
 * Supplies a small item database as text and a gtest fixture that parses and installs it before
 * each test and removes it afterwards. Tests rely on its exact ids, stack limits and property
 * order, so changing an entry can break expectations in several of them.
 */
#pragma once
// A small installed item database for item, container and inventory tests.
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemDatabaseText.h"

#include <gtest/gtest.h>

namespace fwtest
{

// An item without a stack line holds 1 per slot, as Pistol and Rifle do.
inline constexpr const char* kTestDatabase = R"(
define "Ammo" Integer
define "Ammo Type" ItemId
define "Durability" Float
define "Loaded" Boolean

category "Guns"
item "Pistol"
    id 100
    pickup "Pickup_Pistol"
    property "Ammo" 12
    property "Ammo Type" item "9mm"
item "Rifle"
    id 101
    pickup "Pickup_Rifle"
    property "Ammo" random 1 5
    property "Durability" random 1 5

category "Ammo"
item "9mm"
    id 200
    stack 5
    pickup "Pickup_9mm"
item "Shells"
    id 201
    stack 40

category "Healing"
item "Medkit"
    id 300
    stack 3
    pickup "Pickup_Medkit"
    property "Loaded" true
)";

// Installs the test database for the lifetime of the fixture.
class ItemDatabaseFixture : public ::testing::Test
{
protected:
    // A parse failure is fatal here, and gtest then skips the test body.
    void SetUp() override
    {
        auto db = Travane::ParseItemDatabase(kTestDatabase, "test-db");
        ASSERT_TRUE(db);
        Travane::ItemDatabase::SetInstance(std::move(db));
    }
    void TearDown() override { Travane::ItemDatabase::SetInstance(nullptr); }

    // The name must exist in the database, since the result is dereferenced.
    static const Travane::ItemInfo& Info(const char* name)
    {
        const Travane::ItemInfo* info = Travane::ItemDatabase::GetItemByName(name);
        EXPECT_TRUE(info) << name;
        return *info;
    }
};

} // namespace fwtest
