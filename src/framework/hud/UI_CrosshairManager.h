#pragma once
// Drives the crosshair (and the hit marker) from the player: the held item
// picks the description, the movement state widens it every physics step,
// a use punches it open, aiming and pausing fade it, and what the view
// points at colours it.
#include "framework/hud/UI_Crosshair.h"
#include "framework/hud/UI_CrosshairInfo.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "framework/core/DamageInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <vector>

namespace Travane
{

class Player;

class EquipmentItem;

class UI_CrosshairManager : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_CrosshairManager)

public:
    // Set in the scene.
    hf::Ref<UI_Crosshair> m_Crosshair;
    std::vector<UI_CrosshairInfo> m_CrosshairsInfo;
    hf::Ref<UI_Crosshair> m_Hitmarker;
    UI_CrosshairInfo m_HitmarkerInfo;
    // Seconds the hit marker shows at full before it fades, after each hit
    // the player deals.
    float m_HitmarkerShowTime = 0.15f;

    void OnPostAttachment() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void EnableCanvas(bool enable);

    const UI_CrosshairInfo* CurrentInfo() const { return m_CurrentCrosshairInfo; }
    // The force this physics step adds for the player's state.
    hf::Vec2 StateForce() const;

private:
    void OnChanged_HeldItem(const hf::Ref<EquipmentItem>& item);
    void ApplyUsePunch(bool continuously, int useIndex);
    void On_DealtDamage(const DamageInfo& damage, IDamageable* const& target);
    hf::Sequence C_ShowHitmarker();
    void On_AimStart();
    void On_AimStop();
    void On_PauseStart();
    void On_PauseStop();
    void UpdateColor();
    void Listen(bool listen);

    const UI_CrosshairInfo* m_CurrentCrosshairInfo = nullptr;
    hf::Ref<Travane::Player> m_Listened;
};

} // namespace Travane
