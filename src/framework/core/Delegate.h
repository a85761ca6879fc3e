#pragma once
// Callbacks with an identity, so that a list can find and remove the one a
// component added earlier.
//
// A delegate is either bound (a target object and one of its methods) or free
// (any callable plus a token chosen by whoever registers it). Two bound
// delegates are equal when target and method are the same; two free ones when
// their tokens are the same. Bound delegates need no allocation.
//
// Ownership: a delegate never owns its target. Components remove what they
// added when they are disabled or destroyed; should one forget, a delegate
// bound to a scene object (anything with a liveness record) expires with it
// and is skipped instead of calling into a destroyed object: an expired
// listener does nothing, an expired tryer refuses.
#include "platform/core/Ref.h"

#include <concepts>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace Travane
{

template <typename Sig>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)>
{
public:
    Delegate() = default;

    // The target is stored as the class that declares the method, so a
    // listener added through a derived pointer is found through a base one.
    template <typename T, typename C, typename MR, typename... MArgs>
    requires std::is_base_of_v<C, T> Delegate(T* target, MR (C::*method)(MArgs...))
    {
        bindMember(static_cast<C*>(target), method);
    }

    template <typename T, typename C, typename MR, typename... MArgs>
    requires std::is_base_of_v<C, T> Delegate(const T* target, MR (C::*method)(MArgs...) const)
    {
        bindMember(static_cast<const C*>(target), method);
    }

    // A free callable; `token` is its identity for removal.
    template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                      !std::is_member_pointer_v<std::decay_t<F>>>>
    Delegate(const void* token, F&& fn) : target_(token), invoke_(&invokeFunction)
    {
        function_ = std::forward<F>(fn);
    }

    R operator()(Args... args) const
    {
        if (expired())
        {
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return invoke_(*this, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    // The scene object behind a bound delegate was destroyed.
    bool expired() const { return life_.get() && !life_.get()->alive(); }

    bool operator==(const Delegate& o) const
    {
        return target_ == o.target_ && invoke_ == o.invoke_ && std::memcmp(method_, o.method_, sizeof(method_)) == 0;
    }

    const void* target() const { return target_; }

private:
    using Invoker = R (*)(const Delegate&, Args&&...);

    template <typename T, typename M>
    void bindMember(T* target, M method)
    {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer too large");
        target_ = target;
        if constexpr (requires {
                          {
                              target->liveness()
                              } -> std::convertible_to<hf::Liveness*>;
                      })
            life_ = LifeHold(target->liveness());
        std::memcpy(method_, &method, sizeof(M));
        invoke_ = &invokeMember<T, M>;
    }

    template <typename T, typename M>
    static R invokeMember(const Delegate& d, Args&&... args)
    {
        M method;
        std::memcpy(&method, d.method_, sizeof(M));
        T* target = static_cast<T*>(const_cast<void*>(d.target_));
        if constexpr (std::is_void_v<R>)
            (target->*method)(std::forward<Args>(args)...);
        else
            return (target->*method)(std::forward<Args>(args)...);
    }

    static R invokeFunction(const Delegate& d, Args&&... args)
    {
        if constexpr (std::is_void_v<R>)
            d.function_(std::forward<Args>(args)...);
        else
            return d.function_(std::forward<Args>(args)...);
    }

    // Counted hold on a target's liveness record; copies share it.
    class LifeHold
    {
    public:
        LifeHold() = default;
        explicit LifeHold(hf::Liveness* life) : life_(life) { retain(); }
        LifeHold(const LifeHold& o) : life_(o.life_) { retain(); }
        LifeHold(LifeHold&& o) noexcept : life_(std::exchange(o.life_, nullptr)) {}
        LifeHold& operator=(LifeHold o) noexcept
        {
            std::swap(life_, o.life_);
            return *this;
        }
        ~LifeHold()
        {
            if (life_)
                life_->release();
        }
        hf::Liveness* get() const { return life_; }

    private:
        void retain()
        {
            if (life_)
                life_->retain();
        }
        hf::Liveness* life_ = nullptr;
    };

    const void* target_ = nullptr;
    LifeHold life_;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    Invoker invoke_ = nullptr;
    std::function<R(Args...)> function_;
};

} // namespace Travane
