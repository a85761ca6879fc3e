/*
 * Starts a projectile object by handing the launcher to a component found in it. The shafted
 * projectile is looked for first, so an object with both kinds launches only that one, and `shaft`
 * is cleared up front so that it stays null in the other cases.
 */
#include "framework/equipment/ProjectileLaunch.h"

#include "framework/world/Explosive.h"
#include "framework/world/ShaftedProjectile.h"

namespace Travane
{

bool LaunchProjectileObject(hf::GameObject& projectile, Entity* launcher, ShaftedProjectile** shaft)
{
    if (shaft)
        *shaft = nullptr;
    if (ShaftedProjectile* arrow = projectile.getComponentInChildren<ShaftedProjectile>(true))
    {
        arrow->Launch(launcher);
        if (shaft)
            *shaft = arrow;
        return true;
    }
    if (Explosive* explosive = projectile.getComponentInChildren<Explosive>(true))
    {
        explosive->Launch(launcher);
        return true;
    }
    return false;
}

} // namespace Travane
