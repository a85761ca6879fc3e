#pragma once
// Full-screen effects from the player's state: the colour drains from the
// picture on death and returns on respawn, the background blurs while aiming
// with an item that asks for it, and the world blurs behind the item wheel.
// A scene-wide single instance.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/render/PostProcessVolume.h"

#include <memory>

namespace Travane
{

class Player;
class UIManager;

class PostProcessingManager : public hf::Component
{
    HF_COMPONENT(PostProcessingManager)

public:
    // Set in the scene.
    hf::Ref<hf::PostProcessVolume> m_MainPPVolume;
    hf::Ref<hf::PostProcessVolume> m_WorldPPVolume;
    bool m_EnableAimDOF = true;
    bool m_EnableItemWheelDOF = true;
    float m_DeathAnimSpeed = 1.0f;
    // Saturation reached when dead, as a fraction (-1 fully grey).
    float m_MinColorSaturation = -1.0f;

    void start() override;
    void onDestroy() override;

    void DoDeathAnim();
    void RestoreDefaultProfile();
    void EnableDOF(hf::DepthOfFieldSettings* dofObject, bool enable);

    float Saturation() const;
    bool MainDepthOfField() const { return m_MainDepthOfField && m_MainDepthOfField->enabled; }
    bool WorldDepthOfField() const { return m_WorldDepthOfField && m_WorldDepthOfField->enabled; }
    bool PlayerDead() const { return m_PlayerDead; }

private:
    void Listen(bool listen);
    void On_AimStart();
    void On_AimStop();
    void On_ItemWheelStart();
    void On_ItemWheelStop();
    hf::Sequence C_DeathAnim();

    std::shared_ptr<hf::PostProcessProfile> m_EditorMainProfile;
    std::shared_ptr<hf::PostProcessProfile> m_EditorWorldProfile;
    std::shared_ptr<hf::PostProcessProfile> m_MainProfile;
    std::shared_ptr<hf::PostProcessProfile> m_WorldProfile;
    float m_DefaultSaturation = 0.0f;
    bool m_PlayerDead = false;
    hf::ColorGradingSettings* m_ColorGrading = nullptr;
    hf::DepthOfFieldSettings* m_MainDepthOfField = nullptr;
    hf::DepthOfFieldSettings* m_WorldDepthOfField = nullptr;
    hf::Ref<Travane::Player> m_Player;
    hf::Ref<Travane::UIManager> m_UIManager;
};

} // namespace Travane
