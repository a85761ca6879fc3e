#pragma once
// Timed sequences: C++20 coroutines that run on the main thread and are owned
// by a component.
//
//   Sequence C_Blink()
//   {
//       co_await Wait(0.5f);        // game time; <= 0 lasts until the next frame
//       co_await NextFrame();
//       co_await EndOfFrame();      // after rendering, before destruction
//       co_await NextFixedStep();   // after the next physics step
//       co_await C_Other();         // runs another sequence to its end
//   }
//   startSequence(C_Blink(), "blink");  ...  stopSequence("blink");
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hf
{

class Component;
class Clock;
class SequenceScheduler;

enum class WakeKind
{
    NextFrame,
    Seconds,
    Realtime,
    EndOfFrame,
    FixedStep,
    Until,
};

struct SequenceTask
{
    uint64_t id = 0;
    std::string name;
    Component* owner = nullptr;
    SequenceScheduler* scheduler = nullptr;
    std::coroutine_handle<> root;
    std::coroutine_handle<> resumeAt;
    WakeKind wake = WakeKind::NextFrame;
    double wakeTime = 0;
    uint64_t armedFrame = 0;
    uint64_t armedStep = 0;
    std::function<bool()> until;
    bool finished = false;
    bool cancelled = false;
    bool running = false;
};

struct SequenceHandle
{
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Sequence
{
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter
    {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type
    {
        SequenceTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept
    {
        if (this != &o)
        {
            if (h_)
                h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    ~Sequence()
    {
        if (h_)
            h_.destroy();
    }

    // Awaiting a sequence runs it nested, in the same task.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept
    {
        h_.promise().task = parent.promise().task;
        h_.promise().continuation = parent;
        return h_;
    }
    void await_resume() const noexcept {}

    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// Awaitables. Each parks the task in its scheduler with a wake condition.
struct WakeAwaiter
{
    WakeKind kind;
    double seconds = 0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

inline WakeAwaiter Wait(float seconds)
{
    return seconds > 0.0f ? WakeAwaiter{WakeKind::Seconds, seconds, {}} : WakeAwaiter{WakeKind::NextFrame, 0, {}};
}
inline WakeAwaiter WaitRealtime(float seconds)
{
    return seconds > 0.0f ? WakeAwaiter{WakeKind::Realtime, seconds, {}} : WakeAwaiter{WakeKind::NextFrame, 0, {}};
}
inline WakeAwaiter NextFrame() { return {WakeKind::NextFrame, 0, {}}; }
inline WakeAwaiter EndOfFrame() { return {WakeKind::EndOfFrame, 0, {}}; }
inline WakeAwaiter NextFixedStep() { return {WakeKind::FixedStep, 0, {}}; }
// Checked once a frame after the updates.
inline WakeAwaiter WaitUntil(std::function<bool()> condition) { return {WakeKind::Until, 0, std::move(condition)}; }

// One per scene. Tasks are resumed in the order they were started.
class SequenceScheduler
{
public:
    explicit SequenceScheduler(const Clock& clock) : clock_(clock) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle start(Component& owner, Sequence sequence, std::string name);
    void stop(Component& owner, std::string_view name);
    void stop(SequenceHandle handle);
    void stopAll(Component& owner);
    void stopEverything();
    bool isRunning(SequenceHandle handle) const;
    size_t count() const { return tasks_.size(); }
    size_t countOwnedBy(const Component& owner) const;

    void runFramePass();
    void runEndOfFramePass();
    void runFixedStepPass();

    void arm(SequenceTask& task, const WakeAwaiter& wake, std::coroutine_handle<> at);

private:
    template <class Due>
    void runPass(Due due);
    void resume(SequenceTask& task);
    void cancel(SequenceTask& task);
    void collect();

    const Clock& clock_;
    std::vector<std::unique_ptr<SequenceTask>> tasks_;
    uint64_t nextId_ = 1;
    int passDepth_ = 0;
};

} // namespace hf
