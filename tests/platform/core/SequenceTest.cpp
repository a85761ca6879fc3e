/*
 * Checks when coroutine sequences and delayed invokes resume, and what stops them. Runner writes
 * each step with the frame number it ran in, so the expected logs fix the timing to the frame. The
 * fixture creates a new runner per test, and frames() drives the clock at 1/60 s.
 */
#include "platform/core/Log.h"
#include "RuntimeFixture.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{
struct Runner : Component
{
    std::vector<std::string> log;
    void mark(const std::string& s) { log.push_back(s + "@" + std::to_string(time().frameCount())); }

    Sequence C_Waits()
    {
        mark("begin");
        co_await NextFrame();
        mark("frame");
        co_await Wait(0.1f);
        mark("seconds");
        co_await Wait(0.0f);
        mark("zero");
        co_await Wait(-1.0f);
        mark("negative");
        co_await EndOfFrame();
        mark("end");
        co_await NextFixedStep();
        mark("fixed");
    }
    Sequence C_Inner()
    {
        mark("inner");
        co_await NextFrame();
        mark("inner done");
    }
    Sequence C_Outer()
    {
        co_await C_Inner();
        mark("outer done");
    }
    // The counter is reached through a pointer across suspensions, so it must outlive the
    // sequence.
    Sequence C_Forever(int* ticks)
    {
        while (true)
        {
            ++*ticks;
            co_await NextFrame();
        }
    }
};

class Sequences : public ::testing::Test, public RuntimeFixture
{
protected:
    Runner& runner = scene().createObject("r").addComponent<Runner>();
};
} // namespace

TEST_F(Sequences, WaitKinds)
{
    runner.startSequence(runner.C_Waits());
    frames(12); // 1/60 s frames: 0.1 s is six frames later
    // Starting runs the body at once, hence begin@0. Zero and negative waits still cost one frame
    // each, while EndOfFrame resumes within the same frame 9.
    EXPECT_EQ(runner.log, (std::vector<std::string>{"begin@0", "frame@1", "seconds@7", "zero@8", "negative@9", "end@9",
                                                    "fixed@10"}));
}

TEST_F(Sequences, NestedSequenceRunsToItsEnd)
{
    runner.startSequence(runner.C_Outer());
    frames(2);
    // The outer sequence resumes in the frame in which the inner one ends, with no extra frame
    // between them.
    EXPECT_EQ(runner.log, (std::vector<std::string>{"inner@0", "inner done@1", "outer done@1"}));
}

TEST_F(Sequences, StopByNameAndWithTheComponent)
{
    int a = 0, b = 0;
    runner.startSequence(runner.C_Forever(&a), "a");
    runner.startSequence(runner.C_Forever(&b), "b");
    frames(3);
    runner.stopSequence("a");
    frames(3);
    // One tick comes from starting and three from the frames before the stop. The other counter
    // goes on for three more, 1 + 3 + 3 = 7.
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 7);
    scene().destroy(runner.gameObject());
    frames(1); // destruction at the end of the frame
    EXPECT_EQ(rt.sequences().count(), 0u);
    frames(3);
    // The frame that carried out the destruction still ticked once, 7 + 1 = 8; after it nothing
    // runs.
    EXPECT_EQ(b, 8);
}

TEST_F(Sequences, DeactivationStopsSequences)
{
    int ticks = 0;
    runner.startSequence(runner.C_Forever(&ticks));
    frames(2);
    runner.gameObject().setActive(false);
    frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(runner.startSequence(runner.C_Forever(&ticks))); // refused while inactive
}

TEST_F(Sequences, GameTimeWaitsHoldAtTimeScaleZero)
{
    runner.startSequence(runner.C_Waits());
    rt.clock().setTimeScale(0.0f);
    frames(60);
    // NextFrame counts frames and so passes at time scale zero, but Wait counts game time.
    EXPECT_EQ(runner.log.size(), 2u); // begin, frame; the 0.1 s wait never ends
    rt.clock().setTimeScale(1.0f);
    frames(10);
    EXPECT_GT(runner.log.size(), 2u);
}

TEST_F(Sequences, InvokeRepeatAndCancel)
{
    int calls = 0;
    runner.registerMethod("Ping", [&] { ++calls; });
    runner.invoke("Ping", 0.5f);
    EXPECT_TRUE(runner.isInvoking("Ping"));
    // The delay of 0.5 s is 30 frames. Checking at 29 and 31 leaves room for rounding on either
    // side.
    frames(29);
    EXPECT_EQ(calls, 0);
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(runner.isInvoking("Ping"));

    runner.invokeRepeating("Ping", 0.1f, 0.1f);
    frames(31);
    // Calls fall about every six frames, at 6, 12, 18, 24 and 30, so 31 frames hold five.
    EXPECT_EQ(calls, 1 + 5);
    runner.cancelInvoke("Ping");
    frames(30);
    EXPECT_EQ(calls, 6);

    runner.invoke("Ping", 0.0f); // a zero delay waits for the next frame
    EXPECT_EQ(calls, 6);
    frames(1);
    EXPECT_EQ(calls, 7);
}

TEST_F(Sequences, InvokeOfUnknownOperationWarns)
{
    LogCapture log;
    runner.invoke("Nope", 0.1f);
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_FALSE(runner.isInvoking());
}

TEST_F(Sequences, SendMessageReachesRegisteredOperations)
{
    float got = 0;
    // any_cast needs the exact type: the sender must pass a float, as 2.5f does, because a double
    // would throw.
    runner.registerMethod("Hit", Component::Method([&](const std::any& a) { got = std::any_cast<float>(a); }));
    EXPECT_TRUE(runner.gameObject().sendMessage("Hit", 2.5f));
    EXPECT_FLOAT_EQ(got, 2.5f);
    EXPECT_FALSE(runner.gameObject().sendMessage("Miss"));
}
