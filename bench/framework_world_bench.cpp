// The framework's surface effects: one footstep effect played from its pool
// once the pools have reached their working size (heap allocations per play
// are counted, the whole process's new and delete), and the surface lookup of
// a hit on a textured mesh, 1,000 at a time.
#include "AllocationCounter.h"
#include "framework/world/PoolingManager.h"
#include "framework/world/SurfaceManager.h"
#include "framework/world/SurfaceText.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

using bench::g_allocations;

namespace
{

// The benchmark reads the surfaces from the source tree it was built from.
std::string SourceAssets()
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string() + "/";
}

// The shipped surfaces in a scene of their own, with a textured wall per surface.
struct World
{
    hf::Runtime rt;
    Travane::SurfaceManager* surfaces = nullptr;
    std::vector<hf::RaycastHit> hits;

    World()
    {
        hf::Log::setEchoLevel(hf::LogLevel::Error);
        rt.addService<hf::AudioService>(rt);
        rt.scenes().registerScene({"world", -1, {}});
        rt.scenes().loadSceneNow("world");
        hf::Scene& scene = *rt.scenes().activeScene();
        hf::GameObject& managers = scene.createObject("Managers");
        managers.addComponent<Travane::PoolingManager>();
        surfaces = &managers.addComponent<Travane::SurfaceManager>([](Travane::SurfaceManager& m) {
            m.m_ResourceDirectory = SourceAssets();
            m.m_DefaultSurface = "Concrete";
        });
        for (const auto& surface : surfaces->m_Surfaces)
            hits.push_back(wall(scene, surface->RegisteredTextures.front(), float(hits.size())));
        hits.push_back(wall(scene, "Unregistered", float(hits.size())));
        rt.frame(1.0 / 60.0);
    }

    hf::RaycastHit wall(hf::Scene& scene, const std::string& texture, float x)
    {
        hf::GameObject& o = scene.createObject("Wall" + texture);
        o.transform().setPosition({x * 2.0f, 1.0f, 4.0f});
        auto mesh = std::make_shared<hf::TriangleMesh>();
        mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        o.addComponent<hf::MeshCollider>([&](hf::MeshCollider& c) { c.setMesh(mesh); });
        auto material = hf::Material::create("Wall", hf::Color::white());
        material->setTexture("_BaseColorMap", std::make_shared<hf::Texture>(hf::Image{}, texture));
        o.addComponent<hf::MeshRenderer>([&](hf::MeshRenderer& r) { r.sharedMaterials = {material}; });
        hf::RaycastHit hit;
        hit.collider = hf::Ref<hf::Collider>(o.getComponent<hf::MeshCollider>());
        hit.point = o.transform().position();
        hit.normal = {0, 0, -1};
        hit.triangleIndex = 1;
        return hit;
    }
};

// A footstep a frame on one surface: its 25 copies are all in use after 25
// frames and recycled from then on, while the pool returns one a frame.
void BM_SurfaceEffectFromPool(benchmark::State& state)
{
    World w;
    const hf::RaycastHit& hit = w.hits[size_t(state.range(0))];
    for (int i = 0; i < 400; ++i) // warm-up: every copy played once, sources made
    {
        w.surfaces->SpawnEffect(hit, Travane::SurfaceEffects::SoftFootstep, 1.0f);
        w.rt.frame(1.0 / 60.0);
    }
    long long allocations = 0;
    long long plays = 0;
    for (auto _ : state)
    {
        const long long before = g_allocations.load();
        w.surfaces->SpawnEffect(hit, Travane::SurfaceEffects::SoftFootstep, 1.0f);
        allocations += g_allocations.load() - before;
        ++plays;
        state.PauseTiming();
        w.rt.frame(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["allocs_per_play"] = double(allocations) / double(plays ? plays : 1);
    state.counters["allocs_total"] = double(allocations);
    state.SetLabel(w.surfaces->GetSurfaceInfo(hit)->Name);
}
BENCHMARK(BM_SurfaceEffectFromPool)->Arg(0)->Arg(4)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// 1,000 lookups of the surface of a hit on a textured mesh collider,
// cycling through every surface's wall and one with an unregistered texture.
void BM_SurfaceLookupOnMeshes(benchmark::State& state)
{
    World w;
    long long allocations = 0;
    for (auto _ : state)
    {
        const long long before = g_allocations.load();
        for (int i = 0; i < 1000; ++i)
            benchmark::DoNotOptimize(w.surfaces->GetSurfaceInfo(w.hits[size_t(i) % w.hits.size()]));
        allocations += g_allocations.load() - before;
    }
    state.counters["allocs"] = double(allocations);
}
BENCHMARK(BM_SurfaceLookupOnMeshes)->Unit(benchmark::kMicrosecond);

} // namespace
