#pragma once
// Reading a whole file that must be a regular file of bounded size. A
// directory, a named pipe (which would block the open or the read), a device
// (which may never end) or a file past the bound is refused without reading.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace hf
{

enum class FileReadError
{
    Missing,    // no such file
    NotRegular, // a directory, pipe, socket or device (also behind a link)
    TooLarge,   // more than the bound
    Unreadable, // permissions or an I/O error
};

struct FileReadFailure
{
    FileReadError error;
    std::string reason; // "is a directory", "is larger than 64 MiB", strerror text
};

using FileReadResult = std::variant<std::string, FileReadFailure>;

FileReadResult readRegularFile(const std::string& path, std::size_t maxBytes);

struct TextFile
{
    std::string path;
    std::string text;
};

// Every file of the folder with that extension (".txt"), by file name, read
// as above; each refused file adds "path: reason" to `errors`. None for a
// missing folder.
std::vector<TextFile> readTextFolder(const std::string& folder, const std::string& extension, std::size_t maxBytes,
                                     std::vector<std::string>& errors);

} // namespace hf
