#pragma once
// Sets off a freshly made projectile object, whichever kind it is: a
// shafted projectile (arrow, bolt) or an explosive (grenade, molotov).
#include "platform/core/GameObject.h"

namespace Travane
{

class Entity;
class ShaftedProjectile;
struct Ray;

// Launches the first shafted projectile or explosive on the object or below
// it; false when it has neither. `shaft` receives the shafted projectile
// when that is what was launched, so the launcher can check its path.
bool LaunchProjectileObject(hf::GameObject& projectile, Entity* launcher, ShaftedProjectile** shaft = nullptr);

} // namespace Travane
