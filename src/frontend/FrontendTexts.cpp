/*
 * Reads hints and named links from text files and checks them line by line. readHints() and
 * readLinks() load the file through readOrLog(), pass the text to the matching parser and log the
 * collected errors through logged(). A bad line is reported and skipped while the rest of the file
 * still counts. The parsers themselves need no file and log nothing.
 */
#include "frontend/FrontendTexts.h"

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

#include <functional>

namespace hf
{

namespace
{

constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr std::size_t kMaxHintLength = 240; // two lines on a phone held upright

// Returns a view into the caller's text, not a copy. Dropping '\r' lets files with Windows line
// ends parse the same.
std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Calls `line` with each line that is neither blank nor a comment.
void eachLine(std::string_view text, const std::function<void(std::string_view, int)>& line)
{
    int number = 0;
    // For "a\n" the first pass ends at 1, the second starts at 2 on an empty line that is skipped,
    // and pos 3 ends the loop. A last line without a newline is read too.
    for (std::size_t pos = 0; pos <= text.size();)
    {
        // Blank and comment lines are counted as well, so the numbers in errors match the file.
        ++number;
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view t = trimmed(text.substr(pos, end - pos));
        if (!t.empty() && t.front() != '#')
            line(t, number);
        pos = end + 1;
    }
}

std::string where(const std::string& fileName, int line) { return fileName + ":" + std::to_string(line) + ": "; }

bool webAddress(std::string_view url)
{
    // The strict size test refuses a bare scheme, and the match is case-sensitive.
    for (std::string_view scheme : {"https://", "http://"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme)
            return url.find_first_of(" \t\"'`\\<>") == std::string_view::npos;
    return false;
}

// Logs nothing itself: a failure goes into errors, and callers check that list rather than the
// empty text.
std::string readOrLog(const std::string& path, std::vector<std::string>& errors)
{
    FileReadResult read = readRegularFile(path, kMaxFileBytes);
    if (auto* failure = std::get_if<FileReadFailure>(&read))
    {
        errors.push_back(path + ": " + failure->reason);
        return {};
    }
    return std::get<std::string>(std::move(read));
}

template <class List>
List logged(List list)
{
    for (const std::string& e : list.errors)
        Log::warning(e);
    return list;
}

} // namespace

std::string LinkList::find(std::string_view name) const
{
    auto it = links.find(name);
    return it == links.end() ? std::string() : it->second;
}

HintList parseHints(std::string_view text, const std::string& fileName)
{
    HintList out;
    eachLine(text, [&](std::string_view line, int number) {
        // A line of 240 bytes passes; at 241 it is reported and left out.
        if (line.size() > kMaxHintLength)
            out.errors.push_back(where(fileName, number) + "hint is longer than " + std::to_string(kMaxHintLength) +
                                 " characters");
        else
            out.hints.emplace_back(line);
    });
    if (out.hints.empty())
        out.errors.push_back(fileName + ": no hints");
    return out;
}

LinkList parseLinks(std::string_view text, const std::string& fileName)
{
    LinkList out;
    eachLine(text, [&](std::string_view line, int number) {
        // Splitting at the first '=' keeps any later ones in the address, as in a query.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
        {
            out.errors.push_back(where(fileName, number) + "expected \"name = address\"");
            return;
        }
        const std::string name(trimmed(line.substr(0, eq)));
        const std::string_view url = trimmed(line.substr(eq + 1));
        if (name.empty())
            out.errors.push_back(where(fileName, number) + "link without a name");
        else if (!webAddress(url))
            out.errors.push_back(where(fileName, number) + "\"" + name + "\" is not an http or https address");
        else if (!out.links.emplace(name, std::string(url)).second)
            out.errors.push_back(where(fileName, number) + "\"" + name + "\" is given twice; the first is kept");
    });
    return out;
}

HintList readHints(const std::string& path)
{
    std::vector<std::string> errors;
    const std::string text = readOrLog(path, errors);
    // Parsing is skipped after a failed read, so the list carries the read error alone and not a
    // misleading "no hints" as well.
    HintList list = errors.empty() ? parseHints(text, path) : HintList{{}, errors};
    return logged(std::move(list));
}

LinkList readLinks(const std::string& path)
{
    std::vector<std::string> errors;
    const std::string text = readOrLog(path, errors);
    LinkList list = errors.empty() ? parseLinks(text, path) : LinkList{{}, errors};
    return logged(std::move(list));
}

} // namespace hf
