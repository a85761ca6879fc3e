#pragma once
// Persistent key-value store of 32-bit integers, floats and text.
//
// Values live in memory. Setters only mark the store dirty; flush() writes the
// whole store to <dir>/prefs.json (the runtime flushes at the end of every
// frame, and the destructor flushes too). A write goes to a temporary file in
// the same directory, is synced and renamed over the old file, and the
// directory is synced, so a process killed at any instant leaves either the
// old or the new file behind, never a mix. The file carries a checksum of its
// entries; a file that cannot be read back (corrupt, truncated, wrong types)
// is moved aside with a warning and the store starts empty.
//
// A store that was never opened lives in memory only (tests, tools).
//
// Every value has one type. Reading a key with another type gives the absent
// value (0, 0.0f, empty text) or the default given. NaN is kept as the one
// quiet NaN; infinities and every finite float are kept bit for bit.
#include "platform/core/KeyValueView.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hf
{

class PreferencesStore : public KeyValueView
{
public:
    static constexpr std::string_view fileName = "prefs.json";

    PreferencesStore() = default;
    ~PreferencesStore() override;
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // $XDG_DATA_HOME/hushfall when that is an absolute path, else
    // ~/.local/share/hushfall.
    static std::filesystem::path defaultDataDir();

    // Flushes pending changes to the previous directory, then creates `dir` if
    // needed and replaces the contents with its file (empty when there is
    // none; anything there that is not a regular file of sane size is moved
    // aside like a corrupt file). On failure (no such directory can be made,
    // or no file can be written in it) an error is logged, the store stays in
    // memory only (with what could be read) and false is returned;
    // openError() says why.
    bool open(const std::filesystem::path& dir);
    const std::string& openError() const { return openError_; }
    bool isPersistent() const { return !file_.empty(); }
    const std::filesystem::path& filePath() const { return file_; }

    bool hasKey(std::string_view key) const;
    std::int32_t getInt(std::string_view key) const { return getInt(key, 0); }
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    float getFloat(std::string_view key) const { return getFloat(key, 0.0f); }
    float getFloat(std::string_view key, float fallback) const;
    std::string getString(std::string_view key) const { return getString(key, {}); }
    std::string getString(std::string_view key, std::string_view fallback) const;
    std::optional<Value> value(std::string_view key) const override;

    // Keys and text must be valid UTF-8; anything else is refused with a
    // warning. Setting the value a key already holds changes nothing.
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);
    void deleteAll();

    // Every key, in byte order.
    std::vector<std::string> keys() const override;

    bool isDirty() const { return dirty_; }
    // Writes pending changes; true when nothing is left unwritten. A failure
    // is logged once until the next success, so a per-frame flush against a
    // broken directory does not flood the log; the changes stay pending.
    bool flush();
    // Called after each write of the file, where the file system needs a
    // further step to keep it (the browser's store copies it to IndexedDB).
    void setAfterWrite(std::function<void()> hook) { afterWrite_ = std::move(hook); }

private:
    template <class T>
    const T* find(std::string_view key) const;
    void put(std::string_view key, Value value);
    void load();
    void moveAside(const std::string& reason);
    void reportWriteError(const std::string& text);

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path dir_;
    std::filesystem::path file_;
    bool dirty_ = false;
    std::string lastWriteError_;
    std::string openError_;
    std::function<void()> afterWrite_;
};

} // namespace hf
