#pragma once
// A framework player holding real guns: a pistol, a revolver, a rifle and a
// shotgun under one hands rig, with a holster and a backpack of ammunition,
// the equipment controller, a look camera and a damage tryer that records
// every hit. Settings are given before the rig is built (the handler reads
// its items on creation). Time is set by hand: at(t) makes it t and runs one
// frame; run(s) advances frame by frame at 60 per second.
#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/Gun.h"
#include "framework/equipment/PlayerEquipmentController.h"
#include "framework/equipment/Unarmed.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemDatabaseText.h"
#include "framework/player/PlayerCamera.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace fwtest
{

inline constexpr const char* kGunDatabase = R"(
define "Ammo" Integer
define "Ammo Type" ItemId
define "Fire Mode" Integer

category "Ammunition"
item "9mm"
    id 70
    stack 500
item ".357"
    id 71
    stack 500
item "Shells"
    id 72
    stack 500

category "Guns"
item "Pistol"
    id 100
    property "Ammo" 12
    property "Ammo Type" item "9mm"
    property "Fire Mode" 2
item "Revolver"
    id 101
    property "Ammo" 6
    property "Ammo Type" item ".357"
    property "Fire Mode" 2
item "Rifle"
    id 102
    property "Ammo" 30
    property "Ammo Type" item "9mm"
    property "Fire Mode" 2
item "Shotgun"
    id 103
    property "Ammo" 6
    property "Ammo Type" item "Shells"
    property "Fire Mode" 2
item "Blank Gun"
    id 104
)";

struct GunDatabase
{
    GunDatabase() { Travane::ItemDatabase::SetInstance(Travane::ParseItemDatabase(kGunDatabase, "gun-db")); }
    ~GunDatabase() { Travane::ItemDatabase::SetInstance(nullptr); }
};

// One settings asset per gun kind, to change before the rig is built.
struct GunInfos
{
    std::shared_ptr<Travane::GunInfo> pistol = Make(12);
    std::shared_ptr<Travane::GunInfo> revolver = Make(6);
    std::shared_ptr<Travane::GunInfo> rifle = Make(30);
    std::shared_ptr<Travane::GunInfo> shotgun = Make(6);
    std::shared_ptr<Travane::GunInfo> blank = Make(12);

    // Straight rays, so shots land where the tests aim them.
    static std::shared_ptr<Travane::GunInfo> Make(int magazine)
    {
        auto info = std::make_shared<Travane::GunInfo>();
        info->Shooting.MagazineSize = magazine;
        info->Projectile.RaySpread = 0.0f;
        return info;
    }
};

struct GunRig : GunDatabase, SceneFixture
{
    using Configure = std::function<void(GunRig&)>;

    GunInfos infos;
    hf::GameObject* body = &object("Body");
    Travane::Player* player = &body->addComponent<Travane::Player>();
    Travane::Inventory* inventory = nullptr;
    Travane::PlayerCamera* camera = nullptr;
    hf::GameObject* hands = nullptr;
    Travane::Gun* pistol = nullptr;
    Travane::Gun* revolver = nullptr;
    Travane::Gun* rifle = nullptr;
    Travane::Gun* shotgun = nullptr;
    Travane::Gun* blank = nullptr;
    Travane::EquipmentHandler* handler = nullptr;
    Travane::PlayerEquipmentController* controller = nullptr;
    std::vector<Travane::DamageInfo> hits;

    // `settings` changes the infos; `extras` adds components to the guns'
    // objects; both run before the handler exists.
    explicit GunRig(const std::function<void(GunInfos&)>& settings = {}, const Configure& extras = {})
    {
        if (settings)
            settings(infos);
        inventory = &body->addComponent<Travane::Inventory>([](Travane::Inventory& i) {
            i.m_InitialContainers = {Container("Holster", Travane::ItemContainerFlags::Holster, 5),
                                     Container("Backpack", Travane::ItemContainerFlags::Storage, 6)};
        });
        player->m_Inventory = hf::Ref<Travane::Inventory>(inventory);
        hf::GameObject& look = object("LookRoot", body);
        camera = &look.addComponent<Travane::PlayerCamera>(
            [&](Travane::PlayerCamera& c) { c.m_LookRoot = hf::Ref<hf::Transform>(&look.transform()); });
        player->m_PlayerCamera = hf::Ref<Travane::PlayerCamera>(camera);
        player->DealDamage.SetTryer({this, &GunRig::RecordHit});

        hands = &object("Hands", body);
        object("Unarmed", hands).addComponent<Travane::Unarmed>();
        pistol = &AddGun("Pistol", infos.pistol);
        revolver = &AddGun("Revolver", infos.revolver);
        rifle = &AddGun("Rifle", infos.rifle);
        shotgun = &AddGun("Shotgun", infos.shotgun);
        blank = &AddGun("Blank Gun", infos.blank);
        if (extras)
            extras(*this);
        handler = &hands->addComponent<Travane::EquipmentHandler>();
        controller =
            &body->addComponent<Travane::PlayerEquipmentController>([&](Travane::PlayerEquipmentController& c) {
                c.m_EquipmentHandlers = {hf::Ref<Travane::EquipmentHandler>(handler)};
            });
        at(1.0f);
        at(1.1f);
    }

    static Travane::ContainerGenerator Container(const char* name, Travane::ItemContainerFlags flag, int size)
    {
        Travane::ContainerGenerator c;
        c.m_Name = name;
        c.m_Flag = flag;
        c.m_Size = size;
        return c;
    }

    bool RecordHit(const Travane::DamageInfo& info, Travane::IDamageable* const&)
    {
        hits.push_back(info);
        return true;
    }

    Travane::Gun& AddGun(const char* name, std::shared_ptr<Travane::GunInfo> info)
    {
        return object(name, hands).addComponent<Travane::Gun>([&](Travane::Gun& g) {
            g.m_GeneralInfo.CorrespondingItem = name;
            g.m_GeneralInfo.EquipmentInfo = info;
        });
    }

    Travane::ItemPtr Holster(const char* name)
    {
        Travane::ItemContainer& holster = *inventory->GetContainerWithName("Holster");
        holster.AddItem(name, 1);
        return holster[holster.GetSlotIndexForItem(Travane::ItemDatabase::GetItemByName(name)->Id())].Item();
    }

    void Ammo(const char* name, int amount) { inventory->AddItem(name, amount, Travane::ItemContainerFlags::Storage); }

    // Holsters the item with `magazine` cartridges loaded (in `fireMode`,
    // when given) and equips it.
    Travane::ItemPtr Hold(const char* name, int magazine, int fireMode = 0)
    {
        Travane::ItemPtr item = Holster(name);
        if (Travane::ItemProperty* ammo = item->GetProperty("Ammo"))
            ammo->SetInteger(magazine);
        if (fireMode != 0)
            item->GetProperty("Fire Mode")->SetInteger(fireMode);
        EXPECT_TRUE(player->EquipItem.Try(item, true));
        at(clock() + 0.02f);
        at(clock() + 1.0f); // past the equip time
        return item;
    }

    // A box whose near face is `distance` metres ahead of the hands.
    hf::GameObject& Target(float distance, const char* name = "Target")
    {
        hf::GameObject& t = object(name);
        t.transform().setPosition({0.0f, 0.0f, distance + 0.5f});
        t.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {4.0f, 4.0f, 1.0f}; });
        return t;
    }

    bool Fire(bool held = false) { return player->UseItem.Try(held, 0); }

    void at(float t)
    {
        Travane::FrameworkContext::Of(rt).SetManualTime(t);
        frames(1);
    }
    void run(float seconds)
    {
        const int n = int(seconds * 60.0f + 0.5f);
        for (int i = 0; i < n; ++i)
        {
            Travane::FrameworkContext::Of(rt).SetManualTime(clock() + 1.0f / 60.0f);
            frames(1);
        }
    }
    float clock() { return Travane::FrameworkContext::Of(rt).Now(); }
    int Reserve(const char* name) { return inventory->GetItemCount(name); }
};

} // namespace fwtest
