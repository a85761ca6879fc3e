/*
 * Pins down the rules of the four event primitives: activities that start and stop, attempts,
 * messages and observed values. They all keep lists of callbacks, so the first tests cover what
 * the lists share: how an entry is identified, which one a removal takes, and what happens when a
 * list changes while it is being run. Later tests cover who is asked, who is told, and in which
 * order state, time and listeners are updated. Tests that compare times set the clock by hand.
 * Free callables are registered with the address of a local token, which serves as their identity.
 */
#include "framework/core/Activity.h"
#include "framework/core/Attempt.h"
#include "framework/core/Message.h"
#include "framework/core/Value.h"

#include "framework/TestClock.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Travane;

namespace
{

// Compared in full with the last captured log line, so the two texts must match character for
// character.
const char* kMissingTryer = "[Activity] - You tried to start an activity which has no tryer (if no one checks if "
                            "the activity can start, it won't start).";

// A component-like listener that records what it heard.
struct Recorder
{
    // Recorders in a test share one vector, so it shows the order of calls across all of them.
    std::vector<std::string>* trace;
    std::string name;
    bool approve = true;

    void On_Event() { trace->push_back(name); }
    bool Try_Event()
    {
        // The question mark tells being asked from being notified: "r?" is a tryer call and "r" an
        // event.
        trace->push_back(name + "?");
        return approve;
    }
    // This overload makes the method name ambiguous on purpose of the callback's target type. It
    // leaves no trace, so the "?" entries in the tests also prove that the non-const version was
    // bound.
    bool Try_Event() const { return approve; }
};

// The base adds 1 and the derived class adds 10, so the total shows which body ran.
struct Base
{
    int calls = 0;
    virtual ~Base() = default;
    virtual void On_Virtual() { ++calls; }
};
struct Derived : Base
{
    void On_Virtual() override { calls += 10; }
};

using fwtest::ClockFixture;

} // namespace

// ---------------------------------------------------------------- callback lists

TEST(CallbackListTest, RemoveTakesMostRecentEqualEntryAndIgnoresUnknown)
{
    std::vector<std::string> trace;
    Recorder a{&trace, "a"}, b{&trace, "b"};
    Message<> m;
    m.AddListener({&a, &Recorder::On_Event});
    m.AddListener({&b, &Recorder::On_Event});
    m.AddListener({&a, &Recorder::On_Event});
    m.Send();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a"}));

    trace.clear();
    // Two equal entries for a exist. Taking the later one leaves a, b; taking the earlier one
    // would leave b, a.
    m.RemoveListener({&a, &Recorder::On_Event});
    Recorder stranger{&trace, "x"};
    // This recorder was never added, so the removal finds no match and must leave the list as it
    // is.
    m.RemoveListener({&stranger, &Recorder::On_Event});
    m.Send();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b"}));
}

TEST(CallbackListTest, BoundCallbacksAreIdentifiedByTargetAndMethod)
{
    Derived d, other;
    Message<> m;
    // Registered through the derived pointer, removed through a base pointer.
    m.AddListener({&d, &Base::On_Virtual});
    m.AddListener({&other, &Base::On_Virtual});
    m.Send();
    EXPECT_EQ(d.calls, 10) << "virtual dispatch";
    Base* asBase = &d;
    // A new callback is built here from a base pointer. It equals the registered one because the
    // object and the method are the same, whatever the pointer's type was at registration.
    m.RemoveListener({asBase, &Base::On_Virtual});
    m.Send();
    EXPECT_EQ(d.calls, 10);
    EXPECT_EQ(other.calls, 20) << "same method on another object stays";
}

TEST(CallbackListTest, FreeCallablesAreIdentifiedByToken)
{
    int first = 0, second = 0;
    int tokenA = 0, tokenB = 0;
    Message<int> m;
    m.AddListener({&tokenA, [&](int v) { first += v; }});
    m.AddListener({&tokenB, [&](int v) { second += v; }});
    // The lambda passed here is unrelated to the registered one. Callables cannot be compared with
    // each other, so the token's address alone decides which entry goes.
    m.RemoveListener({&tokenA, [](int) {}});
    m.Send(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 3);
}

// Every list kind reads its entries once per notification.
TEST(CallbackListTest, ListIsReadOncePerNotification)
{
    std::vector<std::string> trace;
    Activity<> act;
    Recorder late{&trace, "late"};
    Recorder victim{&trace, "victim"};
    int token = 0;

    // The tryer adds another tryer while the list is being asked. The addition is not asked in
    // this pass, which is why "late?" is missing from the first trace.
    act.SetStartTryer({&token, [&] {
                           trace.push_back("tryer");
                           act.AddStartTryer({&late, &Recorder::Try_Event});
                           return true;
                       }});
    act.AddStartListener({&token, [&] {
                              trace.push_back("first");
                              act.AddStartListener({&late, &Recorder::On_Event});
                              // The victim is removed before its turn but still hears this start,
                              // because the entries had already been read.
                              act.RemoveStartListener({&victim, &Recorder::On_Event});
                          }});
    act.AddStartListener({&victim, &Recorder::On_Event});

    ASSERT_TRUE(act.TryStart());
    EXPECT_EQ(trace, (std::vector<std::string>{"tryer", "first", "victim"}));

    trace.clear();
    // The activity is still active, so a restart needs the bypass. This pass again appends a late
    // tryer and a late listener, and again neither new entry is called, so each "late" shows up
    // once.
    ASSERT_TRUE(act.TryStart(true));
    // The tryer added during the first start is asked now; the removed listener is gone.
    EXPECT_EQ(trace, (std::vector<std::string>{"tryer", "late?", "first", "late"}));
}

TEST(CallbackListTest, ValueListenersReadOnceWhileRemovingThemselves)
{
    Value<int> v;
    int calls = 0;
    int token = 0;
    // The listener removes itself by token, one entry per call. With two equal entries, two calls
    // are needed to empty the list.
    Value<int>::ChangeListener self{&token, [&](const int&) {
                                        ++calls;
                                        v.RemoveChangeListener({&token, [](const int&) {}});
                                    }};
    v.AddChangeListener(self);
    v.AddChangeListener(self);
    v.Set(1); // both entries were read before the first removal
    EXPECT_EQ(calls, 2);
    // Both entries are gone by now, so the count stays at 2.
    v.Set(2);
    EXPECT_EQ(calls, 2);
}

// ---------------------------------------------------------------- activities

TEST_F(ClockFixture, TryStartOnActiveAsksNobodyUnlessBypassed)
{
    std::vector<std::string> trace;
    Recorder r{&trace, "r"};
    Activity<> act;
    act.SetStartTryer({&r, &Recorder::Try_Event});
    act.AddStartListener({&r, &Recorder::On_Event});

    ASSERT_TRUE(act.TryStart());
    trace.clear();
    // An active activity fails this call before any tryer is asked, so the trace stays empty.
    EXPECT_FALSE(act.TryStart());
    EXPECT_TRUE(trace.empty());

    // The argument skips only the check for being active. Tryers are still asked and can refuse,
    // as the second half shows.
    EXPECT_TRUE(act.TryStart(true));
    EXPECT_EQ(trace, (std::vector<std::string>{"r?", "r"}));
    EXPECT_TRUE(act.Active());

    r.approve = false;
    trace.clear();
    EXPECT_FALSE(act.TryStart(true));
    EXPECT_EQ(trace, (std::vector<std::string>{"r?"}));
    EXPECT_TRUE(act.Active()) << "a refused restart leaves the activity running";
}

TEST_F(ClockFixture, TryStartWithoutTryerWarnsEveryTime)
{
    hf::LogCapture log;
    Activity<> act;
    EXPECT_FALSE(act.TryStart());
    // The second call must warn again; the warning is not limited to the first failure.
    EXPECT_FALSE(act.TryStart());
    EXPECT_FALSE(act.Active());
    EXPECT_EQ(log.warnings(), 2);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().text, kMissingTryer);

    // The form with a parameter has the same rule and adds the third warning.
    Activity<int> withParameter;
    EXPECT_FALSE(withParameter.TryStart(4));
    EXPECT_EQ(log.warnings(), 3);
}

TEST_F(ClockFixture, StopNeedsAStopTryerButForceStopDoesNot)
{
    hf::LogCapture log;
    Activity<> act;
    // A forced start asks nobody, so it works without a tryer and without a warning.
    act.ForceStart();
    // A missing stop tryer also means refusal, but unlike a missing start tryer it logs nothing.
    EXPECT_FALSE(act.TryStop());
    EXPECT_TRUE(act.Active());
    EXPECT_EQ(log.warnings(), 0);
    act.ForceStop();
    EXPECT_FALSE(act.Active());
    EXPECT_FALSE(act.TryStop()) << "not active";
}

TEST_F(ClockFixture, FirstRefusalEndsTheAsking)
{
    std::vector<std::string> trace;
    Recorder no{&trace, "no", false}, yes{&trace, "yes"};
    Activity<> act;
    // Tryers are asked in the order they were added, up to the first refusal. With the refusing
    // one first, the other is not reached.
    act.AddStartTryer({&no, &Recorder::Try_Event});
    act.AddStartTryer({&yes, &Recorder::Try_Event});
    EXPECT_FALSE(act.TryStart());
    EXPECT_EQ(trace, (std::vector<std::string>{"no?"}));

    act.ForceStart();
    // Here the approving tryer comes first, so both are asked and the second one's refusal still
    // decides.
    act.AddStopTryer({&yes, &Recorder::Try_Event});
    act.AddStopTryer({&no, &Recorder::Try_Event});
    trace.clear();
    EXPECT_FALSE(act.TryStop());
    EXPECT_EQ(trace, (std::vector<std::string>{"yes?", "no?"}));
    EXPECT_TRUE(act.Active());
}

TEST_F(ClockFixture, SetTryerReplacesTheWholeList)
{
    std::vector<std::string> trace;
    Recorder a{&trace, "a"}, b{&trace, "b"};
    Activity<> act;
    act.AddStartTryer({&a, &Recorder::Try_Event});
    act.AddStartTryer({&a, &Recorder::Try_Event});
    // Both entries for a are dropped, not just the latest, so only b is asked.
    act.SetStartTryer({&b, &Recorder::Try_Event});
    EXPECT_TRUE(act.TryStart());
    EXPECT_EQ(trace, (std::vector<std::string>{"b?"}));

    hf::LogCapture log;
    act.ForceStop();
    // Setting an empty callback leaves the activity without a tryer: the start is refused and the
    // warning is logged.
    act.SetStartTryer({});
    EXPECT_FALSE(act.TryStart());
    EXPECT_EQ(log.warnings(), 1);
}

TEST_F(ClockFixture, TimesAreWrittenAfterListenersAndOnlyWithListeners)
{
    Activity<> act;
    int token = 0;
    act.SetStartTryer({&token, [] { return true; }});
    act.SetStopTryer({&token, [] { return true; }});

    // The clock reads 2, but without listeners neither the normal nor the forced calls write a
    // time, so both stay at 0.
    setNow(2.0f);
    ASSERT_TRUE(act.TryStart());
    ASSERT_TRUE(act.TryStop());
    act.ForceStart();
    act.ForceStop();
    EXPECT_EQ(act.LastStartTime, 0.0f);
    EXPECT_EQ(act.LastEndTime, 0.0f);

    // What a listener can read during its own call, kept so that it can be compared with the
    // values left afterwards.
    struct Seen
    {
        bool active;
        float lastStart;
        float lastEnd;
    };
    std::vector<Seen> seen;
    // The active flag has already changed when a listener runs, but the time is written after the
    // listeners. A listener can therefore still read when the previous start or end took place.
    act.AddStartListener({&token, [&] { seen.push_back({act.Active(), act.LastStartTime, act.LastEndTime}); }});
    act.AddStopListener({&token, [&] { seen.push_back({act.Active(), act.LastStartTime, act.LastEndTime}); }});

    setNow(3.0f);
    ASSERT_TRUE(act.TryStart());
    setNow(4.0f);
    ASSERT_TRUE(act.TryStop());
    setNow(5.0f);
    // During this start the listener reads 3, the earlier start; afterwards the time is 5. Forced
    // starts write the time too, as long as there is a listener.
    act.ForceStart();

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].active);
    EXPECT_EQ(seen[0].lastStart, 0.0f) << "listener sees the previous start";
    EXPECT_FALSE(seen[1].active);
    EXPECT_EQ(seen[1].lastStart, 3.0f);
    EXPECT_EQ(seen[1].lastEnd, 0.0f);
    EXPECT_EQ(seen[2].lastStart, 3.0f);
    EXPECT_EQ(act.LastStartTime, 5.0f);
    EXPECT_EQ(act.LastEndTime, 4.0f);
}

TEST_F(ClockFixture, ForceStartAndStopAreIdempotent)
{
    int starts = 0, stops = 0, token = 0;
    Activity<> act;
    act.AddStartListener({&token, [&] { ++starts; }});
    act.AddStopListener({&token, [&] { ++stops; }});
    act.ForceStart();
    // Forcing a state that already holds is no change, so listeners are not called again.
    act.ForceStart();
    act.ForceStop();
    act.ForceStop();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 1);
}

TEST_F(ClockFixture, ParameterisedActivityHandsItsParameterOn)
{
    std::vector<int> asked;
    int token = 0;
    Activity<int> act;
    act.SetStartTryer({&token, [&](const int& p) {
                           asked.push_back(p);
                           return p > 0;
                       }});
    act.SetStopTryer({&token, [&](const int& p) {
                          // Stop requests are recorded negated, so -7 in the result means the stop
                          // tryer received the stored parameter 7.
                          asked.push_back(-p);
                          return true;
                      }});

    EXPECT_FALSE(act.TryStart(-1));
    EXPECT_EQ(act.Parameter(), 0) << "a refused start stores nothing";
    EXPECT_TRUE(act.TryStart(7));
    EXPECT_FALSE(act.TryStart(8)) << "no bypass for the parameterised form";
    EXPECT_TRUE(act.TryStop());
    EXPECT_EQ(act.Parameter(), 7) << "the parameter stays after a stop";
    // A forced start stores its parameter without asking, so 9 does not appear in the list of
    // asked values. Neither does 8, which was refused because the activity was already active.
    act.ForceStart(9);
    EXPECT_EQ(act.Parameter(), 9);
    EXPECT_EQ(asked, (std::vector<int>{-1, 7, -7}));
}

// A failing callback reaches the caller; the state change made before it stays.
TEST_F(ClockFixture, ThrowingListenerPropagatesAndStopsTheRest)
{
    int later = 0, token = 0, other = 0;
    Activity<> act;
    act.SetStartTryer({&token, [] { return true; }});
    // The flag is set before the listeners run, so it survives the exception. The second listener
    // and the writing of the time come later and are skipped.
    act.AddStartListener({&token, [] { throw std::runtime_error("boom"); }});
    act.AddStartListener({&other, [&] { ++later; }});
    setNow(1.0f);
    EXPECT_THROW(act.TryStart(), std::runtime_error);
    EXPECT_TRUE(act.Active());
    EXPECT_EQ(later, 0);
    EXPECT_EQ(act.LastStartTime, 0.0f);
}

// ---------------------------------------------------------------- attempts

TEST_F(ClockFixture, AttemptsWithoutTryer)
{
    int heard = 0, token = 0;
    Attempt<> plain;
    Attempt<int> one;
    Attempt<int, bool> two;
    plain.AddListener({&token, [&] { ++heard; }});
    one.AddListener({&token, [&](const int&) { ++heard; }});
    two.AddListener({&token, [&](const int&, const bool&) { ++heard; }});

    setNow(1.5f);
    // Without a tryer, an attempt with no arguments succeeds, while those with one or two
    // arguments fail. Only the first reaches its listener, which gives one call and one written
    // time.
    EXPECT_TRUE(plain.Try());
    EXPECT_FALSE(one.Try(1));
    EXPECT_FALSE(two.Try(1, true));
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(plain.LastExecutionTime(), 1.5f);
    EXPECT_EQ(one.LastExecutionTime(), 0.0f);
}

TEST_F(ClockFixture, AttemptTryerDecidesAndListenersGetTheArguments)
{
    int token = 0;
    std::vector<std::pair<int, bool>> heard;
    Attempt<int, bool> equip;
    // An id of 0 is refused, so the first try reaches no listener and leaves the time at 0.
    equip.SetTryer({&token, [](const int& id, const bool&) { return id != 0; }});
    equip.AddListener({&token, [&](const int& id, const bool& instantly) { heard.push_back({id, instantly}); }});

    setNow(2.0f);
    EXPECT_FALSE(equip.Try(0, false));
    EXPECT_EQ(equip.LastExecutionTime(), 0.0f);
    EXPECT_TRUE(equip.Try(5, true));
    EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{5, true}}));
    EXPECT_EQ(equip.LastExecutionTime(), 2.0f);

    Attempt<int> silent;
    // Success does not depend on listeners, but the time does.
    silent.SetTryer({&token, [](const int&) { return true; }});
    setNow(3.0f);
    EXPECT_TRUE(silent.Try(1));
    EXPECT_EQ(silent.LastExecutionTime(), 0.0f) << "no listeners, no time";
}

// ---------------------------------------------------------------- messages

TEST_F(ClockFixture, MessageTimeOnlyWithListenersAndBeforeThem)
{
    Message<> death;
    setNow(1.0f);
    death.Send();
    EXPECT_EQ(death.LastCallTime(), 0.0f);

    // Starts at a value the clock never has here, so a listener that did not run would fail the
    // check.
    float seen = -1.0f;
    int token = 0;
    // The time is written before the listeners run, so they read the current call's time.
    // Activities do it the other way round.
    death.AddListener({&token, [&] { seen = death.LastCallTime(); }});
    setNow(2.5f);
    death.Send();
    EXPECT_EQ(seen, 2.5f);
}

TEST(MessageTest, ArgumentsReachListenersInOrder)
{
    std::vector<std::string> trace;
    int t1 = 0, t2 = 0;
    Message<int, float, std::string> m;
    m.AddListener({&t1, [&](const int& a, const float& b, const std::string& c) {
                       // The float 2.0 is printed as an int, so 4, 2 and "x" join up as "42x".
                       trace.push_back("1:" + std::to_string(a) + std::to_string(int(b)) + c);
                   }});
    m.AddListener(
        {&t2, [&](const int& a, const float&, const std::string&) { trace.push_back("2:" + std::to_string(a)); }});
    m.Send(4, 2.0f, "x");
    EXPECT_EQ(trace, (std::vector<std::string>{"1:42x", "2:4"}));
}

// ---------------------------------------------------------------- values

TEST(ValueTest, InitialValues)
{
    Value<float> f;
    Value<float> health(100.0f);
    Value<std::shared_ptr<int>> ref;
    EXPECT_EQ(f.Get(), 0.0f);
    // A starting value fills both the current and the previous value, so no change seems to have
    // happened yet.
    EXPECT_EQ(health.Val(), 100.0f);
    EXPECT_EQ(health.PrevVal(), 100.0f);
    EXPECT_TRUE(ref.Is(nullptr));
}

TEST(ValueTest, SettingTheSameValueNotifiesNobodyButMovesPrevious)
{
    std::vector<int> heard;
    int token = 0;
    Value<int> v(1);
    v.AddChangeListener({&token, [&](const int& x) { heard.push_back(x); }});
    v.Set(2);
    // Nothing is announced, but the current value is still copied to the previous one: after 1 to
    // 2 the previous value is 1, and after this call it is 2.
    v.Set(2);
    EXPECT_EQ(heard, (std::vector<int>{2}));
    EXPECT_EQ(v.PrevVal(), 2);

    // Listeners hear this although the value is equal.
    v.SetAndForceUpdate(2);
    EXPECT_EQ(heard, (std::vector<int>{2, 2}));
    // The value and its predecessor move as usual, from 2 to 5, but nobody is told.
    v.SetAndDontUpdate(5);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(v.Get(), 5);
    EXPECT_EQ(v.PrevVal(), 2);
}

TEST(ValueTest, FilterRewritesBeforeListeners)
{
    std::vector<float> heard;
    int token = 0;
    Value<float> v(50.0f);
    // The comparison uses the filtered value. So 150 becomes 100 and is announced, 130 also
    // becomes 100 and is silent, and -4 becomes 0 and is announced.
    v.SetFilter({&token, [](const float&, const float& next) { return hf::Mathf::clamp(next, 0.0f, 100.0f); }});
    v.AddChangeListener({&token, [&](const float& x) { heard.push_back(x); }});
    v.Set(150.0f);
    v.Set(130.0f); // filtered to 100 again: no change
    v.Set(-4.0f);
    EXPECT_EQ(heard, (std::vector<float>{100.0f, 0.0f}));
    EXPECT_EQ(v.PrevVal(), 100.0f);
}

TEST(ValueTest, FilterKeepingThePreviousValueRejectsEveryChange)
{
    int heard = 0, token = 0;
    Value<hf::Vec3> v(hf::Vec3{1, 2, 3});
    // The filter also receives the value held so far. Returning it makes each new value equal to
    // the old one, so nothing changes and nobody is told.
    v.SetFilter({&token, [](const hf::Vec3& previous, const hf::Vec3&) { return previous; }});
    v.AddChangeListener({&token, [&](const hf::Vec3&) { ++heard; }});
    v.Set({4, 5, 6});
    v.Set({0, 0, 0});
    EXPECT_EQ(v.Get(), (hf::Vec3{1, 2, 3}));
    EXPECT_EQ(heard, 0);
}

TEST(ValueTest, VectorsCompareComponentwiseExactly)
{
    int heard = 0, token = 0;
    Value<hf::Vec2> v;
    v.AddChangeListener({&token, [&](const hf::Vec2&) { ++heard; }});
    v.Set({0.0f, 0.0f});
    // A tolerant comparison would treat this tiny difference as equal. The exact one makes it the
    // only change of the three calls: the first equals the default and the third repeats this
    // value.
    v.Set({0.0f, 1e-7f});
    v.Set({0.0f, 1e-7f});
    EXPECT_EQ(heard, 1);
}

TEST(ValueTest, ObjectReferencesAbsentEqualAbsent)
{
    // Two separate objects with equal contents, so a comparison by contents would be exposed when
    // item is replaced by twin.
    auto item = std::make_shared<int>(3);
    auto twin = std::make_shared<int>(3);
    std::vector<bool> heard;
    int token = 0;
    Value<std::shared_ptr<int>> v;
    v.AddChangeListener({&token, [&](const std::shared_ptr<int>& p) { heard.push_back(bool(p)); }});

    // The value starts empty, so setting null is no change. The three later changes, to item, to
    // twin and back to null, give true, true, false.
    v.Set(nullptr);
    EXPECT_TRUE(heard.empty());
    v.Set(item);
    EXPECT_FALSE(v.Is(nullptr));
    EXPECT_TRUE(v.Is(item));
    EXPECT_FALSE(v.Is(twin)) << "identity, not contents";
    v.Set(twin);
    v.Set(nullptr);
    EXPECT_TRUE(v.Is(nullptr));
    EXPECT_EQ(heard, (std::vector<bool>{true, true, false}));
}

TEST(ValueTest, ListenerSettingTheValueAgainDoesNotConfuseLaterListeners)
{
    std::vector<int> second;
    int t1 = 0, t2 = 0;
    Value<int> v;
    v.AddChangeListener({&t1, [&](const int& x) {
                             // The condition ends the recursion, since the inner call arrives with
                             // 2. That inner call notifies both listeners before the outer one
                             // goes on.
                             if (x == 1)
                                 v.Set(2);
                         }});
    v.AddChangeListener({&t2, [&](const int& x) { second.push_back(x); }});
    v.Set(1);
    // The second listener hears 2 from the inner call and then 1 from the outer one, so the last
    // value heard can be older than the one held.
    EXPECT_EQ(second, (std::vector<int>{2, 1}));
    EXPECT_EQ(v.Get(), 2);
}

// A scene object's callbacks that were never removed must not run after it is gone.
TEST(CallbackListTest, CallbacksOfDestroyedObjectsExpire)
{
    // A minimal object with a lifetime that callbacks can follow. They find it through liveness(),
    // and the token ends together with the object.
    struct Living
    {
        hf::LifeToken life;
        int* heard;
        hf::Liveness* liveness() const { return life.get(); }
        void On_Event() { ++*heard; }
        bool Try_Event() { return true; }
        float Filter(const float&, const float&) { return 42.0f; }
    };
    int heard = 0;
    Message<> m;
    Activity<> act;
    Value<float> v;
    {
        // The callbacks registered below outlive this object, because the lists belong to the
        // outer scope and nothing removes them.
        Living l{{}, &heard};
        m.AddListener({&l, &Living::On_Event});
        act.SetStartTryer({&l, &Living::Try_Event});
        v.SetFilter({&l, &Living::Filter});
        m.Send();
        v.Set(1.0f);
        EXPECT_EQ(v.Get(), 42.0f);
    }
    // The object is gone. Its listener is passed over, so the count stays at 1 from the call
    // inside the block.
    m.Send();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(act.TryStart()) << "an expired tryer refuses";
    // While its owner lived, the filter turned any input into 42. Now the value set is stored
    // unchanged.
    v.Set(3.0f);
    EXPECT_EQ(v.Get(), 3.0f) << "an expired filter is skipped";
}
