/*
 * Builds a small runtime with one loaded scene and offers short builders that put colliders,
 * bodies and controllers into it. The builders go through object(), which sets the pose before a
 * component is added, and the constructor loads the scene so they can be used at once. steps()
 * then advances the simulation in fixed frames. Objects passed to listen() write their contact
 * callbacks into the shared log, which count() searches.
 */
#pragma once
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <string>
#include <vector>

namespace hf::test
{

// Records contact callbacks as "object:event:other".
class ContactLog : public Component
{
    HF_COMPONENT(ContactLog)
public:
    // Not owned. It must be set before the first callback, since add() dereferences it unchecked;
    // listen() points it at the fixture's log.
    std::vector<std::string>* lines = nullptr;
    std::string who() const { return gameObject().name(); }
    void add(const char* what, const Collider& other)
    {
        lines->push_back(who() + ":" + what + ":" + other.gameObject().name());
    }
    void onTriggerEnter(Collider& c) override { add("triggerEnter", c); }
    void onTriggerExit(Collider& c) override { add("triggerExit", c); }
    void onCollisionEnter(const Collision& c) override
    {
        add("collisionEnter", *c.collider);
        lastEnter = c;
    }
    void onCollisionExit(const Collision& c) override
    {
        // An exit may come without a collider, so the line then ends in "?", as in
        // "crate:collisionExit:?".
        if (c.collider)
            add("collisionExit", *c.collider);
        else
            lines->push_back(who() + ":collisionExit:?");
    }
    Collision lastEnter;
};

struct PhysicsFixture
{
    Runtime rt;
    std::vector<std::string> log;

    PhysicsFixture()
    {
        rt.scenes().registerScene({"physics", -1, {}});
        // Loaded at once because scene() dereferences the active scene without a check.
        rt.scenes().loadSceneNow("physics");
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
    PhysicsWorld& world() { return scene().system<PhysicsWorld>(); }
    Physics& settings() { return Physics::of(rt); }

    GameObject& object(const std::string& name, Vec3 pos, Quat rot = Quat::identity())
    {
        GameObject& o = scene().createObject(name);
        o.transform().setPositionAndRotation(pos, rot);
        return o;
    }
    BoxCollider& box(const std::string& name, Vec3 pos, Vec3 size, Quat rot = Quat::identity())
    {
        return object(name, pos, rot).addComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
    }
    BoxCollider& trigger(const std::string& name, Vec3 pos, Vec3 size)
    {
        return object(name, pos).addComponent<BoxCollider>([&](BoxCollider& b) {
            b.size = size;
            b.isTrigger = true;
        });
    }
    // A 40 m square slab whose top is at y = 0.
    BoxCollider& floor() { return box("floor", {0, -0.5f, 0}, {40, 1, 40}); }
    // The box keeps its default size of 1 a side, so a body at rest on floor() has its centre at y
    // = 0.5.
    Rigidbody& dynamicBox(const std::string& name, Vec3 pos, float mass = 1.0f)
    {
        GameObject& o = object(name, pos);
        o.addComponent<BoxCollider>();
        return o.addComponent<Rigidbody>([&](Rigidbody& r) { r.mass = mass; });
    }
    // The object's origin is at the feet and the capsule is raised by half its height: height 2
    // puts its centre at y = 1.
    CharacterController& controller(Vec3 feet, float height = 2.0f, float radius = 0.5f)
    {
        GameObject& o = object("player", feet);
        return o.addComponent<CharacterController>([&](CharacterController& c) {
            c.height = height;
            c.radius = radius;
            c.center = {0, height * 0.5f, 0};
        });
    }
    ContactLog& listen(GameObject& o)
    {
        return o.addComponent<ContactLog>([&](ContactLog& l) { l.lines = &log; });
    }
    // Each frame lasts 0.02 s, the length of one physics step, so steps(50) is one second.
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(0.02);
    }
    // Only whole lines match, and each match adds 1.
    int count(const std::string& line) const
    {
        int n = 0;
        for (auto& l : log)
            n += l == line;
        return n;
    }
};

} // namespace hf::test
