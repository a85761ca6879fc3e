/*
 * Wraps the simulated ad network so that a test can read which requests the SDK layer sent and in
 * what order, while the simulation still answers them. The fixture owns the log and the runtime;
 * the SDK service is handed the wrapper, which appends to the log by reference. A test adds ad
 * components to the active scene, steps frames of a fixed length, then counts lines in the log or
 * takes it.
 */
#pragma once
// A runtime with the SDK layer over the local test network, the network's
// calls recorded in order ("key K", "user U", "init", "load rewarded U",
// "show interstitial U"), and scenes to hold the ad components.
#include "frontend/Interstitial.h"
#include "frontend/RewardAd.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdTestNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hf::test
{

class RecordingNetwork : public AdNetwork
{
public:
    RecordingNetwork(AdTestSettings settings, std::vector<std::string>& calls) : inner(settings), calls_(calls) {}

    void attach(Sink sink) override { inner.attach(std::move(sink)); }
    // The key and the user id end in the log; unlike init, load and show they are not passed on to
    // inner.
    void setSdkKey(const std::string& key) override { record("key " + key); }
    void setUserId(const std::string& id) override { record("user " + id); }
    void initialize() override
    {
        // Logged before the call is passed on, so a request made from inside the inner call lands
        // after this line.
        record("init");
        inner.initialize();
    }
    void load(AdFormat f, const std::string& unit) override
    {
        record("load " + std::string(adFormatName(f)) + " " + unit);
        inner.load(f, unit);
    }
    bool isReady(AdFormat f, const std::string& unit) const override { return inner.isReady(f, unit); }
    void show(AdFormat f, const std::string& unit) override
    {
        record("show " + std::string(adFormatName(f)) + " " + unit);
        inner.show(f, unit);
    }
    void update(double now) override { inner.update(now); }

    AdTestNetwork inner;

private:
    void record(std::string line) { calls_.push_back(std::move(line)); }
    std::vector<std::string>& calls_;
};

struct AdsFixture : ::testing::Test
{
    static constexpr double kFrame = 0.25;

    // Members are destroyed in reverse order, so this stays above rt: the network handed to rt
    // holds a reference to it.
    std::vector<std::string> calls; // outlives the runtime
    Runtime rt;
    RecordingNetwork* network = nullptr;
    AdSdk* sdk = nullptr;

    AdsFixture()
    {
        rt.clock().setMaximumDeltaTime(1.0f);
        rt.scenes().registerScene({"one", 3, {}});
        rt.scenes().registerScene({"two", 4, {}});
        rt.scenes().loadSceneNow("two");
        auto owned = std::make_unique<RecordingNetwork>(AdTestSettings{.loadDelay = 0.5, .adSeconds = 1.0}, calls);
        // Taken before the move below, which leaves owned empty.
        network = owned.get();
        sdk = &rt.addService<AdSdk>(rt.clock(), std::move(owned));
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
    AdTestSettings& settings() { return network->inner.settings(); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.6 s gives int(2.4 + 0.5) = 2 frames, 0.7 s gives
    // int(2.8 + 0.5) = 3.
    void seconds(double s) { frames(int(s / kFrame + 0.5)); }
    double now() const { return rt.clock().timeAsDouble(); }

    RewardAd& rewardAd()
    {
        return scene().createObject("RewardAd").addComponent<RewardAd>([](RewardAd& a) {
            a.sdkKey = "key-1";
            a.adUnitId = "rew";
        });
    }
    Interstitial& interstitial()
    {
        return scene().createObject("Interstitial").addComponent<Interstitial>([](Interstitial& a) {
            a.sdkKey = "key-1";
            a.adUnitId = "int";
        });
    }
    // Hands over the log and leaves it empty, so the next check sees just the calls made after
    // this one.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    int count(const std::string& line) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c == line;
        return n;
    }
};

} // namespace hf::test
