/*
 * Turns the player's ChangeHealth messages into two fades and a direction. OnHealthChanged stores
 * the hit point and starts the fades; update then keeps turning the indicator while its fade runs,
 * so it follows the player's own movement and looking. The listened player is kept so that
 * onDestroy can unsubscribe from the same one.
 */
#include "framework/hud/UI_DamageGUI.h"

#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace Travane
{

namespace
{
hf::Vec3 Flat(hf::Vec3 v)
{
    v.y = 0.0f;
    const float length = v.length();
    // A vector that is almost vertical has no heading left, so it gives zero instead of a division
    // by nearly nothing.
    return length < 1e-5f ? hf::Vec3{} : v / length;
}
} // namespace

void UI_DamageGUI::OnPostAttachment()
{
    Travane::Player* player = UIManager() ? UIManager()->Player() : nullptr;
    if (!player || m_Listened)
        return;
    player->ChangeHealth.AddListener({this, &UI_DamageGUI::OnHealthChanged});
    m_Listened = hf::Ref<Travane::Player>(player);
}

void UI_DamageGUI::onDestroy()
{
    if (Travane::Player* player = m_Listened.get())
        player->ChangeHealth.RemoveListener({this, &UI_DamageGUI::OnHealthChanged});
}

void UI_DamageGUI::OnHealthChanged(const DamageInfo& d)
{
    const Travane::Player* player = m_Listened.get();
    if (d.Delta >= 0.0f || !player)
        return;
    // The hit that kills gives no blood flash, yet can still turn the indicator.
    if (player->Health.Get() > 0.0f)
        m_BloodScreenFader.DoFadeCycle(*this, d.Delta / 100.0f);
    // A hit point at the origin counts as none given.
    if (d.HitPoint.sqrLength() >= 1e-10f)
    {
        m_LastHitPoint = d.HitPoint;
        m_DamageIndicatorFader.DoFadeCycle(*this, 1.0f);
        TurnIndicator();
    }
}

void UI_DamageGUI::update()
{
    if (m_DamageIndicatorFader.Fading())
        TurnIndicator();
}

void UI_DamageGUI::TurnIndicator()
{
    const Travane::Player* player = m_Listened.get();
    if (!player)
        return;
    const hf::Vec3 look = Flat(player->LookDirection.Get());
    const hf::Vec3 toHit = Flat(m_LastHitPoint - player->transform().position());
    const hf::Vec3 up{0, 1, 0};
    const float angle = hf::Vec3::angle(toHit, look);
    // Looking along +z with the hit towards +x, the cross product's y is -1, so the angle is -90
    // and the offset below becomes (128, 0) at the default distance.
    m_IndicatorAngle = hf::Vec3::dot(up, hf::Vec3::cross(toHit, look)) >= 0.0f ? angle : -angle;
    if (hf::RectTransform* rect = m_DamageIndicatorRT.get())
    {
        rect->rotation = m_IndicatorAngle;
        const float radians = m_IndicatorAngle * hf::Mathf::Deg2Rad;
        const hf::Vec2 upOnScreen{-std::sin(radians), std::cos(radians)};
        rect->anchoredPosition = upOnScreen * float(m_DamageIndicatorDistance);
    }
}

} // namespace Travane
