/*
 * Builds an override controller over the shared base, keyed by each original clip's name, and
 * hands it to the animator. Pairs without an original are skipped.
 */
#include "framework/equipment/EquipmentAnimationInfo.h"

#include "platform/animation/Animator.h"

namespace Travane
{

void AnimationOverrideClips::ApplyTo(hf::Animator* animator) const
{
    if (!animator || !m_Controller)
        return;
    hf::AnimatorOverrideController overrides(m_Controller);
    for (const ClipPair& pair : m_Clips)
        if (pair.Original)
            overrides.set(pair.Original->name, pair.Override);
    animator->applyOverrides(overrides);
}

} // namespace Travane
