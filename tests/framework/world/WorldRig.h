/*
 * Supplies tests with scene objects that are already wired for dealing and taking damage. The
 * constructor sets up pooling and surfaces from inline text, so nothing is read from disk; after
 * that a test calls the helpers in whatever order it needs, each creating named objects in the
 * inherited scene and handing back the component the test works with. The scene holds the objects,
 * so the returned pointers and references are good only as long as the objects live. Frames then
 * move things along, or sync() when a query has to see new objects at once.
 */
#pragma once
// A scene for the world's damage receivers and dealers: the pools and two
// surfaces (Wood, Metal), a target dummy with hitboxes, an attacker whose
// DealDamage reaches them, walls, barrels, crates and a recorder of hits.
#include "framework/core/Entity.h"
#include "framework/player/EntityDamageDealer.h"
#include "framework/player/GenericVitals.h"
#include "framework/world/DestructibleObject.h"
#include "framework/world/Explosion.h"
#include "framework/world/ExplosiveBarrel.h"
#include "framework/world/Hitbox.h"
#include "framework/world/PoolingManager.h"
#include "framework/world/SurfaceIdentity.h"
#include "framework/world/SurfaceManager.h"
#include "framework/world/SurfaceText.h"

#include "../SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace fwtest
{

// Remembers every record it is handed.
class DamageRecorder : public hf::Component, public Travane::IDamageable
{
public:
    // Copies in order of arrival, so a test can check single hits as well as the sum.
    std::vector<Travane::DamageInfo> taken;
    void TakeDamage(const Travane::DamageInfo& info) override { taken.push_back(info); }
    // Damage counts as negative, so hits of -30 and -20 total -50; with no hits the result is 0.
    float total() const
    {
        float sum = 0.0f;
        for (const auto& t : taken)
            sum += t.Delta;
        return sum;
    }
};

// A bundle of pointers into the scene that owns none of them, so it can be copied and passed
// around freely.
struct Dummy
{
    Travane::Entity* entity = nullptr;
    Travane::Hitbox* head = nullptr;
    Travane::Hitbox* torso = nullptr;
    Travane::Hitbox* limb = nullptr;
    // Read from the entity on every call, so the same Dummy can be asked before and after a hit.
    float health() const { return entity->Health.Get(); }
};

struct WorldRig : SceneFixture
{
    Travane::SurfaceManager* surfaces = nullptr;

    WorldRig()
    {
        hf::GameObject& o = object("Managers");
        o.addComponent<Travane::PoolingManager>();
        surfaces = &o.addComponent<Travane::SurfaceManager>([](Travane::SurfaceManager& m) {
            m.m_DefaultSurface = "Wood";
            m.m_ResourceDirectory = "/nonexistent/";
        });
        std::vector<std::string> errors;
        // Both surfaces define Stab, the effect the test arrows use when they hit.
        auto wood = Travane::ParseSurfaceText("surface Wood\ntextures Oak\nStab body=knock", "wood.txt", errors);
        auto metal = Travane::ParseSurfaceText("surface Metal\ntextures Steel\nStab body=ring", "metal.txt", errors);
        // Wood comes first here and so has id 0, with Metal at 1.
        surfaces->Build({*wood, *metal});
    }

    // An entity with vitals that take damage in full and do not regenerate.
    Travane::Entity& entity(hf::GameObject& o)
    {
        auto& e = o.addComponent<Travane::Entity>();
        o.addComponent<Travane::GenericVitals>([](Travane::GenericVitals& v) {
            // Regeneration would raise the health again in the frames after a hit and upset exact
            // comparisons.
            v.m_HealthStat.m_RegenEnabled = false;
            v.m_DamageResistance = {0, 0, 0, 0, 0};
        });
        return e;
    }

    // Whose DealDamage hands records to what it hit.
    Travane::Entity& attacker(hf::Vec3 at = {0, 1, -10})
    {
        hf::GameObject& o = object("Attacker");
        o.transform().setPosition(at);
        auto& e = entity(o);
        o.addComponent<Travane::EntityDamageDealer>();
        return e;
    }

    // Standing at `at`: head (x2) at 1.7 m, torso (x1) at 1.1 m, a leg (x0.5)
    // at 0.4 m, each a kinematic body.
    Dummy dummy(hf::Vec3 at, const std::string& name = "Dummy")
    {
        hf::GameObject& root = object(name);
        root.transform().setPosition(at);
        Dummy d;
        d.entity = &entity(root);
        auto part = [&](const char* partName, float y, float multiplier) {
            // Being a child of the root is the only link set up here between a hitbox and the
            // entity it hurts.
            hf::GameObject& p = object(partName, &root);
            // Relative to the root, so a dummy at {0, 0, 6} has its head at {0, 1.7, 6}.
            p.transform().setLocalPosition({0, y, 0});
            // With a radius of 0.2 m the parts span 1.5 to 1.9, 0.9 to 1.3 and 0.2 to 0.6 m. They
            // do not overlap, so a level shot at one of those heights meets a single hitbox.
            p.addComponent<hf::SphereCollider>([](hf::SphereCollider& s) { s.radius = 0.2f; });
            p.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.isKinematic = true; });
            return &p.addComponent<Travane::Hitbox>([&](Travane::Hitbox& h) { h.m_DamageMultiplier = multiplier; });
        };
        // A hit of -30 therefore costs 60 health on the head, 30 on the torso and 15 on the leg.
        d.head = part("Head", 1.7f, 2.0f);
        d.torso = part("Torso", 1.1f, 1.0f);
        d.limb = part("Leg", 0.4f, 0.5f);
        return d;
    }

    // `centre` is the middle of the box: with z = 6 and a depth of 0.4 the near face is at 5.8.
    // There is no rigidbody, so the wall stays put when hit.
    hf::GameObject& wall(const std::string& name, hf::Vec3 centre, hf::Vec3 size, const std::string& surface)
    {
        hf::GameObject& o = object(name);
        o.transform().setPosition(centre);
        // The size goes on the collider and the transform keeps its scale, so an object parented
        // to the wall is not stretched.
        o.addComponent<hf::BoxCollider>([&](hf::BoxCollider& b) { b.size = size; });
        // Names the surface directly, so the wall needs no renderer or texture.
        o.addComponent<Travane::SurfaceIdentity>([&](Travane::SurfaceIdentity& s) { s.m_Surface = surface; });
        return o;
    }

    // A dynamic 1 m crate of 10 kg with 100 health.
    Travane::DestructibleObject& crate(const std::string& name, hf::Vec3 at)
    {
        hf::GameObject& o = object(name);
        o.transform().setPosition(at);
        // The collider keeps its default size, which makes the crate 1 m wide: centred at z = 1.5,
        // its near face is at 1.0.
        o.addComponent<hf::BoxCollider>();
        o.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.mass = 10.0f; });
        return o.addComponent<Travane::DestructibleObject>();
    }

    // A barrel whose explosion (a child) hurts `damage` at its centre within `radius`.
    Travane::ExplosiveBarrel& barrel(const std::string& name, hf::Vec3 at, float radius = 4.0f, float damage = 100.0f)
    {
        hf::GameObject& o = object(name);
        o.transform().setPosition(at);
        o.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {0.6f, 1.0f, 0.6f}; });
        // As a child the explosion moves with the barrel and goes off where the barrel is by then,
        // not where it was placed.
        hf::GameObject& blast = object(name + "Explosion", &o);
        auto& explosion = blast.addComponent<Travane::Explosion>([&](Travane::Explosion& e) {
            e.m_Radius = radius;
            e.m_Damage = damage;
        });
        // The explosion is made first because the barrel needs a reference to it.
        return o.addComponent<Travane::ExplosiveBarrel>(
            [&](Travane::ExplosiveBarrel& b) { b.m_Explosion = hf::Ref<Travane::DamageDealerObject>(&explosion); });
    }

    DamageRecorder& recorder(const std::string& name, hf::Vec3 at)
    {
        hf::GameObject& o = object(name);
        o.transform().setPosition(at);
        o.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {0.5f, 0.5f, 0.5f}; });
        // Kinematic, so pushes from a hit or a blast do not move it and its distance stays as the
        // test chose it.
        o.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.isKinematic = true; });
        return o.addComponent<DamageRecorder>();
    }

    // Hands current transforms to the physics world. Needed when a test creates or moves an object
    // and queries it without running a frame in between.
    void sync() { scene().system<hf::PhysicsWorld>().syncTransforms(); }
};

// A hit record as a weapon's hitscan makes it.
inline Travane::DamageInfo shot(float delta, hf::Component& target, Travane::Entity* source,
                                Travane::DamageType type = Travane::DamageType::Bullet)
{
    // Placed at the target's own position rather than on its surface. The two opposite vectors lie
    // along z, matching an attacker at its default place at z = -10.
    return Travane::DamageInfo(delta, type, target.transform().position(), {0, 0, 1}, 10.0f, {0, 0, -1},
                               hf::Ref<Travane::Entity>(source), hf::Ref<hf::Transform>(&target.transform()));
}

} // namespace fwtest
