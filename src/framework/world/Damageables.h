#pragma once
// The damageable an object carries: its first live component that
// implements IDamageable (what the entity damage dealer also looks for).
#include "framework/core/DamageInfo.h"
#include "platform/core/GameObject.h"

namespace Travane
{

inline hf::Component* DamageableComponentOn(const hf::GameObject& o)
{
    for (const auto& component : o.components())
        if (component->alive() && dynamic_cast<IDamageable*>(component.get()))
            return component.get();
    return nullptr;
}

inline IDamageable* DamageableOn(const hf::GameObject& o)
{
    return dynamic_cast<IDamageable*>(DamageableComponentOn(o));
}

} // namespace Travane
