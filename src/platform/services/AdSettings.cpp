/*
 * Turns the text of an advertising settings file into an AdSettings, or into one message about the
 * first bad line. loadAdSettings() reads the file and passes its text to parseAdSettings(), which
 * cuts it into lines; parseLine() splits each into name and value, and the matching entry of the
 * settings() table checks the value and stores it. From those entries up to parseLine() an empty
 * optional means success and a string is the reason for refusal. Settings the file leaves out keep
 * the defaults of the structs.
 */
#include "platform/services/AdSettings.h"

#include "platform/core/FileRead.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace hf
{
namespace
{

constexpr std::size_t kMaxFileBytes = 64 * 1024;

std::string_view trim(std::string_view s)
{
    // '\r' counts as a blank, so a file with CRLF line ends parses like one with plain LF.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Accepts the whole text or nothing: from_chars stops at the first character it cannot use, so
// "1.5s" leaves end short of the text and is refused. It does read "inf" and "nan", hence the
// isfinite test; a NaN would slip through both comparisons in ranged().
std::optional<double> number(std::string_view text)
{
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

using Apply = std::function<std::optional<std::string>(AdSettings&, std::string_view)>;

Apply text(std::string AdSettings::*field)
{
    return [field](AdSettings& s, std::string_view v) -> std::optional<std::string> {
        s.*field = std::string(v);
        return std::nullopt;
    };
}

Apply ranged(double AdTestSettings::*field, double lo, double hi)
{
    return [=](AdSettings& s, std::string_view v) -> std::optional<std::string> {
        auto n = number(v);
        if (!n)
            return "'" + std::string(v) + "' is not a number";
        // Both limits are themselves allowed. The message prints them as integers, which loses
        // nothing for the whole limits used in the table.
        if (*n < lo || *n > hi)
            return "'" + std::string(v) + "' is outside " + std::to_string(int(lo)) + " to " + std::to_string(int(hi));
        s.test.*field = *n;
        return std::nullopt;
    };
}

struct Setting
{
    // Views a string literal of the table, which lives as long as the program.
    std::string_view name;
    Apply apply;
};

const std::vector<Setting>& settings()
{
    static const std::vector<Setting> table{
        {"sdk_key", text(&AdSettings::sdkKey)},
        {"rewarded_unit", text(&AdSettings::rewardedUnit)},
        {"interstitial_unit", text(&AdSettings::interstitialUnit)},
        {"load_delay", ranged(&AdTestSettings::loadDelay, 0, 600)},
        {"fill_rate", ranged(&AdTestSettings::fillRate, 0, 1)},
        {"display_fail_rate", ranged(&AdTestSettings::displayFailRate, 0, 1)},
        {"ad_seconds", ranged(&AdTestSettings::adSeconds, 0, 600)},
        {"reward_label",
         [](AdSettings& s, std::string_view v) -> std::optional<std::string> {
             s.test.rewardLabel = std::string(v);
             return std::nullopt;
         }},
        {"reward_amount",
         [](AdSettings& s, std::string_view v) -> std::optional<std::string> {
             int n = 0;
             auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
             // A number too large for int sets ec and gets this same message; "2.5" stops at the
             // point and fails the end test.
             if (ec != std::errc{} || end != v.data() + v.size() || n < 0)
                 return "'" + std::string(v) + "' is not a whole number of at least 0";
             s.test.rewardAmount = n;
             return std::nullopt;
         }},
    };
    return table;
}

// Cuts a comment: '#' first on the line or after a blank.
std::string_view stripComment(std::string_view line)
{
    // A '#' inside a word is kept: "ab#1" stays whole, while "ab #1" becomes "ab".
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return trim(line.substr(0, i));
    return trim(line);
}

std::optional<std::string> parseLine(std::string_view line, AdSettings& out, std::set<std::string>& seen)
{
    line = stripComment(line);
    if (line.empty())
        return std::nullopt;
    std::size_t split = 0;
    while (split < line.size() && line[split] != ' ' && line[split] != '\t')
        ++split;
    const std::string name(line.substr(0, split));
    // The value is the whole rest of the line, so "reward_label gold coins" stores "gold coins".
    const std::string_view value = trim(line.substr(split));
    for (const Setting& s : settings())
    {
        if (s.name != name)
            continue;
        if (!seen.insert(name).second)
            return name + " is given twice";
        if (value.empty())
            return name + " needs a value";
        if (auto error = s.apply(out, value))
            return name + ": " + *error;
        return std::nullopt;
    }
    return "unknown setting '" + name + "'";
}

} // namespace

AdSettingsResult parseAdSettings(std::string_view text, std::string_view fileName)
{
    AdSettings out;
    std::set<std::string> seen;
    int lineNumber = 0;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' gives npos: substr has then taken all that was left, and the
        // emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (auto error = parseLine(line, out, seen))
            return std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + *error;
    }
    return out;
}

AdSettingsResult loadAdSettings(const std::string& path)
{
    FileReadResult read = readRegularFile(path, kMaxFileBytes);
    // A read failure belongs to no line, so its message has only the path and the reason.
    if (auto* failure = std::get_if<FileReadFailure>(&read))
        return path + ": " + failure->reason;
    return parseAdSettings(std::get<std::string>(read), path);
}

} // namespace hf
