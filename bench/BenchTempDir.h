#pragma once
// A data directory of a benchmark's own, removed with its contents at the end.
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace hf::bench
{

struct TempDir
{
    std::filesystem::path path;
    explicit TempDir(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() / (prefix + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

} // namespace hf::bench
