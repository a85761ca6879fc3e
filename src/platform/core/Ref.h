#pragma once
// Weak handles. Every scene object and component owns a liveness record; a
// Ref holds the target's address and a counted reference to that record, so
// it tests as absent the moment the target is destroyed (not only once its
// memory goes away at the end of the frame). Single-threaded: the counts are
// plain integers, touched only on the main thread.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace hf
{

class Liveness
{
public:
    static Liveness* create() { return new Liveness(); }
    void retain() { ++refs_; }
    void release()
    {
        if (--refs_ == 0)
            delete this;
    }
    bool alive() const { return alive_; }
    void kill() { alive_ = false; }

private:
    Liveness() = default;
    uint32_t refs_ = 1;
    bool alive_ = true;
};

// Owner side: created alive, killed on destruction, released with the owner.
class LifeToken
{
public:
    LifeToken() : p_(Liveness::create()) {}
    ~LifeToken()
    {
        p_->kill();
        p_->release();
    }
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;
    Liveness* get() const { return p_; }
    void kill() { p_->kill(); }
    bool alive() const { return p_->alive(); }

private:
    Liveness* p_;
};

template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { retain(); }
    Ref(Ref&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)), life_(std::exchange(o.life_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_)
    {
        retain();
    }
    ~Ref() { release(); }

    Ref& operator=(const Ref& o)
    {
        if (this != &o)
        {
            release();
            ptr_ = o.ptr_;
            life_ = o.life_;
            retain();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept
    {
        if (this != &o)
        {
            release();
            ptr_ = std::exchange(o.ptr_, nullptr);
            life_ = std::exchange(o.life_, nullptr);
        }
        return *this;
    }

    bool valid() const { return life_ && life_->alive(); }
    explicit operator bool() const { return valid(); }
    T* get() const { return valid() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Two absent handles are equal; otherwise equal when they name the same target.
    template <class U>
    bool operator==(const Ref<U>& o) const
    {
        return get() == o.get();
    }
    bool operator==(std::nullptr_t) const { return !valid(); }

    template <class U>
    Ref<U> as() const
    {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    template <class U>
    friend class Ref;

    void reset(T* target)
    {
        if (!target)
            return;
        ptr_ = target;
        life_ = target->liveness();
        retain();
    }
    void retain()
    {
        if (life_)
            life_->retain();
    }
    void release()
    {
        if (life_)
            life_->release();
        life_ = nullptr;
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
    Liveness* life_ = nullptr;
};

} // namespace hf
