#pragma once
// The count of healing items in their container, and a hint shown while
// health is low.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Ref.h"

#include <string>

namespace hf
{
class CanvasGroup;
class Label;
} // namespace hf

namespace Travane
{

class Player;

class ItemContainer;
class ItemSlot;

class UI_HealsInfo : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_HealsInfo)

public:
    // Set in the scene.
    hf::Ref<hf::Label> m_HealsAmountText;
    std::string m_HealsContainerName = "Heals Pouch";
    float m_LowHealthThreshold = 30.0f;
    hf::Ref<hf::CanvasGroup> m_HealCanvas;

    void OnPostAttachment() override;
    void onDestroy() override;
    void OnContainerChanged(ItemSlot* itemSlot);
    void OnPlayerChangeHealth(const float& healthAmount);
    void OnEndHealing();

    int Count() const { return m_Count; }

private:
    void ShowCount();

    ItemContainer* m_HealsContainer = nullptr;
    hf::Ref<Travane::Player> m_Listened;
    int m_Count = 0;
};

} // namespace Travane
