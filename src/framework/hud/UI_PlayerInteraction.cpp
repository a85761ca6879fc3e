/*
 * Shows one of two prompts for what the player looks at: a generic text prompt, or a swap prompt
 * comparing the held item with equipment on the ground. Changes of the raycast and of the equipped
 * item both lead to OnPlayerRaycastChanged, which picks the prompt and moves the text listener to
 * the new object. Swap progress arrives through a listener on the pickup, while the generic bar is
 * read each frame in update. m_GenericShown and m_SwapShown record what is visible for the readers
 * at the end.
 */
#include "framework/hud/UI_PlayerInteraction.h"

#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"
#include "framework/items/EquipmentPickup.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemContainer.h"
#include "framework/items/ItemPickup.h"
#include "framework/player/InteractiveObject.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

#include <algorithm>

namespace Travane
{

namespace
{
// The animator and the group are both optional, so a prompt can be shown by either or by both.
void Show(hf::Animator* animator, hf::CanvasGroup* group, int32_t hash, bool show)
{
    if (animator)
        animator->setBool(hash, show);
    if (group)
        group->alpha = show ? 1.0f : 0.0f;
}
} // namespace

void UI_PlayerInteraction::OnPostAttachment()
{
    Travane::Player* player = UIManager() ? UIManager()->Player() : nullptr;
    // A player already listened to ends the call, so a repeated attachment adds no second set of
    // listeners.
    if (!player || m_Listened)
        return;
    player->RaycastInfo.AddChangeListener({this, &UI_PlayerInteraction::OnPlayerRaycastChanged});
    player->EquippedItem.AddChangeListener({this, &UI_PlayerInteraction::OnEquippedItemChanged});
    m_Listened = hf::Ref<Travane::Player>(player);
    if (Travane::Inventory* inventory = player->Inventory())
        m_HolsterContainer = inventory->GetContainerWithName(m_HolsterContainerName);
    // The listener reports later changes, so the current target is shown once by hand.
    OnPlayerRaycastChanged(player->RaycastInfo.Get());
}

void UI_PlayerInteraction::onDestroy()
{
    FollowText(nullptr);
    if (Travane::Player* player = m_Listened.get())
    {
        player->RaycastInfo.RemoveChangeListener({this, &UI_PlayerInteraction::OnPlayerRaycastChanged});
        player->EquippedItem.RemoveChangeListener({this, &UI_PlayerInteraction::OnEquippedItemChanged});
    }
}

// Whether a pickup can be swapped depends on the held item, so the same raycast is judged again
// when that item changes.
void UI_PlayerInteraction::OnEquippedItemChanged(const ItemPtr&)
{
    if (const Travane::Player* player = m_Listened.get())
        OnPlayerRaycastChanged(player->RaycastInfo.Get());
}

void UI_PlayerInteraction::FollowText(InteractiveObject* object)
{
    // The listener leaves the previous object first, so at most one object writes the text; null
    // just stops following.
    if (InteractiveObject* previous = m_TextSource.get())
        previous->InteractionText.RemoveChangeListener({this, &UI_PlayerInteraction::UpdateInteractText});
    m_TextSource = hf::Ref<InteractiveObject>(object);
    if (object)
        object->InteractionText.AddChangeListener({this, &UI_PlayerInteraction::UpdateInteractText});
}

void UI_PlayerInteraction::OnPlayerRaycastChanged(const RaycastInfoPtr& r)
{
    // The swap prompt and the empty view follow no text, so following stops here and only the
    // generic branch starts it again.
    FollowText(nullptr);
    m_RaycastData = r;
    InteractiveObject* object = r && r->IsInteractive ? r->InteractiveObject.get() : nullptr;
    // Only equipment pickups swap on a long press; any other pickup shows
    // the plain prompt, as its press just takes it.
    auto* pickup = dynamic_cast<EquipmentPickup*>(object);
    if (pickup && IsSwappable(pickup->ItemInstance()))
        UpdateSwapUI(pickup, true);
    else if (object)
    {
        // The swap prompt is taken down before the generic one appears, so the two do not overlap.
        if (m_SwapUIEnabled)
            UpdateSwapUI(nullptr, false);
        ShowGeneric(true);
        UpdateInteractText(object->InteractionText.Get());
        FollowText(object);
    }
    else
    {
        ShowGeneric(false);
        ShowSwap(false);
        m_SwapUIEnabled = false;
    }
}

bool UI_PlayerInteraction::IsSwappable(const ItemPtr& item) const
{
    const Travane::Player* player = m_Listened.get();
    // A swap needs an item on the ground, one in hand and a holster that accepts the new one; with
    // empty hands the pickup gets the generic prompt.
    return item && player && player->EquippedItem.Get() && m_HolsterContainer && m_HolsterContainer->AllowsItem(*item);
}

void UI_PlayerInteraction::UpdateSwapUI(ItemPickup* pickup, bool enable)
{
    if (pickup)
    {
        // The same pickup comes through here again when the equipped item changes, so the listener
        // is added only for a different one.
        if (enable && m_ProgressSource.get() != pickup)
        {
            if (ItemPickup* previous = m_ProgressSource.get())
                previous->InteractionProgress.RemoveChangeListener(
                    {this, &UI_PlayerInteraction::UpdateInteractProgressIMG});
            pickup->InteractionProgress.AddChangeListener({this, &UI_PlayerInteraction::UpdateInteractProgressIMG});
            m_ProgressSource = hf::Ref<ItemPickup>(pickup);
        }
        // Clears the ring so that it does not start with the progress of an earlier pickup.
        UpdateInteractProgressIMG(0.0f);
        const Travane::Player* player = m_Listened.get();
        // The conditional yields a temporary pointer, which the const reference keeps alive to the
        // end of the block.
        const ItemPtr& held = player ? player->EquippedItem.Get() : ItemPtr{};
        // Without an icon source both images keep their sprites.
        if (m_IconFor)
        {
            if (hf::UiImage* image = m_EquippedItemImg.get(); image && held)
                image->sprite = m_IconFor(held->Info());
            if (hf::UiImage* image = m_GroundItemImg.get(); image && pickup->ItemInstance())
                image->sprite = m_IconFor(pickup->ItemInstance()->Info());
        }
        ShowGeneric(false);
        m_SwapUIEnabled = true;
    }
    else
    {
        m_SwapUIEnabled = false;
        enable = false;
    }
    ShowSwap(enable);
}

void UI_PlayerInteraction::UpdateInteractText(const std::string& text)
{
    if (hf::Label* label = m_GenericText.get())
        label->setText(text);
}

void UI_PlayerInteraction::UpdateInteractProgressIMG(const float& amount)
{
    // Progress below 0.1 shows nothing, so a short press does not flash the ring. Above that it is
    // doubled: 0.3 fills 0.6, and 0.5 or more fills it all.
    if (hf::UiImage* ring = m_SwapIcon.get())
        ring->setFillAmount(amount < 0.1f ? 0.0f : std::min(2.0f * amount, 1.0f));
}

void UI_PlayerInteraction::update()
{
    hf::UiImage* bar = m_GenericProgressImg.get();
    if (!bar)
        return;
    // With the generic prompt hidden the object counts as absent, which empties the bar and makes
    // it transparent.
    const InteractiveObject* object = m_GenericShown ? m_TextSource.get() : nullptr;
    const float held = object ? object->InteractionProgress.Get() : 0.0f;
    // Progress is divided by the hold time, so 0.5 held out of 2 gives a quarter; a hold time of
    // zero or less leaves the bar empty instead of dividing.
    bar->setFillAmount(m_GenericHoldSeconds > 0.0f ? held / m_GenericHoldSeconds : 0.0f);
    bar->color.a = held > 0.0f ? 0.9f : 0.0f;
}

void UI_PlayerInteraction::ShowGeneric(bool show)
{
    m_GenericShown = show;
    Show(m_GenericInteractionAnimator.get(), m_GenericGroup.get(), animHash_Show, show);
}

void UI_PlayerInteraction::ShowSwap(bool show)
{
    m_SwapShown = show;
    Show(m_EquipmentInteractionAnimator.get(), m_EquipmentGroup.get(), animHash_Show, show);
}

std::string UI_PlayerInteraction::Text() const
{
    const hf::Label* label = m_GenericText.get();
    // A hidden prompt keeps its last text in the label, so the text is reported only while the
    // prompt is shown.
    return label && m_GenericShown ? label->text() : std::string();
}

float UI_PlayerInteraction::Progress() const
{
    // The swap ring takes precedence over the generic bar, and with neither prompt shown the
    // result is 0.
    const hf::UiImage* image = m_SwapShown ? m_SwapIcon.get() : m_GenericProgressImg.get();
    return image && (m_SwapShown || m_GenericShown) ? image->fillAmount() : 0.0f;
}

} // namespace Travane
