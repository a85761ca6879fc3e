#pragma once
// What a control does when used: a list of calls. A call is either code
// (std::function) or an operation named on a scene object, with at most one
// argument, as a scene binds a button to a component's public operation.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace hf
{

struct UiCall
{
    Ref<GameObject> target; // every component of it that registered `method` is called
    std::string method;
    std::any argument; // empty: the event's own value, if it has one
};

template <class... Args>
class UiEvent
{
public:
    void addListener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
    // Binds the named operation of the target object; `argument` replaces the
    // event's value when given.
    void bind(GameObject& target, std::string method, std::any argument = {})
    {
        calls_.push_back({Ref<GameObject>(target), std::move(method), std::move(argument)});
    }
    void removeAllListeners()
    {
        listeners_.clear();
        calls_.clear();
    }
    size_t listenerCount() const { return listeners_.size() + calls_.size(); }

    void invoke(Args... args) const
    {
        // Copies: a listener may add or remove listeners.
        auto calls = calls_;
        auto listeners = listeners_;
        for (const auto& c : calls)
            invokeCall(c, eventValue(args...));
        for (const auto& fn : listeners)
            fn(args...);
    }

private:
    static std::any eventValue() { return {}; }
    template <class A>
    static std::any eventValue(A a)
    {
        return std::any(a);
    }
    static void invokeCall(const UiCall& call, std::any value);

    std::vector<std::function<void(Args...)>> listeners_;
    std::vector<UiCall> calls_;
};

// Logs when the target is gone or has no such operation.
void invokeUiCall(const UiCall& call, const std::any& value);

template <class... Args>
void UiEvent<Args...>::invokeCall(const UiCall& call, std::any value)
{
    invokeUiCall(call, call.argument.has_value() ? call.argument : value);
}

} // namespace hf
