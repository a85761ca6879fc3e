#pragma once
// On every hit: a blood overlay flashed by the damage, and an indicator
// turned towards where the hit came from, placed around the screen centre.
#include "framework/core/DamageInfo.h"
#include "framework/hud/ImageFader.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hf
{
class RectTransform;
}

namespace Travane
{

class Player;

class UI_DamageGUI : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_DamageGUI)

public:
    // Set in the scene.
    ImageFader m_BloodScreenFader;
    hf::Ref<hf::RectTransform> m_DamageIndicatorRT;
    ImageFader m_DamageIndicatorFader;
    // Canvas units from the screen centre.
    int m_DamageIndicatorDistance = 128;

    void OnPostAttachment() override;
    void onDestroy() override;
    void update() override;
    void OnHealthChanged(const DamageInfo& dmgInfo);

    // Degrees, counter-clockwise on the screen: + means the hit came from the left.
    float IndicatorAngle() const { return m_IndicatorAngle; }
    hf::Vec3 LastHitPoint() const { return m_LastHitPoint; }

private:
    void TurnIndicator();

    hf::Vec3 m_LastHitPoint;
    float m_IndicatorAngle = 0.0f;
    hf::Ref<Travane::Player> m_Listened;
};

} // namespace Travane
