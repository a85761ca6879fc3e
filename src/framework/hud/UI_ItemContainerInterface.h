#pragma once
// A container panel: one item slot widget per slot of an item container,
// widget i showing slot i. A player container is found by name when the
// interface attaches to the player.
#include "framework/hud/UI_ContainerInterface.h"
#include "framework/hud/UI_ItemSlotInterface.h"
#include "framework/items/ItemContainer.h"

#include <string>

namespace Travane
{

class UI_ItemContainerInterface : public UI_ContainerInterface<UI_ItemSlotInterface>
{
    HF_COMPONENT(UI_ItemContainerInterface)

public:
    // Set in the scene.
    bool m_IsPlayerContainer = true;
    std::string m_ContainerName;

    // Logs when none is linked.
    ItemContainer* GetItemContainer() const;
    const ItemContainerPtr& LinkedContainer() const { return m_ItemContainer; }

    void AttachToContainer(const ItemContainerPtr& container);
    void DetachFromContainer();

    void OnAttachment() override;

private:
    ItemContainerPtr m_ItemContainer;
};

} // namespace Travane
