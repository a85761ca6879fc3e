/*
 * Counts how often a preferences store runs its after-write hook. Each case puts a value in a
 * store and flushes it before the hook is set, then does its own action and flushes again, so the
 * first flush is not counted.
 */
#include "platform/services/PreferencesStore.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <stdlib.h>

namespace hf
{
namespace
{
namespace fs = std::filesystem;

// The hook a browser's store uses to copy the file to IndexedDB: it must run
// after every write that happened, and only then.
struct AfterWriteCase
{
    const char* name;
    // When false the store is never opened on a directory, so a flush has no file to write.
    bool persistent;
    std::function<void(PreferencesStore&, const fs::path&)> act;
    int writes;
};

class PreferencesAfterWriteTest : public ::testing::TestWithParam<AfterWriteCase>
{};

TEST_P(PreferencesAfterWriteTest, RunsOncePerWrittenFlush)
{
    const AfterWriteCase& c = GetParam();
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-hook-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        // The inner scope ends the store's life before its directory is removed.
        LogCapture quiet(16);
        PreferencesStore store;
        if (c.persistent)
        {
            ASSERT_TRUE(store.open(dir));
        }
        store.setInt("coins", 5);
        // Sets the starting point: without it "coins" would still be unsaved, and the case that
        // changes nothing would count one write.
        store.flush();
        int calls = 0;
        store.setAfterWrite([&calls] { ++calls; });
        c.act(store, dir);
        store.flush();
        EXPECT_EQ(calls, c.writes) << c.name;
        // The hook refers to calls, which is declared after the store and so is destroyed first.
        // Without a hook, a write while the store is destroyed cannot touch it.
        store.setAfterWrite(nullptr);
    }
    std::error_code ec;
    // This overload reports trouble through ec instead of throwing, so cleanup cannot fail the
    // test.
    fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(
    Flushes, PreferencesAfterWriteTest,
    ::testing::Values(
        AfterWriteCase{"a change", true, [](PreferencesStore& s, const fs::path&) { s.setInt("coins", 6); }, 1},
        AfterWriteCase{"nothing changed", true, [](PreferencesStore&, const fs::path&) {}, 0},
        AfterWriteCase{"the value it had", true, [](PreferencesStore& s, const fs::path&) { s.setInt("coins", 5); },
                       0},
        AfterWriteCase{"a store in memory only", false,
                       [](PreferencesStore& s, const fs::path&) { s.setInt("coins", 6); }, 0},
        AfterWriteCase{"a write that fails", true,
                       [](PreferencesStore& s, const fs::path& dir) {
                           // With its directory gone the flush has nowhere to write, though the
                           // value did change.
                           fs::remove_all(dir);
                           s.setInt("coins", 6);
                       },
                       0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "a change"
        // becomes "a_change". The results must also stay distinct from each other.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
} // namespace hf
