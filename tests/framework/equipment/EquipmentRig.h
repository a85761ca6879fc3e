#pragma once
// A framework player (no movement motor: the tests set grounding and
// movement states themselves) with a hands rig: bare hands, a pistol and a rifle
// (stand-in guns whose answers the tests set), an inventory with a holster
// and a backpack, and the equipment controller. The clock is set by hand:
// at(t) makes it t and runs one frame.
#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/PlayerEquipmentController.h"
#include "framework/equipment/Unarmed.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemDatabaseText.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

namespace fwtest
{

inline constexpr const char* kEquipmentDatabase = R"(
define "Ammo" Integer
define "Skin ID" Integer

category "Guns"
item "Pistol"
    id 100
    pickup "Pickup_Pistol"
    property "Ammo" 12
item "Rifle"
    id 101
    pickup "Pickup_Rifle"
    property "Skin ID" 7

category "Healing"
item "Medkit"
    id 300
    stack 3
)";

struct TestGun : Travane::EquipmentItem
{
    HF_COMPONENT(TestGun)

public:
    bool loaded = true;
    bool reloadable = true;
    bool doneReloading = false;
    float betweenUses = 0.1f;
    int uses = 0;
    int useStarts = 0;
    int useEnds = 0;
    int modeChanges = 0;
    std::vector<Travane::Ray> lastRays;

    bool TryUseOnce(std::span<const Travane::Ray> rays, int) override { return Use(rays); }
    bool TryUseContinuously(std::span<const Travane::Ray> rays, int) override { return Use(rays); }
    bool CanBeUsed() override { return loaded; }
    float GetTimeBetweenUses() override { return betweenUses; }
    bool TryStartReload() override { return reloadable; }
    bool IsDoneReloading() override { return doneReloading; }
    void OnUseStart() override { ++useStarts; }
    void OnUseEnd() override { ++useEnds; }
    bool TryChangeUseMode() override { return ++modeChanges > 0; }

private:
    bool Use(std::span<const Travane::Ray> rays)
    {
        if (!loaded)
            return false;
        ++uses;
        lastRays.assign(rays.begin(), rays.end());
        return true;
    }
};

// Installed before the rig is built: the inventory and handler need it.
struct EquipmentDatabase
{
    EquipmentDatabase() { Travane::ItemDatabase::SetInstance(Travane::ParseItemDatabase(kEquipmentDatabase, "eq-db")); }
    ~EquipmentDatabase() { Travane::ItemDatabase::SetInstance(nullptr); }
};

struct EquipmentRig : EquipmentDatabase, SceneFixture
{
    hf::GameObject* body = &object("Body");
    Travane::Player* player = &body->addComponent<Travane::Player>();
    hf::GameObject* hands = nullptr;
    Travane::Unarmed* unarmed = nullptr;
    TestGun* pistol = nullptr;
    TestGun* rifle = nullptr;
    Travane::EquipmentHandler* handler = nullptr;
    Travane::Inventory* inventory = nullptr;
    Travane::PlayerEquipmentController* controller = nullptr;

    // `gunInfo` is given to both guns before the rig is built.
    explicit EquipmentRig(std::shared_ptr<Travane::EquipmentItemInfo> gunInfo = {})
    {
        inventory = &body->addComponent<Travane::Inventory>([](Travane::Inventory& i) {
            i.m_InitialContainers = {
                {.m_Name = "Holster", .m_Flag = Travane::ItemContainerFlags::Holster, .m_Size = 3},
                {.m_Name = "Backpack", .m_Flag = Travane::ItemContainerFlags::Storage, .m_Size = 3}};
        });
        player->m_Inventory = hf::Ref<Travane::Inventory>(inventory);
        hands = &object("Hands", body);
        unarmed = &object("Unarmed", hands).addComponent<Travane::Unarmed>();
        pistol = &Gun("Pistol", gunInfo);
        rifle = &Gun("Rifle", gunInfo);
        handler = &hands->addComponent<Travane::EquipmentHandler>();
        controller =
            &body->addComponent<Travane::PlayerEquipmentController>([&](Travane::PlayerEquipmentController& c) {
                c.m_EquipmentHandlers = {hf::Ref<Travane::EquipmentHandler>(handler)};
            });
        at(1.0f);
        at(1.1f);
    }

    TestGun& Gun(const char* name, std::shared_ptr<Travane::EquipmentItemInfo> info)
    {
        return object(name, hands).addComponent<TestGun>([&](TestGun& g) {
            g.m_GeneralInfo.CorrespondingItem = name;
            g.m_GeneralInfo.EquipmentInfo = info ? info : std::make_shared<Travane::EquipmentItemInfo>();
        });
    }

    // An item of that kind in the holster.
    Travane::ItemPtr Holster(const char* name)
    {
        Travane::ItemContainer& holster = *inventory->GetContainerWithName("Holster");
        holster.AddItem(name, 1);
        return holster[holster.GetSlotIndexForItem(Travane::ItemDatabase::GetItemByName(name)->Id())].Item();
    }

    void at(float t)
    {
        Travane::FrameworkContext::Of(rt).SetManualTime(t);
        frames(1);
    }
    float clock() { return Travane::FrameworkContext::Of(rt).Now(); }
    // Equips through the controller and waits for it.
    void Hold(const Travane::ItemPtr& item)
    {
        ASSERT_TRUE(player->EquipItem.Try(item, true));
        at(clock() + 0.02f);
        at(clock() + 1.0f); // past the equip time
    }
};

} // namespace fwtest
