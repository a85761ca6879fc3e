/*
 * Offers a spent projectile for pickup, and on interaction moves its item into the humanoid's
 * storage before destroying the object.
 */
#include "framework/world/ProjectileRetrieval.h"

#include "framework/core/Humanoid.h"
#include "framework/items/Inventory.h"
#include "framework/world/ShaftedProjectile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Travane
{

void ProjectileRetrieval::awake()
{
    InteractiveObject::awake();
    m_Projectile = hf::Ref<ShaftedProjectile>(gameObject().getComponent<ShaftedProjectile>());
    SetInteractionEnabled(false);
}

// With no ShaftedProjectile on the object, the pickup is offered from the first update.
void ProjectileRetrieval::update()
{
    // Only a spent projectile can be picked back.
    SetInteractionEnabled(!m_Projectile || m_Projectile->IsDone());
}

void ProjectileRetrieval::OnInteractionStart(Humanoid* humanoid)
{
    if (!InteractionEnabled() || !humanoid || !humanoid->Inventory())
        return;
    // Adding comes first, so when nothing fits the projectile stays and can be tried again.
    if (humanoid->Inventory()->AddItem(m_ItemName, m_Amount, ItemContainerFlags::Storage) <= 0)
        return;
    InteractiveObject::OnInteractionStart(humanoid);
    ++m_Retrieved;
    SetInteractionEnabled(false);
    scene().destroy(gameObject());
}

} // namespace Travane
