#pragma once
// Process-wide log. Lines go to standard error and to every attached sink; the
// capturing sink keeps counts and the last lines for tests and the state dump.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace hf
{

enum class LogLevel
{
    Info,
    Warning,
    Error
};

struct LogLine
{
    LogLevel level;
    std::string text;
};

namespace Log
{
void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Lines below this level are not written to standard error (sinks see all).
void setEchoLevel(LogLevel level);
} // namespace Log

// Keeps every line written while it lives; nests.
class LogCapture
{
public:
    explicit LogCapture(std::size_t keepLast = 64);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int infos() const { return counts_[0]; }
    int warnings() const { return counts_[1]; }
    int errors() const { return counts_[2]; }
    const std::deque<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear();

private:
    friend void Log::write(LogLevel, std::string_view);
    void add(LogLevel level, std::string_view text);

    std::size_t keepLast_;
    int counts_[3] = {0, 0, 0};
    std::deque<LogLine> lines_;
    LogCapture* previous_ = nullptr;
};

} // namespace hf
