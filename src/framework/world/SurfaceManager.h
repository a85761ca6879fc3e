#pragma once
// The scene's surface types and their effects. Decides which surface a ray
// hit (a SurfaceIdentity on the collider, else the texture of the hit
// renderer's material) and plays that surface's effect of a kind from a
// pool made at creation. Found through the framework context.
//
// The definitions are text files under m_ResourceDirectory + m_SurfacesPath
// (SurfaceText.h); the scene sets the directory, since only the application
// knows where its assets live.
#include "framework/world/SurfaceInfo.h"
#include "framework/world/SurfaceText.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace hf
{
class Collider;
struct RaycastHit;
class Texture;
} // namespace hf

namespace Travane
{

class PoolingManager;

class SurfaceManager : public hf::Component
{
    HF_COMPONENT(SurfaceManager)

public:
    static constexpr int SoftPoolSize = 25;
    static constexpr int BulletHitPoolSize = 50;
    static constexpr float EffectReleaseDelay = 5.0f;

    // Set in the scene.
    bool m_SpatializeAudio = false;
    // Name of the surface used when a texture matches none.
    std::string m_DefaultSurface;
    std::string m_ResourceDirectory;
    std::string m_SurfacesPath = "Surfaces/";

    // Loaded at creation, in file-name order; the index is the surface id.
    std::vector<SurfaceInfoPtr> m_Surfaces;

    void awake() override;

    void SpawnEffect(const hf::RaycastHit& hitInfo, SurfaceEffects effectType, float audioVolume);
    void SpawnEffect(const hf::RaycastHit& hitInfo, SurfaceEffects effectType, float audioVolume, hf::Vec3 position,
                     hf::Quat rotation);
    void SpawnEffect(int surfaceId, SurfaceEffects effectType, float audioVolume, hf::Vec3 position, hf::Quat rotation);

    SurfaceInfo* GetSurfaceInfo(const hf::RaycastHit& hitInfo) const;
    SurfaceInfo* GetSurfaceWithId(int surfaceId) const;
    SurfaceInfo* DefaultSurface() const { return m_DefaultSurfaceInfo; }

    // Adds surfaces and their pools from definitions (what awake does with
    // the loaded files); a name already loaded keeps its first definition.
    void Build(const std::vector<SurfaceDefinition>& definitions);

    // The effects played last, newest first ("Metal_SoftFootstep"), for the dump.
    std::vector<std::string> RecentEffects() const;
    int EffectsPlayed() const { return m_EffectsPlayed; }

private:
    SurfaceInfo* FindByName(const std::string& name) const;
    static const hf::Texture* MeshTexture(const hf::Collider& collider, const hf::RaycastHit& hit);
    // The name surfaces register for what was hit: a terrain's dominant
    // layer there, else the mesh's texture; empty for neither.
    static std::string PaintName(const hf::Collider& collider, const hf::RaycastHit& hit);
    void BuildSurface(const SurfaceDefinition& definition, PoolingManager& pools);
    void Play(SurfaceInfo& surface, SurfaceEffects effectType, float audioVolume, hf::Vec3 position, hf::Quat rotation);

    SurfaceInfo* m_DefaultSurfaceInfo = nullptr;
    // Texture name to the first surface that registers it.
    std::unordered_map<std::string, SurfaceInfo*> m_SurfaceOfTexture;

    struct Played
    {
        const SurfaceInfo* surface = nullptr;
        SurfaceEffects kind = SurfaceEffects::Hit;
    };
    std::array<Played, 8> m_Recent{};
    int m_EffectsPlayed = 0;
};

} // namespace Travane
