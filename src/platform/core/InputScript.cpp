/*
 * Turns script text into a list of timed events and hands them out as time advances. Each line
 * passes a blank-or-comment test, then a time check, then the event word, then the argument check
 * for that event. The first bad line ends the parse, and the result holds a "file:line: reason"
 * text in place of a script. The helpers pass views into the caller's text around; strings are
 * copied only into events and messages. The player keeps one index into the events and relies on
 * their times never decreasing, which the line parser enforces.
 */
#include "platform/core/InputScript.h"

#include "platform/core/FileRead.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>

namespace hf
{
namespace
{

// '\r' counts as a blank so that lines ending in CRLF parse: the split at '\n' leaves the '\r'
// behind and trimming drops it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word.
std::string_view nextWord(std::string_view& rest)
{
    rest = trim(rest);
    size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end]))
        ++end;
    std::string_view word = rest.substr(0, end);
    // The remainder is trimmed as well, so after the last word `rest` is empty and callers can
    // test just that.
    rest = trim(rest.substr(end));
    return word;
}

// Runs of blanks count as one separator, so "12   -4" gives two words and no empty one. The views
// point into the text behind `rest`.
std::vector<std::string_view> words(std::string_view rest)
{
    std::vector<std::string_view> out;
    while (!trim(rest).empty())
        out.push_back(nextWord(rest));
    return out;
}

// Cuts a trailing comment: a '#' first in the text or after a blank.
std::string_view stripComment(std::string_view rest)
{
    for (size_t i = 0; i < rest.size(); ++i)
        if (rest[i] == '#' && (i == 0 || isBlank(rest[i - 1])))
            return trim(rest.substr(0, i));
    return trim(rest);
}

// A key name is the rest of the line; "#" alone (or before a comment) is the
// '#' key, any other leading '#' a comment.
std::string_view keyText(std::string_view rest)
{
    rest = trim(rest);
    if (rest.starts_with('#'))
    {
        // "# # note" leaves "# note" here and yields the '#' key. "# note" leaves "note", so it
        // falls through to stripComment, which returns an empty text that the caller reports as a
        // missing key name.
        const std::string_view after = trim(rest.substr(1));
        if (after.empty() || after.starts_with('#'))
            return rest.substr(0, 1);
    }
    return stripComment(rest);
}

// The whole text must be consumed, so "1.5s" is refused. from_chars also reads "inf" and "nan";
// isfinite drops them, since a NaN would slip through the range and order comparisons made later.
std::optional<double> number(std::string_view text)
{
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Zero is allowed, negatives are not. "1.5" fails because parsing stops at the point, and a value
// too large for an int fails through `ec`.
std::optional<int> wholeNumber(std::string_view text)
{
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || v < 0)
        return std::nullopt;
    return v;
}

std::optional<int> mouseButton(std::string_view text)
{
    if (text == "left" || text == "0")
        return 0;
    if (text == "right" || text == "1")
        return 1;
    if (text == "middle" || text == "2")
        return 2;
    return std::nullopt;
}

// A type of its own keeps a failure distinct from an event in LineResult. The reason carries no
// position; parseInputScript puts file and line in front.
struct LineError
{
    std::string reason;
};

using LineResult = std::variant<ScriptEvent, LineError>;

// Builds texts such as "mouse_move needs 2 arguments (DX DY), got 1"; an empty shape drops the
// parentheses.
LineError wrongCount(std::string_view event, size_t want, std::string_view shape, size_t got)
{
    return {std::string(event) + " needs " + std::to_string(want) + (want == 1 ? " argument" : " arguments") +
            (shape.empty() ? "" : " (" + std::string(shape) + ")") + ", got " + std::to_string(got)};
}

LineError notANumber(std::string_view what, std::string_view text)
{
    return {std::string(what) + " '" + std::string(text) + "' is not a number"};
}

// Into an event's float field: 1e39 passes as a double but would become
// infinity there.
std::optional<LineError> readFloat(std::string_view what, std::string_view text, float& out)
{
    auto v = number(text);
    if (!v)
        return notANumber(what, text);
    if (std::fabs(*v) > double(std::numeric_limits<float>::max()))
        return LineError{std::string(what) + " '" + std::string(text) + "' is out of range"};
    // Reached only after both checks, so a refused text leaves the field unchanged.
    out = float(*v);
    return std::nullopt;
}

// Names and paths are passed on as C strings and shown in messages: a NUL
// would cut them short, other control bytes garble them.
std::optional<LineError> controlByteIn(std::string_view what, std::string_view text)
{
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be
    // negative and count as below 0x20. A tab inside a name is refused too, while tabs around it
    // are already trimmed.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
        {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned char>(c));
            return LineError{std::string(what) + " contains the control byte " + code};
        }
    return std::nullopt;
}

// Parses the arguments of one event into `e`.
std::optional<LineError> parseArguments(std::string_view event, std::string_view rawRest, ScriptEvent& e,
                                        const KeyNameResolver& keys)
{
    const bool isKey = event == "key_down" || event == "key_up";
    // Keys need their own rule, because stripComment would turn the text "#" into nothing and the
    // '#' key could not be written.
    const std::string_view rest = isKey ? keyText(rawRest) : stripComment(rawRest);
    // `e.action` keeps its default Input unless a branch sets another, so branches for keys,
    // pointers and clicks fill in only `in`.
    InputEvent& in = e.input;

    if (isKey)
    {
        in.type = event == "key_down" ? InputEventType::KeyDown : InputEventType::KeyUp;
        if (rest.empty())
            return LineError{std::string(event) + " needs a key name"};
        if (auto error = controlByteIn("the key name", rest))
            return error;
        // Calling an empty std::function throws, so without a resolver each key is reported as
        // unknown instead.
        auto key = keys ? keys(rest) : std::nullopt;
        if (!key)
            return LineError{"unknown key '" + std::string(rest) + "'"};
        in.key = *key;
        return std::nullopt;
    }
    if (event == "click" || event == "dump" || event == "screenshot")
    {
        if (rest.empty())
            return LineError{std::string(event) +
                             (event == "click" ? " needs an object name or path" : " needs a file name")};
        if (auto error = controlByteIn(event == "click" ? "the object path" : "the file name", rest))
            return error;
        if (event == "click")
        {
            in.type = InputEventType::Click;
            in.key = std::string(rest);
        }
        else
        {
            e.action = event == "dump" ? ScriptAction::Dump : ScriptAction::Screenshot;
            e.file = std::string(rest);
        }
        return std::nullopt;
    }

    // From here on arguments are separate words and their count must match exactly; a surplus word
    // is an error, not ignored.
    const std::vector<std::string_view> args = words(rest);
    if (event == "quit")
    {
        if (!args.empty())
            return wrongCount(event, 0, "", args.size());
        e.action = ScriptAction::Quit;
        return std::nullopt;
    }
    if (event == "network")
    {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
            return LineError{"network needs on or off"};
        e.action = ScriptAction::Network;
        e.value = args[0] == "on" ? 1.0 : 0.0;
        return std::nullopt;
    }
    if (event == "ad_fill_rate")
    {
        if (args.size() != 1)
            return wrongCount(event, 1, "RATE", args.size());
        auto rate = number(args[0]);
        // Both ends are valid rates. `!rate` has to come first, since the other tests read the
        // value.
        if (!rate || *rate < 0 || *rate > 1)
            return LineError{"ad_fill_rate needs a number from 0 to 1, not '" + std::string(args[0]) + "'"};
        e.action = ScriptAction::AdFillRate;
        e.value = *rate;
        return std::nullopt;
    }
    if (event == "mouse_move")
    {
        if (args.size() != 2)
            return wrongCount(event, 2, "DX DY", args.size());
        if (auto error = readFloat("DX", args[0], in.x))
            return error;
        if (auto error = readFloat("DY", args[1], in.y))
            return error;
        in.type = InputEventType::MouseMove;
        return std::nullopt;
    }
    if (event == "mouse_down" || event == "mouse_up")
    {
        if (args.size() != 1)
            return wrongCount(event, 1, "BUTTON", args.size());
        auto button = mouseButton(args[0]);
        if (!button)
            return LineError{"unknown mouse button '" + std::string(args[0]) + "' (left, right, middle or 0, 1, 2)"};
        in.type = event == "mouse_down" ? InputEventType::MouseDown : InputEventType::MouseUp;
        in.button = *button;
        return std::nullopt;
    }
    if (event == "touch_down" || event == "touch_move" || event == "touch_up")
    {
        const bool up = event == "touch_up";
        // Lifting a finger takes the id alone, so x and y of a touch_up stay 0 and carry no
        // position.
        const size_t want = up ? 1 : 3;
        if (args.size() != want)
            return wrongCount(event, want, up ? "ID" : "ID X Y", args.size());
        auto id = wholeNumber(args[0]);
        if (!id)
            return LineError{"touch id '" + std::string(args[0]) + "' is not a whole number of at least 0"};
        in.id = *id;
        if (!up)
        {
            if (auto error = readFloat("X", args[1], in.x))
                return error;
            if (auto error = readFloat("Y", args[2], in.y))
                return error;
        }
        in.type = up ? InputEventType::TouchUp
                     : (event == "touch_down" ? InputEventType::TouchDown : InputEventType::TouchMove);
        return std::nullopt;
    }
    return LineError{"unknown event '" + std::string(event) + "'"};
}

// nullopt for blank and comment lines.
std::optional<LineResult> parseLine(std::string_view line, double previousTime, const KeyNameResolver& keys)
{
    std::string_view rest = trim(line);
    if (rest.empty() || rest.front() == '#')
        return std::nullopt;
    const std::string_view timeText = nextWord(rest);
    const auto time = number(timeText);
    if (!time)
        return LineError{"time '" + std::string(timeText) + "' is not a number"};
    if (*time < 0)
        return LineError{"time " + std::string(timeText) + " is negative"};
    // Equal times pass, so several events can share one moment and keep their order in the file.
    if (*time < previousTime)
    {
        std::ostringstream out;
        out << "time " << timeText << " is before the previous event's time " << previousTime
            << " (times must not decrease)";
        return LineError{out.str()};
    }
    const std::string_view event = nextWord(rest);
    // Catches both "1.0" and "1.0 # note", where the word after the time is already a comment.
    if (event.empty() || event.front() == '#')
        return LineError{"missing event after the time"};
    ScriptEvent e;
    e.time = *time;
    if (auto error = parseArguments(event, rest, e, keys))
        return *error;
    return e;
}

} // namespace

InputScriptResult parseInputScript(std::string_view text, std::string_view fileName, const KeyNameResolver& keys)
{
    InputScript script;
    script.fileName = std::string(fileName);
    double previousTime = 0;
    int lineNumber = 0;
    while (!text.empty())
    {
        // Blank and comment lines are counted as well, so the number in a message is the line's
        // position in the file.
        ++lineNumber;
        const size_t end = text.find('\n');
        // Without a '\n' `end` is npos and substr takes all that is left, so the last line needs
        // no line break. A final line break adds no extra line, because the text is then empty.
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        auto parsed = parseLine(line, previousTime, keys);
        if (!parsed)
            continue;
        if (auto* error = std::get_if<LineError>(&*parsed))
            return std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + error->reason;
        ScriptEvent& e = std::get<ScriptEvent>(*parsed);
        e.line = lineNumber;
        // Only accepted events move the time forward; skipped lines leave it alone.
        previousTime = e.time;
        script.events.push_back(std::move(e));
    }
    return script;
}

// A failed read comes back as a text just like a parse error, so callers have one error case to
// handle. The path doubles as the script's file name in messages.
InputScriptResult loadInputScript(const std::string& path, const KeyNameResolver& keys)
{
    // Far beyond any hand-written or recorded script.
    constexpr std::size_t maxBytes = std::size_t(64) << 20;
    FileReadResult read = readRegularFile(path, maxBytes);
    if (auto* failed = std::get_if<FileReadFailure>(&read))
        return "cannot read input script '" + path + "': " + failed->reason;
    return parseInputScript(std::get<std::string>(read), path, keys);
}

// With events at 0.5, 1.0, 1.0 and 2.0, take(1.0) returns the first three and take(1.2) then
// returns none. The pointers refer to the player's own script, so they must not outlive it.
std::vector<const ScriptEvent*> InputScriptPlayer::take(double unscaledTime)
{
    // The tolerance keeps a frame time summed n times from missing TIME = n/60.
    constexpr double tolerance = 1e-9;
    std::vector<const ScriptEvent*> due;
    // Stops at the first event that is not yet due, which is enough only because the events are in
    // time order.
    while (next_ < script_.events.size() && script_.events[next_].time <= unscaledTime + tolerance)
        due.push_back(&script_.events[next_++]);
    return due;
}

} // namespace hf
