/*
 * Registers a callback that adds label, image and slider fields to an object's state-dump entry,
 * each only when that component is present.
 */
#include "platform/ui/UiDump.h"

#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

#include <nlohmann/json.hpp>

namespace hf
{

void installUiDump(Runtime& runtime)
{
    DumpRegistry* dump = runtime.service<DumpRegistry>();
    // The registry has to be a service of the runtime before this call; otherwise nothing is
    // installed and dumps lack these fields.
    if (!dump)
        return;
    dump->addObjectContributor([](const GameObject& object, nlohmann::json& entry) {
        if (const Label* label = object.getComponent<Label>())
            entry["text"] = label->text();
        if (const UiImage* image = object.getComponent<UiImage>())
        {
            entry["fill"] = dumpFloat(image->fillAmount());
            entry["color"] = dumpColor(image->color);
        }
        if (const Slider* slider = object.getComponent<Slider>())
            entry["value"] = dumpFloat(slider->value());
    });
}

} // namespace hf
