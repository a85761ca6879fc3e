#include "player/CurveControlledBob.h"

namespace hf
{

CurveControlledBob::CurveControlledBob()
    // A sine-like cycle: up, back, down, back. Tangents make it smooth.
    : Bobcurve({{0.0f, 0.0f, 2.0f, 2.0f},
                {0.5f, 1.0f, 0.0f, 0.0f},
                {1.0f, 0.0f, -2.0f, -2.0f},
                {1.5f, -1.0f, 0.0f, 0.0f},
                {2.0f, 0.0f, 2.0f, 2.0f}})
{}

void CurveControlledBob::Setup(Vec3 cameraLocalPosition, float bobBaseInterval)
{
    m_BobBaseInterval = bobBaseInterval;
    m_OriginalCameraPosition = cameraLocalPosition;
    m_Time = Bobcurve.duration();
}

Vec3 CurveControlledBob::DoHeadBob(float speed, float deltaTime)
{
    const float x = m_OriginalCameraPosition.x + Bobcurve.evaluate(m_CyclePositionX) * HorizontalBobRange;
    const float y = m_OriginalCameraPosition.y + Bobcurve.evaluate(m_CyclePositionY) * VerticalBobRange;

    // A zero interval would make the cycle infinite; hold it instead.
    const float advance = m_BobBaseInterval > 0.0f ? speed * deltaTime / m_BobBaseInterval : 0.0f;
    m_CyclePositionX += advance;
    m_CyclePositionY += advance * VerticaltoHorizontalRatio;
    if (m_CyclePositionX > m_Time)
        m_CyclePositionX -= m_Time;
    if (m_CyclePositionY > m_Time)
        m_CyclePositionY -= m_Time;
    return {x, y, 0.0f};
}

} // namespace hf
