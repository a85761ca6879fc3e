#pragma once
// CPU particle system: emits camera-facing sprites at a rate and in bursts,
// moves them by their speed and gravity, and fades and sizes them over their
// lifetime. Simulated in update() on the game clock, also in headless runs
// (the simulation is cheap plain data; only drawing needs a display).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

#include <memory>
#include <utility>
#include <vector>

namespace hf
{

// Piecewise-linear value over normalised time 0..1.
struct Curve
{
    std::vector<std::pair<float, float>> keys; // (time, value), time ascending
    float evaluate(float t) const;
    static Curve constant(float v) { return {{{0.0f, v}}}; }
    static Curve linear(float from, float to) { return {{{0.0f, from}, {1.0f, to}}}; }
};

struct Gradient
{
    std::vector<std::pair<float, Color>> keys; // (time, colour), time ascending
    Color evaluate(float t) const;
    static Gradient constant(Color c) { return {{{0.0f, c}}}; }
    static Gradient linear(Color from, Color to) { return {{{0.0f, from}, {1.0f, to}}}; }
};

enum class SimulationSpace
{
    Local, // particles move with the emitter
    World, // particles stay where they were emitted
};

struct ParticleBurst
{
    float time = 0.0f; // seconds into the cycle
    int count = 10;
};

struct Particle
{
    Vec3 position; // in the simulation space
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
};

class ParticleSystem : public Component
{
    HF_COMPONENT(ParticleSystem)
public:
    // Main settings; start values may change at run time and apply to
    // particles emitted afterwards.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 2.0f;
    float startSpeed = 2.0f;
    float startSize = 0.2f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f; // times 9.81 m/s² downwards
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // Emission.
    float emissionRate = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;
    // Shape: a cone along the object's forward (z) axis.
    float coneAngle = 25.0f; // degrees from the axis
    float shapeRadius = 0.0f;
    // Over lifetime.
    Gradient colorOverLifetime = Gradient::constant(Color::white());
    Curve sizeOverLifetime = Curve::constant(1.0f);
    // Sprite look; null draws a soft round additive sprite.
    std::shared_ptr<Material> material;

    void play();
    // Stops emitting; live particles finish their lives unless cleared.
    void stop(bool clearParticles = false);
    void clear();
    void emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && !finishedCycle_; }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Particle position in world space.
    Vec3 worldPosition(const Particle& p) const;
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    // Advances the system by dt seconds (update() does this each frame).
    void simulate(float dt);

    void awake() override;
    void update() override;

private:
    void spawn();
    // Own random stream: sparks must not shift the game's random draws.
    float random01();
    uint32_t rng_ = 0;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    bool finishedCycle_ = false;
    std::vector<Particle> particles_;
};

} // namespace hf
