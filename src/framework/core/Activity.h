#pragma once
// A state that can be started and stopped (running, crouching, reloading...).
//
// One component owns the decision: it installs the start tryer (and usually a
// stop tryer); anyone may try; listeners hear only approved changes. The state
// flag changes before the listeners run, and the start or end time is written
// after them, and only when someone listened: a listener reading
// LastStartTime during a start still sees the previous start.
//
// Activity<> carries no argument; Activity<T> stores the parameter of its last
// start and hands it to its tryers.
#include "framework/core/CallbackList.h"
#include "framework/core/GameTime.h"

#include <utility>

namespace Travane
{

namespace detail
{
void WarnMissingStartTryer();

template <typename Sig, typename... Args>
bool AllApprove(const CallbackList<Sig>& tryers, const Args&... args)
{
    auto snapshot = tryers.Read();
    if (!snapshot)
        return true;
    for (const auto& tryer : *snapshot)
        if (!tryer(args...))
            return false;
    return true;
}

// Runs the listeners; true when there was at least one.
template <typename Sig, typename... Args>
bool Notify(const CallbackList<Sig>& listeners, const Args&... args)
{
    auto snapshot = listeners.Read();
    if (!snapshot || snapshot->empty())
        return false;
    for (const auto& listener : *snapshot)
        listener(args...);
    return true;
}
} // namespace detail

template <typename... T>
class Activity;

// Listener lists, times and the state flag shared by both forms.
class ActivityCore
{
public:
    using Listener = Delegate<void()>;

    float LastStartTime = 0.0f;
    float LastEndTime = 0.0f;

    bool Active() const { return m_Active; }

    void AddStartListener(Listener listener) { m_StartCallbacks.Add(std::move(listener)); }
    void RemoveStartListener(const Listener& listener) { m_StartCallbacks.Remove(listener); }
    void AddStopListener(Listener listener) { m_StopCallbacks.Add(std::move(listener)); }
    void RemoveStopListener(const Listener& listener) { m_StopCallbacks.Remove(listener); }

    void ForceStop()
    {
        if (!m_Active)
            return;
        Stopped();
    }

protected:
    void Started()
    {
        m_Active = true;
        if (detail::Notify(m_StartCallbacks))
            LastStartTime = Now();
    }

    void Stopped()
    {
        m_Active = false;
        if (detail::Notify(m_StopCallbacks))
            LastEndTime = Now();
    }

    CallbackList<void()> m_StartCallbacks;
    CallbackList<void()> m_StopCallbacks;
    bool m_Active = false;
};

template <>
class Activity<> : public ActivityCore
{
public:
    using Tryer = Delegate<bool()>;

    // Replace the whole tryer list by this one tryer (an empty one clears it).
    void SetStartTryer(Tryer tryer) { m_StartTryers.Set(std::move(tryer)); }
    void SetStopTryer(Tryer tryer) { m_StopTryers.Set(std::move(tryer)); }
    void AddStartTryer(Tryer tryer) { m_StartTryers.Add(std::move(tryer)); }
    void RemoveStartTryer(const Tryer& tryer) { m_StartTryers.Remove(tryer); }
    void AddStopTryer(Tryer tryer) { m_StopTryers.Add(std::move(tryer)); }
    void RemoveStopTryer(const Tryer& tryer) { m_StopTryers.Remove(tryer); }

    // With bypassState an active activity asks its tryers again and, when they
    // approve, repeats the start notification.
    bool TryStart(bool bypassState = false)
    {
        if (m_Active && !bypassState)
            return false;
        if (m_StartTryers.Empty())
        {
            detail::WarnMissingStartTryer();
            return false;
        }
        if (!detail::AllApprove(m_StartTryers))
            return false;
        Started();
        return true;
    }

    bool TryStop()
    {
        if (!m_Active || m_StopTryers.Empty())
            return false;
        if (!detail::AllApprove(m_StopTryers))
            return false;
        Stopped();
        return true;
    }

    void ForceStart()
    {
        if (m_Active)
            return;
        Started();
    }

private:
    CallbackList<bool()> m_StartTryers;
    CallbackList<bool()> m_StopTryers;
};

template <typename T>
class Activity<T> : public ActivityCore
{
public:
    using Tryer = Delegate<bool(const T&)>;

    void SetStartTryer(Tryer tryer) { m_StartTryers.Set(std::move(tryer)); }
    void SetStopTryer(Tryer tryer) { m_StopTryers.Set(std::move(tryer)); }
    void AddStartTryer(Tryer tryer) { m_StartTryers.Add(std::move(tryer)); }
    void RemoveStartTryer(const Tryer& tryer) { m_StartTryers.Remove(tryer); }
    void AddStopTryer(Tryer tryer) { m_StopTryers.Add(std::move(tryer)); }
    void RemoveStopTryer(const Tryer& tryer) { m_StopTryers.Remove(tryer); }

    const T& Parameter() const { return m_Parameter; }

    bool TryStart(const T& parameter)
    {
        if (m_Active)
            return false;
        if (m_StartTryers.Empty())
        {
            detail::WarnMissingStartTryer();
            return false;
        }
        if (!detail::AllApprove(m_StartTryers, parameter))
            return false;
        m_Parameter = parameter;
        Started();
        return true;
    }

    // The stop tryers are asked with the parameter of the running start.
    bool TryStop()
    {
        if (!m_Active || m_StopTryers.Empty())
            return false;
        if (!detail::AllApprove(m_StopTryers, m_Parameter))
            return false;
        Stopped();
        return true;
    }

    void ForceStart(const T& parameter)
    {
        if (m_Active)
            return;
        m_Parameter = parameter;
        Started();
    }

private:
    CallbackList<bool(const T&)> m_StartTryers;
    CallbackList<bool(const T&)> m_StopTryers;
    T m_Parameter{};
};

} // namespace Travane
