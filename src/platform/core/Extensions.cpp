/*
 * Searches and resets transforms through their public interface, keeping no state.
 */
#include "platform/core/Extensions.h"

#include "platform/core/GameObject.h"

namespace hf
{

Transform* FindDeepChild(Transform& parent, std::string_view name)
{
    // Checks the whole direct level before recursing, so a direct child wins over a deeper match
    // under an earlier sibling.
    for (Transform* c : parent.children())
        if (c->gameObject().name() == name)
            return c;
    for (Transform* c : parent.children())
        if (Transform* found = FindDeepChild(*c, name))
            return found;
    return nullptr;
}

void ResetLocal(Transform& t, bool clearParent)
{
    if (clearParent)
        t.setParent(nullptr);
    t.setLocalPositionAndRotation(Vec3::zero(), Quat::identity());
    t.setLocalScale(Vec3::one());
}

void ResetWorld(Transform& t, bool clearParent)
{
    if (clearParent)
        t.setParent(nullptr);
    t.setPositionAndRotation(Vec3::zero(), Quat::identity());
    // Scale is set locally even here, so a parent that is kept still contributes its own scale.
    t.setLocalScale(Vec3::one());
}

} // namespace hf
