#pragma once
// Three-axis damped spring that drives one channel of a transform: head bob,
// sway, landing dips, recoil and shakes all come from it.
//
// Units: position and velocity are in the driven channel's units (metres,
// degrees or scale), velocity per physics step. Kicks add to the velocity at
// once or spread evenly over up to 100 physics steps. The owner calls
// PhysicsStep() once per physics step and FrameStep() once per frame after
// them; the spring allocates its force buffer once and nothing afterwards.
#include "framework/core/SpringForces.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <array>

namespace Travane
{

class Spring
{
public:
    // Which transform channel the spring writes.
    enum class Type
    {
        DontUpdate = 0,
        OverrideLocalPosition = 1,
        AddToLocalPosition = 2,
        OverrideLocalRotation = 3,
        AddToLocalRotation = 4,
        OverrideLocalScale = 5,
        AddToLocalScale = 6,
    };

    using Data = SpringData;

    static constexpr int MaxDistribution = 100;

    // Inert (zero stiffness and damping) until Adjust.
    Spring(Type type, hf::Ref<hf::Transform> transform, hf::Vec3 restVector = {}, float lerpSpeed = 25.0f);

    // Multiplies the position at every position update.
    float Scale = 1.0f;
    // Output smoothing rate per second; 0 or less writes the raw position.
    float LerpSpeed = 25.0f;

    hf::Vec3 Position() const { return m_LerpedPosition; }
    hf::Vec3 RawPosition() const { return m_Position; }
    hf::Vec3 Velocity() const { return m_Velocity; }
    hf::Vec3 RestPosition() const { return m_RestPosition; }
    void SetRestPosition(hf::Vec3 rest) { m_RestPosition = rest; }
    Type GetType() const { return m_Type; }

    void Adjust(hf::Vec3 stiffness, hf::Vec3 damping);
    void Adjust(const Data& data) { Adjust(data.Stiffness, data.Damping); }

    // Clears position, velocity and pending forces; the output eases back.
    void Reset();

    void AddForce(hf::Vec3 force);
    void AddForce(hf::Vec3 force, int distribution);
    void AddForce(const SpringForce& force) { AddForce(force.Force, force.Distribution); }
    void AddDistributedForce(hf::Vec3 force, int distribution);
    void AddDistributedForce(const SpringForce& force) { AddDistributedForce(force.Force, force.Distribution); }

    void PhysicsStep();
    // frameTime: seconds since the last frame.
    void FrameStep(float frameTime);

private:
    void UpdatePosition();
    void UpdateSpring();
    void WriteOutput();

    hf::Vec3 m_Stiffness;
    hf::Vec3 m_Damping;
    Type m_Type;
    hf::Ref<hf::Transform> m_Transform;
    hf::Vec3 m_Position;
    hf::Vec3 m_LerpedPosition;
    hf::Vec3 m_RestPosition;
    hf::Vec3 m_Velocity;
    // Forces still to come, entry 0 on the next physics step.
    std::array<hf::Vec3, MaxDistribution> m_DistributedForce{};
};

} // namespace Travane
