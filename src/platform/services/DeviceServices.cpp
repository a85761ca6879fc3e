/*
 * Provides the game with services of the host system: screen sleep, graphics quality, opening web
 * addresses, network reachability and date text. The sleep and quality setters correct bad values
 * with a warning, keep the result and then apply it or notify a callback. openUrl() checks an
 * address and passes it to the launcher that was set, or else starts xdg-open as a child process;
 * children_ remembers it until a later call collects it. reachability() lists the network
 * interfaces, classifies them and caches the answer for a short time. The date functions use none
 * of this state.
 */
#include "platform/services/DeviceServices.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>

// spawnDetached() passes this on, so the started program gets the same environment as the game.
extern char** environ;

namespace hf
{
namespace
{
const std::vector<std::string> kQualityNames = {"Low", "Medium", "High"};
// Within this interval reachability() repeats its last answer, so asking every frame does not list
// the interfaces every frame.
constexpr auto kProbeInterval = std::chrono::seconds(1);

// Control characters shown as \xNN, so a refused address cannot break the log line.
std::string printable(std::string_view text)
{
    std::string out;
    for (const char ch : text)
    {
        // Where char is signed, the bytes of UTF-8 text are negative and would pass for control
        // characters; as unsigned they are 0x80 or more and stay as they are.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
        {
            // Room for the backslash, the x, two hex digits and the closing zero: a newline
            // becomes \x0A.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
        else
            out += ch;
    }
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The length test must come first, since std::equal reads as many characters of text as prefix
    // has. The casts are needed because tolower is undefined for negative values other than EOF.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Why the address may not be opened, or empty when it may.
std::string refusal(std::string_view url)
{
    if (url.empty())
        return "empty address";
    for (const char ch : url)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return "contains control characters";
        if (c == ' ')
            return "contains spaces";
    }
    // schemeEnd is the length of the matched prefix, so rest starts where the host should.
    std::size_t schemeEnd = 0;
    if (startsWithNoCase(url, "http://"))
        schemeEnd = 7;
    else if (startsWithNoCase(url, "https://"))
        schemeEnd = 8;
    else
        return "only http and https addresses are opened";
    const std::string_view rest = url.substr(schemeEnd);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return "no host";
    return {};
}

bool isCellularName(std::string_view name)
{
    // Matches by prefix, as the system adds a number or location: "wwan0" and "ppp0" count as
    // cellular, "wlan0" does not.
    for (std::string_view prefix : {"ww", "ppp", "rmnet", "ccmni"})
        if (name.substr(0, prefix.size()) == prefix)
            return true;
    return false;
}

bool isRoutable(const sockaddr* addr)
{
    if (addr->sa_family == AF_INET)
    {
        // The address is stored in network byte order; after ntohl its top 16 bits are the first
        // two numbers, and 0xA9 0xFE is 169 254.
        const auto ip = ntohl(reinterpret_cast<const sockaddr_in*>(addr)->sin_addr.s_addr);
        return ip != 0 && (ip >> 16) != 0xA9FE; // 169.254.0.0/16 is link-local
    }
    if (addr->sa_family == AF_INET6)
    {
        const in6_addr& ip = reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr;
        return !IN6_IS_ADDR_LINKLOCAL(&ip) && !IN6_IS_ADDR_LOOPBACK(&ip) && !IN6_IS_ADDR_UNSPECIFIED(&ip);
    }
    return false;
}

// Empty when the system cannot list the interfaces, which is different from an empty list; errno
// is then left for the caller's message.
std::optional<std::vector<NetworkInterfaceInfo>> systemInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return std::nullopt;
    // One entry per address; merge them per interface.
    std::map<std::string, NetworkInterfaceInfo> byName;
    for (const ifaddrs* a = list; a; a = a->ifa_next)
    {
        if (!a->ifa_name)
            continue;
        NetworkInterfaceInfo& info = byName[a->ifa_name];
        info.name = a->ifa_name;
        // Flags are joined with "or", so an interface listed once for IPv4 and once for IPv6
        // becomes one entry that is routable if either address is. ifa_addr may be null for an
        // interface without an address.
        info.up = info.up || (a->ifa_flags & IFF_UP);
        info.running = info.running || (a->ifa_flags & IFF_RUNNING);
        info.loopback = info.loopback || (a->ifa_flags & IFF_LOOPBACK);
        info.routableAddress = info.routableAddress || (a->ifa_addr && isRoutable(a->ifa_addr));
    }
    freeifaddrs(list);
    std::vector<NetworkInterfaceInfo> out;
    for (auto& entry : byName)
        out.push_back(std::move(entry.second));
    return out;
}

// Reads `count` ASCII digits at `pos`.
bool readDigits(std::string_view text, std::size_t pos, std::size_t count, int& out)
{
    // Only plain digits pass, so signs and blanks that a general number parser might take are
    // refused. out may hold a partial value after a failure.
    if (pos + count > text.size())
        return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

bool hasChar(std::string_view text, std::size_t pos, char c) { return pos < text.size() && text[pos] == c; }

} // namespace

std::string_view reachabilityName(NetworkReachability state)
{
    switch (state)
    {
    case NetworkReachability::NotReachable: return "not reachable";
    case NetworkReachability::ReachableThroughMobileDataNetwork: return "reachable through the mobile data network";
    case NetworkReachability::ReachableThroughLocalNetwork: return "reachable through a local network";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "not reachable";
}

// A usable local interface wins whatever the order: with "rmnet0" before "wlan0", the first only
// sets mobile and the second returns the local network. An interface counts only if it is up,
// running, not loopback and has a routable address.
NetworkReachability classifyReachability(const std::vector<NetworkInterfaceInfo>& interfaces)
{
    bool mobile = false;
    for (const auto& i : interfaces)
    {
        if (!i.up || !i.running || i.loopback || !i.routableAddress)
            continue;
        if (!isCellularName(i.name))
            return NetworkReachability::ReachableThroughLocalNetwork;
        mobile = true;
    }
    return mobile ? NetworkReachability::ReachableThroughMobileDataNetwork : NetworkReachability::NotReachable;
}

// Starts at the highest level, index 2 of the three names.
DeviceServices::DeviceServices() : qualityNames_(kQualityNames), qualityLevel_(int(kQualityNames.size()) - 1) {}

// Collects only children that have already ended; one still running is not waited for.
DeviceServices::~DeviceServices() { reapChildren(); }

void DeviceServices::setSleepTimeout(int timeout)
{
    // Relies on SystemSetting (-2) being the lowest valid value: -5 becomes -2, while -1, 0 and
    // above pass unchanged.
    if (timeout < SleepTimeout::SystemSetting)
    {
        Log::warning("screen sleep timeout " + std::to_string(timeout) +
                     " is neither seconds nor NeverSleep (-1) nor SystemSetting (-2); using the system setting");
        timeout = SleepTimeout::SystemSetting;
    }
    sleepTimeout_ = timeout;
    applySleepTimeout();
}

void DeviceServices::setWindowAttached(bool attached)
{
    windowAttached_ = attached;
    applySleepTimeout();
}

void DeviceServices::applySleepTimeout() const
{
    // Until a window is attached the timeout is only stored; setWindowAttached(true) then applies
    // it.
    if (!windowAttached_)
        return;
    if (sleepTimeout_ == SleepTimeout::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void DeviceServices::setQualityLevel(int level)
{
    const int last = int(qualityNames_.size()) - 1;
    // clamp needs last to be at least 0, so the list of names must not be empty.
    const int clamped = std::clamp(level, 0, last);
    if (clamped != level)
        Log::warning("graphics quality level " + std::to_string(level) + " is out of range 0.." + std::to_string(last) +
                     "; using " + std::to_string(clamped));
    // Compares the corrected level: asking for 7 while at 2 logs a warning but does not call
    // qualityChanged_.
    if (clamped == qualityLevel_)
        return;
    // Stored before the callback, so code called from it already reads the new level.
    qualityLevel_ = clamped;
    if (qualityChanged_)
        qualityChanged_(clamped);
}

// The check also applies when a launcher has been set. With the built-in one, true means that
// xdg-open was started, not that a page opened.
bool DeviceServices::openUrl(std::string_view url)
{
    reapChildren();
    if (const std::string reason = refusal(url); !reason.empty())
    {
        Log::warning("openUrl: refused '" + printable(url) + "': " + reason);
        return false;
    }
    const std::vector<std::string> argv = {"xdg-open", std::string(url)};
    return launcher_ ? launcher_(argv) : spawnDetached(argv);
}

void DeviceServices::setUrlLauncher(UrlLauncher launcher) { launcher_ = std::move(launcher); }

bool DeviceServices::spawnDetached(const std::vector<std::string>& argv)
{
    // The pointers refer to the strings in argv, which must outlive the spawn call. posix_spawnp
    // wants an array of char* ended by a null pointer and does not change the strings, hence the
    // const_cast. No shell is involved, so '&' or ';' in an address is plain text.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0)
    {
        // posix_spawnp returns its error number instead of setting errno, so rc is what strerror
        // gets.
        Log::warning("openUrl: could not start " + argv[0] + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DeviceServices::reapChildren()
{
    // The handler usually exits at once after passing the address on; reap
    // without waiting so no zombie lingers past the next call.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// An override is returned before any probing and leaves the cached answer alone.
NetworkReachability DeviceServices::reachability()
{
    if (reachabilityOverride_)
        return *reachabilityOverride_;
    // The steady clock is unaffected by changes to the system time, which could otherwise stretch
    // or cut the interval.
    const auto steadyNow = std::chrono::steady_clock::now();
    if (lastProbe_ && steadyNow - *lastProbe_ < kProbeInterval)
        return lastReachability_;
    // Set before the outcome is known, so a failed listing is also not repeated until the interval
    // has passed.
    lastProbe_ = steadyNow;

    const auto interfaces = systemInterfaces();
    if (!interfaces)
    {
        // Logs once per run of failures; the next success clears the flag, so a later failure is
        // logged again.
        if (!probeFailureLogged_)
            Log::warning(std::string("network reachability: cannot list interfaces: ") + std::strerror(errno));
        probeFailureLogged_ = true;
        lastReachability_ = NetworkReachability::NotReachable;
        return lastReachability_;
    }
    probeFailureLogged_ = false;
    lastReachability_ = classifyReachability(*interfaces);
    return lastReachability_;
}

std::string DeviceServices::formatDateTime(TimePoint time)
{
    // floor rounds towards the past even before 1970: half a second before the epoch gives -1,
    // where a plain cast would give 0.
    const std::time_t t = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    const long offsetMinutes = local.tm_gmtoff / 60;
    // The sign is printed on its own, because -30 minutes divided by 60 is 0 and would lose it. An
    // offset of -210 minutes prints as "-0330".
    const long absMinutes = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d %c%02ld%02ld", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offsetMinutes < 0 ? '-' : '+',
                  absMinutes / 60, absMinutes % 60);
    return buf;
}

std::optional<DeviceServices::TimePoint> DeviceServices::parseDateTime(std::string_view text)
{
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // 19 characters are a date and time alone; 25 add a blank, a sign and four digits, the form
    // formatDateTime() writes for four-digit years.
    const bool layout = (text.size() == 19 || text.size() == 25) && readDigits(text, 0, 4, y) &&
                        hasChar(text, 4, '-') && readDigits(text, 5, 2, mo) && hasChar(text, 7, '-') &&
                        readDigits(text, 8, 2, d) && hasChar(text, 10, ' ') && readDigits(text, 11, 2, h) &&
                        hasChar(text, 13, ':') && readDigits(text, 14, 2, mi) && hasChar(text, 16, ':') &&
                        readDigits(text, 17, 2, s);
    if (!layout || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    const year_month_day date{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // Refuses days such as 30 February, which mktime would quietly turn into a day in March.
    if (!date.ok())
        return std::nullopt;

    if (text.size() == 25)
    {
        int oh = 0, om = 0;
        const bool offset = hasChar(text, 19, ' ') && (hasChar(text, 20, '+') || hasChar(text, 20, '-')) &&
                            readDigits(text, 21, 2, oh) && readDigits(text, 23, 2, om) && oh <= 23 && om <= 59;
        if (!offset)
            return std::nullopt;
        const minutes utcOffset = (text[20] == '-' ? -1 : 1) * (hours(oh) + minutes(om));
        // Local time is UTC plus the offset, so the offset is taken away: "2024-01-01 00:30:00
        // +0200" becomes 22:30 UTC on 31 December 2023.
        const sys_seconds utc = sys_days(date) + hours(h) + minutes(mi) + seconds(s) - utcOffset;
        return time_point_cast<Clock::duration>(utc);
    }

    // No offset: local time as the system's time zone rules place it.
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = mo - 1;
    local.tm_mday = d;
    local.tm_hour = h;
    local.tm_min = mi;
    local.tm_sec = s;
    // A negative value leaves it to mktime to find out whether daylight saving time applies on
    // that date.
    local.tm_isdst = -1;
    local.tm_wday = -1; // set by a successful mktime; -1 is also a valid time
    const std::time_t t = std::mktime(&local);
    if (local.tm_wday < 0)
        return std::nullopt;
    return Clock::from_time_t(t);
}

// Keeps fractions and the sign: 90 minutes give 1.5, and a to earlier than from gives a negative
// result.
double DeviceServices::hoursBetween(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double, std::ratio<3600>>(to - from).count();
}

} // namespace hf
