/*
 * Relights the fire from update: the first frame that finds it out stores the time, and a later
 * one lights it again once m_Pause has passed.
 */
#include "content/sandbox/world/FirePit.h"

#include "framework/core/Entity.h"
#include "framework/world/Fire.h"
#include "platform/core/Clock.h"

namespace hf::sandbox
{

void FirePit::start() { Light(); }

void FirePit::Light()
{
    if (!m_Fire)
        return;
    m_Fire->ActivateDamage(m_Keeper.get());
    m_OutSince = -1.0f;
    ++m_TimesLit;
}

void FirePit::update()
{
    if (!m_Fire || m_Fire->IsBurning())
        return;
    if (m_OutSince < 0.0f)
        m_OutSince = time().time();
    else if (time().time() - m_OutSince >= m_Pause)
        Light();
}

} // namespace hf::sandbox
