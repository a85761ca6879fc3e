/*
 * Keeps a tree of transforms and derives world poses from local ones on demand. Local setters
 * store a value and call markDirty, which flags the subtree, raises the change counters and tells
 * an armed watcher; the world getters call updateWorld, which recomputes whatever is stale from
 * the ancestors down. World setters convert their argument through the parent into a local pose
 * and then take the same path. Reparenting edits both ends of the parent and child link and can
 * rewrite the local pose so that the object stays in place.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <utility>

namespace hf
{

Liveness* Transform::liveness() const { return owner_->liveness(); }

void Transform::notifyWatcher()
{
    // Cleared before the call, so a watcher that arms itself again inside the callback is not
    // wiped out afterwards.
    if (TransformWatcher* w = std::exchange(watcher_, nullptr))
        w->transformChanged(*this);
}

void Transform::markDirty()
{
    ++changeCount_;
    // The callback should note the transform and read its pose later: dirty_ is not set yet, so a
    // clean transform would still return its previous world pose.
    notifyWatcher();
    if (dirty_)
    {
        // Descendants are already dirty (see header); still count the change.
        for (Transform* c : children_)
            c->markDirty();
        return;
    }
    dirty_ = true;
    for (Transform* c : children_)
        c->markDirty();
}

void Transform::updateWorld() const
{
    if (!dirty_)
        return;
    if (parent_)
    {
        // Recurses up to the first clean ancestor or the root, so the parent values used below are
        // current.
        parent_->updateWorld();
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        // Scales multiply axis by axis and ignore rotation. With a rotated child under a
        // non-uniform parent this is an approximation, while worldMatrix_ holds the full product,
        // shear included.
        worldScale_ = Vec3::scale(parent_->worldScale_, localScale_);
        worldMatrix_ = parent_->worldMatrix_ * Mat4::trs(localPosition_, localRotation_, localScale_);
        worldPosition_ = worldMatrix_.getPosition();
    }
    else
    {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldMatrix_ = Mat4::trs(localPosition_, localRotation_, localScale_);
    }
    dirty_ = false;
}

void Transform::setLocalPosition(Vec3 p)
{
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(Quat q)
{
    // Normalising here keeps rounding errors from building up when rotations are multiplied again
    // and again.
    localRotation_ = q.normalized();
    markDirty();
}

void Transform::setLocalScale(Vec3 s)
{
    localScale_ = s;
    markDirty();
}

void Transform::setLocalPositionAndRotation(Vec3 p, Quat q)
{
    localPosition_ = p;
    localRotation_ = q.normalized();
    // One call covers both values, so the subtree is walked and counted once.
    markDirty();
}

Vec3 Transform::position() const
{
    updateWorld();
    return worldPosition_;
}

Quat Transform::rotation() const
{
    updateWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const
{
    updateWorld();
    return worldScale_;
}

const Mat4& Transform::localToWorldMatrix() const
{
    updateWorld();
    return worldMatrix_;
}

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

// World rotation is parent times local, so local is the parent's inverse times world.
void Transform::setRotation(Quat q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

void Transform::setPositionAndRotation(Vec3 p, Quat q)
{
    if (parent_)
        setLocalPositionAndRotation(parent_->inverseTransformPoint(p), parent_->rotation().inverse() * q);
    else
        setLocalPositionAndRotation(p, q);
}

void Transform::translate(Vec3 delta, bool worldSpace)
{
    // transformDirection rotates without scaling, so a local step keeps its length in world units.
    setPosition(position() + (worldSpace ? delta : transformDirection(delta)));
}

void Transform::rotate(Vec3 eulerDeg, bool worldSpace)
{
    Quat q = Quat::euler(eulerDeg);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace)
        setRotation(q * rotation());
    else
        setLocalRotation(localRotation_ * q);
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float angleDeg)
{
    Quat q = Quat::angleAxis(angleDeg, axis);
    // The offset from the point is turned and the object turns with it. At (1,0,0), 180 degrees
    // about the y axis through the origin leads to (-1,0,0).
    setPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp)
{
    Vec3 d = worldTarget - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
    if (d.sqrLength() > 1e-12f)
        setRotation(Quat::lookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(Vec3 p) const { return localToWorldMatrix().multiplyPoint3x4(p); }

Vec3 Transform::inverseTransformPoint(Vec3 p) const
{
    // Without a full inverse when the scale is uniform-ish: rotate then divide.
    Vec3 s = lossyScale();
    Vec3 local = rotation().inverse() * (p - position());
    // A zero scale cannot be undone, so that axis gives 0 instead of infinity or NaN: offset
    // (4,3,5) with scale (2,1,0) becomes (2,3,0).
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(local.x, s.x), safeDiv(local.y, s.y), safeDiv(local.z, s.z)};
}

Vec3 Transform::inverseTransformVector(Vec3 v) const
{
    Vec3 s = lossyScale();
    // No position is subtracted, since a vector has no origin.
    Vec3 local = rotation().inverse() * v;
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(local.x, s.x), safeDiv(local.y, s.y), safeDiv(local.z, s.z)};
}

void Transform::detachFromParent()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    // Relies on this transform being in its parent's list; erasing end() would be undefined. The
    // cached pose is left alone, and setParent marks it dirty later.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

bool Transform::setParent(Transform* newParent, bool keepWorldPose)
{
    if (newParent == parent_)
        return true;
    // If A is the parent of B, putting A under B would close a loop, and walks along parent_ such
    // as root() would not end.
    if (newParent && (newParent == this || newParent->isChildOf(*this)))
    {
        Log::error("Transform::setParent: '" + owner_->name() + "' cannot become a child of its own descendant");
        return false;
    }
    if (newParent && &newParent->gameObject().scene() != &owner_->scene())
    {
        Log::error("Transform::setParent: '" + owner_->name() + "' and its new parent are in different scenes");
        return false;
    }
    // Pose and activity both depend on the current parent, so they are read before the link
    // changes.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    bool wasActive = owner_->activeInHierarchy();
    detachFromParent();
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(this);
    if (keepWorldPose)
    {
        if (parent_)
        {
            localPosition_ = parent_->inverseTransformPoint(worldPos);
            localRotation_ = (parent_->rotation().inverse() * worldRot).normalized();
            // World scale 6 under a parent of scale 2 gives local scale 3.
            Vec3 ps = parent_->lossyScale();
            auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        }
        else
        {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    // Needed in both cases: without keepWorldPose the local pose is unchanged but now means
    // another world pose.
    markDirty();
    owner_->hierarchyActivationChanged(wasActive);
    return true;
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

int Transform::siblingIndex() const
{
    if (!parent_)
        return owner_->rootIndex();
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index)
{
    if (!parent_)
        return; // root order is creation order
    auto& s = parent_->children_;
    // Removed before clamping, so the upper limit is the end of the shortened list. With three
    // children, 1 << 30 becomes 2 and the transform goes last.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::isChildOf(const Transform& ancestor) const
{
    // Starts at this transform, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

Transform* Transform::find(std::string_view path) const
{
    const Transform* current = this;
    // "a/b" picks the first child named a, then looks for b under it alone, without trying a
    // second a. An empty path returns this transform, and a missing name returns null.
    while (!path.empty() && current)
    {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject().name() == name)
            {
                next = c;
                break;
            }
        current = next;
    }
    return const_cast<Transform*>(current);
}

} // namespace hf
