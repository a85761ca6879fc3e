#pragma once
// A stopwatch on a scene object: counts game time while running and writes
// the elapsed time to its label as minutes and seconds ("03:07"; minutes go
// on past 59, "75:03"). Stopping freezes it; resetting sets it to zero and
// keeps it running or stopped as it was.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace hf
{

class Label;

class StopwatchTimer : public Component
{
    HF_COMPONENT(StopwatchTimer)
public:
    Ref<Label> label;
    bool runOnStart = true;

    void startTimer() { running_ = true; }
    void stopTimer() { running_ = false; }
    void resetTimer();
    bool isRunning() const { return running_; }
    float elapsed() const { return float(elapsed_); }
    std::string text() const { return format(elapsed_); }

    static std::string format(double seconds);

    void awake() override;
    void update() override;

private:
    void writeLabel();
    double elapsed_ = 0;
    bool running_ = false;
    std::string written_;
};

} // namespace hf
