/*
 * Passes each line to every live capture and, from the echo level up, to standard error. Captures
 * form a chain headed by g_topCapture: the constructor links a capture in front, the destructor
 * takes it out, and write walks the links.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace hf
{
namespace
{
LogCapture* g_topCapture = nullptr;
LogLevel g_echoLevel = LogLevel::Info;

const char* prefix(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Info: return "info: ";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}
} // namespace

void Log::write(LogLevel level, std::string_view text)
{
    for (LogCapture* c = g_topCapture; c; c = c->previous_)
        c->add(level, text);
    // A string_view need not end in a NUL, so the length is passed along with the pointer.
    if (level >= g_echoLevel)
        std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
}

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }
void Log::setEchoLevel(LogLevel level) { g_echoLevel = level; }

LogCapture::LogCapture(std::size_t keepLast) : keepLast_(keepLast), previous_(g_topCapture) { g_topCapture = this; }

LogCapture::~LogCapture()
{
    // Captures nest like scopes; unlink wherever we are in the chain.
    for (LogCapture** p = &g_topCapture; *p; p = &(*p)->previous_)
        if (*p == this)
        {
            *p = previous_;
            break;
        }
}

void LogCapture::add(LogLevel level, std::string_view text)
{
    // The level is the index into the counters. They go on counting when old lines are dropped, so
    // they can exceed the number of lines kept.
    ++counts_[int(level)];
    lines_.push_back({level, std::string(text)});
    if (lines_.size() > keepLast_)
        lines_.pop_front();
}

bool LogCapture::contains(std::string_view text) const
{
    // Searches only the kept lines.
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos)
            return true;
    return false;
}

void LogCapture::clear()
{
    counts_[0] = counts_[1] = counts_[2] = 0;
    lines_.clear();
}

} // namespace hf
