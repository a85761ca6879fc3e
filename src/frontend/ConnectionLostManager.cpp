/*
 * Polls the network on each update and uses the panel's own active state as the memory of a loss.
 * While the panel is up, update() returns early, so one loss warns once. Reconnect() is what takes
 * it down, and only when reachable() holds.
 */
#include "frontend/ConnectionLostManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/DeviceServices.h"

namespace hf
{

void ConnectionLostManager::awake()
{
    registerMethod("Reconnect", [this] { Reconnect(); });
    registerMethod("QuitApp", [this] { QuitApp(); });
}

// A runtime without device services has no network to lose.
bool ConnectionLostManager::reachable() const
{
    DeviceServices* device = runtime().service<DeviceServices>();
    return !device || device->reachability() != NetworkReachability::NotReachable;
}

bool ConnectionLostManager::panelShown() const { return internetLostUI && internetLostUI->activeSelf(); }

void ConnectionLostManager::warn()
{
    // Counted even when the source or the clip is missing and nothing is heard.
    ++warningsPlayed_;
    if (src && lostConnection)
        src->playOneShot(lostConnection);
}

void ConnectionLostManager::update()
{
    if (!internetLostUI || panelShown() || reachable())
        return;
    internetLostUI->setActive(true);
    warn();
}

void ConnectionLostManager::Reconnect()
{
    if (reachable())
    {
        if (internetLostUI)
            internetLostUI->setActive(false);
        return;
    }
    warn();
}

void ConnectionLostManager::QuitApp()
{
    if (DeviceServices* device = runtime().service<DeviceServices>())
        device->quit();
    runtime().requestQuit();
}

} // namespace hf
