#pragma once
// When the timed sequences of an ability end, for its seconds left. A use
// never cancels an earlier sequence, so two can be pending: the ability ends
// with the earliest, and the later one ends it again.
#include <deque>

namespace hf
{

class AbilityTimer
{
public:
    void started(double now, float seconds) { ends_.push_back(now + double(seconds)); }
    void ended()
    {
        if (!ends_.empty())
            ends_.pop_front();
    }
    bool pending() const { return !ends_.empty(); }
    // Seconds to the earliest pending end; 0 with none pending.
    float secondsLeft(double now) const
    {
        if (ends_.empty())
            return 0.0f;
        const double left = ends_.front() - now;
        return left > 0.0 ? float(left) : 0.0f;
    }

private:
    std::deque<double> ends_;
};

} // namespace hf
