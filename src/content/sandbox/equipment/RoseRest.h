#pragma once
// Puts the compass rose back to its rest pose every frame, before the
// compass adds the turn that points it north (the part an animation would
// play in a rigged model).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf::sandbox
{

class RoseRest : public Component
{
    HF_COMPONENT(RoseRest)

public:
    Ref<Transform> m_Rose;

    void update() override;
};

} // namespace hf::sandbox
