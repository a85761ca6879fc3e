#pragma once
// Drives the runtime demo scene: a timed sequence instantiates a template at
// random places under this object, each instance is destroyed after a random
// delay, and a repeating named operation blinks a beacon. Every draw comes
// from hf::Random, so a seed fixes the whole run.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

namespace hf
{

class DemoSpawner : public Component
{
    HF_COMPONENT(DemoSpawner)
public:
    TemplateRef crate;
    Ref<GameObject> beacon;
    float spawnInterval = 0.25f; // seconds of game time
    int spawnCount = 12;
    float lifetimeMin = 0.4f; // seconds before an instance is destroyed
    float lifetimeMax = 1.6f;
    float radius = 4.0f; // metres around this object
    float blinkInterval = 0.5f;

    int spawned() const { return spawned_; }

    void awake() override;
    void start() override;

private:
    Sequence C_Spawn();
    void toggleBeacon();

    int spawned_ = 0;
};

} // namespace hf
