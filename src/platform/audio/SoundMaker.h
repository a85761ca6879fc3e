#pragma once
// Makes deferred clips away from the frame. Native builds make them on a
// worker thread; a build without threads (the browser) makes them on the game
// thread in pump(), a clip at a time until a few milliseconds of the frame
// are spent. Callers see the same either way: a requested clip is ready()
// some frames later. Until then the mixer plays it as silence.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace hf
{

// Logging for code that may run on the worker, where the log cannot be used:
// there the line waits for the game thread's next pump(); elsewhere it is
// written at once.
void audioLog(LogLevel level, std::string_view text);

class SoundMaker
{
public:
    enum class Mode
    {
        Worker, // a thread of its own
        Frames  // on the game thread, in pump()
    };
    // Worker, except in builds without threads.
    static Mode nativeMode();

    explicit SoundMaker(Mode mode = nativeMode(), double frameBudgetMs = 3.0);
    // Waits for a clip being made; the rest are dropped unmade.
    ~SoundMaker();
    SoundMaker(const SoundMaker&) = delete;
    SoundMaker& operator=(const SoundMaker&) = delete;

    Mode mode() const { return mode_; }
    // Queues a clip that has no samples yet; `urgent` puts it first (it has
    // started playing). A clip already queued is not queued twice.
    void request(const AudioClipRef& clip, bool urgent = false);
    // Game thread, once a frame: writes the worker's log lines; in Frames
    // mode makes clips until the budget is spent, at least one. The worker
    // starts at the first pump, so a scene's first frame has the machine's
    // time and memory to itself.
    void pump();
    // Clips waiting or being made.
    std::size_t waiting() const;
    // Returns when nothing waits, having made everything in Frames mode.
    void finish();

private:
    void open();
    void run();
    void makeOne(const AudioClipRef& clip);
    void writeLog();

    Mode mode_;
    double budgetMs_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<AudioClipRef> queue_;
    std::vector<LogLine> log_;
    bool busy_ = false;
    bool open_ = false;
    bool stop_ = false;
    std::thread worker_;
};

} // namespace hf
