#pragma once
// An entity: anything of the framework with health. It sits on the root
// object of a character and carries the bus the character's components talk
// through: values they set and watch, activities they start and stop,
// messages they send and hear, attempts they try. Components never call each
// other for gameplay; each activity and attempt has one owner that decides
// (its tryer).
//
// The members exist from the entity's construction, so components may
// register on creation or enable as well as in OnEntityStart.
#include "framework/core/Activity.h"
#include "framework/core/Attempt.h"
#include "framework/core/DamageInfo.h"
#include "framework/core/Message.h"
#include "framework/core/Value.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Travane
{

class Hitbox;
class Inventory;

class Entity : public hf::Component
{
    HF_COMPONENT(Entity)

public:
    // 0 to 100; 0 means dead.
    Value<float> Health{100.0f};
    // Delta of the record: negative hurts, positive heals. Tryer: the vitals.
    Attempt<DamageInfo> ChangeHealth;
    // Target may be empty: it is then looked up on the hit object.
    Attempt<DamageInfo, IDamageable*> DealDamage;
    Value<bool> IsGrounded{true};
    // World velocity, metres per second.
    Value<hf::Vec3> Velocity;
    Value<hf::Vec3> LookDirection;
    // Landed; the argument is the downward impact speed.
    Message<float> FallImpact;
    Message<> Death;
    Message<> Respawn;

    // Set in the scene.
    hf::Ref<Travane::Inventory> m_Inventory;

    Travane::Inventory* Inventory() const { return m_Inventory.get(); }

    // The hitboxes of the entity's hierarchy register themselves: a hitbox
    // finds its entity on creation, registers when enabled and unregisters
    // when disabled (which also happens before it is destroyed), so the list
    // holds the active ones, in the order they registered. Registering twice
    // keeps one entry.
    void RegisterHitbox(hf::Ref<Hitbox> hitbox);
    void UnregisterHitbox(const Hitbox* hitbox);
    const std::vector<hf::Ref<Hitbox>>& Hitboxes();

    // Attaches the framework context to the entity's runtime.
    void awake() override;
    // Calls OnEntityStart on every EntityComponent of the hierarchy (inactive
    // objects and disabled components included), the entity's own object
    // first, then its children depth first.
    void start() override;

private:
    void ForgetDestroyedHitboxes();

    std::vector<hf::Ref<Hitbox>> m_Hitboxes;
};

} // namespace Travane
