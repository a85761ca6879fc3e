#pragma once
// A small two-dimensional spring that sizes an interface frame (the
// crosshair's). Forces may be spread over several physics steps; the size
// shown is smoothed towards the spring's position every frame.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>

namespace hf
{
class RectTransform;
}

namespace Travane
{

struct UI_SpringData
{
    hf::Vec2 Stiffness{0.1f, 0.1f};
    hf::Vec2 Damping{0.25f, 0.25f};
};

struct UI_SpringForce
{
    hf::Vec2 Force;
    // Physics steps to spread it over; 1 or less: at once.
    int Distribution = 1;
};

class UI_Spring
{
public:
    static constexpr int MaxDistribution = 100;

    UI_Spring(hf::Ref<hf::RectTransform> rectTransform, hf::Vec2 restVector, float lerpSpeed);

    float Scale = 1.0f;
    // Smoothing of the shown size; 0 or less: none.
    float LerpSpeed = 0.0f;

    void Adjust(const UI_SpringData& data);
    void AddForce(hf::Vec2 forceVector);
    void AddForce(const UI_SpringForce& force);
    void AddDistributedForce(hf::Vec2 force, int distribution);
    void FixedUpdate();
    void Update(float deltaTime);
    void UpdateSpring();
    void UpdatePosition();
    void UpdateTransform();
    void Reset();

    hf::Vec2 Position() const { return m_LerpedPosition; }
    hf::Vec2 Target() const { return m_Position; }
    hf::Vec2 Velocity() const { return m_Velocity; }
    hf::Vec2 RestPosition() const { return m_RestPosition; }

private:
    hf::Vec2 m_Stiffness;
    hf::Vec2 m_Damping;
    hf::Ref<hf::RectTransform> m_RectTransform;
    hf::Vec2 m_Position;
    hf::Vec2 m_LerpedPosition;
    hf::Vec2 m_RestPosition;
    hf::Vec2 m_Velocity;
    std::array<hf::Vec2, MaxDistribution> m_DistributedForce{};
};

} // namespace Travane
