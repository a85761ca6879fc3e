#pragma once
// One cartridge model in a weapon (a round in a revolver's chamber, the top
// of a magazine): shows its full model or its spent case.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace hf
{
class MeshRenderer;
}

namespace Travane
{

class CartridgeObject : public hf::Component
{
    HF_COMPONENT(CartridgeObject)

public:
    // Set in the scene; either may be absent.
    std::string m_FOVProperty = "_FOV";
    // Shown while the cartridge is full.
    hf::Ref<hf::MeshRenderer> m_ObjectToDisable;
    // Shown while it is spent.
    hf::Ref<hf::MeshRenderer> m_ObjectToEnable;

    void ChangeState(bool enable);
    // On the shared materials, so it reaches every copy using them.
    void SetFOV(float fov);
    // The full model shows (true without one).
    bool IsFull() const;
};

} // namespace Travane
