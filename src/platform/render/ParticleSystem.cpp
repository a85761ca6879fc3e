/*
 * Runs the particles on the CPU. Each simulate() step first ages, moves and removes the living,
 * then emits from bursts and the steady rate while a cycle is running. play(), stop() and the end
 * of a cycle steer this through playing_ and finishedCycle_. Particles store only start values;
 * colour and size are worked out on request from their age.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hf
{

namespace
{
constexpr float kGravity = 9.81f;

// Needs keys in ascending time. Times outside the keys take the nearest end value, and an empty
// list gives the fallback. Keys (0, 1) and (1, 3) at t = 0.25 give 1.5.
template <class T, class Lerp>
T evaluateKeys(const std::vector<std::pair<float, T>>& keys, float t, T fallback, Lerp lerp)
{
    if (keys.empty())
        return fallback;
    if (t <= keys.front().first)
        return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].first)
        {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            float span = b.first - a.first;
            return lerp(a.second, b.second, span > 0 ? (t - a.first) / span : 1.0f);
        }
    return keys.back().second;
}
} // namespace

float Curve::evaluate(float t) const
{
    return evaluateKeys(keys, t, 1.0f, [](float a, float b, float k) { return Mathf::lerp(a, b, k); });
}

Color Gradient::evaluate(float t) const
{
    return evaluateKeys(keys, t, Color::white(), [](Color a, Color b, float k) { return Color::lerp(a, b, k); });
}

// Xorshift generator seeded on first use from the object's instance id. The state must not be
// zero, as it would then stay zero; hence the | 1. The top 24 bits fit a float exactly, so the
// result is at least 0 and below 1.
float ParticleSystem::random01()
{
    if (rng_ == 0)
        rng_ = uint32_t(gameObject().instanceId() * 2654435761u) | 1u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) / float(1u << 24);
}

void ParticleSystem::awake()
{
    if (playOnAwake)
        play();
}

void ParticleSystem::update() { simulate(time().deltaTime()); }

// Does nothing while emitting. After a one-shot cycle has ended it starts a new one, even if old
// particles are still alive; those are kept.
void ParticleSystem::play()
{
    if (playing_ && !finishedCycle_)
        return;
    playing_ = true;
    finishedCycle_ = false;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
}

void ParticleSystem::stop(bool clearParticles)
{
    playing_ = false;
    finishedCycle_ = false;
    if (clearParticles)
        clear();
}

void ParticleSystem::clear() { particles_.clear(); }

// Works without play(), since simulate() moves living particles whether or not the system is
// playing.
void ParticleSystem::emit(int count)
{
    for (int i = 0; i < count; ++i)
        spawn();
}

void ParticleSystem::spawn()
{
    // At the limit new particles are dropped, not queued.
    if (int(particles_.size()) >= maxParticles)
        return;
    // Direction inside the cone around +z, uniformly over its solid angle.
    float cosMax = std::cos(Mathf::clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal steps in z cover equal areas on a sphere, so an even draw between cosMax and 1 is
    // enough. At 90 degrees z runs from 0 to 1, a half sphere.
    float z = cosMax + (1.0f - cosMax) * random01();
    float phi = 2.0f * Mathf::Pi * random01();
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vec3 dir{r * std::cos(phi), r * std::sin(phi), z};
    // The start point lies in the direction the particle leans, so the spray opens outwards. The
    // square root spreads points evenly over the disc: a draw of 0.25 lands at half the radius,
    // which encloses a quarter of the area.
    Vec3 offset =
        shapeRadius > 0 ? Vec3{std::cos(phi), std::sin(phi), 0} * (shapeRadius * std::sqrt(random01())) : Vec3{};
    Particle p;
    // Keeps the age / lifetime division in colorOf() and sizeOf() away from zero.
    p.lifetime = std::max(1e-3f, startLifetime);
    p.startSize = startSize;
    p.startColor = startColor;
    if (simulationSpace == SimulationSpace::World)
    {
        p.position = transform().transformPoint(offset);
        p.velocity = transform().transformDirection(dir) * startSpeed;
    }
    else
    {
        p.position = offset;
        p.velocity = dir * startSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt)
{
    if (dt <= 0.0f)
        return;
    // Age and move the living first, so new particles start at age 0.
    Vec3 gravity = Vec3::down() * (kGravity * gravityModifier);
    // Local velocities are in the emitter's axes, so gravity is turned into them to keep pulling
    // down in the world when the emitter is tilted.
    if (simulationSpace == SimulationSpace::Local && alive())
        gravity = transform().inverseTransformDirection(gravity);
    // Compacts in place: kept never passes the particle being read, so none is overwritten before
    // its turn, and order is preserved.
    size_t kept = 0;
    for (Particle& p : particles_)
    {
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    // A finished one-shot still counts as playing until its last particle dies; then both flags
    // clear.
    if (!playing_ || finishedCycle_)
    {
        if (finishedCycle_ && particles_.empty())
            playing_ = finishedCycle_ = false;
        return;
    }
    float before = cycleTime_;
    float after = cycleTime_ + dt;
    float cycleEnd = std::max(1e-3f, duration);
    // The window includes its start and excludes its end, so a burst on a step boundary fires
    // once. A burst timed at or after the cycle's end never fires.
    for (const ParticleBurst& b : bursts)
        if (b.time >= before && b.time < std::min(after, cycleEnd))
            emit(b.count);
    // The fraction of a particle is carried over. At 10 per second and 0.016 s steps each step
    // adds 0.16, so the first particle comes on the seventh step, leaving 0.12.
    emitDebt_ += std::max(0.0f, emissionRate) * (std::min(after, cycleEnd) - before);
    int n = int(emitDebt_);
    emitDebt_ -= float(n);
    emit(n);
    cycleTime_ = after;
    if (cycleTime_ >= cycleEnd)
    {
        if (looping)
        {
            // Keeps the overshoot so the cycle does not drift: from 4.99 with a 0.02 step and
            // duration 5 the time becomes 0.01. A burst at 0 then fires below, and the next step's
            // window starts after it.
            cycleTime_ = std::fmod(cycleTime_, cycleEnd);
            // Bursts at the start of the next cycle that this step passed.
            for (const ParticleBurst& b : bursts)
                if (b.time < cycleTime_)
                    emit(b.count);
        }
        else
            finishedCycle_ = true;
    }
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const
{
    return simulationSpace == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

Color ParticleSystem::colorOf(const Particle& p) const
{
    // Living particles are younger than their lifetime, so the curve time stays below 1.
    return p.startColor * colorOverLifetime.evaluate(p.age / p.lifetime);
}

float ParticleSystem::sizeOf(const Particle& p) const
{
    return p.startSize * sizeOverLifetime.evaluate(p.age / p.lifetime);
}

} // namespace hf
