#pragma once
// Strict reading of the words and numbers of data files: a number is the
// whole word, read the same whatever the locale, and a float is finite.
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

// The words of a line, split at white space.
std::vector<std::string> splitWords(std::string_view line);
bool parseFiniteFloat(const std::string& text, float& out);
bool parseWholeInt(const std::string& text, int& out);

} // namespace hf
