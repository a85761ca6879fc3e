// The framework world's damage dealers and projectiles:
// - a row of ten explosive barrels set off by one hit, the whole chain in one
//   frame (each blast reaches the next barrel, a dummy and crates);
// - fifty arrows in flight, each looking ahead every physics step: the frame
//   with them against the same frame without them, interleaved;
// - the surface effects of an arrow's hit taken from their pools once the
//   pools are warm (heap allocations counted, the whole process's new).
#include "AllocationCounter.h"
#include "framework/core/Entity.h"
#include "framework/player/EntityDamageDealer.h"
#include "framework/player/GenericVitals.h"
#include "framework/world/DestructibleObject.h"
#include "framework/world/Explosion.h"
#include "framework/world/ExplosiveBarrel.h"
#include "framework/world/Hitbox.h"
#include "framework/world/PoolingManager.h"
#include "framework/world/ShaftedProjectile.h"
#include "framework/world/SurfaceIdentity.h"
#include "framework/world/SurfaceManager.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include "BenchStats.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

using bench::g_allocations;

namespace
{

constexpr double Frame = 1.0 / 60.0;

std::string SourceAssets()
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string() + "/";
}

// A scene with the shipped surfaces, their pools and a floor.
struct World
{
    hf::Runtime rt;
    Travane::SurfaceManager* surfaces = nullptr;

    World()
    {
        hf::Log::setEchoLevel(hf::LogLevel::Error);
        rt.addService<hf::AudioService>(rt);
        rt.scenes().registerScene({"world", -1, {}});
        rt.scenes().loadSceneNow("world");
        hf::GameObject& managers = scene().createObject("Managers");
        managers.addComponent<Travane::PoolingManager>();
        surfaces = &managers.addComponent<Travane::SurfaceManager>([](Travane::SurfaceManager& m) {
            m.m_ResourceDirectory = SourceAssets();
            m.m_DefaultSurface = "Concrete";
        });
        box("Floor", {0, -0.05f, 0}, {200, 0.1f, 200}, "Concrete");
    }
    hf::Scene& scene() { return *rt.scenes().activeScene(); }

    hf::GameObject& box(const std::string& name, hf::Vec3 at, hf::Vec3 size, const char* surface)
    {
        hf::GameObject& o = scene().createObject(name);
        o.transform().setPosition(at);
        o.addComponent<hf::BoxCollider>([&](hf::BoxCollider& b) { b.size = size; });
        o.addComponent<Travane::SurfaceIdentity>([&](Travane::SurfaceIdentity& s) { s.m_Surface = surface; });
        return o;
    }

    Travane::ExplosiveBarrel& barrel(int i)
    {
        hf::GameObject& o = box("Barrel" + std::to_string(i), {float(i) * 1.4f, 0.5f, 0}, {0.6f, 1, 0.6f}, "Metal");
        hf::GameObject& blast = scene().createObject("Blast", &o.transform());
        auto& e = blast.addComponent<Travane::Explosion>([](Travane::Explosion& x) {
            x.m_Radius = 4.0f;
            x.m_Damage = 200.0f;
        });
        return o.addComponent<Travane::ExplosiveBarrel>(
            [&](Travane::ExplosiveBarrel& b) { b.m_Explosion = hf::Ref<Travane::DamageDealerObject>(&e); });
    }

    void dummy(hf::Vec3 at)
    {
        hf::GameObject& root = scene().createObject("Dummy");
        root.transform().setPosition(at);
        root.addComponent<Travane::Entity>();
        root.addComponent<Travane::GenericVitals>();
        for (float y : {0.4f, 1.1f, 1.7f})
        {
            hf::GameObject& part = scene().createObject("Part", &root.transform());
            part.transform().setLocalPosition({0, y, 0});
            part.addComponent<hf::SphereCollider>([](hf::SphereCollider& s) { s.radius = 0.2f; });
            part.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.isKinematic = true; });
            part.addComponent<Travane::Hitbox>();
        }
    }

    void crate(hf::Vec3 at)
    {
        hf::GameObject& o = box("Crate", at, {0.8f, 0.8f, 0.8f}, "Wood");
        o.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.mass = 12.0f; });
        o.addComponent<Travane::DestructibleObject>([](Travane::DestructibleObject& d) { d.m_InitialHealth = 1e6f; });
    }
};

// Ten barrels 1.4 m apart, a dummy by the last and a crate beside every other
// one: the first is shot, the chain and the frame that follows are timed.
void BM_BarrelChainOfTenInOneFrame(benchmark::State& state)
{
    int exploded = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto w = std::make_unique<World>();
        std::vector<Travane::ExplosiveBarrel*> row;
        for (int i = 0; i < 10; ++i)
            row.push_back(&w->barrel(i));
        w->dummy({13.5f, 0, 1.0f});
        for (int i = 0; i < 10; i += 2)
            w->crate({float(i) * 1.4f, 0.4f, 1.5f});
        w->rt.frame(Frame);
        w->rt.frame(Frame);
        const Travane::DamageInfo shot(-500.0f, Travane::DamageType::Bullet, nullptr, nullptr);
        state.ResumeTiming();

        row.front()->TakeDamage(shot);
        w->rt.frame(Frame);

        state.PauseTiming();
        exploded = int(w->scene().findObjectsOfType<Travane::ExplosiveBarrel>(true).size());
        w.reset();
        state.ResumeTiming();
    }
    state.counters["barrels_left"] = exploded;
}
BENCHMARK(BM_BarrelChainOfTenInOneFrame)->Iterations(200)->Unit(benchmark::kMillisecond);

struct ArrowField : World
{
    std::vector<hf::Rigidbody*> bodies;

    explicit ArrowField(int arrows)
    {
        hf::GameObject& archer = scene().createObject("Archer");
        auto& entity = archer.addComponent<Travane::Entity>();
        archer.addComponent<Travane::EntityDamageDealer>();
        for (int i = 0; i < arrows; ++i)
        {
            hf::GameObject& o = scene().createObject("Arrow");
            o.transform().setPosition(start(i));
            o.addComponent<hf::CapsuleCollider>([](hf::CapsuleCollider& c) {
                c.radius = 0.02f;
                c.height = 0.7f;
                c.direction = 2;
            });
            bodies.push_back(&o.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) {
                r.mass = 0.08f;
                r.useGravity = false;
            }));
            auto& p = o.addComponent<Travane::ShaftedProjectile>(
                [](Travane::ShaftedProjectile& s) { s.m_AllowSticking = true; });
            p.Launch(&entity);
        }
        rt.frame(Frame);
        Reset();
    }
    static hf::Vec3 start(int i) { return {float(i % 10) * 2.0f - 9.0f, 1.0f + float(i / 10) * 0.5f, -60.0f}; }
    // Back to the start, flying along +z at 40 m/s: a hundred frames of open air.
    void Reset()
    {
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            bodies[i]->movePosition(start(int(i)));
            bodies[i]->setVelocity({0, 0, 40});
        }
    }
};

// One frame with fifty arrows in flight and one with none, interleaved; the
// difference is what the arrows cost a frame.
void BM_FiftyArrowsInFlight(benchmark::State& state)
{
    ArrowField with(50);
    ArrowField without(0);
    std::vector<double> withUs, withoutUs;
    long long allocations = 0;
    int frames = 0;
    for (auto _ : state)
    {
        if (frames % 90 == 0)
        {
            state.PauseTiming();
            with.Reset();
            with.rt.frame(Frame);
            state.ResumeTiming();
        }
        const long long before = g_allocations.load();
        auto t = hf::bench::Wall::now();
        with.rt.frame(Frame);
        withUs.push_back(hf::bench::usSince(t));
        allocations += g_allocations.load() - before;
        t = hf::bench::Wall::now();
        without.rt.frame(Frame);
        withoutUs.push_back(hf::bench::usSince(t));
        ++frames;
    }
    const double median = hf::bench::percentile(withUs, 0.5);
    const double baseline = hf::bench::percentile(withoutUs, 0.5);
    state.counters["frame_with_us"] = median;
    state.counters["frame_without_us"] = baseline;
    state.counters["arrows_cost_us"] = median - baseline;
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
}
BENCHMARK(BM_FiftyArrowsInFlight)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The stab and penetration effects of an arrow's hit on wood, a hit a frame,
// once every copy of the pools has played: 25 copies a kind, so from then on
// each take recycles while the pool returns one a frame.
void BM_ArrowHitEffectsFromPools(benchmark::State& state)
{
    World w;
    hf::GameObject& wall = w.box("Wall", {0, 1, 5}, {4, 2, 0.3f}, "Wood");
    hf::RaycastHit hit;
    hit.collider = hf::Ref<hf::Collider>(wall.getComponent<hf::BoxCollider>());
    hit.point = {0, 1, 4.85f};
    hit.normal = {0, 0, -1};
    auto play = [&] {
        w.surfaces->SpawnEffect(hit, Travane::SurfaceEffects::Stab, 1.0f);
        w.surfaces->SpawnEffect(hit, Travane::SurfaceEffects::BulletHit, 1.0f);
    };
    for (int i = 0; i < 400; ++i)
    {
        play();
        w.rt.frame(Frame);
    }
    long long allocations = 0;
    long long hits = 0;
    for (auto _ : state)
    {
        const long long before = g_allocations.load();
        play();
        allocations += g_allocations.load() - before;
        ++hits;
        state.PauseTiming();
        w.rt.frame(Frame);
        state.ResumeTiming();
    }
    state.counters["allocs_per_hit"] = double(allocations) / double(hits ? hits : 1);
    state.counters["allocs_total"] = double(allocations);
}
BENCHMARK(BM_ArrowHitEffectsFromPools)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace
