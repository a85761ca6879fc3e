#pragma once
// Base of the area damage dealers (Explosion, Fire): one operation starts
// them on behalf of an entity, or of nobody. Explosives and explosive barrels
// hold them and call it; a thrown or launched item may call it directly.
#include "platform/core/Component.h"

namespace Travane
{

class Entity;

class DamageDealerObject : public hf::Component
{
    HF_COMPONENT(DamageDealerObject)

public:
    // [opt] source: whose damage it is; none damages directly, with no source
    // in the records.
    virtual void ActivateDamage(Entity* source) { (void)source; }
};

} // namespace Travane
