#pragma once
// The game clock. Time is accumulated in double seconds and read as float;
// physics steps are taken by accumulation of scaled time in whole steps of
// fixedDeltaTime. In a physics-step handler deltaTime() is the step length.
#include <cstdint>

namespace hf
{

class Clock
{
public:
    float deltaTime() const { return float(inFixedStep_ ? fixedDeltaTime_ : deltaTime_); }
    float unscaledDeltaTime() const { return float(unscaledDeltaTime_); }
    float fixedDeltaTime() const { return float(fixedDeltaTime_); }
    float timeScale() const { return float(timeScale_); }
    float time() const { return float(inFixedStep_ ? fixedTime_ : time_); }
    float unscaledTime() const { return float(unscaledTime_); }
    float fixedTime() const { return float(fixedTime_); }
    double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    uint64_t frameCount() const { return frameCount_; }
    uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    float maximumDeltaTime() const { return float(maximumDeltaTime_); }

    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0 : double(scale); }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step > 1e-4f ? double(step) : 1e-4; }
    void setMaximumDeltaTime(float m) { maximumDeltaTime_ = m; }

    // Runtime side.
    void beginFrame(double unscaledDelta);
    // True while another physics step is due this frame; enters the step.
    bool beginFixedStep();
    void endFixedStep() { inFixedStep_ = false; }

private:
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    double fixedDeltaTime_ = 0.02;
    double timeScale_ = 1;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double maximumDeltaTime_ = 1.0 / 3.0;
    uint64_t frameCount_ = 0;
    uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace hf
