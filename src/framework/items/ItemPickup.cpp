/*
 * Gives a world object one item instance and hands it to a humanoid's inventory. awake creates the
 * instance from the database unless SetItem supplied one, and prepares the prompt and the way of
 * picking up. The end of an interaction and a trigger entry both lead to TryPickUp, which either
 * removes the object through Taken or leaves it lying with a notice.
 */
#include "framework/items/ItemPickup.h"

#include "framework/core/Humanoid.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/PickupMessages.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/SphereCollider.h"

#include <cctype>

namespace Travane
{

namespace
{
constexpr float kMessageLineHeight = 16.0f;

std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

std::string PickupInteractionText(const std::string& format, const Item& item)
{
    std::string text = format;
    if (item.CurrentStackSize() > 1)
        text += " x " + std::to_string(item.CurrentStackSize());
    const std::string name = Upper(item.Name());
    // The search resumes behind the inserted name; a name that itself contained {0} would
    // otherwise be replaced without end. The count already stands at the end of the format, so
    // "Pick up {0}" for a stack of 3 named Rope becomes "Pick up ROPE x 3".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + name.size()))
        text.replace(at, 3, name);
    return text;
}

void ItemPickup::awake()
{
    InteractiveObject::awake();
    // Saved before the prompt is overwritten, because later prompts need the {0} again.
    m_InitialInteractionText = InteractionText.Get();
    if (m_PickUpMethod != PickUpMethod::InteractionBased)
        m_InteractionEnabled = false;
    // A dropped item was handed over before: it keeps that instance.
    if (!m_ItemInstance)
    {
        const ItemInfo* info = nullptr;
        if (!ItemDatabase::TryGetItemByName(m_Item, info) || !info)
        {
            // An unknown name switches interaction off and leaves before the trigger collider is
            // added.
            m_InteractionEnabled = false;
            return;
        }
        m_ItemInstance = std::make_shared<Travane::Item>(*info, m_ItemCount);
    }
    if (m_PickUpMethod == PickUpMethod::TriggerBased)
        gameObject().addComponent<hf::SphereCollider>([&](hf::SphereCollider& s) {
            s.radius = m_TriggerRadius;
            s.isTrigger = true;
        });
    SetInteractionText(m_ItemInstance);
}

void ItemPickup::SetItem(const ItemPtr& item)
{
    m_ItemInstance = item;
    if (!item)
        return;
    m_Item = item->Name();
    SetInteractionText(item);
    // awake may have switched interaction off because m_Item named nothing known.
    if (m_PickUpMethod == PickUpMethod::InteractionBased)
        m_InteractionEnabled = true;
}

void ItemPickup::SetInteractionText(const ItemPtr& item)
{
    if (item)
        InteractionText.Set(PickupInteractionText(m_InitialInteractionText, *item));
}

void ItemPickup::OnInteractionEnd(Humanoid* humanoid)
{
    TryPickUp(humanoid, InteractionProgress.Get());
    InteractiveObject::OnInteractionEnd(humanoid);
}

void ItemPickup::onTriggerEnter(hf::Collider& other)
{
    if (m_PickUpMethod != PickUpMethod::TriggerBased)
        return;
    if (Humanoid* humanoid = other.gameObject().getComponent<Humanoid>())
        TryPickUp(humanoid, 0.0f);
}

bool ItemPickup::HasInstance() const
{
    if (!m_ItemInstance)
        hf::Log::error("Item Instance is null, can't pick up anything.");
    return bool(m_ItemInstance);
}

void ItemPickup::PushFullMessage()
{
    PushPickupMessage(*this, InventoryFullMessage(m_InventoryFullColor), m_BaseMessageColor, kMessageLineHeight);
}

// Reads the instance without a check, so call it only after HasInstance held.
void ItemPickup::PushSuccessMessage()
{
    PushPickupMessage(*this, PickedUpMessage(*m_ItemInstance, m_ItemCountColor), m_BaseMessageColor,
                      kMessageLineHeight);
}

void ItemPickup::Taken()
{
    // Destruction waits for the end of the frame, so interaction is closed at once.
    m_InteractionEnabled = false;
    gameObject().scene().destroy(gameObject());
}

bool ItemPickup::TryPickUp(Humanoid* humanoid, float)
{
    if (!HasInstance() || !humanoid || !alive())
        return false;
    Travane::Inventory* inventory = humanoid->Inventory();
    // AddItem can lower the stack of this very instance even when it fails. If 30 shrink to 12,
    // the prompt is rebuilt with x 12 and the result is still false.
    const int before = m_ItemInstance->CurrentStackSize();
    if (!inventory || !inventory->AddItem(m_ItemInstance, m_TargetContainers))
    {
        // Part of a stack may have fitted: the prompt shows what is left.
        if (m_ItemInstance->CurrentStackSize() != before)
            SetInteractionText(m_ItemInstance);
        PushFullMessage();
        return false;
    }
    PushSuccessMessage();
    Taken();
    return true;
}

} // namespace Travane
