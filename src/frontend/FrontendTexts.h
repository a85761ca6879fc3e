#pragma once
// The front end's designer-edited texts: the loading screen's hints (one per
// line) and the menu's outside links ("name = address" per line). In both,
// blank lines and lines starting with '#' are skipped. Every problem is a
// "file:line: reason" line in `errors`; what could be read is still used.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

struct HintList
{
    std::vector<std::string> hints;
    std::vector<std::string> errors;
};

struct LinkList
{
    std::map<std::string, std::string, std::less<>> links; // name → http(s) address
    std::vector<std::string> errors;
    // The address of `name`, empty when it has none.
    std::string find(std::string_view name) const;
};

HintList parseHints(std::string_view text, const std::string& fileName);
// Only http and https addresses are kept: a link is opened by the system.
LinkList parseLinks(std::string_view text, const std::string& fileName);

// Read from a file, each error (and a missing file) also logged as a warning.
HintList readHints(const std::string& path);
LinkList readLinks(const std::string& path);

} // namespace hf
