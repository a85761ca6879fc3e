#pragma once
// A one-shot request (equip this, drop that, deal this damage). At most one
// tryer decides; listeners hear only approved attempts, and the execution
// time is written after them when there were any.
//
// Attempt<> without a tryer succeeds; the forms with arguments fail without
// one, since nobody could have checked their arguments.
#include "framework/core/Activity.h"

namespace Travane
{

template <typename... Args>
class Attempt
{
public:
    using Tryer = Delegate<bool(const Args&...)>;
    using Listener = Delegate<void(const Args&...)>;

    void SetTryer(Tryer tryer) { m_Tryer = std::move(tryer); }
    void AddListener(Listener listener) { m_Listeners.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { m_Listeners.Remove(listener); }

    bool Try(const Args&... args)
    {
        if (m_Tryer)
        {
            // The tryer may replace itself while it runs.
            Tryer tryer = m_Tryer;
            if (!tryer(args...))
                return false;
        }
        else if constexpr (sizeof...(Args) > 0)
            return false;
        if (detail::Notify(m_Listeners, args...))
            m_LastExecutionTime = Now();
        return true;
    }

    float LastExecutionTime() const { return m_LastExecutionTime; }
    bool HasTryer() const { return bool(m_Tryer); }

private:
    Tryer m_Tryer;
    CallbackList<void(const Args&...)> m_Listeners;
    float m_LastExecutionTime = 0.0f;
};

} // namespace Travane
