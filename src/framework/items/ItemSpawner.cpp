/*
 * Spawns batches of pickup templates at an object or inside its box collider, with a pause between
 * batches. SpawnItems checks the pause, picks the templates and starts C_SpawnItems, a timed
 * sequence that calls SpawnOne for each usable one. m_CanSpawn and m_NextTimeCanSpawn decide
 * whether a call does anything, and m_Spawned holds references to the copies, which Spawned
 * filters.
 */
#include "framework/items/ItemSpawner.h"

#include "framework/core/FrameworkContext.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Travane::Examples
{

float ItemSpawner::Now() const { return FrameworkContext::Of(*this).Now(); }

void ItemSpawner::awake()
{
    registerMethod("SpawnItems", [this](const std::any& max) {
        // The pointer form of any_cast gives null for an argument that is not an int; the number
        // of entries is then used.
        const int* count = std::any_cast<int>(&max);
        SpawnItems(count ? *count : int(m_ItemsToSpawn.size()));
    });
}

void ItemSpawner::start()
{
    m_Collider = hf::Ref<hf::BoxCollider>(gameObject().getComponent<hf::BoxCollider>());
    m_AudioSource = hf::Ref<hf::AudioSource>(gameObject().getComponent<hf::AudioSource>());
}

std::vector<hf::GameObject*> ItemSpawner::Spawned() const
{
    std::vector<hf::GameObject*> alive;
    for (const hf::Ref<hf::GameObject>& o : m_Spawned)
        if (o)
            alive.push_back(o.get());
    return alive;
}

void ItemSpawner::SpawnItems(int maxSpawnCount)
{
    if (!(Now() > m_NextTimeCanSpawn) || !m_CanSpawn)
        return;
    // The pause runs from this call, not from the end of the sequence.
    m_NextTimeCanSpawn = Now() + m_CanSpawnDelay;
    const int entries = int(m_ItemsToSpawn.size());
    const int max = std::clamp(maxSpawnCount, 0, entries);
    m_SpawnList.clear();
    if (m_SpawnType == ItemSpawnSuccesion::InOrder)
    {
        // The cap is the number of entries, not the sum of their amounts. With amounts 3 and 1,
        // max is at most 2, so counting from 0 the list gets the first template twice.
        for (const ItemToSpawn& entry : m_ItemsToSpawn)
            for (int i = 0; i < entry.Amount && m_ItemsToSpawnCount < max; ++i)
            {
                m_SpawnList.push_back(entry.ItemPickup);
                ++m_ItemsToSpawnCount;
            }
    }
    else
        for (int i = 0; i < max; ++i)
        {
            // Swapping slot i with one from i onward means no entry is picked twice in a batch. It
            // reorders m_ItemsToSpawn itself.
            std::swap(m_ItemsToSpawn[size_t(i)], m_ItemsToSpawn[size_t(hf::Random::range(i, entries))]);
            m_SpawnList.push_back(m_ItemsToSpawn[size_t(i)].ItemPickup);
        }
    ++m_TimesSpawned;
    startSequence(C_SpawnItems(m_SpawnList), "spawn");
}

void ItemSpawner::SpawnOne(const hf::TemplateRef& item)
{
    const hf::Vec3 r = m_RandomRotation;
    // fabs keeps the lower bound below the upper one when a limit is negative: -30 still gives -30
    // to 30.
    const hf::Quat rotation = hf::Quat::euler(hf::Random::range(-std::fabs(r.x), std::fabs(r.x)),
                                              hf::Random::range(-std::fabs(r.y), std::fabs(r.y)),
                                              hf::Random::range(-std::fabs(r.z), std::fabs(r.z)));
    hf::Vec3 at = transform().position();
    if (const hf::BoxCollider* box = m_Collider.get())
    {
        const hf::ColliderBounds b = box->bounds();
        at = {hf::Random::range(b.min.x, b.max.x), hf::Random::range(b.min.y, b.max.y),
              hf::Random::range(b.min.z, b.max.z)};
    }
    hf::Scene& scene = gameObject().scene();
    hf::GameObject& copy = scene.instantiate(*item, at, rotation);
    scene.destroy(copy, m_ItemDestroyDelay);
    m_Spawned.emplace_back(copy);
    if (m_ParticleEffects)
        scene.instantiate(*m_ParticleEffects, at, rotation);
}

// Takes the list by value, because SpawnItems may clear m_SpawnList while this sequence is still
// waiting.
hf::Sequence ItemSpawner::C_SpawnItems(std::vector<hf::TemplateRef> list)
{
    co_await hf::Wait(m_InitialItemSpawnDelay);
    m_StartSpawnAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.0f);
    for (const hf::TemplateRef& item : list)
    {
        if (!item)
            continue;
        SpawnOne(item);
        co_await hf::Wait(m_DelayBetweenItemSpawns);
    }
    if (OneTimeSpawn)
        m_CanSpawn = false;
    m_ItemsToSpawnCount = 0;
    m_EndSpawnAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.0f);
    // Drops references to copies already destroyed, so they do not pile up with every batch.
    std::erase_if(m_Spawned, [](const hf::Ref<hf::GameObject>& o) { return !o; });
}

} // namespace Travane::Examples
