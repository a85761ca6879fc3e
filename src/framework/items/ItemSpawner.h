#pragma once
// Example: scatters pickups at random points of its own box collider, with
// a sound at the start and the end, at most once every m_CanSpawnDelay
// seconds (or once only); spawned pickups vanish after m_ItemDestroyDelay.
#include "framework/core/SoundPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <vector>

namespace hf
{
class AudioSource;
class BoxCollider;
class GameObject;
} // namespace hf

namespace Travane::Examples
{

enum class ItemSpawnSuccesion
{
    InOrder = 0,
    Random = 1,
};

struct ItemToSpawn
{
    hf::TemplateRef ItemPickup;
    int Amount = 1;
};

class ItemSpawner : public hf::Component
{
    HF_COMPONENT(ItemSpawner)

public:
    // Set in the scene.
    bool OneTimeSpawn = false;
    ItemSpawnSuccesion m_SpawnType = ItemSpawnSuccesion::InOrder;
    std::vector<ItemToSpawn> m_ItemsToSpawn;
    // Largest Euler angles (degrees) of the random rotation.
    hf::Vec3 m_RandomRotation{};
    hf::TemplateRef m_ParticleEffects;
    float m_CanSpawnDelay = 10.0f;
    float m_InitialItemSpawnDelay = 0.5f;
    float m_DelayBetweenItemSpawns = 0.1f;
    float m_ItemDestroyDelay = 15.0f;
    SoundPlayer m_StartSpawnAudio;
    SoundPlayer m_EndSpawnAudio;

    bool CanSpawn() const { return m_CanSpawn; }
    int TimesSpawned() const { return m_TimesSpawned; }
    // What the last call put on its list, in order.
    const std::vector<hf::TemplateRef>& LastSpawnList() const { return m_SpawnList; }
    // Copies still in the scene.
    std::vector<hf::GameObject*> Spawned() const;

    void awake() override;
    void start() override;
    // For scene wiring (a button, a switch).
    void SpawnItems(int maxSpawnCount);

private:
    hf::Sequence C_SpawnItems(std::vector<hf::TemplateRef> list);
    void SpawnOne(const hf::TemplateRef& item);
    float Now() const;

    hf::Ref<hf::BoxCollider> m_Collider;
    hf::Ref<hf::AudioSource> m_AudioSource;
    int m_ItemsToSpawnCount = 0;
    float m_NextTimeCanSpawn = 0.0f;
    bool m_CanSpawn = true;
    int m_TimesSpawned = 0;
    std::vector<hf::TemplateRef> m_SpawnList;
    std::vector<hf::Ref<hf::GameObject>> m_Spawned;
};

} // namespace Travane::Examples
