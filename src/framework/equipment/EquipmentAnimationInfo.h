#pragma once
// Animation clips an equipment item swaps into its own animator and into
// the arms' animator, over shared base controllers.
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"

#include <memory>
#include <vector>

namespace hf
{
class Animator;
}

namespace Travane
{

struct AnimationOverrideClips
{
    struct ClipPair
    {
        std::shared_ptr<const hf::AnimationClip> Original;
        std::shared_ptr<const hf::AnimationClip> Override;
    };

    std::shared_ptr<const hf::AnimatorController> m_Controller;
    std::vector<ClipPair> m_Clips;

    // Gives the animator the base controller with every pair applied;
    // nothing without an animator or a base controller.
    void ApplyTo(hf::Animator* animator) const;
};

struct EquipmentAnimationInfo
{
    AnimationOverrideClips m_EquipmentClips;
    AnimationOverrideClips m_FPArmsClips;
};

} // namespace Travane
