/*
 * Reads whole files into memory within a size limit, and reports refusals as values, not
 * exceptions of its own. readRegularFile() opens first, then checks kind and size on the open
 * descriptor before reading to the end. readTextFolder() runs it over the matching entries of one
 * folder, sorting results into files and error lines.
 */
#include "platform/core/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace hf
{
namespace
{

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "is a directory";
    if (S_ISFIFO(mode))
        return "is a named pipe";
    if (S_ISSOCK(mode))
        return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device";
    return "is not a regular file";
}

// Whole multiples of 1 MiB print as MiB and the rest as bytes: 67108864 gives "64 MiB", 1572864
// gives "1572864 bytes".
std::string sizeText(std::size_t bytes)
{
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

FileReadFailure failure(int error)
{
    // Only ENOENT counts as Missing; other codes, such as EACCES, become Unreadable with the
    // system's text.
    return {error == ENOENT ? FileReadError::Missing : FileReadError::Unreadable, std::strerror(error)};
}

// Owns one file descriptor and closes it on each return path. Copying is deleted because two
// owners would close the same number twice.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        // A failed open leaves -1 here, which must not be passed to close().
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileReadResult readRegularFile(const std::string& path, std::size_t maxBytes)
{
    // Non-blocking, so opening a pipe with no writer returns at once; the
    // kind is then checked on what was opened, not on the name, so nothing
    // can be swapped in between.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
    {
        // Say what the name is when it is no regular file (a socket cannot
        // be opened at all); otherwise the system's reason.
        const int error = errno;
        struct stat st
        {};
        // The stat() call can overwrite errno, so the open error was saved beforehand. This lookup
        // only improves the message; the read has failed either way.
        if (error != ENOENT && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            return FileReadFailure{FileReadError::NotRegular, kindOf(st.st_mode)};
        return failure(error);
    }
    struct stat st
    {};
    if (::fstat(fd.get(), &st) != 0)
        return failure(errno);
    if (!S_ISREG(st.st_mode))
        return FileReadFailure{FileReadError::NotRegular, kindOf(st.st_mode)};
    // The negative test comes first because the cast would turn such a size into a huge unsigned
    // one. A file of exactly maxBytes is accepted.
    if (st.st_size < 0 || std::size_t(st.st_size) > maxBytes)
        return FileReadFailure{FileReadError::TooLarge, "is larger than " + sizeText(maxBytes)};

    std::string text;
    // The reported size is only a hint for the allocation; the loop below decides how much is
    // really read.
    text.reserve(std::size_t(st.st_size));
    char buffer[1 << 16];
    for (;;)
    {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0)
        {
            // A signal interrupted the read before any data arrived, so the same read is tried
            // again.
            if (errno == EINTR)
                continue;
            return failure(errno);
        }
        // Zero means end of file, which is also how an empty file ends up as an empty string and
        // not a failure.
        if (got == 0)
            break;
        // A file growing while it is read still stops at the bound.
        if (text.size() + std::size_t(got) > maxBytes)
            return FileReadFailure{FileReadError::TooLarge, "is larger than " + sizeText(maxBytes)};
        text.append(buffer, std::size_t(got));
    }
    return text;
}

std::vector<TextFile> readTextFolder(const std::string& folder, const std::string& extension, std::size_t maxBytes,
                                     std::vector<std::string>& errors)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> paths;
    std::error_code ec;
    // The error_code forms don't throw on file system errors: a folder that can't be opened sets
    // ec, the loop is skipped and the result is empty, with nothing added to errors.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == extension)
            paths.push_back(it->path());
    // Directory iteration order is unspecified, so sorting makes the result order repeatable.
    std::sort(paths.begin(), paths.end());
    std::vector<TextFile> files;
    for (const fs::path& path : paths)
    {
        FileReadResult read = readRegularFile(path.string(), maxBytes);
        // One refused file doesn't stop the rest; its reason is recorded and the loop goes on.
        if (const auto* failure = std::get_if<FileReadFailure>(&read))
            errors.push_back(path.string() + ": " + failure->reason);
        else
            files.push_back({path.string(), std::move(std::get<std::string>(read))});
    }
    return files;
}

} // namespace hf
