/*
 * Looks up the scene's OptionManager when first needed, keeps the reference and hands it this
 * screen's controls on start.
 */
#include "frontend/OptionScreenLink.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hf
{

void OptionScreenLink::start()
{
    if (OptionManager* manager = target())
        manager->bindControls(controls);
}

OptionManager* OptionScreenLink::target()
{
    // While none is held, each call searches again, so a manager that appears later is still
    // found.
    if (!target_)
        target_ = Ref<OptionManager>(scene().findObjectOfType<OptionManager>(true));
    if (!target_ && !warned_)
    {
        Log::warning("OptionScreenLink on \"" + gameObject().name() + "\": the scene has no OptionManager");
        warned_ = true;
    }
    return target_.get();
}

} // namespace hf
