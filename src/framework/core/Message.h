#pragma once
// A broadcast with zero to three arguments (death, respawn, a fall impact).
// Only the argument-free form records when it was last delivered; the time is
// written before the listeners run, so they already see it.
#include "framework/core/Activity.h"

namespace Travane
{

template <typename... Args>
class Message
{
    static_assert(sizeof...(Args) <= 3, "messages carry at most three arguments");

public:
    using Listener = Delegate<void(const Args&...)>;

    void AddListener(Listener listener) { m_Callbacks.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { m_Callbacks.Remove(listener); }
    bool HasListeners() const { return !m_Callbacks.Empty(); }

    void Send(const Args&... args) { detail::Notify(m_Callbacks, args...); }

private:
    CallbackList<void(const Args&...)> m_Callbacks;
};

template <>
class Message<>
{
public:
    using Listener = Delegate<void()>;

    void AddListener(Listener listener) { m_Callbacks.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { m_Callbacks.Remove(listener); }
    bool HasListeners() const { return !m_Callbacks.Empty(); }

    void Send()
    {
        if (m_Callbacks.Empty())
            return;
        m_CallTime = Now();
        detail::Notify(m_Callbacks);
    }

    float LastCallTime() const { return m_CallTime; }

private:
    CallbackList<void()> m_Callbacks;
    float m_CallTime = 0.0f;
};

} // namespace Travane
