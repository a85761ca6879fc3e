#include "content/frontend/LevelEffects.h"

#include "content/kit/Pieces.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace hf
{

GameObject& buildLevelEffects(GameObject& camera)
{
    GameObject& dust = kit::child(camera.transform(), "DustMotes", {0, -0.2f, 0.6f});
    dust.addComponent<ParticleSystem>([](ParticleSystem& p) {
        // Slow, faint and in the world: the motes hang while the player walks through them.
        p.simulationSpace = SimulationSpace::World;
        p.startLifetime = 4.0f;
        p.startSpeed = 0.08f;
        p.startSize = 0.012f;
        p.startColor = Color(0.9f, 0.85f, 0.7f, 0.35f);
        p.emissionRate = 18.0f;
        p.maxParticles = 90;
        p.coneAngle = 80.0f;
        p.shapeRadius = 1.2f;
        p.gravityModifier = -0.002f;
    });
    return dust;
}

} // namespace hf
