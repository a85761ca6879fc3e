/*
 * Applies one on/off switch to three lists of scene references. SetEnabled passes each list to the
 * ForEach template with a small callback, since objects are switched through setActive and the
 * other two through setEnabled.
 */
#include "framework/player/DisableLists.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

#include <string>

namespace Travane
{

namespace
{
template <class T, class Apply>
void ForEach(const std::vector<hf::Ref<T>>& list, std::string_view owner, const char* what, Apply apply)
{
    bool missing = false;
    for (const hf::Ref<T>& entry : list)
    {
        // The callback gets a reference, so it runs only for entries that resolve; the others are
        // just noted, and the loop goes on to the rest.
        if (T* target = entry.get())
            apply(*target);
        else
            missing = true;
    }
    if (missing && !owner.empty())
        hf::Log::warning("Check out " + std::string(owner) + " for missing references, " + what +
                         " reference was found null!");
}
} // namespace

void DisableLists::SetEnabled(bool enabled, std::string_view owner) const
{
    ForEach(m_ObjectsToDisable, owner, "an object", [enabled](hf::GameObject& o) { o.setActive(enabled); });
    ForEach(m_BehavioursToDisable, owner, "a behaviour", [enabled](hf::Component& c) { c.setEnabled(enabled); });
    ForEach(m_CollidersToDisable, owner, "a collider", [enabled](hf::Collider& c) { c.setEnabled(enabled); });
}

} // namespace Travane
