/*
 * awake() registers the blink by name, then start() launches the spawn sequence and schedules that
 * name, so both strings must match.
 */
#include "app/DemoSpawner.h"

#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <string>

namespace hf
{

void DemoSpawner::awake()
{
    registerMethod("ToggleBeacon", [this] { toggleBeacon(); });
}

void DemoSpawner::start()
{
    startSequence(C_Spawn(), "spawn");
    invokeRepeating("ToggleBeacon", blinkInterval, blinkInterval);
}

Sequence DemoSpawner::C_Spawn()
{
    while (crate && spawned_ < spawnCount)
    {
        // Braces evaluate left to right: x is drawn before z, which keeps a seeded run repeatable.
        // The area is a square of side 2 * radius.
        const Vec3 at{Random::range(-radius, radius), 0.25f, Random::range(-radius, radius)};
        GameObject& made = scene().instantiate(*crate, transform().position() + at, Quat{}, &transform());
        made.setName(crate->name + " " + std::to_string(++spawned_));
        scene().destroy(made, Random::range(lifetimeMin, lifetimeMax));
        co_await Wait(spawnInterval);
    }
}

void DemoSpawner::toggleBeacon()
{
    if (beacon)
        beacon->setActive(!beacon->activeSelf());
}

} // namespace hf
