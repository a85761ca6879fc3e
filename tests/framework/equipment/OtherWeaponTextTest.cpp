/*
 * Checks the text format for melee, throwing and launcher weapons. The first test loads the asset
 * folder and matches the definitions against the item database; the others parse short strings and
 * compare either the resulting settings or the first error. A definition carries a kind and a
 * matching info object, and errors are collected in a vector the caller passes in.
 */
#include "framework/equipment/LauncherInfo.h"
#include "framework/equipment/MeleeWeaponInfo.h"
#include "framework/equipment/OtherWeaponText.h"
#include "framework/equipment/ThrowingWeaponInfo.h"
#include "framework/items/ItemDatabaseText.h"

#include <gtest/gtest.h>


using namespace Travane;

namespace
{

TEST(OtherWeaponText, TheShippedWeaponsLoadAsTheirKindsAndHoldItemsOfTheDatabase)
{
    std::vector<std::string> errors;
    const std::vector<OtherWeaponDefinition> weapons = LoadOtherWeaponFolder(HF_TEST_ASSET_DIR "/OtherWeapons", errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(weapons.size(), 5u);

    const auto database = LoadItemDatabaseFile(HF_TEST_ASSET_DIR "/ItemDatabase.txt");
    ASSERT_TRUE(database);
    for (const OtherWeaponDefinition& d : weapons)
    {
        // The item name is the link to the database: a weapon naming an item that is not there
        // could not be matched to one.
        EXPECT_NE(database->FindItemByName(d.item), nullptr) << d.item;
        // The kind promises the concrete type of info. A mismatch makes the cast return null,
        // which fails the check.
        switch (d.kind)
        {
        case OtherWeaponKind::Melee: EXPECT_TRUE(std::dynamic_pointer_cast<MeleeWeaponInfo>(d.info)) << d.name; break;
        case OtherWeaponKind::Throwing: EXPECT_TRUE(std::dynamic_pointer_cast<ThrowingWeaponInfo>(d.info)) << d.name; break;
        case OtherWeaponKind::Launcher: EXPECT_TRUE(std::dynamic_pointer_cast<LauncherInfo>(d.info)) << d.name; break;
        }
    }
}

TEST(OtherWeaponText, SwingsAndSettingsAreReadAsWritten)
{
    std::vector<std::string> errors;
    // The name may hold a space, and the text from # on is dropped with the blanks before it. Each
    // Swing line adds one swing, in the order written.
    const auto d = ParseOtherWeaponText("weapon Test Blade   # a comment\n"
                                        "kind Melee\n"
                                        "Melee.DamageType Stab\n"
                                        "Melee.ImpactEffect Stab\n"
                                        "Melee.SwingSelection Sequence\n"
                                        "Melee.ResetSwingsIfNotUsed true\n"
                                        "Swing name=Slash cooldown=0.5 castDelay=0.2 damage=25 anim=1\n"
                                        "Swing damage=40\n",
                                        "test.txt", errors);
    ASSERT_TRUE(d) << errors.front();
    EXPECT_EQ(d->name, "Test Blade");
    // No item line is given, so the item takes the weapon's name.
    EXPECT_EQ(d->item, "Test Blade");
    // The pointer made by the cast is temporary, but d->info still owns the object, so the
    // reference stays valid as long as d does.
    const auto& melee = std::dynamic_pointer_cast<MeleeWeaponInfo>(d->info)->MeleeSettings;
    EXPECT_EQ(melee.DamageType, DamageType::Stab);
    EXPECT_EQ(melee.ImpactEffect, SurfaceEffects::Stab);
    EXPECT_EQ(melee.SwingSelection, ItemSelection::Method::Sequence);
    EXPECT_TRUE(melee.ResetSwingsIfNotUsed);
    ASSERT_EQ(melee.Swings.size(), 2u);
    EXPECT_EQ(melee.Swings[0].SwingName, "Slash");
    EXPECT_EQ(melee.Swings[0].HitDamage, 25.0f);
    EXPECT_EQ(melee.Swings[0].CastDelay, 0.2f);
    EXPECT_EQ(melee.Swings[0].AnimationIndex, 1);
    EXPECT_EQ(melee.Swings[1].HitDamage, 40.0f);
    EXPECT_EQ(melee.Swings[1].Cooldown, 1.0f) << "unset fields keep their defaults";
}

TEST(OtherWeaponText, EveryBadLineIsReportedWithItsFileAndLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Line numbers count from 1. The kind has to come before any setting because it decides which
    // settings exist: Melee.MaxHitDistance is refused before the kind in the first row and as
    // unknown under Throwing in the fourth. A vector needs all its parts, so 0,1 is a bad value.
    const Case cases[] = {
        {"weapon W\nMelee.MaxHitDistance 2\nkind Melee\n", "w.txt:2: 'Melee.MaxHitDistance' before the weapon's kind"},
        {"weapon W\nkind Sword\n", "w.txt:2: unknown kind 'Sword'"},
        {"weapon W\nkind Throwing\nThrowing.ThrowVelocity fast\n", "w.txt:3: bad value 'fast' for Throwing.ThrowVelocity"},
        {"weapon W\nkind Throwing\nMelee.MaxHitDistance 2\n", "w.txt:3: unknown setting 'Melee.MaxHitDistance'"},
        {"weapon W\nkind Launcher\nSwing damage=3\n", "w.txt:3: swings belong to melee weapons"},
        {"weapon W\nkind Melee\nSwing damage=3 reach=2\n", "w.txt:3: unknown swing field 'reach'"},
        {"weapon W\nkind Launcher\nLaunching.SpawnOffset 0,1\n", "w.txt:3: bad value '0,1' for Launching.SpawnOffset"},
        {"kind Melee\n", "w.txt:1: no weapon name"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> errors;
        // A bad line yields no definition at all rather than one with defaults in place of the
        // failed value.
        EXPECT_FALSE(ParseOtherWeaponText(c.text, "w.txt", errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        // The first error is the one compared, so further errors caused by the same text would not
        // fail the case.
        EXPECT_EQ(errors.front(), c.error);
    }
}

} // namespace
