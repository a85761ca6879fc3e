#pragma once
// Easing curves over p in 0..1, and an Easer that runs one over a duration.
namespace Travane
{

struct Easing
{
    enum class Function
    {
        Linear,
        QuadraticEaseIn,
        QuadraticEaseOut,
        QuadraticEaseInOut,
        CubicEaseIn,
        CubicEaseOut,
        CubicEaseInOut,
        QuarticEaseIn,
        QuarticEaseOut,
        QuarticEaseInOut,
        QuinticEaseIn,
        QuinticEaseOut,
        QuinticEaseInOut,
        SineEaseIn,
        SineEaseOut,
        SineEaseInOut,
        CircularEaseIn,
        CircularEaseOut,
        CircularEaseInOut,
        ExponentialEaseIn,
        ExponentialEaseOut,
        ExponentialEaseInOut,
        ElasticEaseIn,
        ElasticEaseOut,
        ElasticEaseInOut,
        BackEaseIn,
        BackEaseOut,
        BackEaseInOut,
        BounceEaseIn,
        BounceEaseOut,
        BounceEaseInOut,
    };

    // Any value outside the list behaves as Linear.
    static float Evaluate(Function function, float p);
};

struct EasingOptions
{
    Easing::Function Function = Easing::Function::Linear;
    // Seconds.
    float Duration = 0.3f;
};

class Easer
{
public:
    Easer() = default;
    // A duration of 0 or less completes on the first update.
    Easer(Easing::Function function, float duration);

    // 0..1 along the curve.
    float InterpolatedValue = 0.0f;

    void Reset();
    void Update(float deltaTime);
    // The whole duration has passed (curves that overshoot may end below 1).
    bool Done() const { return m_Time >= 1.0f; }

private:
    float m_Time = 0.0f;
    Easing::Function m_Function = Easing::Function::Linear;
    // 1 / duration; 0 means instant.
    float m_Speed = 0.0f;
};

} // namespace Travane
