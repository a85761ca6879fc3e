#pragma once
// Decides the Healing activity: equips the first healing item of a named
// container and, when the healing ends, uses up one such item and goes back
// to what was held before. The healing item itself heals and ends it.
#include "framework/core/PlayerComponent.h"
#include "framework/items/ItemContainer.h"

#include <string>

namespace Travane
{

class HealsManager : public PlayerComponent
{
    HF_COMPONENT(HealsManager)

public:
    // Set in the scene.
    std::string m_HealsContainerName = "Backpack";
    bool m_HealWhileRunning = false;
    bool m_HealWithMaxHealth = false;

    void start() override;
    void onDestroy() override;

    bool TryStart_Healing();
    // The item of the first slot of the heals container that holds one.
    ItemPtr TryGetHealingItem() const;
    void OnStop_Healing();

private:
    ItemContainerPtr m_HealsContainer;
    // What was equipped when the healing began.
    ItemPtr m_PreviousItem;
};

} // namespace Travane
