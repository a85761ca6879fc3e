/*
 * Pairs slot widgets with the slots of an item container by index. On attachment a player
 * container is looked up by name, old links are undone, and AttachToContainer has the widgets
 * generated before linking them. Other code reads the shared container pointer to learn what is
 * shown.
 */
#include "framework/hud/UI_ItemContainerInterface.h"

#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"
#include "framework/items/Inventory.h"

namespace Travane
{

ItemContainer* UI_ItemContainerInterface::GetItemContainer() const
{
    if (!m_ItemContainer)
        hf::Log::warning("There's no item container linked. Can't retrieve any!");
    return m_ItemContainer.get();
}

void UI_ItemContainerInterface::AttachToContainer(const ItemContainerPtr& container)
{
    // If the widgets can't be generated, the container linked before stays in place.
    if (!container || !GenerateSlots(container->Count()))
        return;
    m_ItemContainer = container;
    const auto& widgets = SlotInterfaces();
    // Bounded by both counts, so neither surplus widgets nor surplus slots are indexed.
    for (int i = 0; i < int(widgets.size()) && i < container->Count(); ++i)
        if (UI_ItemSlotInterface* widget = widgets[size_t(i)].get())
            widget->LinkToSlot(&(*container)[i]);
}

void UI_ItemContainerInterface::DetachFromContainer()
{
    for (const auto& widget : SlotInterfaces())
        if (widget)
            widget->UnlinkFromSlot();
}

void UI_ItemContainerInterface::OnAttachment()
{
    if (!m_IsPlayerContainer)
        return;
    Travane::UIManager* root = UIManager();
    Travane::Player* player = root ? root->Player() : nullptr;
    Travane::Inventory* inventory = player ? player->Inventory() : nullptr;
    if (!inventory)
        return;
    // The first container with the exact name wins; without a match the present links are left
    // alone.
    for (const ItemContainerPtr& container : inventory->Containers())
        if (container->Name() == m_ContainerName)
        {
            DetachFromContainer();
            AttachToContainer(container);
            return;
        }
}

} // namespace Travane
