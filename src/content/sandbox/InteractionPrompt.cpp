/*
 * Rewrites the label and the hold bar on each update from what the player's raycast currently
 * reports. A break in the chain, such as no manager, no player or a target that isn't interactive,
 * leaves a null object, which blanks the text and hides the bar.
 */
#include "content/sandbox/InteractionPrompt.h"

#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"
#include "framework/player/InteractiveObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

namespace hf::sandbox
{

void InteractionPrompt::update()
{
    Travane::UIManager* root = UIManager();
    Travane::Player* player = root ? root->Player() : nullptr;
    const Travane::RaycastInfoPtr info = player ? player->RaycastInfo.Get() : nullptr;
    const Travane::InteractiveObject* object = info && info->IsInteractive ? info->InteractiveObject.get() : nullptr;
    const float progress = object ? object->InteractionProgress.Get() : 0.0f;
    if (Label* label = m_Label.get())
        label->setText(object ? "[" + m_KeyName + "] " + object->InteractionText.Get() : std::string());
    if (UiImage* bar = m_HoldBar.get())
    {
        // Progress is in seconds: 0.75 of a 1.5 s bar fills half. A bar time of zero gives an
        // empty bar instead of a division by zero.
        bar->setFillAmount(m_BarSeconds > 0.0f ? progress / m_BarSeconds : 0.0f);
        bar->color.a = progress > 0.0f ? 0.9f : 0.0f;
    }
}

} // namespace hf::sandbox
