/*
 * Turns its own object part of the way towards a target on each call.
 */
#include "enemy/SmothLookAtTarget.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"

namespace hf
{

void SmothLookAtTarget::LookToTarget(GameObject* targetObj)
{
    if (!targetObj)
        return;
    const Vec3 towards = targetObj->transform().position() - transform().position();
    if (towards.sqrLength() < 1e-8f)
        return;
    const Quat aim = Quat::lookRotation(towards, Vec3::up());
    // At speed 5 and a 0.02 s frame this covers 0.1 of the remaining angle.
    transform().setRotation(Quat::slerp(transform().rotation(), aim, speed * time().deltaTime()));
}

} // namespace hf
