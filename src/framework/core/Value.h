#pragma once
// An observable value (health, grounded, the equipped item). Every new value
// passes the optional filter first; change listeners hear it only when it
// differs from the previous one.
//
// Equality is exact: numbers and bools by ==, vectors component by component,
// object references by identity with two absent references equal. Types whose
// absence is not their == get their own ValueEquality.
#include "framework/core/CallbackList.h"

#include <utility>

namespace Travane
{

template <typename T>
struct ValueEquality
{
    static bool Equal(const T& a, const T& b) { return a == b; }
};

template <typename T>
class Value
{
public:
    using Filter = Delegate<T(const T& previous, const T& next)>;
    using ChangeListener = Delegate<void(const T&)>;

    Value() = default;
    explicit Value(T initialValue) : m_CurrentValue(initialValue), m_PreviousValue(std::move(initialValue)) {}

    const T& Get() const { return m_CurrentValue; }
    const T& Val() const { return m_CurrentValue; }
    const T& GetPreviousValue() const { return m_PreviousValue; }
    const T& PrevVal() const { return m_PreviousValue; }

    void AddChangeListener(ChangeListener listener) { m_Set.Add(std::move(listener)); }
    void RemoveChangeListener(const ChangeListener& listener) { m_Set.Remove(listener); }
    void SetFilter(Filter filter) { m_Filter = std::move(filter); }

    void Set(T value)
    {
        Store(std::move(value));
        if (!ValueEquality<T>::Equal(m_CurrentValue, m_PreviousValue))
            NotifyChange();
    }

    void SetAndForceUpdate(T value)
    {
        Store(std::move(value));
        NotifyChange();
    }

    void SetAndDontUpdate(T value) { Store(std::move(value)); }

    bool Is(const T& value) const { return ValueEquality<T>::Equal(m_CurrentValue, value); }

private:
    void Store(T value)
    {
        m_PreviousValue = std::move(m_CurrentValue);
        m_CurrentValue = std::move(value);
        if (m_Filter && !m_Filter.expired())
        {
            Filter filter = m_Filter;
            m_CurrentValue = filter(m_PreviousValue, m_CurrentValue);
        }
    }

    // Listeners get their own copy: one of them may set the value again.
    void NotifyChange()
    {
        auto snapshot = m_Set.Read();
        if (!snapshot || snapshot->empty())
            return;
        const T current = m_CurrentValue;
        for (const auto& listener : *snapshot)
            listener(current);
    }

    CallbackList<void(const T&)> m_Set;
    Filter m_Filter;
    T m_CurrentValue{};
    T m_PreviousValue{};
};

} // namespace Travane
