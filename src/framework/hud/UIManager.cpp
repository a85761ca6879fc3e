/*
 * Connects the interface to a player and reports presses of mouse button 0 through PointerDown.
 * AttachToPlayer wakes the canvas, gathers the behaviours, stores the player and then notifies
 * them, in that order, so a behaviour can already read Player() in OnAttachment.
 */
#include "framework/hud/UIManager.h"

#include "framework/core/Player.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

namespace Travane
{

void UIManager::AttachToPlayer(Travane::Player* player)
{
    if (hf::Canvas* canvas = m_Canvas.get(); canvas && !canvas->gameObject().activeSelf())
        canvas->gameObject().setActive(true);
    if (hf::Canvas* canvas = m_Canvas.get(); canvas && !canvas->enabled())
        canvas->setEnabled(true);
    // Gathered only while the list is empty and reused for later players, so a component added
    // below afterwards gets no attachment calls.
    if (m_UIBehaviours.empty())
        for (UserInterfaceBehaviour* b : gameObject().getComponentsInChildren<UserInterfaceBehaviour>(true))
            m_UIBehaviours.emplace_back(b);
    m_Player = hf::Ref<Travane::Player>(player);
    // Two passes: in OnPostAttachment every OnAttachment has run.
    for (const hf::Ref<UserInterfaceBehaviour>& b : m_UIBehaviours)
        if (b)
            b->OnAttachment();
    for (const hf::Ref<UserInterfaceBehaviour>& b : m_UIBehaviours)
        if (b)
            b->OnPostAttachment();
}

void UIManager::update()
{
    if (const hf::Input* input = runtime().service<hf::Input>(); input && input->getMouseButtonDown(0))
        PointerDown.Send();
}

} // namespace Travane
