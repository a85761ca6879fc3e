/*
 * Keeps a label and a low-health hint in step with the player by listening, with no work per
 * frame. Attachment finds the container by name, subscribes, and then pushes the present values
 * through the same handlers, so the display is right before the first change. The player reference
 * doubles as the mark that the subscriptions exist.
 */
#include "framework/hud/UI_HealsInfo.h"

#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemContainer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"

namespace Travane
{

void UI_HealsInfo::OnPostAttachment()
{
    Travane::Player* player = UIManager() ? UIManager()->Player() : nullptr;
    // A second attachment must not subscribe again.
    if (!player || m_Listened)
        return;
    m_Listened = hf::Ref<Travane::Player>(player);
    if (Travane::Inventory* inventory = player->Inventory())
        m_HealsContainer = inventory->GetContainerWithName(m_HealsContainerName);
    ShowCount();
    if (m_HealsContainer)
        m_HealsContainer->Changed.AddListener({this, &UI_HealsInfo::OnContainerChanged});
    player->Healing.AddStopListener({this, &UI_HealsInfo::OnEndHealing});
    player->Health.AddChangeListener({this, &UI_HealsInfo::OnPlayerChangeHealth});
    OnPlayerChangeHealth(player->Health.Get());
}

void UI_HealsInfo::onDestroy()
{
    // With the player gone there is nothing to unsubscribe from, and the raw container pointer
    // must not be touched.
    Travane::Player* player = m_Listened.get();
    if (!player)
        return;
    // The container lives as long as the player's inventory.
    if (m_HealsContainer && player->Inventory())
        m_HealsContainer->Changed.RemoveListener({this, &UI_HealsInfo::OnContainerChanged});
    player->Healing.RemoveStopListener({this, &UI_HealsInfo::OnEndHealing});
    player->Health.RemoveChangeListener({this, &UI_HealsInfo::OnPlayerChangeHealth});
}

void UI_HealsInfo::ShowCount()
{
    // Recounted from zero each time: stacks of 3 and 2 with an empty slot between them show "x 5".
    m_Count = 0;
    if (m_HealsContainer)
        for (const auto& slot : m_HealsContainer->Slots())
            if (slot->HasItem())
                m_Count += slot->Item()->CurrentStackSize();
    if (hf::Label* text = m_HealsAmountText.get())
        text->setText("x " + std::to_string(m_Count));
}

void UI_HealsInfo::OnContainerChanged(ItemSlot*) { ShowCount(); }
void UI_HealsInfo::OnEndHealing() { ShowCount(); }

void UI_HealsInfo::OnPlayerChangeHealth(const float& health)
{
    hf::CanvasGroup* hint = m_HealCanvas.get();
    if (!hint)
        return;
    // Death hides the hint although zero is below the threshold, so this test comes first. With
    // the threshold at 30, health 29 shows the hint and exactly 30 hides it.
    if (health == 0.0f)
        hint->alpha = 0.0f;
    else if (health < m_LowHealthThreshold)
        hint->alpha = 1.0f;
    else if (hint->gameObject().activeInHierarchy())
        hint->alpha = 0.0f;
}

} // namespace Travane
