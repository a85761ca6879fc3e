#pragma once
// A medkit or bandage in the hands. Equipping it is using it: the use
// animation plays once, the health rises part way through, and then the
// player's Healing activity stops, which makes the heals manager spend one
// such item and put the previous item back in the hands. Equipping it again
// while it heals changes nothing.
#include "framework/equipment/EquipmentItem.h"
#include "framework/equipment/HealingItemInfo.h"
#include "platform/core/Sequence.h"

#include <memory>

namespace Travane
{

class HealingItem : public EquipmentItem
{
    HF_COMPONENT(HealingItem)

public:
    const int32_t animHash_Use = hf::Animator::stringToHash("Use");
    const int32_t animHash_UseSpeed = hf::Animator::stringToHash("Use Speed");

    void Initialize(EquipmentHandler& eHandler) override;
    void Equip(const ItemPtr& item) override;
    void Unequip() override;

    bool IsHealing() const { return m_IsHealing; }

private:
    hf::Sequence C_Heal();

    std::shared_ptr<HealingItemInfo> m_H;
    bool m_IsHealing = false;
};

} // namespace Travane
