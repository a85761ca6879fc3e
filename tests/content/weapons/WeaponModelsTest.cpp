/*
 * Checks weapon models by building them in a live scene and inspecting the resulting object tree.
 * A table pairs item names with weapon kinds; for a given kind, Models starts a runtime with a
 * single scene and builds the model twice, under "Held" and under "Table". The tests compare the
 * two trees with a recursive name search and follow the pointers in the returned WeaponModel to
 * the parts that the game has to move, hide or fire from.
 */
#include "content/sandbox/weapons/WeaponModels.h"

#include "content/kit/Pieces.h"
#include "content/sandbox/equipment/ItemModels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace hf::test
{
namespace
{

using sandbox::WeaponKind;
using sandbox::WeaponModel;

struct Case
{
    const char* item;
    WeaponKind kind;
};

constexpr Case kWeapons[] = {
    {"Knife", WeaponKind::Knife},
    {"Hatchet", WeaponKind::Hatchet},
    {"Crossbow", WeaponKind::Crossbow},
    {"Frag Grenade", WeaponKind::FragGrenade},
    {"Molotov Cocktail", WeaponKind::Molotov},
};

// Each weapon's model built once held and once as it lies on a table.
struct Models
{
    // Declared first, so it already captures while the runtime starts and the scene loads, and is
    // destroyed last.
    LogCapture log;
    Runtime rt;
    sandbox::ModelKit kit;
    // These point into the scene that `rt` runs, so they must not outlive this object.
    Transform* held = nullptr;
    Transform* table = nullptr;
    WeaponModel heldModel, tableModel;

    explicit Models(WeaponKind kind)
    {
        // `kind` is captured by value because the registered callback outlives this constructor's
        // parameter; the members are reached through `this`.
        rt.scenes().registerScene({"models", -1, [&, kind](Scene& s) {
                                       held = &kit::object(s, "Held").transform();
                                       table = &kit::object(s, "Table").transform();
                                       heldModel = sandbox::buildWeaponModel(kit, *held, kind);
                                       // The final `false` builds the model without hands.
                                       tableModel = sandbox::buildWeaponModel(kit, *table, kind, false);
                                   }});
        rt.scenes().loadSceneNow("models");
    }
};

// Searches depth first below `t`. The name of `t` itself is not compared, so a childless object
// gives false.
bool hasDescendant(const Transform& t, const std::string& name)
{
    for (Transform* c : t.children())
        if (c->gameObject().name() == name || hasDescendant(*c, name))
            return true;
    return false;
}

TEST(WeaponModels, EachWeaponHasItsPivotUnderTheItemAndHandsOnlyWhenHeld)
{
    for (const Case& c : kWeapons)
    {
        SCOPED_TRACE(c.item);
        WeaponKind kind{};
        ASSERT_TRUE(sandbox::weaponKindOf(c.item, kind));
        EXPECT_EQ(kind, c.kind);
        Models m(kind);
        ASSERT_NE(m.heldModel.pivot, nullptr);
        EXPECT_TRUE(m.heldModel.pivot->isChildOf(*m.held));
        EXPECT_TRUE(hasDescendant(*m.held, "RightHand"));
        EXPECT_FALSE(hasDescendant(*m.table, "RightHand"));
        EXPECT_FALSE(hasDescendant(*m.table, "LeftHand"));
        EXPECT_EQ(m.log.errors(), 0);
    }
    // A name that is no weapon has to be refused rather than mapped to some default kind.
    WeaponKind kind{};
    EXPECT_FALSE(sandbox::weaponKindOf("Pistol", kind));
}

TEST(WeaponModels, TheCrossbowsLoadedBoltHidesAloneAndItsMuzzleIsAheadOfIt)
{
    Models m(WeaponKind::Crossbow);
    const WeaponModel& w = m.heldModel;
    ASSERT_NE(w.loadedBolt, nullptr);
    ASSERT_NE(w.muzzle, nullptr);
    EXPECT_EQ(w.muzzle->gameObject().name(), "Muzzle");
    // Deactivating an object also hides everything below it, so a muzzle parented to the bolt
    // would vanish with each shot.
    EXPECT_FALSE(w.muzzle->isChildOf(w.loadedBolt->transform()));
    // Ahead of the bolt's tip and pointing where the camera looks.
    EXPECT_GT(w.muzzle->position().z, w.loadedBolt->transform().position().z + 0.3f);
    EXPECT_GT(w.muzzle->forward().z, 0.99f);

    w.loadedBolt->setActive(false);
    EXPECT_FALSE(w.loadedBolt->activeInHierarchy());
    EXPECT_TRUE(w.muzzle->gameObject().activeInHierarchy());
    EXPECT_TRUE(m.held->find("Model/Riser")->gameObject().activeInHierarchy());
}

TEST(WeaponModels, TheThrowablesCarryTheirPinAndFlame)
{
    Models grenade(WeaponKind::FragGrenade);
    ASSERT_NE(grenade.heldModel.pin, nullptr);
    EXPECT_EQ(grenade.heldModel.pin->name(), "Pin");
    Models molotov(WeaponKind::Molotov);
    ASSERT_NE(molotov.heldModel.flame, nullptr);
    EXPECT_EQ(molotov.heldModel.flame->name(), "Flame");
    EXPECT_TRUE(hasDescendant(*molotov.held, "Rag"));
}

} // namespace
} // namespace hf::test
