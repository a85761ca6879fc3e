/*
 * Adds each frame's delta time to a total while running and shows it through writeLabel(). awake()
 * sets the starting state and registers the controls by name.
 */
#include "platform/services/StopwatchTimer.h"

#include "platform/core/Clock.h"
#include "platform/ui/Label.h"

#include <cmath>
#include <cstdio>

namespace hf
{

std::string StopwatchTimer::format(double seconds)
{
    // Negative values and NaN fail the comparison and show as 00:00; 187.9 floors to 187 and gives
    // 03:07.
    long total = seconds > 0 ? long(std::floor(seconds)) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", total / 60, total % 60);
    return buf;
}

void StopwatchTimer::awake()
{
    running_ = runOnStart;
    registerMethod("StartTimer", [this] { startTimer(); });
    registerMethod("StopTimer", [this] { stopTimer(); });
    registerMethod("ResetTimer", [this] { resetTimer(); });
    writeLabel();
}

void StopwatchTimer::resetTimer()
{
    elapsed_ = 0;
    writeLabel();
}

void StopwatchTimer::update()
{
    if (running_)
        elapsed_ += time().deltaTime();
    // Runs while stopped too, so a text set by other code is replaced.
    writeLabel();
}

void StopwatchTimer::writeLabel()
{
    if (!label)
        return;
    std::string t = format(elapsed_);
    // Only on change, so other code may copy the label's text freely.
    if (t != written_ || label->text() != t)
    {
        written_ = t;
        label->setText(t);
    }
}

} // namespace hf
