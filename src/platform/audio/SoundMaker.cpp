/*
 * Makes queued clips by calling prepare() on them, either on a worker thread or inside pump().
 * With a worker, the queue, the held log lines and the flags are shared under lock_; wake_ tells
 * the worker to look again and idle_ tells finish() that a clip is done. No clip is made until
 * open() has run, which pump() and finish() do first.
 */
#include "platform/audio/SoundMaker.h"

#include <algorithm>
#include <chrono>

namespace hf
{

namespace
{
// Set while the worker makes a clip: where its log lines wait.
thread_local std::vector<LogLine>* tHeldLines = nullptr;
} // namespace

void audioLog(LogLevel level, std::string_view text)
{
    if (tHeldLines)
        tHeldLines->push_back({level, std::string(text)});
    else
        Log::write(level, text);
}

SoundMaker::Mode SoundMaker::nativeMode()
{
#ifdef __EMSCRIPTEN__
    return Mode::Frames;
#else
    return Mode::Worker;
#endif
}

SoundMaker::SoundMaker(Mode mode, double frameBudgetMs) : mode_(mode), budgetMs_(frameBudgetMs)
{
#ifdef __EMSCRIPTEN__
    mode_ = Mode::Frames;
#else
    if (mode_ == Mode::Worker)
        worker_ = std::thread([this] { run(); });
#endif
}

SoundMaker::~SoundMaker()
{
    {
        // stop_ changes under the lock so the worker cannot miss it between testing its condition
        // and falling asleep. Lines held from the last clip are written after the join.
        std::lock_guard hold(lock_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
    writeLog();
}

void SoundMaker::request(const AudioClipRef& clip, bool urgent)
{
    if (!clip || clip->ready())
        return;
    {
        std::lock_guard hold(lock_);
        auto queued = std::find(queue_.begin(), queue_.end(), clip);
        if (queued != queue_.end())
        {
            if (!urgent)
                return;
            // An urgent request for a clip already queued moves it to the front instead of adding
            // a second entry.
            queue_.erase(queued);
        }
        if (urgent)
            queue_.push_front(clip);
        else
            queue_.push_back(clip);
    }
    wake_.notify_one();
}

void SoundMaker::pump()
{
    open();
    writeLog();
    if (mode_ != Mode::Frames)
        return;
    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double, std::milli>(budgetMs_);
    while (!queue_.empty())
    {
        AudioClipRef clip = std::move(queue_.front());
        queue_.pop_front();
        clip->prepare();
        // The clock is read after each clip, so the last one may overrun: with a 3 ms budget and
        // clips of 2 ms, two are made.
        if (std::chrono::steady_clock::now() - start >= budget)
            break;
    }
}

std::size_t SoundMaker::waiting() const
{
    std::lock_guard hold(lock_);
    return queue_.size() + (busy_ ? 1 : 0);
}

void SoundMaker::open()
{
    {
        std::lock_guard hold(lock_);
        if (open_)
            return;
        open_ = true;
    }
    wake_.notify_all();
}

void SoundMaker::finish()
{
    // Without this, a worker that was never pumped would sleep on and the wait below would not
    // end.
    open();
    if (mode_ == Mode::Frames)
    {
        while (!queue_.empty())
            pump();
        return;
    }
    std::unique_lock hold(lock_);
    idle_.wait(hold, [this] { return queue_.empty() && !busy_; });
}

void SoundMaker::run()
{
    for (;;)
    {
        AudioClipRef clip;
        {
            std::unique_lock hold(lock_);
            wake_.wait(hold, [this] { return stop_ || (open_ && !queue_.empty()); });
            if (stop_)
                return;
            clip = std::move(queue_.front());
            queue_.pop_front();
            // Set under the same lock as the pop, or finish() could see an empty queue and return
            // while this clip is still being made.
            busy_ = true;
        }
        makeOne(clip);
        clip.reset();
        {
            std::lock_guard hold(lock_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

void SoundMaker::makeOne(const AudioClipRef& clip)
{
    std::vector<LogLine> lines;
    tHeldLines = &lines;
    clip->prepare();
    tHeldLines = nullptr;
    if (lines.empty())
        return;
    std::lock_guard hold(lock_);
    std::move(lines.begin(), lines.end(), std::back_inserter(log_));
}

void SoundMaker::writeLog()
{
    std::vector<LogLine> lines;
    {
        std::lock_guard hold(lock_);
        lines.swap(log_);
    }
    for (const LogLine& line : lines)
        Log::write(line.level, line.text);
}

} // namespace hf
