#pragma once
// One surface type (metal, wood, grass...): the textures that mean it and the
// sound and particles of each kind of effect on it.
#include "framework/core/SoundPlayer.h"
#include "platform/core/ObjectTemplate.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace Travane
{

enum class SurfaceEffects
{
    SoftFootstep = 0,
    HardFootstep = 1,
    FallImpact = 2,
    BulletHit = 3,
    Slash = 4,
    Stab = 5,
    // A hit that has no effect of its own.
    Hit = 6,
};

// The kinds that have effects, in pool order.
inline constexpr int SurfaceEffectKinds = 6;
const char* SurfaceEffectName(SurfaceEffects kind);
// -1 for a name that is no kind with effects.
int SurfaceEffectFromName(const std::string& name);

struct EffectPair
{
    SoundPlayer AudioEffect;
    // May be absent.
    hf::TemplateRef VisualEffect;
};

class SurfaceInfo
{
public:
    std::string Name;
    std::vector<std::string> RegisteredTextures;
    EffectPair SoftFootstepEffect;
    EffectPair HardFootstepEffect;
    EffectPair FallImpactEffect;
    EffectPair BulletHitEffect;
    EffectPair SlashEffect;
    EffectPair StabEffect;

    // None for SurfaceEffects::Hit.
    EffectPair* Effect(SurfaceEffects kind);
    void CacheTextures();
    bool HasTexture(const std::string& textureName) const { return m_CachedTextures.count(textureName) > 0; }

    // Pool ids of this copy's effects, one per kind with effects.
    std::array<std::string, SurfaceEffectKinds> m_PoolIds;

private:
    std::unordered_set<std::string> m_CachedTextures;
};

using SurfaceInfoPtr = std::shared_ptr<SurfaceInfo>;

} // namespace Travane
