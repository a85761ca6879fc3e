#pragma once
// Resets the process-wide statics before every test, so a test never sees
// what an earlier one in the same process left behind. Each test executable
// installs it once with the reset its layers have.
#include <gtest/gtest.h>

namespace hf::test
{

class StaticsReset : public ::testing::EmptyTestEventListener
{
public:
    explicit StaticsReset(void (*reset)()) : reset_(reset) {}
    void OnTestStart(const ::testing::TestInfo&) override { reset_(); }

private:
    void (*reset_)();
};

// For a namespace-scope initialiser: the listener list outlives main.
inline bool installStaticsReset(void (*reset)())
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new StaticsReset(reset));
    return true;
}

} // namespace hf::test
