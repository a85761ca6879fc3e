/*
 * Runs an item spawner inside a box-shaped trigger and checks which entries it picks, where the
 * copies land and when it may spawn again. Make builds the scene; a test then drives the spawner
 * with SpawnItems and frames, and reads the outcome from LastSpawnList, Spawned, TimesSpawned and
 * CanSpawn. Make has to run first, because spawner is null until then. Delays are measured by
 * stepping frames, 60 to the second.
 */
#include "framework/items/ItemSpawner.h"

#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{

using Travane::Examples::ItemSpawner;
using Travane::Examples::ItemSpawnSuccesion;

struct Spawning : ::testing::Test, fwtest::SceneFixture
{
    hf::TemplateRef a = hf::makeTemplate("APickup", [](hf::GameObject&) {});
    hf::TemplateRef b = hf::makeTemplate("BPickup", [](hf::GameObject&) {});
    hf::TemplateRef c = hf::makeTemplate("CPickup", [](hf::GameObject&) {});
    ItemSpawner* spawner = nullptr;

    void Make(ItemSpawnSuccesion type)
    {
        hf::GameObject& o = object("Spawner");
        o.transform().setPosition({10, 1, 0});
        o.addComponent<hf::BoxCollider>([](hf::BoxCollider& box) {
            // Centred on (10, 1, 0), this size spans x 8 to 12, y 0 to 2 and z -3 to 3, which are
            // the bounds the landing check uses.
            box.size = {4, 2, 6};
            box.isTrigger = true;
        });
        spawner = &o.addComponent<ItemSpawner>([&](ItemSpawner& s) {
            s.m_SpawnType = type;
            s.m_ItemsToSpawn = {{a, 3}, {b, 2}, {c, 1}};
        });
        frames(2);
    }

    std::vector<std::string> Names(const std::vector<hf::TemplateRef>& list)
    {
        std::vector<std::string> names;
        for (const auto& t : list)
            names.push_back(t->name);
        return names;
    }
};

TEST_F(Spawning, InOrderTheCountIsCappedAtTheNumberOfEntriesAndCopiesLandInTheBox)
{
    Make(ItemSpawnSuccesion::InOrder);
    // Ten are requested but the list has three entries, so three copies come out, all of them from
    // the first entry.
    spawner->SpawnItems(10);
    EXPECT_EQ(Names(spawner->LastSpawnList()), (std::vector<std::string>{"APickup", "APickup", "APickup"}));
    frames(60);
    const auto spawned = spawner->Spawned();
    ASSERT_EQ(spawned.size(), 3u);
    for (const hf::GameObject* o : spawned)
    {
        const hf::Vec3 p = o->transform().position();
        EXPECT_TRUE(p.x >= 8 && p.x <= 12 && p.y >= 0 && p.y <= 2 && p.z >= -3 && p.z <= 3) << p.x << " " << p.z;
    }
}

TEST_F(Spawning, RandomSpawnsDistinctEntriesOnceEachAndAgainOnlyAfterTheDelay)
{
    Make(ItemSpawnSuccesion::Random);
    spawner->SpawnItems(2);
    const auto first = Names(spawner->LastSpawnList());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[0], first[1]);
    frames(60);
    spawner->SpawnItems(2); // within 10 s
    EXPECT_EQ(spawner->TimesSpawned(), 1);
    // One second has already passed, so this brings the total to 11 s, beyond the delay that
    // refused the call above.
    frames(60 * 10);
    spawner->SpawnItems(3);
    EXPECT_EQ(spawner->TimesSpawned(), 2);
    const auto second = Names(spawner->LastSpawnList());
    EXPECT_EQ(std::set<std::string>(second.begin(), second.end()).size(), 3u);
}

TEST_F(Spawning, SpawnedPickupsVanishAfterTheirDelayAndAOneTimeSpawnerStops)
{
    Make(ItemSpawnSuccesion::InOrder);
    spawner->OneTimeSpawn = true;
    spawner->m_ItemDestroyDelay = 2.0f;
    spawner->SpawnItems(1);
    frames(60);
    EXPECT_EQ(spawner->Spawned().size(), 1u);
    EXPECT_FALSE(spawner->CanSpawn());
    // Three seconds in total, one more than the destroy delay.
    frames(120);
    EXPECT_TRUE(spawner->Spawned().empty());
}

} // namespace
