#pragma once
// Keeps the sandbox's fire pit burning: lights its fire on start for the
// pit's own entity (so it hurts what stands in it) and relights it m_Pause
// seconds after each time it has gone out.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Travane
{
class Entity;
class Fire;
} // namespace Travane

namespace hf::sandbox
{

class FirePit : public Component
{
    HF_COMPONENT(FirePit)

public:
    // Set in the scene.
    Ref<Travane::Fire> m_Fire;
    Ref<Travane::Entity> m_Keeper;
    float m_Pause = 1.5f;

    int TimesLit() const { return m_TimesLit; }

    void start() override;
    void update() override;

private:
    void Light();

    float m_OutSince = -1.0f;
    int m_TimesLit = 0;
};

} // namespace hf::sandbox
