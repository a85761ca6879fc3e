// The framework's firearms, in a scene with the shipped surfaces, items and
// weapon files: one shotgun shell of 8 pellets into a metal wall (rays,
// damage attempts, bullet-hit surface effects, recoil, tracers, flash and
// casing from their pools), and frames of the assault rifle firing at its
// full automatic rate (the frame's whole update: in this scene that is the
// equipment, its effects and the pools). Heap allocations per shot after
// warm-up are counted over the whole process (Bullet's own, through malloc,
// are not seen). The scene has no floor, so the casings fall and are swept
// for continuous collision all the while: a level's frames are cheaper.
#include "AllocationCounter.h"
#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/Gun.h"
#include "framework/equipment/PlayerEquipmentController.h"
#include "framework/equipment/ProjectileWeaponRecoil.h"
#include "framework/equipment/ProjectileWeaponVFX.h"
#include "framework/equipment/Unarmed.h"
#include "framework/equipment/WeaponText.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemDatabaseText.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "framework/player/PlayerCamera.h"
#include "framework/world/PoolingManager.h"
#include "framework/world/SurfaceManager.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

#include "BenchStats.h"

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

constexpr double kFrame = 1.0 / 60.0;

// Goes from this source file up past its directory to the project root, then into assets. The path
// is fixed at compile time, so the source tree must still be there at run time.
std::string SourceAssets() { return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string(); }

// Gives a casing a collider of 1 cm radius and a body of its own, so ejected casings take part in
// the physics step.
hf::TemplateRef Casing()
{
    return hf::makeTemplate("Casing", [](hf::GameObject& root) {
        root.addComponent<hf::SphereCollider>([](hf::SphereCollider& s) { s.radius = 0.01f; });
        root.addComponent<hf::Rigidbody>([](hf::Rigidbody& b) { b.mass = 0.01f; });
    });
}

Travane::ContainerGenerator Container(const char* name, Travane::ItemContainerFlags flag, int size)
{
    Travane::ContainerGenerator c;
    c.m_Name = name;
    c.m_Flag = flag;
    c.m_Size = size;
    return c;
}

// The player with every shipped firearm in its hands, facing a metal wall 5 m ahead.
struct Range
{
    // The runtime owns the scene and its objects; the plain pointers below lead into it and are
    // valid no longer than it is. Declared first, it is destroyed last.
    hf::Runtime rt;
    hf::Scene* scene = nullptr;
    Travane::Player* player = nullptr;
    Travane::Inventory* inventory = nullptr;
    Travane::EquipmentHandler* handler = nullptr;
    std::vector<Travane::WeaponDefinition> weapons;
    int hits = 0;

    // Builds the range in order of need: the item database, the weapon files, then a scene with
    // its managers, the wall and the player. The frame at the end runs the finished scene once
    // before a benchmark touches it.
    Range()
    {
        hf::Log::setEchoLevel(hf::LogLevel::Error);
        Travane::ItemDatabase::SetInstance(Travane::LoadItemDatabaseFile(SourceAssets() + "/ItemDatabase.txt"));
        std::vector<std::string> errors;
        // A load that finds nothing leaves the list empty; the benchmarks check for that and skip
        // with an error.
        weapons = Travane::LoadWeaponFolder(SourceAssets() + "/Weapons", errors);
        rt.addService<hf::AudioService>(rt);
        rt.scenes().registerScene({"range", -1, {}});
        rt.scenes().loadSceneNow("range");
        scene = rt.scenes().activeScene();
        hf::GameObject& managers = scene->createObject("Managers");
        managers.addComponent<Travane::PoolingManager>();
        managers.addComponent<Travane::SurfaceManager>([](Travane::SurfaceManager& m) {
            m.m_ResourceDirectory = SourceAssets() + "/";
            m.m_DefaultSurface = "Concrete";
        });
        Wall("Metal");
        BuildPlayer();
        // The framework's clock is driven by hand from here on, so firing intervals and delays
        // follow simulated frames and not the speed of the machine.
        Travane::FrameworkContext::Of(rt).SetManualTime(1.0f);
        rt.frame(kFrame);
    }
    // The database instance is global to the process, so it is cleared before the next benchmark
    // sets up its own.
    ~Range() { Travane::ItemDatabase::SetInstance(nullptr); }

    // The wall is an 8 by 8 square of two triangles, centred 5 m ahead. Its texture has an empty
    // image; the name alone marks the wall as metal, where the manager's default surface is
    // concrete.
    void Wall(const std::string& texture)
    {
        hf::GameObject& o = scene->createObject("Wall");
        o.transform().setPosition({0.0f, 0.0f, 5.0f});
        auto mesh = std::make_shared<hf::TriangleMesh>();
        mesh->vertices = {{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        o.addComponent<hf::MeshCollider>([&](hf::MeshCollider& c) { c.setMesh(mesh); });
        auto material = hf::Material::create("Wall", hf::Color::white());
        material->setTexture("_BaseColorMap", std::make_shared<hf::Texture>(hf::Image{}, texture));
        o.addComponent<hf::MeshRenderer>([&](hf::MeshRenderer& r) { r.sharedMaterials = {material}; });
    }

    // Nests the objects as Player, LookRoot, CameraRig, Hands, then the weapons, so whatever moves
    // the view carries the weapons along. References between the components are wired by hand
    // here.
    void BuildPlayer()
    {
        hf::GameObject& body = scene->createObject("Player");
        player = &body.addComponent<Travane::Player>();
        inventory = &body.addComponent<Travane::Inventory>([](Travane::Inventory& i) {
            i.m_InitialContainers = {Container("Holster", Travane::ItemContainerFlags::Holster, 6),
                                     Container("Backpack", Travane::ItemContainerFlags::Storage, 18)};
        });
        player->m_Inventory = hf::Ref<Travane::Inventory>(inventory);
        // Stands in for a damage receiver: it accepts the attempt and counts it. The pellet hits
        // reported by the shotgun benchmark come from this count.
        player->DealDamage.SetTryer({this, [this](const Travane::DamageInfo&, Travane::IDamageable* const&) {
                                         ++hits;
                                         return true;
                                     }});
        hf::GameObject& look = scene->createObject("LookRoot", &body.transform());
        auto& camera = look.addComponent<Travane::PlayerCamera>(
            [&](Travane::PlayerCamera& c) { c.m_LookRoot = hf::Ref<hf::Transform>(&look.transform()); });
        hf::GameObject& rig = scene->createObject("CameraRig", &look.transform());
        camera.m_CameraPhysicsHandler =
            hf::Ref<Travane::CameraPhysicsHandler>(&rig.addComponent<Travane::CameraPhysicsHandler>());
        player->m_PlayerCamera = hf::Ref<Travane::PlayerCamera>(&camera);

        hf::GameObject& hands = scene->createObject("Hands", &rig.transform());
        scene->createObject("Unarmed", &hands.transform()).addComponent<Travane::Unarmed>();
        for (const Travane::WeaponDefinition& d : weapons)
            AddGun(hands, d);
        // Added after the weapons, so they are already children of its object when it is created.
        handler = &hands.addComponent<Travane::EquipmentHandler>();
        body.addComponent<Travane::PlayerEquipmentController>([&](Travane::PlayerEquipmentController& c) {
            c.m_EquipmentHandlers = {hf::Ref<Travane::EquipmentHandler>(handler)};
        });
    }

    // Fills in the effect templates through the definition's pointer, so the shared definition
    // itself is changed. This has to come before the effects component receives it. Flash and
    // tracer are empty objects: their handling is measured, their looks are not.
    void AddGun(hf::GameObject& hands, const Travane::WeaponDefinition& d)
    {
        d.vfx->ParticleEffects.MuzzleFlash = hf::makeTemplate("Flash", [](hf::GameObject&) {});
        d.vfx->ParticleEffects.Tracer = hf::makeTemplate("Tracer", [](hf::GameObject&) {});
        d.vfx->CasingEjection.Casing = Casing();
        hf::GameObject& gun = scene->createObject(d.name, &hands.transform());
        // The muzzle and ejection points must exist before the references are filled in at the
        // end.
        scene->createObject("Muzzle", &gun.transform()).transform().setLocalPosition({0, 0, 0.5f});
        scene->createObject("CasingEjection", &gun.transform());
        gun.addComponent<Travane::Gun>([&](Travane::Gun& g) {
            g.m_GeneralInfo.CorrespondingItem = d.item;
            g.m_GeneralInfo.EquipmentInfo = d.gun;
        });
        gun.addComponent<Travane::ProjectileWeaponRecoil>([&](auto& r) { r.m_RecoilInfo = d.recoil; });
        gun.addComponent<Travane::ProjectileWeaponVFX>([&](auto& v) { v.m_VFXInfo = d.vfx; })
            .TryAutoFillObjectReferences();
    }

    float Now() { return Travane::FrameworkContext::Of(rt).Now(); }
    void Frame()
    {
        // The clock moves before the frame runs, so the frame's updates already see the new time.
        Travane::FrameworkContext::Of(rt).SetManualTime(Now() + float(kFrame));
        rt.frame(kFrame);
    }

    // Puts the named item in the holster, sets its fire mode and equips it, then runs 90 frames,
    // or 1.5 s, for the weapon to come up. The name must be in the item database and the holster
    // needs a free slot.
    Travane::ItemPtr Hold(const char* name, int fireMode)
    {
        Travane::ItemContainer& holster = *inventory->GetContainerWithName("Holster");
        holster.AddItem(name, 1);
        Travane::ItemPtr item =
            holster[holster.GetSlotIndexForItem(Travane::ItemDatabase::GetItemByName(name)->Id())].Item();
        item->GetProperty("Fire Mode")->SetInteger(fireMode);
        player->EquipItem.Try(item, true);
        for (int i = 0; i < 90; ++i)
            Frame();
        return item;
    }
};

void Refill(const Travane::ItemPtr& item, int count) { item->GetProperty("Ammo")->SetInteger(count); }

// One shell: the use through the player's bus to the last pellet's effects.
void BM_ShotgunShellOfEightPellets(benchmark::State& state)
{
    Range range;
    if (range.weapons.empty())
        return state.SkipWithError("no weapon files");
    const Travane::ItemPtr shotgun = range.Hold("Shotgun", int(Travane::FireMode::SemiAuto));
    // Two seconds of frames: past the pump, the casing's delay and the pull-back of the view.
    // The pull-back leaves up to 0.4 degrees a shot; the view is levelled
    // again so that every shell meets the wall.
    auto settle = [&] {
        // Refilling before each shell keeps the magazine from running dry over the 200 warm-up and
        // 2000 measured shots.
        Refill(shotgun, 6);
        for (int i = 0; i < 120; ++i)
            range.Frame();
        range.player->Camera()->SetLookAngles({});
    };
    // Serves the warm-up. The measured loop makes the same two calls separately, so that settling
    // can stay outside the timing.
    auto shoot = [&] {
        settle();
        return range.player->UseItem.Try(false, 0);
    };
    for (int i = 0; i < 200; ++i) // warm-up: every pool at its working size
        shoot();
    long long allocations = 0;
    long long shots = 0;
    // Taken after the warm-up, whose hits must not count towards the average.
    const int hitsBefore = range.hits;
    for (auto _ : state)
    {
        state.PauseTiming();
        settle();
        // Read after settling, so the allocations of those 120 frames stay out of the count. The
        // same goes for work a shot leaves to later frames, such as the delayed casing: it runs in
        // the next settling, neither timed nor counted.
        const long long before = g_allocations.load();
        state.ResumeTiming();
        benchmark::DoNotOptimize(range.player->UseItem.Try(false, 0));
        state.PauseTiming();
        allocations += g_allocations.load() - before;
        ++shots;
        state.ResumeTiming();
    }
    // The divisor falls back to 1 so that a run without shots reports 0 instead of dividing by
    // zero.
    state.counters["allocs_per_shot"] = double(allocations) / double(shots ? shots : 1);
    // Reads 8 when all pellets of every shell reach the wall; a lower figure shows that the aim
    // has drifted or shots were refused.
    state.counters["pellet_hits_per_shot"] = double(range.hits - hitsBefore) / double(shots ? shots : 1);
}
BENCHMARK(BM_ShotgunShellOfEightPellets)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Frames of the assault rifle held on full automatic at 650 rounds a
// minute: the trigger attempt and the whole frame, timed per frame.
void BM_AssaultRifleFullAutoFrame(benchmark::State& state)
{
    Range range;
    if (range.weapons.empty())
        return state.SkipWithError("no weapon files");
    const Travane::ItemPtr rifle = range.Hold("Assault Rifle", int(Travane::FireMode::FullAuto));
    // Tries the trigger in every frame, as a held button does, and leaves the rate to the gun: at
    // 650 rounds a minute a shot is due about every 5.5 frames, so most attempts fire nothing.
    auto frame = [&] {
        range.player->UseItem.Try(true, 0);
        range.Frame();
    };
    for (int i = 0; i < 600; ++i) // warm-up: ten seconds of fire
    {
        // Refills while a round is still left, so the rifle never runs empty and the fire is not
        // interrupted.
        if (rifle->GetProperty("Ammo")->Integer() < 2)
            Refill(rifle, 30);
        frame();
    }
    std::vector<double> frameUs;
    // The samples are stored before the allocation counter is read again, so growth of this vector
    // would be counted as the rifle's. 20000 places are ample for the 3000 frames.
    frameUs.reserve(20000);
    long long allocations = 0;
    int shots = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (rifle->GetProperty("Ammo")->Integer() < 2)
            Refill(rifle, 30);
        // Read after any refill, so that the drop over the frame equals the rounds fired: 12
        // before and 11 after is one shot. Read earlier, a refill would make the difference
        // negative.
        const int magazine = rifle->GetProperty("Ammo")->Integer();
        const long long before = g_allocations.load();
        state.ResumeTiming();
        // The library reports an average, so each frame is also timed by itself to give the median
        // and the slow tail.
        const auto start = hf::bench::Wall::now();
        frame();
        const double us = hf::bench::usSince(start);
        state.PauseTiming();
        frameUs.push_back(us);
        allocations += g_allocations.load() - before;
        shots += magazine - rifle->GetProperty("Ammo")->Integer();
        state.ResumeTiming();
    }
    state.counters["median_frame_us"] = hf::bench::percentile(frameUs, 0.5);
    // With 3000 samples the median is the sorted sample at index 1500 and this one the sample at
    // 2849, so about 150 slower frames lie above it.
    state.counters["p95_frame_us"] = hf::bench::percentile(frameUs, 0.95);
    state.counters["shots"] = shots;
    // Divides the allocations of all frames, including those between shots, by the shots fired.
    state.counters["allocs_per_shot"] = double(allocations) / double(shots ? shots : 1);
}
// 3000 frames are 50 s of game time, in which the rifle's rate allows about 541 shots.
BENCHMARK(BM_AssaultRifleFullAutoFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace
