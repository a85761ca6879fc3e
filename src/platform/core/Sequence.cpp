/*
 * Runs coroutine sequences on behalf of components and resumes each when its wait falls due.
 * start() wraps a coroutine in a task and runs it to its first wait; arm() records where and when
 * to resume, and the frame, end-of-frame and fixed-step passes pick the tasks that are due.
 * Finishing, failing or being stopped only sets a flag on the task. collect() later unlinks
 * flagged tasks and destroys their coroutine frames, but not while they are running.
 */
#include "platform/core/Sequence.h"

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>

namespace hf
{

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept
{
    auto& p = h.promise();
    // Returning the continuation passes control straight to the coroutine waiting on this one,
    // without deepening the stack. A sequence with no continuation marks its task finished, and
    // the no-op handle returns control to resume().
    if (p.continuation)
        return p.continuation;
    if (p.task)
        p.task->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception()
{
    try
    {
        // Rethrown only to learn the type, so that what() can be logged when there is one.
        throw;
    }
    catch (const std::exception& e)
    {
        Log::error(std::string("timed sequence '") + (task ? task->name : "") + "' failed: " + e.what());
    }
    catch (...)
    {
        Log::error("timed sequence '" + (task ? task->name : std::string()) + "' failed");
    }
    // Makes later passes skip the task and lets collect() remove it.
    if (task)
        task->cancelled = true;
}

void WakeAwaiter::await_suspend(Sequence::Handle h)
{
    SequenceTask* task = h.promise().task;
    // The handle is that of the coroutine doing the waiting, which may be nested, so resumption
    // continues there and not at the root.
    task->scheduler->arm(*task, *this, h);
}

SequenceScheduler::~SequenceScheduler() { stopEverything(); }

void SequenceScheduler::arm(SequenceTask& task, const WakeAwaiter& wake, std::coroutine_handle<> at)
{
    task.resumeAt = at;
    task.wake = wake.kind;
    // These stamps let the passes tell a wait armed in the current frame or step from an older
    // one.
    task.armedFrame = clock_.frameCount();
    task.armedStep = clock_.fixedStepCount();
    // Stored as an absolute time: a 0.5 second wait armed at 10.0 is due at 10.5.
    if (wake.kind == WakeKind::Seconds)
        task.wakeTime = clock_.timeAsDouble() + wake.seconds;
    else if (wake.kind == WakeKind::Realtime)
        task.wakeTime = clock_.unscaledTimeAsDouble() + wake.seconds;
    task.until = wake.until;
}

SequenceHandle SequenceScheduler::start(Component& owner, Sequence sequence, std::string name)
{
    Sequence::Handle h = sequence.release();
    if (!h)
        return {};
    auto task = std::make_unique<SequenceTask>();
    task->id = nextId_++;
    task->name = std::move(name);
    task->owner = &owner;
    task->scheduler = this;
    task->root = h;
    task->resumeAt = h;
    // Must be set before the first resume, because a wait reaches the scheduler through the
    // promise's task.
    h.promise().task = task.get();
    SequenceTask& ref = *task;
    tasks_.push_back(std::move(task));
    // Taken before the sequence runs, since it may finish within this call and collect() would
    // then free the task.
    SequenceHandle handle{ref.id};
    resume(ref);
    // When started from inside another sequence, the cleanup is left to an outer call.
    if (passDepth_ == 0)
        collect();
    return handle;
}

void SequenceScheduler::resume(SequenceTask& task)
{
    // The flag protects this task's frame from collect() while it is on the stack. The depth
    // counts nested starts, so it reads 2 while a sequence started by another runs its first part.
    task.running = true;
    ++passDepth_;
    task.resumeAt.resume();
    --passDepth_;
    task.running = false;
}

// Only flags the task, because a sequence may stop itself. It then runs on to its next suspension
// and is not resumed by a later pass.
void SequenceScheduler::cancel(SequenceTask& task) { task.cancelled = true; }

void SequenceScheduler::stop(Component& owner, std::string_view name)
{
    for (auto& t : tasks_)
        if (t->owner == &owner && t->name == name)
            cancel(*t);
    if (passDepth_ == 0)
        collect();
}

void SequenceScheduler::stop(SequenceHandle handle)
{
    for (auto& t : tasks_)
        if (t->id == handle.id)
            cancel(*t);
    if (passDepth_ == 0)
        collect();
}

void SequenceScheduler::stopAll(Component& owner)
{
    for (auto& t : tasks_)
        if (t->owner == &owner)
            cancel(*t);
    if (passDepth_ == 0)
        collect();
}

void SequenceScheduler::stopEverything()
{
    for (auto& t : tasks_)
        cancel(*t);
    // Called at any depth, since collect() itself passes over running tasks.
    collect();
}

bool SequenceScheduler::isRunning(SequenceHandle handle) const
{
    for (auto& t : tasks_)
        if (t->id == handle.id)
            return !t->finished && !t->cancelled;
    // Collected tasks are no longer listed, so the handle of an ended sequence gives false.
    return false;
}

size_t SequenceScheduler::countOwnedBy(const Component& owner) const
{
    return size_t(std::count_if(tasks_.begin(), tasks_.end(),
                                [&](auto& t) { return t->owner == &owner && !t->finished && !t->cancelled; }));
}

template <class Due>
void SequenceScheduler::runPass(Due due)
{
    // Tasks started during the pass wait for the next one: iterate the ids
    // that existed when it began.
    size_t count = tasks_.size();
    for (size_t i = 0; i < count && i < tasks_.size(); ++i)
    {
        SequenceTask& t = *tasks_[i];
        // Resuming a coroutine that is already running is undefined behaviour, hence the test of
        // `running`.
        if (t.finished || t.cancelled || t.running || !due(t))
            continue;
        resume(t);
    }
    collect();
}

void SequenceScheduler::runFramePass()
{
    const uint64_t frame = clock_.frameCount();
    // The tolerance keeps a wait of k frames from slipping a frame to rounding.
    const double now = clock_.timeAsDouble() + 1e-6;
    // With the tolerance, a wait due at 10.5 is met by a clock reading 10.4999999, which counts as
    // 10.5000009.
    const double realNow = clock_.unscaledTimeAsDouble() + 1e-6;
    runPass([&](SequenceTask& t) {
        switch (t.wake)
        {
        case WakeKind::NextFrame: return t.armedFrame < frame;
        // The frame test makes even a wait of zero seconds last until a later frame.
        case WakeKind::Seconds: return t.armedFrame < frame && now >= t.wakeTime;
        case WakeKind::Realtime: return t.armedFrame < frame && realNow >= t.wakeTime;
        // There is no frame test here, so the condition may be met in the same frame it was armed.
        // An empty condition is due at once.
        case WakeKind::Until: return t.until ? t.until() : true;
        default: return false;
        }
    });
}

void SequenceScheduler::runEndOfFramePass()
{
    // No stamp is needed: a pass visits each task once, so one that waits for the end of the frame
    // again is not resumed until the next pass.
    runPass([](SequenceTask& t) { return t.wake == WakeKind::EndOfFrame; });
}

void SequenceScheduler::runFixedStepPass()
{
    const uint64_t step = clock_.fixedStepCount();
    // A wait armed when the step count is 7 is due once it reads 8.
    runPass([&](SequenceTask& t) { return t.wake == WakeKind::FixedStep && t.armedStep < step; });
}

void SequenceScheduler::collect()
{
    // Unlink first, destroy after: a frame's local destructors may stop or
    // start other sequences.
    std::vector<std::unique_ptr<SequenceTask>> dead;
    // Moving tasks out leaves null slots for the erase below. A flagged task that is still running
    // stays for a later call.
    for (auto& t : tasks_)
        if ((t->finished || t->cancelled) && !t->running)
            dead.push_back(std::move(t));
    if (dead.empty())
        return;
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), nullptr), tasks_.end());
    // A finished sequence is still suspended at its final point, so its frame needs this explicit
    // destroy as much as a cancelled one.
    for (auto& t : dead)
        if (t->root)
            t->root.destroy();
}

} // namespace hf
