#pragma once
// Local pose relative to the parent; world pose derived lazily.
// Invariant behind the early stop in markDirty(): when a transform is dirty,
// every descendant is dirty too, because marking always walks the whole
// subtree and clearing happens only on a read, which first cleans the
// ancestors.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string_view>
#include <vector>

namespace hf
{

class GameObject;
class Transform;

// Told of the next change of a transform's world pose or of its object's
// layer, once: a system mirroring many poses arms the few it needs to hear
// about instead of polling every one of them each step.
class TransformWatcher
{
public:
    virtual void transformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform
{
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Liveness* liveness() const;

    // Local pose.
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 deg) { setLocalRotation(Quat::euler(deg)); }
    void setLocalPositionAndRotation(Vec3 p, Quat q);

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }
    void setPositionAndRotation(Vec3 p, Quat q);
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void setForward(Vec3 f) { setRotation(Quat::lookRotation(f)); }

    void translate(Vec3 delta, bool worldSpace = false);
    void rotate(Vec3 eulerDeg, bool worldSpace = false);
    void rotateAround(Vec3 point, Vec3 axis, float angleDeg);
    void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return rotation().inverse() * d; }
    // Vectors are scaled as well as rotated.
    Vec3 transformVector(Vec3 v) const { return rotation() * Vec3::scale(lossyScale(), v); }
    Vec3 inverseTransformVector(Vec3 v) const;

    // Hierarchy. The parent must be in the same scene; cycles are refused.
    Transform* parent() const { return parent_; }
    bool setParent(Transform* newParent, bool keepWorldPose = true);
    Transform* root();
    int childCount() const { return int(children_.size()); }
    Transform* child(int i) const { return (i >= 0 && i < childCount()) ? children_[i] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    bool isChildOf(const Transform& ancestor) const;
    // Direct child by name, or a slash-separated path of names.
    Transform* find(std::string_view path) const;

    // Bumped whenever the world pose may have changed; systems that mirror
    // poses (physics, audio) compare it with the value they last saw.
    uint32_t changeCount() const { return changeCount_; }
    // One watcher per transform (the scene's physics world); it is told once
    // and then forgotten, so it arms again to hear of the next change.
    void watchNextChange(TransformWatcher* w) { watcher_ = w; }
    TransformWatcher* watcher() const { return watcher_; }

private:
    friend class GameObject;
    friend class Scene;
    void markDirty();
    void notifyWatcher();
    void updateWorld() const;
    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{};
    mutable Quat worldRotation_{};
    mutable Vec3 worldScale_{1, 1, 1};
    mutable Mat4 worldMatrix_{};
    uint32_t changeCount_ = 0;
    TransformWatcher* watcher_ = nullptr;
};

} // namespace hf
