#pragma once
// What the player's view points at. An immutable record: a new one is made
// only when the collider in view changes, so the bus value compares records
// by identity and its listeners hear exactly those changes.
#include "platform/core/Ref.h"

#include <memory>

namespace hf
{
class Collider;
}

namespace Travane
{

class InteractiveObject;

struct RaycastInfo
{
    RaycastInfo(hf::Ref<hf::Collider> collider, hf::Ref<Travane::InteractiveObject> interactiveObject,
                bool isInteractive)
        : Collider(std::move(collider)), InteractiveObject(std::move(interactiveObject)), IsInteractive(isInteractive)
    {}

    const hf::Ref<hf::Collider> Collider;
    const hf::Ref<Travane::InteractiveObject> InteractiveObject;
    // The object existed and allowed interaction when the record was made.
    const bool IsInteractive;
};

using RaycastInfoPtr = std::shared_ptr<const RaycastInfo>;

} // namespace Travane
