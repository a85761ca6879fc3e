#pragma once
// Base of every interface component: reaches the player only through its
// interface root, which calls OnAttachment on every component and then
// OnPostAttachment on every one.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Travane
{

class UIManager;

class UserInterfaceBehaviour : public hf::Component
{
    HF_COMPONENT(UserInterfaceBehaviour)

public:
    // The cached root; else the first one on this object or below it, else
    // the nearest above.
    Travane::UIManager* UIManager();

    virtual void OnAttachment() {}
    virtual void OnPostAttachment() {}

protected:
    hf::Ref<Travane::UIManager> m_UIManager;
};

} // namespace Travane
