#pragma once
// Scene-set records of the vitals: a regenerating stat, per-type damage
// resistance and the player's stamina. Times in seconds of game time,
// rates per second.
#include "framework/core/DamageInfo.h"

namespace Travane
{

struct GenericStatData
{
    float m_InitialValue = 100.0f;
    bool m_RegenEnabled = true;
    // Pause after a loss before regeneration resumes.
    float m_RegenPause = 2.0f;
    float m_RegenSpeed = 10.0f;
    // Regeneration is paused until this time.
    float m_NextRegenTime = 0.0f;

    float InitialValue() const { return m_InitialValue; }
    bool CanRegenerate(float now) const { return m_RegenEnabled && now >= m_NextRegenTime; }
    bool IsPaused(float now) const { return now < m_NextRegenTime; }
    float RegenDelta(float frameTime) const { return m_RegenSpeed * frameTime; }
    void Pause(float now) { m_NextRegenTime = now + m_RegenPause; }
};

// Share of the damage each type takes away, 0 to 1. Explosion and fire have
// no resistance: they always do full damage.
struct DamageResistance
{
    float m_GenericResistance = 0.1f;
    float m_CutResistance = 0.1f;
    float m_HitResistance = 0.1f;
    float m_StabResistance = 0.1f;
    float m_BulletResistance = 0.1f;

    float GetDamageResistance(const DamageInfo& damageInfo) const
    {
        switch (damageInfo.DamageType)
        {
        case DamageType::Generic: return m_GenericResistance;
        case DamageType::Cut: return m_CutResistance;
        case DamageType::Hit: return m_HitResistance;
        case DamageType::Stab: return m_StabResistance;
        case DamageType::Bullet: return m_BulletResistance;
        default: return 0.0f;
        }
    }
};

struct StaminaSettings
{
    float InitialValue = 100.0f;
    // Loss per second while running.
    float DepletionSpeed = 12.0f;
    float JumpStaminaTake = 10.0f;
    // Pause after any loss before regeneration.
    float RegenPause = 3.0f;
    float RegenSpeed = 25.0f;
};

} // namespace Travane
