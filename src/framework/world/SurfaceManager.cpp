/*
 * Turns surface definitions into ready-to-play effects and picks the one a ray hit calls for. Each
 * definition becomes a SurfaceInfo whose sounds, particle templates and object pools are built up
 * front, so playing an effect takes a copy from a pool. The hit-based SpawnEffect calls resolve
 * the collider to a surface through GetSurfaceInfo, the id-based one indexes m_Surfaces, and both
 * end in Play. The texture map, the default surface and the recent list hold raw pointers into
 * objects owned by m_Surfaces, so a surface must not leave that vector while they are in use.
 */
#include "framework/world/SurfaceManager.h"

#include "framework/core/FrameworkContext.h"
#include "framework/world/PoolableObject.h"
#include "framework/world/PoolingManager.h"
#include "framework/world/SurfaceEffect.h"
#include "framework/world/SurfaceIdentity.h"
#include "framework/world/SurfaceSounds.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Terrain.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstdint>

namespace Travane
{

namespace
{

// Builds a one-shot puff: with no steady emission, the burst at time zero is the only source of
// particles. The recipe is captured by value so that the builder does not depend on the
// definition, which is local to awake.
hf::TemplateRef ParticleTemplate(const std::string& name, const SurfaceParticles& p)
{
    // The null result is what leaves EffectPair::VisualEffect absent for this kind.
    if (p.count <= 0)
        return nullptr;
    return hf::makeTemplate(name + "_Particles", [p](hf::GameObject& root) {
        root.addComponent<hf::ParticleSystem>([&p](hf::ParticleSystem& ps) {
            ps.playOnAwake = false;
            ps.looping = false;
            ps.duration = p.life;
            ps.startLifetime = p.life;
            ps.startSpeed = p.speed;
            ps.startSize = p.size;
            ps.startColor = p.colour;
            ps.gravityModifier = p.gravity;
            ps.emissionRate = 0.0f;
            ps.bursts = {{0.0f, p.count}};
            ps.coneAngle = 35.0f;
            // Leaves room for two bursts at once: a count of 3 allows 6 live particles.
            ps.maxParticles = p.count * 2;
            // Fades by alpha alone, from the full colour at birth to the same colour with alpha 0
            // at the end of life.
            hf::Color end = p.colour;
            end.a = 0.0f;
            ps.colorOverLifetime = {{{0.0f, p.colour}, {1.0f, end}}};
        });
    });
}

// Fetches clips by the names RegisterSurfaceSounds gave them, so that call has to come first.
// Without a registry, or for a kind the file left out, the player gets an empty clip list.
SoundPlayer EffectSound(hf::SoundRegistry* registry, const std::string& surface, SurfaceEffects kind,
                        const SurfaceEffectDefinition& effect)
{
    std::vector<hf::AudioClipRef> clips;
    if (registry && effect.defined)
        for (int v = 1; v <= effect.sound.variants; ++v)
            clips.push_back(registry->get(SurfaceClipName(surface, kind, v)));
    SoundPlayer player(std::move(clips));
    player.m_VolumeRange = {0.85f, 1.0f};
    player.m_PitchRange = {0.95f, 1.05f};
    return player;
}

} // namespace

void SurfaceManager::awake()
{
    // A bad file costs only its own surface: its errors are logged and the remaining definitions
    // are still built.
    std::vector<std::string> errors;
    std::vector<SurfaceDefinition> definitions = LoadSurfaceFolder(m_ResourceDirectory + m_SurfacesPath, errors);
    for (const std::string& e : errors)
        hf::Log::error(e);
    Build(definitions);
}

void SurfaceManager::Build(const std::vector<SurfaceDefinition>& definitions)
{
    // Reuses the context's pooling manager when there is one, otherwise adds one to this object,
    // so BuildSurface can take it by reference.
    PoolingManager* pools = FrameworkContext::Of(*this).Find<PoolingManager>();
    if (!pools)
        pools = &gameObject().addComponent<PoolingManager>();
    // BuildSurface appends to m_Surfaces before the next lookup, so this check also catches a name
    // repeated within the same list.
    for (const SurfaceDefinition& definition : definitions)
        if (!FindByName(definition.name))
            BuildSurface(definition, *pools);
}

// Order matters here: sounds are registered before the clips are fetched, and both halves of the
// pair are filled before the pooled template copies them.
void SurfaceManager::BuildSurface(const SurfaceDefinition& definition, PoolingManager& pools)
{
    hf::SoundRegistry* registry = nullptr;
    if (auto* audio = runtime().service<hf::AudioService>())
    {
        registry = &audio->sounds();
        RegisterSurfaceSounds(*registry, definition);
    }
    auto surface = std::make_shared<SurfaceInfo>();
    surface->Name = definition.name;
    surface->RegisteredTextures = definition.textures;
    surface->CacheTextures();
    // The object's address keeps the pool ids of different surfaces apart. It stays valid as an id
    // because m_Surfaces keeps the object alive and growing the vector moves only the shared
    // pointers.
    const std::string instanceId = std::to_string(reinterpret_cast<std::uintptr_t>(surface.get()));
    for (int k = 0; k < SurfaceEffectKinds; ++k)
    {
        const auto kind = SurfaceEffects(k);
        const std::string effectName = definition.name + "_" + SurfaceEffectName(kind);
        EffectPair& pair = *surface->Effect(kind);
        pair.AudioEffect = EffectSound(registry, definition.name, kind, definition.effects[size_t(k)]);
        pair.VisualEffect = ParticleTemplate(effectName, definition.effects[size_t(k)].particles);
        surface->m_PoolIds[size_t(k)] = instanceId + SurfaceEffectName(kind);
        const bool spatialize = m_SpatializeAudio;
        // pair is a reference, but capturing it by value copies the EffectPair, so later edits to
        // the SurfaceInfo's pair do not reach this template.
        hf::TemplateRef effectTemplate = hf::makeTemplate(effectName, [pair, spatialize](hf::GameObject& root) {
            root.addComponent<SurfaceEffect>().Init(pair.AudioEffect, pair.VisualEffect, spatialize);
        });
        const int size = kind == SurfaceEffects::BulletHit ? BulletHitPoolSize : SoftPoolSize;
        // Pools are made even for kinds the file left out, so Play finds a pool id for each of
        // them.
        pools.CreatePool(effectTemplate, size, size, true, surface->m_PoolIds[size_t(k)], EffectReleaseDelay);
    }
    for (const std::string& texture : surface->RegisteredTextures)
        m_SurfaceOfTexture.emplace(texture, surface.get());
    // The name is compared only while building, so m_DefaultSurface has to be set before awake or
    // Build runs.
    if (surface->Name == m_DefaultSurface)
        m_DefaultSurfaceInfo = surface.get();
    m_Surfaces.push_back(std::move(surface));
}

SurfaceInfo* SurfaceManager::FindByName(const std::string& name) const
{
    for (const SurfaceInfoPtr& s : m_Surfaces)
        if (s->Name == name)
            return s.get();
    return nullptr;
}

// The id is a position in m_Surfaces; negative ids and ids past the end give null, which
// SpawnEffect treats as nothing to play.
SurfaceInfo* SurfaceManager::GetSurfaceWithId(int surfaceId) const
{
    if (surfaceId < 0 || surfaceId >= int(m_Surfaces.size()))
        return nullptr;
    return m_Surfaces[size_t(surfaceId)].get();
}

const hf::Texture* SurfaceManager::MeshTexture(const hf::Collider& collider, const hf::RaycastHit& hit)
{
    const auto* renderer = collider.gameObject().getComponent<hf::MeshRenderer>();
    if (!renderer || renderer->sharedMaterials.empty() || !renderer->sharedMaterials[0])
        return nullptr;
    // A triangle mesh must name a triangle of its own; the engine's meshes
    // are one sub-mesh each, so the first material is that sub-mesh's.
    if (const auto* meshCollider = dynamic_cast<const hf::MeshCollider*>(&collider))
    {
        const int triangles = meshCollider->mesh ? meshCollider->mesh->triangleCount() : 0;
        if (hit.triangleIndex < 0 || hit.triangleIndex >= triangles)
            return nullptr;
    }
    return renderer->sharedMaterials[0]->mainTexture().get();
}

// An identity component overrides the texture completely: with an empty or unknown name the result
// is null, not the default surface. The default applies only when the lookup by texture or terrain
// layer finds no match, and it is itself null if no surface with that name was built.
SurfaceInfo* SurfaceManager::GetSurfaceInfo(const hf::RaycastHit& hitInfo) const
{
    const hf::Collider* collider = hitInfo.collider.get();
    if (m_Surfaces.empty() || !collider)
        return nullptr;
    if (const auto* identity = collider->gameObject().getComponent<SurfaceIdentity>())
        return identity->Surface().empty() ? nullptr : FindByName(identity->Surface());
    auto found = m_SurfaceOfTexture.find(PaintName(*collider, hitInfo));
    return found == m_SurfaceOfTexture.end() ? m_DefaultSurfaceInfo : found->second;
}

std::string SurfaceManager::PaintName(const hf::Collider& collider, const hf::RaycastHit& hit)
{
    // A terrain's own mesh carries the blend, not the ground's picture.
    if (const auto* terrain = collider.gameObject().getComponent<hf::Terrain>())
    {
        if (!terrain->data)
            return {};
        const hf::LayerWeights w = terrain->dominantLayerAt(hit.point);
        const auto& layers = terrain->data->layers;
        // With all weights at zero no layer really dominates, so the reported index is not used.
        const bool painted = std::any_of(w.weights.begin(), w.weights.end(), [](float x) { return x > 0.0f; });
        return painted && w.layer >= 0 && size_t(w.layer) < layers.size() ? layers[size_t(w.layer)].name : "";
    }
    const hf::Texture* texture = MeshTexture(collider, hit);
    return texture ? texture->name() : "";
}

void SurfaceManager::SpawnEffect(const hf::RaycastHit& hitInfo, SurfaceEffects effectType, float audioVolume)
{
    // Turns the effect to face out of the surface, along the hit normal.
    SpawnEffect(hitInfo, effectType, audioVolume, hitInfo.point, hf::Quat::lookRotation(hitInfo.normal));
}

void SurfaceManager::SpawnEffect(const hf::RaycastHit& hitInfo, SurfaceEffects effectType, float audioVolume,
                                 hf::Vec3 position, hf::Quat rotation)
{
    if (SurfaceInfo* surface = GetSurfaceInfo(hitInfo))
        Play(*surface, effectType, audioVolume, position, rotation);
}

void SurfaceManager::SpawnEffect(int surfaceId, SurfaceEffects effectType, float audioVolume, hf::Vec3 position,
                                 hf::Quat rotation)
{
    if (SurfaceInfo* surface = GetSurfaceWithId(surfaceId))
        Play(*surface, effectType, audioVolume, position, rotation);
}

// Takes a copy from the pool for this surface and kind, then records it. Nothing is recorded or
// counted if there is no pooling manager or it returns no copy.
void SurfaceManager::Play(SurfaceInfo& surface, SurfaceEffects effectType, float audioVolume, hf::Vec3 position,
                          hf::Quat rotation)
{
    const int k = int(effectType);
    // SurfaceEffects::Hit is 6, equal to SurfaceEffectKinds, so it stops here instead of indexing
    // past m_PoolIds.
    if (k < 0 || k >= SurfaceEffectKinds)
        return;
    PoolingManager* pools = FrameworkContext::Of(*this).Find<PoolingManager>();
    PoolableObject* copy = pools ? pools->GetObject(surface.m_PoolIds[size_t(k)], position, rotation) : nullptr;
    if (!copy)
        return;
    if (auto* effect = copy->gameObject().getComponent<SurfaceEffect>())
        effect->Play(audioVolume);
    // Shifts from the back so no entry is overwritten before it is copied: slot 6 goes to 7, then
    // 5 to 6, down to 0 to 1. The oldest entry drops out and slot 0 is free for the new one.
    for (size_t i = m_Recent.size() - 1; i > 0; --i)
        m_Recent[i] = m_Recent[i - 1];
    m_Recent[0] = {&surface, effectType};
    ++m_EffectsPlayed;
}

std::vector<std::string> SurfaceManager::RecentEffects() const
{
    std::vector<std::string> out;
    for (const Played& p : m_Recent)
        if (p.surface)
            out.push_back(p.surface->Name + "_" + SurfaceEffectName(p.kind));
    return out;
}

} // namespace Travane
