#pragma once
// An item lying in the world: carries one item instance and moves it into a
// humanoid's inventory when the player completes an interaction with it (or,
// trigger based, when the humanoid walks into it), then reports the result as
// an on-screen notice and disappears. A full inventory leaves it lying.
//
// The scene's interaction text is a format: {0} becomes the item's name in
// capitals, with " x " and the count after it for a stack of more than one.
#include "framework/items/ItemContainer.h"
#include "framework/player/InteractiveObject.h"
#include "platform/core/Math.h"

#include <string>

namespace hf
{
class Collider;
}

namespace Travane
{

class Humanoid;

enum class PickUpMethod
{
    TriggerBased = 0,
    InteractionBased = 1,
};

class ItemPickup : public InteractiveObject
{
    HF_COMPONENT(ItemPickup)

public:
    // Set in the scene.
    std::string m_Item;
    int m_ItemCount = 1;
    ItemContainerFlags m_TargetContainers = ItemContainerFlags::Storage;
    PickUpMethod m_PickUpMethod = PickUpMethod::InteractionBased;
    float m_TriggerRadius = 0.5f;
    hf::Color m_BaseMessageColor{1.0f, 1.0f, 1.0f, 0.678f};
    hf::Color m_ItemCountColor{0.976f, 0.6f, 0.129f, 1.0f};
    hf::Color m_InventoryFullColor{1.0f, 0.0f, 0.0f, 1.0f};

    const ItemPtr& ItemInstance() const { return m_ItemInstance; }
    const std::string& InitialInteractionText() const { return m_InitialInteractionText; }

    // Carries this instance instead (a dropped item).
    void SetItem(const ItemPtr& item);
    void SetInteractionText(const ItemPtr& item);
    // True when the item left the pickup for the humanoid.
    virtual bool TryPickUp(Humanoid* humanoid, float interactProgress);

    void awake() override;
    void OnInteractionEnd(Humanoid* humanoid) override;
    void onTriggerEnter(hf::Collider& other) override;

protected:
    bool HasInstance() const;
    void PushFullMessage();
    void PushSuccessMessage();
    // The item is gone from the pickup: the object goes at the end of the frame.
    void Taken();

    ItemPtr m_ItemInstance;
    std::string m_InitialInteractionText;
};

// "Pick up {0}" with {0} the name in capitals, and " x 3" for a stack of 3.
std::string PickupInteractionText(const std::string& format, const Item& item);

} // namespace Travane
