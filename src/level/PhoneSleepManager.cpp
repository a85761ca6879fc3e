/*
 * Sets the sleep timeout at start and hands it back at quit; a runtime without DeviceServices
 * skips both.
 */
#include "level/PhoneSleepManager.h"

#include "platform/core/Runtime.h"
#include "platform/services/DeviceServices.h"

namespace hf
{

void PhoneSleepManager::start()
{
    if (auto* device = runtime().service<DeviceServices>())
        device->setSleepTimeout(SleepTimeout::NeverSleep);
}

void PhoneSleepManager::onApplicationQuit()
{
    if (auto* device = runtime().service<DeviceServices>())
        device->setSleepTimeout(SleepTimeout::SystemSetting);
}

} // namespace hf
