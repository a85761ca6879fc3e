/*
 * Shows a pending load failure once: the text is taken out of SceneFlow's shared string, laid out
 * as a heading and message on a band, and hidden later by a timer that runs on the owner.
 */
#include "content/levels/LoadFailureNotice.h"

#include "content/kit/Ui.h"
#include "frontend/SceneFlow.h"
#include "frontend/ShopWarning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiImage.h"

#include <utility>

namespace hf
{

void addLoadFailureNotice(Scene& scene, Transform& canvas, Component& owner)
{
    if (SceneFlow::loadFailure.empty())
        return;
    // Taking the text empties the shared string, so the next call returns early unless another
    // load has failed.
    const std::string message = std::exchange(SceneFlow::loadFailure, {});
    UiImage& band = ui::panel(scene, "LoadFailureNotice", canvas, ui::at({0.5f, 1.0f}, {0, -110}, {1700, 170}),
                              Color(0.18f, 0.02f, 0.02f, 0.92f));
    // The band spans 1700 units near the top; without this it would catch presses meant for what
    // lies behind it.
    band.raycastTarget = false;
    ui::label(scene, "LoadFailureHeading", band.transform(), ui::at({0.5f, 1.0f}, {0, -40}, {1600, 60}),
              kLoadFailureHeading, {.size = 42, .color = ui::kInk, .bold = true});
    ui::label(scene, "LoadFailureText", band.transform(), ui::at({0.5f, 0.0f}, {0, 55}, {1600, 90}), message,
              {.size = 30, .color = ui::kDim, .wrap = true});
    shopui::hideLater(owner, Ref<GameObject>(band.gameObject()), kLoadFailureSeconds);
}

} // namespace hf
