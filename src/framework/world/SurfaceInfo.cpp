/*
 * Translates effect kinds to and from their names and to a surface's effect pairs, and builds the
 * texture lookup.
 */
#include "framework/world/SurfaceInfo.h"

namespace Travane
{

namespace
{
// Indexed by the enum's value, so the order must match SurfaceEffects.
constexpr const char* KindNames[] = {"SoftFootstep", "HardFootstep", "FallImpact", "BulletHit", "Slash", "Stab", "Hit"};
} // namespace

const char* SurfaceEffectName(SurfaceEffects kind)
{
    const int i = int(kind);
    return i >= 0 && i <= int(SurfaceEffects::Hit) ? KindNames[i] : "";
}

int SurfaceEffectFromName(const std::string& name)
{
    // Stops before the last name: "Stab" gives 5, but "Hit" gives -1.
    for (int i = 0; i < SurfaceEffectKinds; ++i)
        if (name == KindNames[i])
            return i;
    return -1;
}

EffectPair* SurfaceInfo::Effect(SurfaceEffects kind)
{
    switch (kind)
    {
    case SurfaceEffects::SoftFootstep: return &SoftFootstepEffect;
    case SurfaceEffects::HardFootstep: return &HardFootstepEffect;
    case SurfaceEffects::FallImpact: return &FallImpactEffect;
    case SurfaceEffects::BulletHit: return &BulletHitEffect;
    case SurfaceEffects::Slash: return &SlashEffect;
    case SurfaceEffects::Stab: return &StabEffect;
    default: return nullptr;
    }
}

void SurfaceInfo::CacheTextures()
{
    // HasTexture reads only this copy, so call again after changing RegisteredTextures.
    m_CachedTextures = std::unordered_set<std::string>(RegisteredTextures.begin(), RegisteredTextures.end());
}

} // namespace Travane
