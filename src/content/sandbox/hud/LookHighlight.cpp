/*
 * Follows the player's raycast result: start subscribes to its changes, and each change restores
 * the material of the object highlighted before, then puts the effect on the new one. The changer
 * in use is remembered so that the next change can undo it.
 */
#include "content/sandbox/hud/LookHighlight.h"

#include "framework/core/Player.h"
#include "framework/player/InteractiveObject.h"
#include "framework/player/MaterialChanger.h"
#include "platform/core/GameObject.h"

namespace hf::sandbox
{

void LookHighlight::start()
{
    if (Travane::Player* player = m_Player.get())
        player->RaycastInfo.AddChangeListener({this, &LookHighlight::OnChanged_Raycast});
}

void LookHighlight::onDestroy()
{
    // The same object and method pair as in start, so that it names the same listener.
    if (Travane::Player* player = m_Player.get())
        player->RaycastInfo.RemoveChangeListener({this, &LookHighlight::OnChanged_Raycast});
}

void LookHighlight::OnChanged_Raycast(const Travane::RaycastInfoPtr& info)
{
    if (Travane::MaterialChanger* previous = m_Highlighted.get())
        previous->SetDefaultMaterial();
    m_Highlighted = {};
    // Empty info or a target that isn't interactive ends with nothing highlighted.
    Travane::InteractiveObject* object = info && info->IsInteractive ? info->InteractiveObject.get() : nullptr;
    if (!object)
        return;
    GameObject& o = object->gameObject();
    Travane::MaterialChanger* changer = o.getComponent<Travane::MaterialChanger>();
    if (!changer)
        changer = &o.addComponent<Travane::MaterialChanger>([](Travane::MaterialChanger& m) {
            m.m_EnableOutline = true;
            m.m_EnableHighlight = true;
        });
    changer->SetMaterialWithEffects();
    m_Highlighted = Ref<Travane::MaterialChanger>(changer);
}

} // namespace hf::sandbox
