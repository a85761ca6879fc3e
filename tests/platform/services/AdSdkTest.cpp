// The SDK layer (delivery on the main thread, retired listeners, the
// initialisation) and the local test network behind it.
#include "platform/services/AdSdk.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/services/AdTestNetwork.h"

#include <gtest/gtest.h>

#include <thread>

namespace hf
{
namespace
{

// Seconds per frame. The 0.5 s load delay takes about five frames and the 1 s countdown about ten;
// the tests run at least one frame more, so that rounding in the summed 0.1 steps does not decide
// a result.
constexpr double kFrame = 0.1;

// Has no behaviour of its own: it is the owner that listeners are registered under, so destroying
// its object is what retires them.
class Holder : public Component
{
    HF_COMPONENT(Holder)
};

// Puts an AdSdk on top of a test network inside a runtime. The network and sdk pointers are
// borrowed, so they must not be used once rt is gone.
struct AdSdkTest : ::testing::Test
{
    Runtime rt;
    AdTestNetwork* network = nullptr;
    AdSdk* sdk = nullptr;
    std::vector<std::string> heard;

    AdSdkTest()
    {
        // holder() creates its objects in the active scene, so a scene has to be loaded before a
        // test can add a listener.
        rt.scenes().registerScene({"test", -1, {}});
        rt.scenes().loadSceneNow("test");
        auto owned = std::make_unique<AdTestNetwork>(AdTestSettings{.loadDelay = 0.5, .adSeconds = 1.0});
        // Taken before the move, because owned is null afterwards and the tests still need to
        // steer the network.
        network = owned.get();
        sdk = &rt.addService<AdSdk>(rt.clock(), std::move(owned));
    }
    Holder& holder(const std::string& name)
    {
        return rt.scenes().activeScene()->createObject(name).addComponent<Holder>();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame);
    }
    // Records every rewarded event as "kind unit".
    void listenRewarded(Component& owner)
    {
        RewardedAdEvents& e = sdk->rewarded();
        // Builds the handler for the events that carry just a unit and an AdInfo. It keeps the
        // pointer kind, not a copy of the text, so pass string literals. Events with an error or a
        // reward have other signatures and get their own lambdas below.
        auto info = [this](const char* kind) {
            return [this, kind](const std::string& unit, const AdInfo&) {
                heard.push_back(std::string(kind) + " " + unit);
            };
        };
        e.loaded.add(owner, info("loaded"));
        e.loadFailed.add(owner, [this](const std::string& u, const AdErrorInfo& x) {
            heard.push_back("loadFailed " + u + " " + std::to_string(x.code));
        });
        e.displayed.add(owner, info("displayed"));
        e.clicked.add(owner, info("clicked"));
        e.revenuePaid.add(owner, info("revenuePaid"));
        e.hidden.add(owner, info("hidden"));
        e.displayFailed.add(owner, [this](const std::string& u, const AdErrorInfo&, const AdInfo&) {
            heard.push_back("displayFailed " + u);
        });
        e.rewardReceived.add(owner, [this](const std::string& u, const AdReward& r, const AdInfo&) {
            heard.push_back("reward " + u + " " + r.label + " " + std::to_string(r.amount));
        });
    }
    // Returns what was heard and leaves the list empty, so each check sees only the events since
    // the previous take().
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(AdSdkTest, EventsRaisedOffTheMainThreadArriveOnItAtTheNextFrame)
{
    Holder& h = holder("Listener");
    std::vector<std::thread::id> threads;
    sdk->rewarded().loaded.add(
        h, [&](const std::string&, const AdInfo&) { threads.push_back(std::this_thread::get_id()); });
    std::thread worker([&] {
        // The format stays at its default, which has to be the rewarded one for the listener above
        // to hear the record.
        AdEventRecord r;
        r.kind = AdEventKind::Loaded;
        r.adUnitId = "u";
        sdk->post(r);
        sdk->post(r);
    });
    // After the join both posts are complete, so an empty list means the records are waiting, not
    // that the worker was slow. It also lets the test read the vector without a lock.
    worker.join();
    EXPECT_TRUE(threads.empty()) << "delivered inside post()";
    frames(1);
    // Two equal records give two calls; they are not merged.
    ASSERT_EQ(threads.size(), 2u);
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AdSdkTest, ADestroyedComponentIsNeverCalledAgain)
{
    Holder& gone = holder("Gone");
    Holder& stays = holder("Stays");
    int goneCalls = 0, staysCalls = 0;
    sdk->rewarded().hidden.add(gone, [&](const std::string&, const AdInfo&) { ++goneCalls; });
    sdk->rewarded().hidden.add(stays, [&](const std::string&, const AdInfo&) { ++staysCalls; });
    AdEventRecord hidden;
    hidden.kind = AdEventKind::Hidden;
    sdk->post(hidden); // queued before the destruction, delivered after it
    rt.scenes().activeScene()->destroy(gone.gameObject());
    frames(1);
    // The first post covers an event already waiting when the owner went, this one an event raised
    // after that. The surviving listener hears both, hence 2.
    sdk->post(hidden);
    frames(1);
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(staysCalls, 2);
    // The retired listener also leaves the list, rather than being skipped on each delivery.
    EXPECT_EQ(sdk->rewarded().hidden.listenerCount(), 1u);
}

// The owner of the second listener goes while the event is being delivered, so whether an owner is
// alive has to be checked right before each call, not once per event. It depends on listeners
// being called in the order they were added.
TEST_F(AdSdkTest, AListenerDestroyingAnotherInTheSameEventLeavesItUncalled)
{
    Holder& first = holder("First");
    Holder& second = holder("Second");
    int secondCalls = 0;
    sdk->interstitial().loaded.add(
        first, [&](const std::string&, const AdInfo&) { rt.scenes().activeScene()->destroy(second.gameObject()); });
    sdk->interstitial().loaded.add(second, [&](const std::string&, const AdInfo&) { ++secondCalls; });
    AdEventRecord loaded;
    loaded.format = AdFormat::Interstitial;
    sdk->post(loaded);
    frames(1);
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(AdSdkTest, TheFirstLoadInitialisesTheSdkOnceWhoeverAsks)
{
    Holder& h = holder("Listener");
    listenRewarded(h);
    EXPECT_FALSE(sdk->initialized());
    // No initialize() call comes first: the load itself must bring up both the SDK and the
    // network.
    sdk->load(AdFormat::Interstitial, "inter");
    EXPECT_TRUE(sdk->initialized());
    EXPECT_TRUE(network->initialized());
    // Six frames are 0.6 s, just past the 0.5 s delay.
    frames(6);
    EXPECT_TRUE(sdk->isReady(AdFormat::Interstitial, "inter"));
    EXPECT_FALSE(sdk->isReady(AdFormat::Rewarded, "inter")) << "formats keep their own ads";
}

TEST_F(AdSdkTest, ALoadIsAnsweredAfterTheDelayAndOnceWhileInFlight)
{
    Holder& h = holder("Listener");
    listenRewarded(h);
    sdk->load(AdFormat::Rewarded, "r");
    frames(3);
    sdk->load(AdFormat::Rewarded, "r"); // still loading: no second answer
    EXPECT_TRUE(take().empty());
    frames(3);
    // Two loads, one answer. The second request came at 0.3 s and did not restart the delay
    // either, or the answer would be due at 0.8 s and nothing would be heard at 0.6 s.
    EXPECT_EQ(take(), (Lines{"loaded r"}));
    sdk->load(AdFormat::Rewarded, "r"); // already loaded: told again
    // One frame is enough here, because an ad already in hand is announced without another delay.
    frames(1);
    EXPECT_EQ(take(), (Lines{"loaded r"}));
}

TEST_F(AdSdkTest, NoFillReportsALoadFailure)
{
    Holder& h = holder("Listener");
    listenRewarded(h);
    // The settings stay open to change after construction; the new rate applies to the load below.
    network->settings().fillRate = 0.0;
    sdk->load(AdFormat::Rewarded, "r");
    frames(7);
    // The number is the error code that the test network gives when it has no ad.
    EXPECT_EQ(take(), (Lines{"loadFailed r 204"}));
    EXPECT_FALSE(sdk->isReady(AdFormat::Rewarded, "r"));
}

TEST_F(AdSdkTest, ARewardedAdRunsItsCountdownThenRewardsAndHides)
{
    Holder& h = holder("Listener");
    listenRewarded(h);
    sdk->load(AdFormat::Rewarded, "r");
    frames(7);
    // Drops the "loaded r" entry so that the next check starts with the show.
    take();
    sdk->show(AdFormat::Rewarded, "r");
    frames(1);
    // Revenue is reported along with the display, before any click and long before the reward.
    EXPECT_EQ(take(), (Lines{"displayed r", "revenuePaid r"}));
    ASSERT_TRUE(network->showing());
    EXPECT_FALSE(sdk->isReady(AdFormat::Rewarded, "r")) << "an ad is shown once";
    network->click();
    network->close(); // the countdown still runs
    frames(1);
    EXPECT_EQ(take(), (Lines{"clicked r"}));
    EXPECT_TRUE(network->showing());
    // With the frames already run this is more than the 1 s countdown, so secondsLeft has to stop
    // at exactly 0 and not run below it.
    frames(10);
    EXPECT_DOUBLE_EQ(network->showing()->secondsLeft, 0.0);
    network->close();
    frames(1);
    // The reward comes before hidden, so a listener that acts on hidden already knows of it. Label
    // and amount are the defaults, as the fixture does not set them.
    EXPECT_EQ(take(), (Lines{"reward r coins 1", "hidden r"}));
    EXPECT_FALSE(network->showing());
}

TEST_F(AdSdkTest, ShowsThatCannotDisplayReportADisplayFailure)
{
    Holder& h = holder("Listener");
    listenRewarded(h);
    sdk->load(AdFormat::Rewarded, "notLoadedYet");
    // The load was asked for but no frame has run, so the ad is still on its way. The show fails
    // at once instead of waiting for it.
    sdk->show(AdFormat::Rewarded, "notLoadedYet");
    frames(1);
    EXPECT_EQ(take(), (Lines{"displayFailed notLoadedYet"}));

    network->settings().displayFailRate = 1.0;
    // Lets the pending load finish, so the next show has an ad and fails only because of the
    // failure rate.
    frames(6);
    take();
    sdk->show(AdFormat::Rewarded, "notLoadedYet");
    frames(1);
    EXPECT_EQ(take(), (Lines{"displayFailed notLoadedYet"}));
    EXPECT_FALSE(network->showing());
}

TEST_F(AdSdkTest, AnAbandonedRewardedAdHidesWithoutAReward)
{
    Holder& h = holder("Listener");
    listenRewarded(h);
    sdk->load(AdFormat::Rewarded, "r");
    frames(7);
    sdk->show(AdFormat::Rewarded, "r");
    frames(12);
    // Drops the display events, so what is left comes from abandon() alone. The twelve frames
    // outlast the 1 s countdown, so the ad has run in full by then.
    take();
    network->abandon();
    frames(1);
    EXPECT_EQ(take(), (Lines{"hidden r"}));
}

TEST_F(AdSdkTest, TheKeyIsNeverLogged)
{
    LogCapture log;
    Holder& h = holder("Listener");
    listenRewarded(h);
    sdk->setSdkKey("s3cr3t-key");
    sdk->setUserId("USER_ID");
    sdk->initialize();
    // A failed load, then a successful load, show and close, take the key through the different
    // paths that might write a log line.
    network->settings().fillRate = 0.0;
    sdk->load(AdFormat::Rewarded, "r");
    frames(7);
    network->settings().fillRate = 1.0;
    sdk->load(AdFormat::Rewarded, "r");
    frames(7);
    sdk->show(AdFormat::Rewarded, "r");
    frames(12);
    network->close();
    frames(1);
    // Without this check an empty log would let the loop below pass while proving nothing.
    ASSERT_GT(log.infos(), 0);
    // Looks for the first part of the key, so a shortened key in a line is found too.
    for (const LogLine& line : log.lines())
        EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
}

} // namespace
} // namespace hf
