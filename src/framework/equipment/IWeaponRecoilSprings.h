#pragma once
// The recoil springs of a hands rig, as a weapon's recoil drives them. The
// rig's motion component implements it; the recoil component finds it on
// the equipment handler's object.
#include "framework/core/SpringForces.h"
#include "platform/core/Math.h"

namespace Travane
{

class IWeaponRecoilSprings
{
public:
    virtual ~IWeaponRecoilSprings() = default;
    virtual void AdjustRecoilSprings(const SpringSettings& springSettings) = 0;
    // A distribution above 1 spreads the force over that many physics steps.
    virtual void ApplyPositionRecoil(hf::Vec3 force, int distribution) = 0;
    virtual void ApplyRotationRecoil(hf::Vec3 force, int distribution) = 0;
};

} // namespace Travane
