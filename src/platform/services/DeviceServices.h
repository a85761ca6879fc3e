#pragma once
// What the game asks of the device: screen sleep, graphics quality, opening a
// link, network reachability, quitting, and the local date and time as text.
//
// One instance, owned by the application. Everything the outside world
// decides (the link launcher, reachability, the clock) can be replaced, so
// tests and input scripts never open a browser or depend on the network or
// the wall clock.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace hf
{

struct SleepTimeout
{
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

enum class NetworkReachability
{
    NotReachable,
    ReachableThroughMobileDataNetwork,
    ReachableThroughLocalNetwork
};

// "not reachable", "reachable through the mobile data network",
// "reachable through a local network".
std::string_view reachabilityName(NetworkReachability state);

// One network interface as the system reports it, all its addresses merged.
struct NetworkInterfaceInfo
{
    std::string name;
    bool up = false;
    bool running = false; // carrier present / associated
    bool loopback = false;
    bool routableAddress = false; // an IPv4 or IPv6 address that is not link-local
};

// An interface counts when it is up, running, not loopback and has a routable
// address. Cellular modems (ww*, ppp*, rmnet*, ccmni*) give the mobile data
// network; anything else, wired or wireless, a local network, which wins when
// both are present.
NetworkReachability classifyReachability(const std::vector<NetworkInterfaceInfo>& interfaces);

class DeviceServices
{
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    // Receives the full argument vector, argv[0] being the program to start;
    // returns whether it was started.
    using UrlLauncher = std::function<bool(const std::vector<std::string>& argv)>;
    using QualityChanged = std::function<void(int level)>;

    DeviceServices();
    ~DeviceServices();
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // --- Screen sleep ---
    // Seconds, or SleepTimeout::NeverSleep / SystemSetting. A desktop cannot
    // set its own timeout, so any number of seconds means the system setting.
    void setSleepTimeout(int timeout);
    int sleepTimeout() const { return sleepTimeout_; }
    // The window layer calls this once its window exists (and with false when
    // it is gone); only while attached is the screen saver switched. SDL turns
    // the saver off when its video starts, so attaching re-applies the timeout.
    void setWindowAttached(bool attached);

    // --- Graphics quality ---
    const std::vector<std::string>& qualityNames() const { return qualityNames_; }
    int qualityLevel() const { return qualityLevel_; }
    // Clamped to the names; out of range logs a warning. The callback runs
    // when the level actually changes.
    void setQualityLevel(int level);
    void setQualityChangedCallback(QualityChanged callback) { qualityChanged_ = std::move(callback); }

    // --- Links ---
    // Hands an http or https address to the system's handler (xdg-open, the
    // address as its one argument, no shell). Anything else is refused with a
    // warning. Returns whether the handler was started.
    bool openUrl(std::string_view url);
    // An empty launcher restores the system one.
    void setUrlLauncher(UrlLauncher launcher);

    // --- Network ---
    // Read from the system's interfaces at most once a second.
    NetworkReachability reachability();
    void setReachabilityOverride(std::optional<NetworkReachability> state) { reachabilityOverride_ = state; }

    // --- Quit ---
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- Local date and time ---
    TimePoint now() const { return clockOverride_ ? *clockOverride_ : Clock::now(); }
    void setClockOverride(std::optional<TimePoint> time) { clockOverride_ = time; }
    // "2026-12-23 09:05:39 +0100": local time to the second, then the UTC
    // offset, so the hour repeated when summer time ends reads back exactly.
    static std::string formatDateTime(TimePoint time);
    // Reads that form back; without the offset the text is taken as local
    // time. Anything else gives nullopt.
    static std::optional<TimePoint> parseDateTime(std::string_view text);
    // Signed: negative when `to` is before `from`.
    static double hoursBetween(TimePoint from, TimePoint to);

private:
    bool spawnDetached(const std::vector<std::string>& argv);
    void reapChildren();
    void applySleepTimeout() const;

    int sleepTimeout_ = SleepTimeout::SystemSetting;
    bool windowAttached_ = false;

    std::vector<std::string> qualityNames_;
    int qualityLevel_;
    QualityChanged qualityChanged_;

    UrlLauncher launcher_;
    std::vector<pid_t> children_;

    std::optional<NetworkReachability> reachabilityOverride_;
    NetworkReachability lastReachability_ = NetworkReachability::NotReachable;
    std::optional<std::chrono::steady_clock::time_point> lastProbe_;
    bool probeFailureLogged_ = false;

    bool quitRequested_ = false;
    std::optional<TimePoint> clockOverride_;
};

} // namespace hf
