#pragma once
// The advertising SDK as the game sees it: a key, a user identifier and an
// initialisation, then per format (rewarded, interstitial) load, is-ready and
// show by ad unit, and the events of each format.
//
// The ad network behind it is an AdNetwork: on a phone a real network's SDK
// behind an adapter, here the local test network (AdTestNetwork.h). A
// network may report its events from any thread; they are queued and handed
// to the listeners on the main thread when the next frame begins, so a
// listener never runs inside a load or show call nor off the main thread.
//
// A listener belongs to a component and is retired with it: once the
// component is destroyed it is never called again, whatever the SDK still
// reports. The SDK is initialised once, by whoever asks first; a load asked
// for before anyone did initialises it with the key and user given so far.
//
// The key is a secret of the application: it is passed to the network and
// never written to the log or the state dump.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

enum class AdFormat
{
    Rewarded,
    Interstitial
};

// "rewarded", "interstitial".
std::string_view adFormatName(AdFormat format);

struct AdInfo
{
    std::string adUnitId;
    std::string networkName;
    double revenue = 0.0; // of this impression, in the application's currency
};

struct AdErrorInfo
{
    int code = 0;
    std::string message;
};

struct AdReward
{
    std::string label;
    int amount = 0;
};

// One event kind of one format, with its listeners.
template <class... Args>
class AdEvent
{
public:
    using Handler = std::function<void(Args...)>;

    void add(Component& owner, Handler handler) { listeners_.push_back({Ref<Component>(owner), std::move(handler)}); }
    // Listeners added while raising hear the next event, not this one.
    void raise(const Args&... args)
    {
        std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
        const std::vector<Listener> now = listeners_;
        for (const Listener& l : now)
            if (l.owner) // an earlier listener may have destroyed it
                l.handler(args...);
    }
    size_t listenerCount() const
    {
        size_t n = 0;
        for (const Listener& l : listeners_)
            n += bool(l.owner);
        return n;
    }

private:
    struct Listener
    {
        Ref<Component> owner;
        Handler handler;
    };
    std::vector<Listener> listeners_;
};

using AdInfoEvent = AdEvent<std::string, AdInfo>;
using AdErrorEvent = AdEvent<std::string, AdErrorInfo>;
using AdDisplayFailedEvent = AdEvent<std::string, AdErrorInfo, AdInfo>;
using AdRewardEvent = AdEvent<std::string, AdReward, AdInfo>;

struct RewardedAdEvents
{
    AdInfoEvent loaded;
    AdErrorEvent loadFailed;
    AdInfoEvent displayed;
    AdInfoEvent clicked;
    AdInfoEvent revenuePaid;
    AdInfoEvent hidden;
    AdDisplayFailedEvent displayFailed;
    AdRewardEvent rewardReceived;
};

struct InterstitialAdEvents
{
    AdInfoEvent loaded;
    AdErrorEvent loadFailed;
    AdInfoEvent displayed;
    AdInfoEvent clicked;
    AdInfoEvent hidden;
    AdDisplayFailedEvent displayFailed;
};

enum class AdEventKind
{
    Loaded,
    LoadFailed,
    Displayed,
    Clicked,
    RevenuePaid,
    Hidden,
    DisplayFailed,
    RewardReceived
};

// What a network reports; the fields the kind does not use stay empty.
struct AdEventRecord
{
    AdFormat format = AdFormat::Rewarded;
    AdEventKind kind = AdEventKind::Loaded;
    std::string adUnitId;
    AdErrorInfo error;
    AdReward reward;
    AdInfo info;
};

// The network behind the SDK layer. Its calls come from the main thread; its
// events go to the sink handed to attach(), from any thread.
class AdNetwork
{
public:
    using Sink = std::function<void(AdEventRecord)>;
    virtual ~AdNetwork() = default;

    virtual void attach(Sink sink) = 0;
    virtual void setSdkKey(const std::string& key) = 0;
    virtual void setUserId(const std::string& userId) = 0;
    virtual void initialize() = 0;
    virtual void load(AdFormat format, const std::string& adUnitId) = 0;
    virtual bool isReady(AdFormat format, const std::string& adUnitId) const = 0;
    // No placement, no custom data.
    virtual void show(AdFormat format, const std::string& adUnitId) = 0;
    // Once a frame on the main thread, before the queued events are handed on.
    virtual void update(double unscaledNow) { (void)unscaledNow; }
};

class AdSdk : public RuntimeService
{
public:
    AdSdk(const Clock& clock, std::unique_ptr<AdNetwork> network);
    ~AdSdk() override;

    void setSdkKey(const std::string& key);
    void setUserId(const std::string& userId);
    // The first call initialises the network; later ones change nothing.
    void initialize();
    bool initialized() const { return initialized_; }
    const std::string& userId() const { return userId_; }

    void load(AdFormat format, const std::string& adUnitId);
    bool isReady(AdFormat format, const std::string& adUnitId) const;
    void show(AdFormat format, const std::string& adUnitId);

    RewardedAdEvents& rewarded() { return rewarded_; }
    InterstitialAdEvents& interstitial() { return interstitial_; }

    // From any thread: delivered on the main thread at the next frame.
    void post(AdEventRecord record);
    // Main thread: the network's update, then every queued event in order.
    void pump();
    void beginFrame() override { pump(); }

    AdNetwork& network() { return *network_; }
    // Unscaled time of the last display of each format, as reported.
    std::optional<double> lastDisplayed(AdFormat format) const;

private:
    void deliver(const AdEventRecord& record);
    void deliverRewarded(const AdEventRecord& r);
    void deliverInterstitial(const AdEventRecord& r);

    const Clock& clock_;
    std::unique_ptr<AdNetwork> network_;
    std::string userId_;
    bool keySet_ = false;
    bool initialized_ = false;
    RewardedAdEvents rewarded_;
    InterstitialAdEvents interstitial_;
    std::optional<double> lastDisplayed_[2];

    std::mutex queueMutex_;
    std::vector<AdEventRecord> queue_;
};

} // namespace hf
