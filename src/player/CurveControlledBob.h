#pragma once
// Head bob: the camera's local position swings sideways and up and down
// along Bobcurve as the player walks, at a rate set by the speed over the
// step interval.
#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"

namespace hf
{

class CurveControlledBob
{
public:
    CurveControlledBob();

    float HorizontalBobRange = 0.33f; // metres
    float VerticalBobRange = 0.33f;
    AnimationCurve Bobcurve; // one full cycle over its keys
    float VerticaltoHorizontalRatio = 1.0f;

    // [in] cameraLocalPosition: the rest position the bob swings about.
    void Setup(Vec3 cameraLocalPosition, float bobBaseInterval);
    // The camera's local position for this step; advances the cycle by
    // speed × deltaTime / the base interval.
    Vec3 DoHeadBob(float speed, float deltaTime);

    float cyclePositionX() const { return m_CyclePositionX; }
    float cyclePositionY() const { return m_CyclePositionY; }

private:
    float m_CyclePositionX = 0.0f;
    float m_CyclePositionY = 0.0f;
    float m_BobBaseInterval = 1.0f;
    Vec3 m_OriginalCameraPosition;
    float m_Time = 0.0f;
};

} // namespace hf
