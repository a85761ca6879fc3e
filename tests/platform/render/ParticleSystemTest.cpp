/*
 * Tests particle emission, ageing, motion and drawing values by stepping a ParticleSystem by hand,
 * without rendering. In most tests make() loads a scene with one configured emitter and run()
 * advances it in small fixed steps. Where exact counts or paths matter, the emission rate is 0 and
 * emit() adds the particles. Settings are usually given in the init function, though one test
 * changes them between emissions to show that living particles keep their own.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

#include <gtest/gtest.h>

namespace hf
{

namespace
{
class Particles : public ::testing::Test
{
protected:
    ParticleSystem& make(std::function<void(ParticleSystem&)> init)
    {
        // The scene function refers to init, which lives only as long as this call, so the scene
        // is loaded at once. Loading it sets ps, which run() needs.
        rt.scenes().registerScene(
            {"p", -1, [&](Scene& s) { ps = &s.createObject("Emitter").addComponent<ParticleSystem>(init); }});
        rt.scenes().loadSceneNow("p");
        return *ps;
    }
    void run(float seconds, float step = 0.01f)
    {
        // Adding 0.01 repeatedly drifts slightly from the exact sum. The small margin keeps that
        // drift from causing an extra step, so run(1.0f) takes 100 steps.
        for (float t = 0; t < seconds - 1e-4f; t += step)
            ps->simulate(step);
    }
    Runtime rt;
    ParticleSystem* ps = nullptr;
};
} // namespace

TEST_F(Particles, ParticlesLiveTheirLifetime)
{
    make([](ParticleSystem& p) {
        p.emissionRate = 0;
        p.startLifetime = 1.0f;
        p.playOnAwake = false;
    });
    ps->play();
    ps->emit(5);
    // The particles live 1 second: all five remain at 0.95, and none at 1.05.
    run(0.95f);
    EXPECT_EQ(ps->particleCount(), 5u);
    run(0.1f);
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(Particles, EmissionRateAndBurstsSetTheCount)
{
    make([](ParticleSystem& p) {
        p.emissionRate = 20;
        p.startLifetime = 10;
        p.bursts = {{0.5f, 7}};
    });
    run(1.0f);
    // One second at 20 per second gives 20, plus the burst of 7 at 0.5. The tolerance allows for
    // one particle at the edge of a step.
    EXPECT_NEAR(double(ps->particleCount()), 27.0, 1.0);
}

TEST_F(Particles, NonLoopingSystemStopsPlayingWhenItsParticlesAreGone)
{
    make([](ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.5f;
        p.emissionRate = 10;
        p.startLifetime = 0.5f;
    });
    // Emission ends at 0.5, but particles born just before that live until about 1.0. The system
    // therefore still plays at 0.6 and is finished at 1.2.
    run(0.6f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    run(0.6f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(Particles, StopLetsParticlesFinishAndClearRemovesThem)
{
    make([](ParticleSystem& p) {
        p.emissionRate = 50;
        p.startLifetime = 5;
    });
    run(0.5f);
    size_t n = ps->particleCount();
    ASSERT_GT(n, 10u);
    ps->stop();
    // After stop() the system reports not playing at once, although its particles are still alive
    // and ageing.
    EXPECT_FALSE(ps->isPlaying());
    run(0.5f);
    EXPECT_EQ(ps->particleCount(), n) << "no new ones, old ones live on";
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0u);
    ps->play();
    run(0.2f);
    EXPECT_GT(ps->particleCount(), 0u);
}

TEST_F(Particles, SpeedGravityAndRunTimeChangesApplyToNewParticles)
{
    make([](ParticleSystem& p) {
        p.emissionRate = 0;
        // A cone angle of 0 sends particles straight along the emitter's forward axis, which makes
        // the position predictable.
        p.coneAngle = 0;
        p.startSpeed = 2;
        p.startLifetime = 10;
        p.gravityModifier = 1;
        p.simulationSpace = SimulationSpace::World;
    });
    ps->emit(1);
    // Speed and size are taken when a particle is emitted, so the first one keeps its speed of 2.
    ps->startSpeed = 0;
    ps->startSize = 3;
    ps->emit(1);
    run(1.0f);
    const Particle& moving = ps->particles()[0];
    EXPECT_NEAR(moving.position.z, 2.0f, 0.01f) << "along the emitter's forward axis";
    // Falling for 1 second gives about 4.9 (half of 9.8). The tolerance covers the error of 0.01
    // second steps.
    EXPECT_NEAR(moving.position.y, -4.9f, 0.1f) << "falling under gravity";
    const Particle& still = ps->particles()[1];
    EXPECT_NEAR(still.position.z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(still.startSize, 3.0f);
}

TEST_F(Particles, ColourAndSizeFollowTheLifetimeCurves)
{
    make([](ParticleSystem& p) {
        p.emissionRate = 0;
        p.startLifetime = 2;
        p.startSize = 1;
        p.colorOverLifetime = Gradient::linear(Color::white(), Color::white().withAlpha(0));
        p.sizeOverLifetime = Curve::linear(1, 3);
    });
    ps->emit(1);
    run(1.0f);
    const Particle& p = ps->particles()[0];
    // At age 1 of 2 both curves are halfway: alpha from 1 to 0 gives 0.5, and size from 1 to 3
    // gives 2.
    EXPECT_NEAR(ps->colorOf(p).a, 0.5f, 0.02f);
    EXPECT_NEAR(ps->sizeOf(p), 2.0f, 0.02f);
}

TEST_F(Particles, LocalSpaceParticlesMoveWithTheEmitter)
{
    for (SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World})
    {
        Runtime local;
        ParticleSystem* sys = nullptr;
        local.scenes().registerScene({"p", -1, [&](Scene& s) {
                                          sys =
                                              &s.createObject("E").addComponent<ParticleSystem>([&](ParticleSystem& p) {
                                                  p.emissionRate = 0;
                                                  p.startSpeed = 0;
                                                  p.simulationSpace = space;
                                              });
                                      }});
        local.scenes().loadSceneNow("p");
        sys->emit(1);
        // The emitter moves after emitting, without a simulation step: a local particle follows it
        // to x = 5, a world one stays at 0.
        sys->transform().setPosition({5, 0, 0});
        Vec3 at = sys->worldPosition(sys->particles()[0]);
        EXPECT_FLOAT_EQ(at.x, space == SimulationSpace::Local ? 5.0f : 0.0f);
    }
}

TEST_F(Particles, MaxParticlesCapsTheCount)
{
    make([](ParticleSystem& p) {
        p.emissionRate = 0;
        p.maxParticles = 10;
    });
    ps->emit(50);
    EXPECT_EQ(ps->particleCount(), 10u);
}

TEST_F(Particles, EmittingLeavesTheGameRandomDrawsAlone)
{
    make([](ParticleSystem& p) { p.emissionRate = 0; });
    // The first draw after seeding is recorded, then the seed is set again. If emit() used the
    // shared generator, the next draw would differ.
    Random::setSeed(42);
    float expected = Random::value();
    Random::setSeed(42);
    ps->emit(100);
    EXPECT_EQ(Random::value(), expected);
}

} // namespace hf
