#pragma once
// What the player can interact with: a text prompt (with a bar while an
// interaction is held) for ordinary objects, or, when looking at a pickup
// that could replace the held item, a swap panel with both icons and a
// progress ring.
#include "framework/core/RaycastInfo.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "framework/items/Item.h"
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "platform/render/Draw2D.h"

#include <functional>
#include <string>

namespace hf
{
class CanvasGroup;
class Label;
class UiImage;
} // namespace hf

namespace Travane
{

class Player;
class InteractiveObject;

class ItemContainer;
class ItemPickup;
struct ItemInfo;

class UI_PlayerInteraction : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_PlayerInteraction)

public:
    const int32_t animHash_Show = hf::Animator::stringToHash("Show");

    // Set in the scene. Animators are optional; the groups show and hide
    // the prompt and the panel when there are none.
    hf::Ref<hf::Animator> m_GenericInteractionAnimator;
    hf::Ref<hf::CanvasGroup> m_GenericGroup;
    hf::Ref<hf::Label> m_GenericText;
    // Filled by the held interaction over m_GenericHoldSeconds.
    hf::Ref<hf::UiImage> m_GenericProgressImg;
    float m_GenericHoldSeconds = 1.5f;
    std::string m_HolsterContainerName = "Holster";
    hf::Ref<hf::Animator> m_EquipmentInteractionAnimator;
    hf::Ref<hf::CanvasGroup> m_EquipmentGroup;
    hf::Ref<hf::UiImage> m_SwapIcon;
    hf::Ref<hf::UiImage> m_EquippedItemImg;
    hf::Ref<hf::UiImage> m_GroundItemImg;
    std::function<hf::TextureId(const ItemInfo*)> m_IconFor;

    void OnPostAttachment() override;
    void onDestroy() override;
    void update() override;

    void OnPlayerRaycastChanged(const RaycastInfoPtr& raycastData);
    bool IsSwappable(const ItemPtr& item) const;
    void UpdateSwapUI(ItemPickup* pickup, bool enable);
    void UpdateInteractText(const std::string& text);
    void UpdateInteractProgressIMG(const float& amount);

    bool GenericShown() const { return m_GenericShown; }
    bool SwapShown() const { return m_SwapShown; }
    std::string Text() const;
    // Fill of the swap ring or, for a generic prompt, of its hold bar.
    float Progress() const;

private:
    void OnEquippedItemChanged(const ItemPtr& item);
    void ShowGeneric(bool show);
    void ShowSwap(bool show);
    void FollowText(InteractiveObject* object);

    ItemContainer* m_HolsterContainer = nullptr;
    RaycastInfoPtr m_RaycastData;
    bool m_SwapUIEnabled = false;
    bool m_GenericShown = false;
    bool m_SwapShown = false;
    hf::Ref<InteractiveObject> m_TextSource;
    hf::Ref<ItemPickup> m_ProgressSource;
    hf::Ref<Travane::Player> m_Listened;
};

} // namespace Travane
