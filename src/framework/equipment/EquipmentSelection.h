#pragma once
// Turns the holster's selected slot, the number keys and the scroll wheel
// into equip requests. Selecting a slot equips what it holds (or nothing);
// an item put into the holster is selected.
#include "framework/core/PlayerComponent.h"
#include "framework/items/ItemContainer.h"

#include <string>

namespace hf
{
class Input;
}

namespace Travane
{

class EquipmentSelection : public PlayerComponent
{
    HF_COMPONENT(EquipmentSelection)

public:
    // Set in the scene.
    std::string m_HolsterContainerName;
    // Counted from 1.
    int m_FirstSelected = 1;
    bool m_EnableScrolling = true;
    bool m_InvertScrollDirection = false;
    // Scroll accumulated for one step.
    float m_ScrollThreshold = 0.3f;
    // Seconds after a scroll step.
    float m_ScrollPause = 0.3f;
    bool m_ScrollThroughEmptySlots = false;
    bool m_SelectByDigits = true;
    // Seconds after a key press.
    float m_SelectThreshold = 0.3f;

    void start() override;
    void onDestroy() override;
    void update() override;

    void TrySelectSlot(const int& index);
    void OnPlayerRespawn();
    void OnPlayerDropItem(const ItemPtr& droppedItem);
    void OnHolsterContainerUpdate(ItemSlot* slot);

    ItemContainer* HolsterContainer() const { return m_HolsterContainer.get(); }

private:
    float Now() const;
    void SelectByDigits(const hf::Input& input, float now);
    void Scroll(Travane::Player& player, float now);
    void StepScroll(int step);

    ItemContainerPtr m_HolsterContainer;
    int m_CurrentScrollIndex = 0;
    float m_CurScrollValue = 0.0f;
    float m_NextTimeCanSelect = 0.0f;
    float m_CanSelectTime = 0.0f;
};

} // namespace Travane
