#pragma once
// The runner's process services, adapted to the runtime's service list. Each
// derives from the class it adapts as well, so modules reach it by that class:
// runtime.service<PreferencesStore>(), runtime.service<DeviceServices>().
#include "platform/core/Runtime.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/PreferencesStore.h"

namespace hf
{

// Flushes at the end of every frame and at quit, so a run killed between
// frames loses at most the current frame's changes.
class PreferencesService : public RuntimeService, public PreferencesStore
{
public:
    void endFrame() override { flush(); }
    void onQuit() override { flush(); }
};

class DeviceService : public RuntimeService, public DeviceServices
{};

} // namespace hf
