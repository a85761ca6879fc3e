/*
 * Checks where SpawnNpc puts an enemy and which indices make it spawn nothing. SpawnScene holds a
 * spawner with two templates and an empty room; a test picks the template through the static
 * npcIndex, calls SpawnNpc with the room and reads spawned(). Because the index is shared by the
 * whole process, each test sets it back to 0 at the end.
 */
#include "generation/SpawnNPCManager.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

using namespace hf;

namespace
{

struct SpawnScene
{
    Runtime rt;
    Scene* scene = nullptr;
    SpawnNPCManager* spawner = nullptr;
    GameObject* room = nullptr;

    SpawnScene()
    {
        rt.scenes().registerScene({"s", -1, [this](Scene& s) {
                                       scene = &s;
                                       spawner = &s.createObject("Spawner").addComponent<SpawnNPCManager>(
                                           [](SpawnNPCManager& m) {
                                               for (const char* name : {"Crazy", "Prisoner"})
                                                   m.npcs.push_back(makeTemplate(name, [](GameObject& e) {
                                                       // The template's own position differs from the
                                                       // room's, so the test can tell that the position is
                                                       // replaced by the room's origin while the 90° turn
                                                       // is kept.
                                                       e.transform().setPosition({5, 1, 5});
                                                       e.transform().setEulerAngles({0, 90, 0});
                                                   }));
                                           });
                                       room = &s.createObject("Room 2-3");
                                       room->transform().setPosition({20, 0, -30});
                                   }});
        rt.scenes().loadSceneNow("s");
    }
};

} // namespace

TEST(SpawnNPCManager, SpawnsTheChosenEnemyOnTheRoomOriginKeepingItsRotation)
{
    SpawnNPCManager::npcIndex = 1;
    SpawnScene s;
    s.spawner->SpawnNpc(*s.room);
    GameObject* enemy = s.spawner->spawned().get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->name(), "Prisoner");
    EXPECT_EQ(enemy->transform().parent(), &s.room->transform());
    EXPECT_EQ(enemy->transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_NEAR(enemy->transform().eulerAngles().y, 90.0f, 1e-3f);
    SpawnNPCManager::npcIndex = 0;
}

TEST(SpawnNPCManager, NoneOrUnknownIndexSpawnsNothing)
{
    // With two templates, 0 and 1 are valid and 2 is the first index past the end. -1 is the quiet
    // way to ask for no enemy; 2 and -2 also spawn nothing but log one warning each.
    for (int index : {-1, 2, -2})
    {
        LogCapture log;
        SpawnNPCManager::npcIndex = index;
        SpawnScene s;
        s.spawner->SpawnNpc(*s.room);
        EXPECT_FALSE(s.spawner->spawned()) << index;
        EXPECT_EQ(s.room->transform().childCount(), 0) << index;
        EXPECT_EQ(log.warnings(), index == -1 ? 0 : 1) << index;
    }
    SpawnNPCManager::npcIndex = 0;
}
