/*
 * Checks the device layer: opening web addresses, network reachability, quality level, sleep
 * timeout, quit requests, and dates as text. Where a result must not depend on the machine, the
 * outside is replaced: a callback takes the launcher's place, overrides fix reachability and the
 * clock, and the TZ variable fixes the zone. Refusals are seen by counting warnings in a
 * LogCapture. PATH and TZ belong to the whole process, so the tests that change them put them
 * back.
 */
#include "platform/services/DeviceServices.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace hf
{
namespace
{
using namespace std::chrono;
using TimePoint = DeviceServices::TimePoint;

// sys_days counts from the Unix epoch with no zone involved, so the instant is the same whatever
// TZ a test has set.
TimePoint utc(year_month_day date, int h, int m, int s)
{
    return time_point_cast<TimePoint::duration>(sys_days(date) + hours(h) + minutes(m) + seconds(s));
}

TEST(DeviceServicesTest, OnlyHttpAndHttpsAddressesReachTheLauncherAsOneArgument)
{
    struct Case
    {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1&r=2#top", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"HtTp://example.com", true},
        {"https://例え.jp/パス", true},
        // Shell syntax is harmless: the address is passed as it is, never to a shell.
        {"https://example.com/$(touch${IFS}x);`id`|cat&'\"", true},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"example.com", false},
        {"http:example.com", false},
        {"", false},
        {"http://", false},
        {"https:///path", false},
        {" https://example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com\n--help", false},
        {"https://example.com\r", false},
        {"https://example.com\t", false},
        {"https://example.com\x7f", false},
    };

    DeviceServices device;
    std::vector<std::vector<std::string>> launched;
    device.setUrlLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        launched.clear();
        // A new capture for each address, so the warning counts below belong to this address
        // alone.
        LogCapture log;
        EXPECT_EQ(device.openUrl(c.url), c.opened);
        if (c.opened)
        {
            ASSERT_EQ(launched.size(), 1u);
            // Compares the whole argument list: the address must be one element, unchanged down to
            // its letter case.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_EQ(log.warnings(), 0);
        }
        else
        {
            EXPECT_TRUE(launched.empty());
            EXPECT_EQ(log.warnings(), 1);
        }
    }
}

// A raw line break in the address would end the log line and let the rest pass for a message of
// its own. The address is therefore written with the break escaped.
TEST(DeviceServicesTest, ARefusedAddressCannotBreakTheLogLine)
{
    DeviceServices device;
    device.setUrlLauncher([](const std::vector<std::string>&) { return true; });
    LogCapture log;
    device.openUrl("https://example.com\nwarning: forged");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
    // The doubled backslash makes this the four visible characters \x0A, not a line break.
    EXPECT_TRUE(log.contains("\\x0A"));
}

TEST(DeviceServicesTest, ALauncherThatFailsMakesOpenUrlFail)
{
    DeviceServices device;
    device.setUrlLauncher([](const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(device.openUrl("https://example.com"));
}

// No launcher is set here, so openUrl takes its built-in way, which finds xdg-open through PATH.
TEST(DeviceServicesTest, TheSystemLauncherStartsTheHandlerWithoutAShell)
{
    // A stand-in handler on PATH records what it was given.
    std::string dir = (std::filesystem::path(::testing::TempDir()) / "launcher-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the string's own writable buffer, and dir
    // holds the real name afterwards.
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    const std::filesystem::path script = std::filesystem::path(dir) / "xdg-open";
    const std::filesystem::path out = std::filesystem::path(dir) / "received";
    // The script writes the argument count and the first argument to a .part file and then renames
    // it. A rename within one directory is atomic, so the waiting loop below cannot read a
    // half-written file. The temporary stream closes the script at the end of this statement,
    // before anything runs it.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << out.string() << ".part\"\nmv \""
                          << out.string() << ".part\" \"" << out.string() << "\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Copied into a string, because the pointer from getenv may become invalid once setenv changes
    // the variable.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir + ":" + oldPath).c_str(), 1);

    const std::string url = "https://example.com/$(touch${IFS}x);`id`|cat&'\"";
    DeviceServices device;
    // The result is kept and asserted only after PATH is restored: a failing ASSERT leaves the
    // test at once and would leave the changed PATH to later tests.
    const bool started = device.openUrl(url);
    ::setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(started);

    // The handler runs in a process of its own and may finish after openUrl returns. The wait is
    // at most 200 times 10 ms, 2 s; if the file never comes, the text read is empty and the
    // comparison fails.
    for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(milliseconds(10));
    std::ifstream in(out);
    const std::string received{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The leading 1 is the argument count: nothing in the address was split off or expanded on the
    // way.
    EXPECT_EQ(received, "1|" + url);
    std::filesystem::remove_all(dir);
}

TEST(DeviceServicesTest, ReachabilityOverrideWinsUntilCleared)
{
    DeviceServices device;
    for (auto state : {NetworkReachability::NotReachable, NetworkReachability::ReachableThroughMobileDataNetwork,
                       NetworkReachability::ReachableThroughLocalNetwork})
    {
        device.setReachabilityOverride(state);
        EXPECT_EQ(device.reachability(), state);
    }
    device.setReachabilityOverride(std::nullopt);
    LogCapture log;
    // The real state depends on the machine running the test, so it is only required to be the
    // same twice and to cause no warning.
    const auto real = device.reachability();
    EXPECT_EQ(device.reachability(), real);
    EXPECT_EQ(log.warnings(), 0);
}

TEST(DeviceServicesTest, ReachabilityNames)
{
    EXPECT_EQ(reachabilityName(NetworkReachability::NotReachable), "not reachable");
    EXPECT_EQ(reachabilityName(NetworkReachability::ReachableThroughMobileDataNetwork),
              "reachable through the mobile data network");
    EXPECT_EQ(reachabilityName(NetworkReachability::ReachableThroughLocalNetwork), "reachable through a local network");
}

TEST(DeviceServicesTest, InterfacesClassifyIntoTheThreeStates)
{
    const auto iface = [](std::string name, bool up, bool running, bool loopback, bool routable) {
        return NetworkInterfaceInfo{std::move(name), up, running, loopback, routable};
    };
    // Up, running and routable like a real link, so only its loopback flag keeps it from counting.
    const auto lo = iface("lo", true, true, true, true);
    const auto eth = iface("eth0", true, true, false, true);
    const auto wlan = iface("wlp2s0", true, true, false, true);
    const auto wwan = iface("wwan0", true, true, false, true);
    const auto ppp = iface("ppp0", true, true, false, true);

    struct Case
    {
        const char* name;
        std::vector<NetworkInterfaceInfo> interfaces;
        NetworkReachability expected;
    };
    using R = NetworkReachability;
    // An interface counts only when it is up, running, routable and not loopback; each refused
    // case drops one of these. The wwan and ppp interfaces count as mobile data, and a local link
    // wins over them in either order of the list.
    const Case cases[] = {
        {"nothing", {}, R::NotReachable},
        {"loopback only", {lo}, R::NotReachable},
        {"wired", {lo, eth}, R::ReachableThroughLocalNetwork},
        {"wireless", {lo, wlan}, R::ReachableThroughLocalNetwork},
        {"cable out", {lo, iface("eth0", true, false, false, true)}, R::NotReachable},
        {"interface down", {lo, iface("eth0", false, false, false, true)}, R::NotReachable},
        {"link-local address only", {lo, iface("eth0", true, true, false, false)}, R::NotReachable},
        {"cellular modem", {lo, wwan}, R::ReachableThroughMobileDataNetwork},
        {"point to point", {ppp}, R::ReachableThroughMobileDataNetwork},
        {"cellular and wireless", {wwan, wlan}, R::ReachableThroughLocalNetwork},
        {"wireless listed first", {wlan, wwan}, R::ReachableThroughLocalNetwork},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyReachability(c.interfaces), c.expected) << c.name;
}

TEST(DeviceServicesTest, QualityIsClampedAndChangesAreAnnouncedOnce)
{
    DeviceServices device;
    EXPECT_EQ(device.qualityNames(), (std::vector<std::string>{"Low", "Medium", "High"}));
    // The level starts at the highest index, 2 for "High".
    EXPECT_EQ(device.qualityLevel(), 2);

    std::vector<int> announced;
    device.setQualityChangedCallback([&](int level) { announced.push_back(level); });
    struct Case
    {
        int set;
        int level;
        bool warns;
    };
    // Traced: 1 is announced, the second 1 is no change, 0 is announced. -3 is clamped to 0, which
    // warns but changes nothing. 5 is clamped to 2, which warns and is announced, and the last 2
    // is no change. That leaves 1, 0, 2.
    const Case cases[] = {{1, 1, false}, {1, 1, false}, {0, 0, false}, {-3, 0, true}, {5, 2, true}, {2, 2, false}};
    for (const auto& c : cases)
    {
        LogCapture log;
        device.setQualityLevel(c.set);
        EXPECT_EQ(device.qualityLevel(), c.level) << c.set;
        EXPECT_EQ(log.warnings(), c.warns ? 1 : 0) << c.set;
    }
    EXPECT_EQ(announced, (std::vector<int>{1, 0, 2}));
}

TEST(DeviceServicesTest, SleepTimeoutKeepsItsSettingHeadlessOrAttached)
{
    DeviceServices device;
    EXPECT_EQ(device.sleepTimeout(), SleepTimeout::SystemSetting);
    device.setSleepTimeout(SleepTimeout::NeverSleep);
    EXPECT_EQ(device.sleepTimeout(), SleepTimeout::NeverSleep);
    // Without SDL video this must be harmless; the setting stays.
    device.setWindowAttached(true);
    device.setSleepTimeout(30);
    EXPECT_EQ(device.sleepTimeout(), 30);
    device.setWindowAttached(false);

    LogCapture log;
    // A value that is not accepted falls back to the system setting with one warning; the 30 set
    // before is not kept.
    device.setSleepTimeout(-7);
    EXPECT_EQ(device.sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(log.warnings(), 1);
}

TEST(DeviceServicesTest, QuitIsARequestTheRuntimePolls)
{
    DeviceServices device;
    EXPECT_FALSE(device.quitRequested());
    // The call returns and leaves a flag; ending the program is up to whoever polls it.
    device.quit();
    EXPECT_TRUE(device.quitRequested());
}

// Sets TZ for its lifetime and then restores it. Each change is followed by tzset, because the C
// library need not look at the variable again by itself. The setting is process-wide, so other
// threads see it too.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* tz)
    {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        old_ ? ::setenv("TZ", old_->c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Holds no value if TZ was not set, so the destructor removes the variable instead of leaving
    // one that was never there.
    std::optional<std::string> old_;
};

// A POSIX rule, so no zone database is needed. The sign is reversed from the usual notation: CET-1
// lies one hour east of UTC. Summer time runs from the last Sunday of March to the last Sunday of
// October, ending at 03:00.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(DeviceServicesTest, DateTimeTextRoundTripsToTheSecondInEveryZone)
{
    // The second entry is one second before the epoch, -1 as a time_t, which is also what mktime
    // returns on failure. The one in 2038 is 2^31 seconds, the first value too big for a signed
    // 32-bit count.
    const TimePoint times[] = {
        TimePoint{},
        utc(1969y / 12 / 31, 23, 59, 59),
        utc(2000y / 2 / 29, 12, 0, 0),
        utc(2026y / 3 / 29, 1, 30, 0),  // summer time starts in central Europe
        utc(2026y / 10 / 25, 0, 30, 0), // 02:30 summer time ...
        utc(2026y / 10 / 25, 1, 30, 0), // ... and 02:30 winter time
        utc(2038y / 1 / 19, 3, 14, 8),
        utc(2026y / 12 / 23, 8, 5, 39) + milliseconds(750),
    };
    // Besides UTC and zones with summer time there are two offsets with a half hour, one on each
    // side of UTC, so minutes and sign have to survive as well.
    for (const char* zone : {"UTC0", kCentralEurope, "EST5EDT,M3.2.0,M11.1.0", "<+0530>-5:30", "<-0930>9:30"})
    {
        ScopedTimeZone tz(zone);
        for (const auto& t : times)
        {
            const std::string text = DeviceServices::formatDateTime(t);
            SCOPED_TRACE(std::string(zone) + " " + text);
            const auto back = DeviceServices::parseDateTime(text);
            ASSERT_TRUE(back.has_value());
            // The text has no fraction, so 39.750 s comes back as 39 s. The two instants at 02:30
            // in central Europe differ only by the offset in the text, and each must find its own
            // way back.
            EXPECT_EQ(*back, floor<seconds>(t));
        }
    }
}

TEST(DeviceServicesTest, DateTimeTextIsLocalTimeWithItsOffset)
{
    struct Case
    {
        const char* zone;
        TimePoint time;
        const char* text;
    };
    // The last case crosses a year: midnight UTC less 9:30 is 14:30 on 31 December. The two
    // October cases show the same clock time, told apart by +0200 and +0100.
    const Case cases[] = {
        {"UTC0", utc(2026y / 12 / 23, 9, 5, 39), "2026-12-23 09:05:39 +0000"},
        {kCentralEurope, utc(2026y / 12 / 23, 8, 5, 39), "2026-12-23 09:05:39 +0100"},
        {kCentralEurope, utc(2026y / 7 / 1, 10, 0, 0), "2026-07-01 12:00:00 +0200"},
        {kCentralEurope, utc(2026y / 10 / 25, 0, 30, 0), "2026-10-25 02:30:00 +0200"},
        {kCentralEurope, utc(2026y / 10 / 25, 1, 30, 0), "2026-10-25 02:30:00 +0100"},
        {"<-0930>9:30", utc(2026y / 1 / 1, 0, 0, 0), "2025-12-31 14:30:00 -0930"},
    };
    for (const auto& c : cases)
    {
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(DeviceServices::formatDateTime(c.time), c.text);
    }

    // Without an offset the text is read as local time.
    ScopedTimeZone tz(kCentralEurope);
    // 23 December is winter time, one hour ahead of UTC, so 09:05:39 becomes 08:05:39.
    EXPECT_EQ(DeviceServices::parseDateTime("2026-12-23 09:05:39"), utc(2026y / 12 / 23, 8, 5, 39));
}

TEST(DeviceServicesTest, MalformedDateTimeTextGivesNothing)
{
    // The form is strict: no blanks around it, no T, four year digits without a sign, and an
    // offset with its sign and exactly four digits. Ranges count too: 2026 is no leap year, second
    // 60 is refused, and so are an offset of 24 hours and one with 60 minutes.
    const char* bad[] = {
        "",
        "garbage",
        "2026-12-23",
        "2026-12-23 09:05",
        "2026-12-23T09:05:39",
        " 2026-12-23 09:05:39",
        "2026-12-23 09:05:39 ",
        "2026-12-23 09:05:39x",
        "2026/12/23 09:05:39",
        "+026-12-23 09:05:39",
        "2026-13-01 00:00:00",
        "2026-00-10 00:00:00",
        "2026-02-29 00:00:00",
        "2026-04-31 00:00:00",
        "2026-12-23 24:00:00",
        "2026-12-23 09:60:00",
        "2026-12-23 09:05:60",
        "2026-12-23 09:05:39 0100",
        "2026-12-23 09:05:39 +01:0",
        "2026-12-23 09:05:39 +2400",
        "2026-12-23 09:05:39 +0160",
        "2026-12-23 09:05:39 +01000",
        "12/23/2026 9:05:39 AM",
    };
    for (const char* text : bad)
        EXPECT_FALSE(DeviceServices::parseDateTime(text).has_value()) << text;
}

TEST(DeviceServicesTest, TheDailyGiftDayIsTwentyFourHoursNotACalendarDay)
{
    ScopedTimeZone tz(kCentralEurope);
    DeviceServices device;
    device.setClockOverride(utc(2026y / 12 / 23, 19, 0, 0)); // 20:00 local
    const std::string stored = DeviceServices::formatDateTime(device.now());

    // Moves the clock, then reads the stored text afresh, so the hours cover the whole way through
    // text and back.
    const auto hoursSince = [&](TimePoint now) {
        device.setClockOverride(now);
        return DeviceServices::hoursBetween(*DeviceServices::parseDateTime(stored), device.now());
    };
    // This is 00:30 local time on the 24th: the date has changed, but just 4.5 hours have passed.
    EXPECT_LT(hoursSince(utc(2026y / 12 / 23, 23, 30, 0)), 24.0) << "past midnight";
    EXPECT_LT(hoursSince(utc(2026y / 12 / 24, 18, 59, 59)), 24.0);
    EXPECT_DOUBLE_EQ(hoursSince(utc(2026y / 12 / 24, 19, 0, 0)), 24.0);
    // The difference is not cut off at zero, so a caller has to expect negative hours.
    EXPECT_DOUBLE_EQ(hoursSince(utc(2026y / 12 / 23, 17, 0, 0)), -2.0) << "clock set back";
}

} // namespace
} // namespace hf
