#pragma once
// A pooled shot effect's short life: shown for `m_Visible` seconds each time
// its pool hands it out (a muzzle flash), and, with a speed, flying along its
// forward direction meanwhile (a tracer). Hidden, it waits for its pool to
// take it back.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{
class MeshRenderer;
}

namespace hf::sandbox
{

class ShotGlow : public Component
{
    HF_COMPONENT(ShotGlow)

public:
    float m_Visible = 0.05f;
    // Metres per second along its forward direction.
    float m_Speed = 0.0f;

    void onEnable() override;
    void update() override;

private:
    void Show(bool shown);
    float m_Age = 0.0f;
};

} // namespace hf::sandbox
