#pragma once
// The humanoid's tryer of DropItem: takes the item out of the inventory and
// throws its pickup into the world in front of the character. On death it
// drops everything it can; nothing that cannot be dropped is ever lost.
#include "framework/core/HumanoidComponent.h"
#include "framework/core/SoundPlayer.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDropWorld.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>

namespace Travane
{

class InventoryHumanoidControl : public HumanoidComponent
{
    HF_COMPONENT(InventoryHumanoidControl)

public:
    // What counts as a wall in front of the character.
    uint32_t m_WallsLayer = 0xFFFFFFFFu;
    bool m_DropItemsOnDeath = true;
    // Local to the character: where a dropped item appears.
    hf::Vec3 m_DropOffset{0.0f, 0.0f, 0.8f};
    // Multiplies the offset's height while crouched.
    float m_CrouchHeightDropMod = 0.5f;
    float m_DropAngularFactor = 150.0f;
    // Metres per second.
    float m_DropSpeed = 8.0f;
    SoundPlayer m_DropSounds;
    // Set by the scene; without it nothing can be dropped.
    std::shared_ptr<IItemDropWorld> m_DropWorld;

    void OnEntityStart() override;

    // Refused within half a second of the last drop or equip.
    bool TryDropItem(const ItemPtr& item);
    void OnEntityDeath();

private:
    // Takes the item out of its slot and throws its pickup; a drop that
    // fails puts the same instance back in the same slot.
    bool DropFromInventory(const ItemPtr& item);
    ItemSlot* FindSlot(const ItemPtr& item);
    void PutBack(ItemSlot& slot, const ItemPtr& item);
    bool Drop(const ItemInfo& info, const ItemPtr& item, float heightMultiplier);

    hf::Ref<Inventory> m_Inventory;
};

} // namespace Travane
