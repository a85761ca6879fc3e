/*
 * Checks the ammunition display against weapons that exist only as entries in a map. The component
 * asks for the state of the held weapon through a reader function, which the fixture answers from
 * that map, so a test edits an entry, steps a frame and looks at the bullet pictures, the texts
 * and the fire mode picture. A weapon is put in hand by publishing it as the player's active
 * equipment item. The item properties in the small database decide the bullet layout and the fire
 * mode.
 */
#include "framework/hud/UI_WeaponInfo.h"

#include "framework/equipment/EquipmentItem.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemDatabaseText.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "DisplayRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace Travane;

namespace
{

// The flare gun has neither an ammunition type nor a fire mode, so it covers a weapon that must be
// shown without them.
constexpr const char* kWeapons = R"(
define "Ammo" Integer
define "Ammo Type" ItemId
define "Fire Mode" Integer
category "Guns"
item "Rifle"
    id 1
    property "Ammo" 30
    property "Ammo Type" item "Rounds"
    property "Fire Mode" 8
item "Flare Gun"
    id 2
    property "Ammo" 1
category "Ammo"
item "Rounds"
    id 10
    stack 90
)";

// The rig's firearms: any held item with an entry is one.
struct WeaponInfoDisplay : ::testing::Test, fwtest::DisplayRig
{
    // Keyed by the component's address. Tests change the entries in place, and the display sees
    // the change the next time it calls the reader.
    std::map<EquipmentItem*, HeldWeaponAmmo> guns;
    hf::GameObject& display = widget("AmmunitionDisplay");
    hf::CanvasGroup& shown = group(display);
    hf::GameObject& grid = widget("Bullets", &display);
    hf::UiImage& bulletTemplate = image("BulletTemplate", &grid);
    hf::UiImage& reloadHint = image("ReloadHint", &display);
    hf::UiImage& fireMode = image("FireModeDisplay", &display);
    hf::Label& storage = widget("Storage", &display).addComponent<hf::Label>();
    UI_WeaponInfo* info = nullptr;

    void SetUp() override
    {
        ItemDatabase::SetInstance(ParseItemDatabase(kWeapons, "weapons"));
        hf::GridLayoutGroup& layout = grid.addComponent<hf::GridLayoutGroup>();
        info = &display.addComponent<UI_WeaponInfo>([&](UI_WeaponInfo& w) {
            w.m_ShowGroup = hf::Ref<hf::CanvasGroup>(&shown);
            w.m_AmmoDisplayer.StorageTxt = hf::Ref<hf::Label>(&storage);
            w.m_AmmoDisplayer.BulletsLayoutGroup = hf::Ref<hf::GridLayoutGroup>(&layout);
            w.m_AmmoDisplayer.BulletTemplateImg = hf::Ref<hf::UiImage>(&bulletTemplate);
            w.m_AmmoDisplayer.ReloadMessage = hf::Ref<hf::UiImage>(&reloadHint);
            // In order: the name of the ammunition item, the cell size, the spacing, the right
            // padding and the width of the grid, as the layout test reads them back.
            w.m_AmmoDisplayer.BulletDisplayers = {{"Rounds", {10, 30}, {2, 2}, 4, 240}};
            w.m_FireModeDisplayer.FireModeImage = hf::Ref<hf::UiImage>(&fireMode);
            // Each sprite number equals the fire mode value it belongs to, so a test can compare
            // the picture directly with the property.
            w.m_FireModeDisplayer.SafetyModeSprite = 1;
            w.m_FireModeDisplayer.SemiAutoModeSprite = 2;
            w.m_FireModeDisplayer.BurstModeSprite = 4;
            w.m_FireModeDisplayer.FullAutoModeSprite = 8;
            // Gives the display a copy of the entry. An item without one yields nullopt, which the
            // display treats as not being a firearm.
            w.m_ReadWeapon = [this](EquipmentItem& item) -> std::optional<HeldWeaponAmmo> {
                auto found = guns.find(&item);
                if (found == guns.end())
                    return std::nullopt;
                return found->second;
            };
        });
        attach();
    }
    void TearDown() override { ItemDatabase::SetInstance(nullptr); }

    // Creates a new item object under the player and makes it the active one. With a magazine size
    // of 0 no entry is made, so the item counts as no firearm, and a name the database lacks, such
    // as "Knife", never reaches Item::Create.
    EquipmentItem& hold(const char* itemName, int inMagazine, int magazineSize, int inStorage)
    {
        hf::GameObject& o = object(itemName, &playerObject);
        EquipmentItem& item = o.addComponent<EquipmentItem>();
        // The entry takes the storage count before the magazine size, the reverse of the order of
        // this function's parameters.
        if (magazineSize > 0)
            guns[&item] = {true, inMagazine, inStorage, magazineSize, Item::Create(itemName, 1), false};
        player.ActiveEquipmentItem.Set(hf::Ref<EquipmentItem>(&item));
        return item;
    }
    // Changing the map notifies nobody, so a frame has to pass for the display to read the new
    // count.
    void setMagazine(EquipmentItem& item, int n)
    {
        guns[&item].CurrentInMagazine = n;
        frames(1);
    }

    struct Count
    {
        int spent = 0, loaded = 0, low = 0;
    };
    // Sorts the pictures by their exact colour: black is spent, white is loaded and red is low.
    // Inactive ones are skipped, because the pool may hold more pictures than the magazine has
    // cartridges.
    Count bullets() const
    {
        Count c;
        for (const hf::Ref<hf::UiImage>& ref : info->m_AmmoDisplayer.BulletImages)
        {
            const hf::UiImage& b = *ref.get();
            if (!b.gameObject().activeSelf())
                continue;
            c.spent += b.color == hf::Color(0, 0, 0, 1);
            c.loaded += b.color == hf::Color(1, 1, 1, 1);
            c.low += b.color == hf::Color(1, 0, 0, 1);
        }
        return c;
    }
};

} // namespace

TEST_F(WeaponInfoDisplay, BulletPicturesShowSpentLoadedAndLowCartridges)
{
    // Checked before any weapon is held: the thirty pictures already exist and are only switched
    // and coloured later.
    EXPECT_EQ(info->m_AmmoDisplayer.BulletImages.size(), 30u);
    EquipmentItem& rifle = hold("Rifle", 30, 30, 60);
    struct Case
    {
        int inMagazine;
        int spent, loaded, low;
        bool hint;
    };
    // The change comes between 10 and 9 of 30: from 9 down, the remaining cartridges turn from
    // white to red and the hint appears, so loaded falls to 0. An empty magazine shows the hint
    // although no red picture is left. The three counts add up to 30 in each row.
    const Case cases[] = {
        {30, 0, 30, 0, false}, {10, 20, 10, 0, false}, {9, 21, 0, 9, true}, {0, 30, 0, 0, true}, {30, 0, 30, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inMagazine);
        setMagazine(rifle, c.inMagazine);
        const Count n = bullets();
        EXPECT_EQ(n.spent, c.spent);
        EXPECT_EQ(n.loaded, c.loaded);
        EXPECT_EQ(n.low, c.low);
        EXPECT_EQ(info->ReloadHintShown(), c.hint);
    }
    EXPECT_EQ(storage.text(), "60");
    // A drop counts once however many cartridges it takes: 30 to 10, 10 to 9 and 9 to 0 make
    // three. The refill from 0 to 30 is not counted.
    EXPECT_EQ(info->ConsumedShots(), 3) << "three drops of the magazine";
}

TEST_F(WeaponInfoDisplay, ShowsOnlyFirearmsWithAmmunition)
{
    hold("Rifle", 12, 30, 0);
    EXPECT_TRUE(info->Shown());
    EXPECT_FLOAT_EQ(shown.alpha, 1.0f);
    hold("Knife", 0, 0, 0);
    EXPECT_FALSE(info->Shown());
    EXPECT_FLOAT_EQ(shown.alpha, 0.0f);
    EquipmentItem& flare = hold("Flare Gun", 1, 1, 0);
    EXPECT_TRUE(info->Shown());
    EXPECT_EQ(fireMode.color.a, 0.0f) << "no fire mode property: no fire mode picture";
    // The knife comes in between so that holding the flare gun again is a real change of the
    // active item, which makes the display look at it afresh.
    hold("Knife", 0, 0, 0);
    guns[&flare].AmmoEnabled = false;
    player.ActiveEquipmentItem.Set(hf::Ref<EquipmentItem>(&flare));
    EXPECT_FALSE(info->Shown());
}

TEST_F(WeaponInfoDisplay, AmmunitionTypeLaysOutItsBullets)
{
    // The magazine is given more rounds than its size on purpose: the number of active pictures
    // must follow the size of 20, not the 30 rounds.
    hold("Rifle", 30, 20, 0);
    int active = 0;
    for (const hf::Ref<hf::UiImage>& b : info->m_AmmoDisplayer.BulletImages)
        active += b.get()->gameObject().activeSelf();
    EXPECT_EQ(active, 20) << "one picture per cartridge of the magazine";
    const hf::GridLayoutGroup& layout = *info->m_AmmoDisplayer.BulletsLayoutGroup.get();
    EXPECT_EQ(layout.cellSize, (hf::Vec2{10, 30}));
    EXPECT_EQ(layout.spacing, (hf::Vec2{2, 2}));
    EXPECT_FLOAT_EQ(layout.padding.right, 4.0f);
    EXPECT_FLOAT_EQ(grid.getComponent<hf::RectTransform>()->sizeDelta.x, 240.0f);
}

TEST_F(WeaponInfoDisplay, FireModePictureFollowsTheItemProperty)
{
    EquipmentItem& rifle = hold("Rifle", 30, 30, 0);
    EXPECT_EQ(fireMode.sprite, 8u);
    EXPECT_EQ(info->FireMode(), 8);
    // The entry shares this item with the copies the reader hands out, so changing the property is
    // enough to reach the display without equipping the weapon again.
    ItemProperty* mode = guns[&rifle].Item->GetProperty("Fire Mode");
    struct Case
    {
        int value;
        hf::TextureId picture;
    };
    // The values 3 and 16 match no sprite exactly: 3 shows the picture of 2, and 16 shows that of
    // 8.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 4}, {8, 8}, {16, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        mode->SetInteger(c.value);
        frames(1);
        EXPECT_EQ(fireMode.sprite, c.picture);
    }
}
