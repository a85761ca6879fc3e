/*
 * Splits text into words at white space and converts a whole word to a finite float or an int,
 * reporting success as a bool.
 */
#include "platform/core/TextNumbers.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace hf
{

std::vector<std::string> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool parseFiniteFloat(const std::string& text, float& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // from_chars accepts "inf" and "nan", hence the isfinite test; out may have been written even
    // when the result is false.
    return ec == std::errc{} && ptr == end && std::isfinite(out);
}

bool parseWholeInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // For "12abc" from_chars reads 12 and stops at "a", so ptr differs from end and the word is
    // refused.
    return ec == std::errc{} && ptr == end;
}

} // namespace hf
