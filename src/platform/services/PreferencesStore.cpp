/*
 * Keeps typed values in a sorted map and mirrors the whole map to one JSON file. open() settles
 * the paths, then load() passes the file through decode(), whose result replaces the map only if
 * every entry and the checksum hold; otherwise moveAside() renames the file. Setters meet in
 * put(), which validates and compares before raising dirty_, and flush() sends the map through
 * encode() and writeAtomically(). An empty file_ means memory only. The checksum is taken over the
 * map, not the text, so encode(), decodeEntry() and checksumOf() must agree on every value type.
 */
#include "platform/services/PreferencesStore.h"

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace hf
{
namespace
{
namespace fs = std::filesystem;
using json = nlohmann::json;
using Entries = std::map<std::string, PreferencesStore::Value, std::less<>>;

const std::string kFormat = "hushfall-prefs";
// decode() demands exactly this number, so raising it makes every file written before count as
// unreadable and be moved aside.
constexpr int kVersion = 1;
// Far beyond any real store; a file past it is not one of ours.
constexpr std::size_t kMaxFileBytes = std::size_t(16) << 20;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. The
// JSON writer refuses the same set, so this is checked at the door instead.
bool isValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        // C0 and C1 could only start overlong two-byte forms and F5 upwards would pass U+10FFFF,
        // so the lead byte ranges leave them out. That is why the overlong test below has no
        // two-byte case.
        if (c >= 0xC2 && c <= 0xDF)
        {
            extra = 1;
            cp = c & 0x1F;
        }
        else if (c >= 0xE0 && c <= 0xEF)
        {
            extra = 2;
            cp = c & 0x0F;
        }
        else if (c >= 0xF0 && c <= 0xF4)
        {
            extra = 3;
            cp = c & 0x07;
        }
        else
            return false;
        // Checked before any continuation byte is read: for the two bytes E2 82, i is 0 and extra
        // is 2, and 0 + 2 >= 2 refuses the text instead of reading past its end.
        if (i + extra >= text.size())
            return false;
        for (int k = 1; k <= extra; ++k)
        {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // E0 80 AF decodes to 0x2F, which is below 0x800 and so overlong; ED A0 80 decodes to
        // 0xD800, the first surrogate.
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

// Folds every NaN bit pattern into one. Without it the checksum of an unusual NaN would differ
// from that of the plain one that "nan" reads back as, and the file would be refused.
float canonical(float value) { return std::isnan(value) ? std::numeric_limits<float>::quiet_NaN() : value; }

// FNV-1a over a byte form of the entries that does not depend on how the JSON
// was laid out, so only a change of content fails the check.
class Checksum
{
public:
    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    void u32(std::uint32_t v)
    {
        // Low byte first by shifting, so the hash does not depend on the byte order of the
        // machine.
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        bytes(b, 4);
    }
    void text(std::string_view s)
    {
        // The length goes in first to keep neighbouring texts apart; otherwise "ab" then "c" would
        // feed the same bytes as "a" then "bc".
        u32(static_cast<std::uint32_t>(s.size()));
        bytes(s.data(), s.size());
    }
    std::string hex() const
    {
        // Sixteen digits and the terminator. Zero padding keeps the length fixed, as decode()
        // compares the sum as text.
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
        return out;
    }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The map iterates in key order, so equal contents give equal sums whatever order they were set
// in.
std::string checksumOf(const Entries& entries)
{
    Checksum sum;
    for (const auto& [key, value] : entries)
    {
        sum.text(key);
        // Hashing the type index separates an integer from a float with the same bits. Reordering
        // the alternatives of Value would change these numbers and make existing files fail the
        // check.
        sum.u32(static_cast<std::uint32_t>(value.index()));
        if (const auto* i = std::get_if<std::int32_t>(&value))
            sum.u32(static_cast<std::uint32_t>(*i));
        else if (const auto* f = std::get_if<float>(&value))
            sum.u32(std::bit_cast<std::uint32_t>(canonical(*f)));
        else
            sum.text(std::get<std::string>(value));
    }
    return sum.hex();
}

// JSON has no literal for NaN or infinity, so these become strings that decodeEntry() recognises
// under the "float" type.
json encodeFloat(float f)
{
    if (std::isnan(f))
        return "nan";
    if (std::isinf(f))
        return f > 0 ? "inf" : "-inf";
    // float -> double is exact and the writer prints the shortest text that
    // reads back as the same double, so the float comes back bit for bit.
    return static_cast<double>(f);
}

std::string encode(const Entries& entries)
{
    json items = json::object();
    for (const auto& [key, value] : entries)
    {
        // The inner pair inside outer braces makes an object with one member, such as {"int": 5}.
        // Its name carries the type, which a bare JSON number could not tell reliably.
        if (const auto* i = std::get_if<std::int32_t>(&value))
            items[key] = {{"int", *i}};
        else if (const auto* f = std::get_if<float>(&value))
            items[key] = {{"float", encodeFloat(*f)}};
        else
            items[key] = {{"text", std::get<std::string>(value)}};
    }
    const json doc = {
        {"format", kFormat}, {"version", kVersion}, {"entries", items}, {"checksum", checksumOf(entries)}};
    return doc.dump(2) + "\n";
}

struct Decoded
{
    Entries entries;
    std::string error; // empty on success
};

// Leaves the entries empty, so a half-decoded file never reaches the store.
Decoded fail(std::string reason) { return {{}, std::move(reason)}; }

// Reverses encode() for one entry. A nullopt makes decode() refuse the whole file, not just this
// key.
std::optional<PreferencesStore::Value> decodeEntry(const json& entry)
{
    if (!entry.is_object() || entry.size() != 1)
        return std::nullopt;
    const auto first = entry.begin();
    const std::string& type = first.key();
    const json& v = first.value();
    if (type == "int" && v.is_number_integer())
    {
        // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass
        // the range check.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT32_MAX))
            return std::nullopt;
        const auto wide = v.get<std::int64_t>();
        if (wide < INT32_MIN || wide > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(wide);
    }
    if (type == "float" && v.is_number())
    {
        const double d = v.get<double>();
        // Checked before narrowing, because converting a double beyond the range of float is
        // undefined.
        if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
            return std::nullopt;
        return static_cast<float>(d);
    }
    if (type == "float" && v.is_string())
    {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan")
            return std::numeric_limits<float>::quiet_NaN();
        if (s == "inf")
            return std::numeric_limits<float>::infinity();
        if (s == "-inf")
            return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (type == "text" && v.is_string())
        return v.get<std::string>();
    return std::nullopt;
}

Decoded decode(const std::string& text)
{
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // test catches.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded())
        return fail("not valid JSON, or cut short");
    if (!doc.is_object())
        return fail("not a preferences file");
    const auto format = doc.find("format");
    // A value of another JSON type simply compares unequal, so neither this test nor the version
    // test needs a type check first.
    if (format == doc.end() || *format != kFormat)
        return fail("not a preferences file");
    const auto version = doc.find("version");
    if (version == doc.end() || *version != kVersion)
        return fail("unknown version");
    const auto items = doc.find("entries");
    const auto sum = doc.find("checksum");
    if (items == doc.end() || !items->is_object() || sum == doc.end() || !sum->is_string())
        return fail("entries or checksum missing");

    Decoded out;
    for (const auto& [key, entry] : items->items())
    {
        auto value = decodeEntry(entry);
        if (!value)
            return fail("entry '" + key + "' has no valid int, float or text value");
        out.entries.emplace(key, std::move(*value));
    }
    // Catches entries that are well formed but altered, such as an integer changed from 5 to 6. It
    // has to wait until every entry is decoded, since it hashes the resulting map.
    if (checksumOf(out.entries) != sum->get<std::string>())
        return fail("checksum mismatch");
    return out;
}

// Call it straight after the failing system call, before anything else can overwrite errno.
std::string errnoText(const std::string& what, const fs::path& path)
{
    return what + " " + quoted(path) + ": " + std::strerror(errno);
}

// Whether a file can be made in `dir`, by making one: permission bits say
// nothing for root or on a read-only mount. Empty on success.
std::string probeWrite(const fs::path& dir)
{
    // The process id keeps two running processes from colliding on the name, and O_EXCL refuses an
    // existing file, so the unlink below removes only what was made here.
    const fs::path probe = dir / (".write-probe-" + std::to_string(::getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

// Returns an error text, or empty on success.
std::string writeAtomically(const fs::path& dir, const fs::path& file, const std::string& text)
{
    // Kept beside the target because rename() cannot cross file systems. += extends the name to
    // "prefs.json.tmp", where / would add a path component.
    fs::path tmp = file;
    tmp += ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errnoText("cannot create", tmp);

    std::string error;
    std::size_t done = 0;
    // write() may take only part of the text, so done tracks the progress. An EINTR sets no error
    // and the loop tries the same bytes again.
    while (error.empty() && done < text.size())
    {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno != EINTR)
            error = errnoText("cannot write", tmp);
        else if (n > 0)
            done += std::size_t(n);
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name
    // pointing at incomplete contents.
    if (error.empty() && ::fsync(fd) != 0)
        error = errnoText("cannot sync", tmp);
    // Closed even after an earlier error so the descriptor does not leak; the first error is the
    // one reported.
    if (::close(fd) != 0 && error.empty())
        error = errnoText("cannot close", tmp);
    // Up to this call the old file is untouched, so any failure costs only the temporary file.
    if (error.empty() && std::rename(tmp.c_str(), file.c_str()) != 0)
        error = errnoText("cannot replace", file);
    if (!error.empty())
    {
        ::unlink(tmp.c_str());
        return error;
    }

    // Makes the rename itself durable; the data is already safe either way.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::string timestamp()
{
    // localtime_r fills a struct of our own rather than the shared one of localtime.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

} // namespace

// This can still run the afterWrite_ hook, so whatever the hook captured has to outlive the store.
PreferencesStore::~PreferencesStore() { flush(); }

fs::path PreferencesStore::defaultDataDir()
{
    // Relative XDG paths are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return fs::path(xdg) / "hushfall";
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return fs::path(home) / ".local" / "share" / "hushfall";
    // With neither variable usable, the path is relative to the working directory.
    return fs::path("hushfall");
}

bool PreferencesStore::open(const fs::path& dir)
{
    // Has to come first, while dir_, file_ and values_ still describe the previous store. Clearing
    // the paths afterwards leaves the store in memory only until the new directory is accepted.
    flush();
    dir_.clear();
    file_.clear();
    lastWriteError_.clear();

    openError_.clear();

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec))
    {
        // Returning here leaves values_ alone, so the values held before the call stay readable.
        openError_ = ec ? ec.message() : std::string("not a directory");
        Log::error("preferences: cannot use data directory " + quoted(dir) + ": " + openError_ +
                   "; preferences will not be saved");
        return false;
    }

    // Both paths must be set before load(), which reads file_, and moveAside(), which builds the
    // new name from it.
    dir_ = dir;
    file_ = dir / fileName;
    values_.clear();
    dirty_ = false;

    // A leftover from a write that ended before its rename. The real file is still the valid one,
    // so this is dropped; its absence is no error.
    fs::path staleTmp = file_;
    staleTmp += ".tmp";
    fs::remove(staleTmp, ec);

    load();
    if (std::string error = probeWrite(dir); !error.empty())
    {
        // What is stored can still be read; nothing would be kept.
        openError_ = error;
        Log::error("preferences: cannot write to data directory " + quoted(dir) + ": " + error +
                   "; preferences will not be saved");
        dir_.clear();
        file_.clear();
        return false;
    }
    return true;
}

// Relies on open() having emptied values_: each early return leaves the store empty without
// failing the open.
void PreferencesStore::load()
{
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as present and is not
    // mistaken for a first start.
    if (!fs::exists(fs::symlink_status(file_, ec)))
        return;

    // A directory, a pipe (which would block), a device (which may never
    // end) or an outsized file is not a store: out of the way, like a
    // corrupt one.
    FileReadResult read = readRegularFile(file_.string(), kMaxFileBytes);
    if (auto* failed = std::get_if<FileReadFailure>(&read))
    {
        moveAside(failed->error == FileReadError::NotRegular || failed->error == FileReadError::TooLarge
                      ? failed->reason
                      : "cannot be opened: " + failed->reason);
        return;
    }
    Decoded decoded = decode(std::get<std::string>(read));
    if (!decoded.error.empty())
    {
        moveAside(decoded.error);
        return;
    }
    values_ = std::move(decoded.entries);
}

// Renames rather than deletes, so the contents can still be inspected; left in place, the file
// would be replaced by the next successful flush().
void PreferencesStore::moveAside(const std::string& reason)
{
    const std::string base = file_.string() + ".corrupt-" + timestamp();
    fs::path aside = base;
    std::error_code ec;
    // rename() would silently replace an earlier copy, so a free name is sought first: the plain
    // timestamp, then "-2", "-3" and so on for files set aside within the same second.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);

    fs::rename(file_, aside, ec);
    if (ec)
        Log::error("preferences: " + quoted(file_) + " is unreadable (" + reason + ") and could not be moved to " +
                   quoted(aside) + ": " + ec.message() + "; starting empty");
    else
        Log::warning("preferences: " + quoted(file_) + " is unreadable (" + reason + "); moved it to " + quoted(aside) +
                     " and starting empty");
}

// Gives null both for an absent key and for one of another type, which is how the getters come to
// return their fallback. The pointer refers into the map and lasts until that entry is changed or
// erased.
template <class T>
const T* PreferencesStore::find(std::string_view key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

// Ignores the type, so it can be true for a key on which getInt() still returns the fallback.
bool PreferencesStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t PreferencesStore::getInt(std::string_view key, std::int32_t fallback) const
{
    const auto* v = find<std::int32_t>(key);
    return v ? *v : fallback;
}

float PreferencesStore::getFloat(std::string_view key, float fallback) const
{
    const auto* v = find<float>(key);
    return v ? *v : fallback;
}

std::string PreferencesStore::getString(std::string_view key, std::string_view fallback) const
{
    const auto* v = find<std::string>(key);
    return v ? *v : std::string(fallback);
}

std::optional<PreferencesStore::Value> PreferencesStore::value(std::string_view key) const
{
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

void PreferencesStore::put(std::string_view key, Value value)
{
    // Both checks run before the map is touched, so a refused call keeps the old value. Bad text
    // let through would make dump() throw in a later flush(), possibly the one in the destructor.
    if (!isValidUtf8(key))
    {
        Log::warning("preferences: key is not valid UTF-8; not stored");
        return;
    }
    if (const auto* s = std::get_if<std::string>(&value); s && !isValidUtf8(*s))
    {
        Log::warning("preferences: text for key '" + std::string(key) + "' is not valid UTF-8; not stored");
        return;
    }
    const auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
    {
        // Floats compare by bits so that 0.0 and -0.0 differ and NaN equals NaN.
        const auto* oldF = std::get_if<float>(&it->second);
        const auto* newF = std::get_if<float>(&value);
        // Variants of different types compare unequal, so setting integer 1 over float 1.0 counts
        // as a change and switches the type of the key.
        const bool same = (oldF && newF) ? std::bit_cast<std::uint32_t>(*oldF) == std::bit_cast<std::uint32_t>(*newF)
                                         : it->second == value;
        if (same)
            return;
        it->second = std::move(value);
    }
    // Reached only after a real insertion or change, so code that sets the same value every frame
    // causes no file writes.
    dirty_ = true;
}

void PreferencesStore::setInt(std::string_view key, std::int32_t value) { put(key, value); }
void PreferencesStore::setFloat(std::string_view key, float value) { put(key, canonical(value)); }
void PreferencesStore::setString(std::string_view key, std::string_view value) { put(key, std::string(value)); }

void PreferencesStore::deleteKey(std::string_view key)
{
    const auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    dirty_ = true;
}

// The file is not removed; the next flush() writes one with no entries.
void PreferencesStore::deleteAll()
{
    if (values_.empty())
        return;
    values_.clear();
    dirty_ = true;
}

std::vector<std::string> PreferencesStore::keys() const
{
    // Copies of the keys, so a caller may delete entries while walking the list.
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_)
        out.push_back(entry.first);
    return out;
}

bool PreferencesStore::flush()
{
    if (!dirty_)
        return true;
    // Nowhere to write, so the mark is dropped and the call succeeds without running the hook.
    if (file_.empty())
    {
        dirty_ = false;
        return true;
    }
    // Always the whole map, however few keys changed. On failure dirty_ stays set, and so the next
    // call tries again.
    const std::string error = writeAtomically(dir_, file_, encode(values_));
    if (!error.empty())
    {
        reportWriteError(error);
        return false;
    }
    dirty_ = false;
    // Forgetting the last error lets the same failure be logged again if it returns after a
    // success.
    lastWriteError_.clear();
    // Runs after dirty_ is cleared, so a setter called from the hook marks the store dirty again
    // and its change is not lost.
    if (afterWrite_)
        afterWrite_();
    return true;
}

void PreferencesStore::reportWriteError(const std::string& text)
{
    // The text holds the failed step, the path and the system's reason, so a new cause is logged
    // even without a success in between.
    if (text == lastWriteError_)
        return;
    lastWriteError_ = text;
    Log::error("preferences: could not save " + quoted(file_) + ": " + text);
}

} // namespace hf
