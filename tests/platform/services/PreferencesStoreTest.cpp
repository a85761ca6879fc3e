/*
 * Exercises PreferencesStore, a typed key-value store kept in prefs.json, through its public calls
 * and through the bytes it leaves on disk. The usual path is to fill one store, flush or destroy
 * it, and open a second store on the same directory to see what was kept. For recovery, damaged
 * content is planted at prefs.json first; the tests then look for a renamed copy, an empty store
 * and a warning. One test forks a writer and kills it at random moments to check that the file
 * holds a whole state. A LogCapture has to exist before the calls whose messages it counts.
 */
#include "platform/services/PreferencesStore.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hf
{
namespace
{
namespace fs = std::filesystem;
using namespace std::chrono;

// Gives a test a directory of its own, so prefs.json and the renamed copies of one test cannot
// show up in the counts of another.
class PrefsDirTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer;
        // afterwards pattern holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // A test may have taken write permission from the directory, and then its entries could
        // not be removed, so the owner gets full access back first. Both calls take an error_code
        // and do not throw if the directory is already gone.
        fs::permissions(dir_, fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }

    // Has to match the file name the store uses inside its directory, because tests plant and read
    // content here without going through the store.
    fs::path file() const { return dir_ / "prefs.json"; }

    // Finds the copies the store has renamed by the prefix of their names; what follows the prefix
    // is left open. The order of directory_iterator is unspecified, so callers rely on the count
    // or on a sole element.
    std::vector<fs::path> asideFiles() const
    {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.json.corrupt-"))
                out.push_back(entry.path());
        return out;
    }

    // Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened
    // gives the same result as an empty one.
    static std::string read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Replaces the whole content. The temporary stream is closed at the end of the statement, so
    // the bytes are in place before the caller opens a store on them.
    static void write(const fs::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    fs::path dir_;
};

// Lets floats be compared by representation: with == the two zeros would count as equal and a NaN
// would differ from itself.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// These serve both as keys and as values, so they must stay distinct: a duplicate would overwrite
// an entry and upset the count in expectTricky. They cover JSON escapes, control characters,
// multi-byte UTF-8, text that itself looks like JSON, and a long run.
const std::vector<std::string> kTrickyTexts = {
    "",
    "coins",
    "two words",
    "quote \" inside",
    "back\\slash and /slash",
    "line\nbreak\r\n",
    "tab\t and \x01\x1f controls",
    "\x7f",
    "ünïcödé",
    "日本語のキー",
    "emoji 😀 and 𝄞",
    "\u2028line separator\u2029",
    "{\"looks\": [\"like json\"], \"checksum\": 0}",
    "trailing space ",
    std::string(10000, 'x'),
};

// Values whose exact bits are easily lost on the way through decimal text: signed zero,
// subnormals, both ends of the range and fractions without a finite binary form. The infinities
// are here because JSON has no number for them.
const std::vector<float> kTrickyFloats = {
    0.0f,
    -0.0f,
    0.1f,
    1.0f / 3.0f,
    0.2f,
    3.14159265f,
    std::numeric_limits<float>::min(),
    std::numeric_limits<float>::denorm_min(),
    -std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::max(),
    std::numeric_limits<float>::lowest(),
    1e-30f,
    16777215.0f,
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
};

// The largest value would not survive a detour through float, where 2147483647 rounds to
// 2147483648.
const std::vector<std::int32_t> kTrickyInts = {
    0, 1, -1, 2, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};

// Stores text i under the text at the mirrored index: with 15 texts, key 0 gets text 14 and key 7
// gets itself. expectTricky repeats the same pairing and the same key names, so the two functions
// must change together.
void fillTricky(PreferencesStore& s)
{
    for (std::size_t i = 0; i < kTrickyTexts.size(); ++i)
        s.setString(kTrickyTexts[i], kTrickyTexts[kTrickyTexts.size() - 1 - i]);
    for (std::size_t i = 0; i < kTrickyFloats.size(); ++i)
        s.setFloat("float " + std::to_string(i), kTrickyFloats[i]);
    for (std::size_t i = 0; i < kTrickyInts.size(); ++i)
        s.setInt("int " + std::to_string(i), kTrickyInts[i]);
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.setFloat("signalling nan", std::numeric_limits<float>::signaling_NaN());
}

// Runs on the store that was filled and again on one loaded from its file, so memory and disk are
// held to the same expectations.
void expectTricky(const PreferencesStore& s)
{
    for (std::size_t i = 0; i < kTrickyTexts.size(); ++i)
    {
        SCOPED_TRACE("text " + std::to_string(i));
        EXPECT_TRUE(s.hasKey(kTrickyTexts[i]));
        EXPECT_EQ(s.getString(kTrickyTexts[i]), kTrickyTexts[kTrickyTexts.size() - 1 - i]);
    }
    for (std::size_t i = 0; i < kTrickyFloats.size(); ++i)
    {
        SCOPED_TRACE("float " + std::to_string(i));
        // The comparison is on bits, so -0.0f read back as 0.0f fails here.
        EXPECT_EQ(bits(s.getFloat("float " + std::to_string(i))), bits(kTrickyFloats[i]));
    }
    for (std::size_t i = 0; i < kTrickyInts.size(); ++i)
        EXPECT_EQ(s.getInt("int " + std::to_string(i)), kTrickyInts[i]);
    // Every NaN is kept as the one quiet NaN, so memory and file agree.
    EXPECT_EQ(bits(s.getFloat("nan")), bits(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(bits(s.getFloat("signalling nan")), bits(std::numeric_limits<float>::quiet_NaN()));
    // The total reveals an entry that was lost or added on the way: 15 texts, 15 floats, 6 ints
    // and 2 NaN entries make 38.
    EXPECT_EQ(s.keys().size(), kTrickyTexts.size() + kTrickyFloats.size() + kTrickyInts.size() + 2);
}

TEST_F(PrefsDirTest, TrickyKeysAndValuesRoundTripInMemoryAndThroughTheFile)
{
    // Captured from before the first open to the end, so a message from writing, destroying or
    // reading would be counted.
    LogCapture log;
    {
        // The scope destroys this store before the second one opens, so what the second one sees
        // comes from the file.
        PreferencesStore s;
        ASSERT_TRUE(s.open(dir_));
        fillTricky(s);
        expectTricky(s);
        ASSERT_TRUE(s.flush());
    }
    PreferencesStore back;
    ASSERT_TRUE(back.open(dir_));
    expectTricky(back);
    EXPECT_EQ(log.warnings() + log.errors(), 0);
}

// An entry read with the getter of another type answers like a missing key: zero or empty text, or
// the default the caller passed. For the key "float", getInt gives 0, and -1 when -1 is the
// default, while hasKey still reports the entry.
TEST(PreferencesStoreTest, ReadingWithAnotherTypeGivesTheAbsentValueOrTheDefault)
{
    PreferencesStore s;
    s.setInt("int", 7);
    s.setFloat("float", 2.5f);
    s.setString("text", "7");

    struct Case
    {
        const char* key;
        std::int32_t i, iDefault;
        float f, fDefault;
        std::string t, tDefault;
    };
    const Case cases[] = {
        {"int", 7, 7, 0.0f, -1.0f, "", "none"},
        {"float", 0, -1, 2.5f, 2.5f, "", "none"},
        {"text", 0, -1, 0.0f, -1.0f, "7", "7"},
        {"absent", 0, -1, 0.0f, -1.0f, "", "none"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.getInt(c.key), c.i);
        EXPECT_EQ(s.getInt(c.key, -1), c.iDefault);
        EXPECT_EQ(s.getFloat(c.key), c.f);
        EXPECT_EQ(s.getFloat(c.key, -1.0f), c.fDefault);
        EXPECT_EQ(s.getString(c.key), c.t);
        EXPECT_EQ(s.getString(c.key, "none"), c.tDefault);
        EXPECT_EQ(s.hasKey(c.key), std::string(c.key) != "absent");
    }

    // Setting another type replaces the value and its type.
    s.setString("int", "now text");
    EXPECT_EQ(s.getInt("int"), 0);
    EXPECT_EQ(s.getString("int"), "now text");
}

// Covers a stray 0xff byte in a key, a two-byte sequence cut after its first byte, an encoded
// surrogate (U+D800) and an overlong form of the slash. Refused calls add no key and do not mark
// the store dirty; the four of them give four warnings.
TEST(PreferencesStoreTest, InvalidUtf8IsRefusedWithAWarning)
{
    LogCapture log;
    PreferencesStore s;
    // The space ends the hex escape; a hex digit straight after \xff would be read as part of it.
    s.setInt("bad \xff key", 1);
    s.setString("key", "cut \xc3");
    s.setString("surrogate", "\xed\xa0\x80");
    s.setString("overlong", "\xc0\xaf");
    EXPECT_TRUE(s.keys().empty());
    EXPECT_FALSE(s.isDirty());
    EXPECT_EQ(log.warnings(), 4);
}

// Writing the value already held, or deleting a missing key, leaves the store clean. For floats a
// plain == would fail here in both directions: NaN counts as unchanged although it differs from
// itself, and -0.0f counts as a change although it equals 0.0f.
TEST(PreferencesStoreTest, OnlyRealChangesMarkTheStoreDirty)
{
    PreferencesStore s;
    s.setInt("coins", 5);
    s.setFloat("zero", 0.0f);
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // This store has not been opened, yet flush succeeds and clears the dirty mark, which gives
    // the checks below a clean start.
    ASSERT_TRUE(s.flush());

    s.setInt("coins", 5);
    s.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    s.deleteKey("absent");
    EXPECT_FALSE(s.isDirty());

    s.setFloat("zero", -0.0f);
    EXPECT_TRUE(s.isDirty());
}

// Follows one directory through several stores: a writes by flush, b by its destructor and c by
// being opened on another directory. Results are read with a new store, since a store takes in the
// file when it opens.
TEST_F(PrefsDirTest, WritesReachTheFileOnFlushAndOnDestruction)
{
    PreferencesStore a;
    ASSERT_TRUE(a.open(dir_));
    a.setInt("coins", 5);
    EXPECT_TRUE(a.isDirty());
    {
        PreferencesStore other;
        other.open(dir_);
        EXPECT_FALSE(other.hasKey("coins")) << "nothing is written before flush";
    }
    ASSERT_TRUE(a.flush());
    EXPECT_FALSE(a.isDirty());
    {
        PreferencesStore other;
        other.open(dir_);
        EXPECT_EQ(other.getInt("coins"), 5);
    }

    {
        // There is no flush in this scope, so the destructor of b is what writes the new entry and
        // the deletion.
        PreferencesStore b;
        b.open(dir_);
        b.setString("date", "2026-12-23 09:05:39 +0100");
        b.deleteKey("coins");
    }
    PreferencesStore c;
    c.open(dir_);
    // Both changes made by b have arrived: the date is there, and coins, which b had loaded from
    // the file, is gone.
    EXPECT_EQ(c.keys(), std::vector<std::string>{"date"});

    c.deleteAll();
    const fs::path second = dir_ / "second";
    c.open(second); // flushes the pending deleteAll to the first directory
    PreferencesStore d;
    d.open(dir_);
    EXPECT_TRUE(d.keys().empty());
    EXPECT_EQ(c.filePath(), second / "prefs.json");
}

// Puts a table of damaged contents through one recovery: prefs.json is moved aside byte for byte,
// one warning names both paths, and the store starts empty and can save again.
TEST_F(PrefsDirTest, UnreadableFilesAreMovedAsideAndTheStoreStartsEmpty)
{
    {
        // Leaves a valid file behind when it is destroyed. The edited cases below search its text,
        // so they depend on its exact spelling, down to the space after a colon.
        PreferencesStore s;
        s.open(dir_);
        s.setInt("coins", 5);
        s.setFloat("volume", 0.5f);
        s.setString("name", "a");
    }
    const std::string valid = read(file());
    // Changes the first match in a copy of the valid text. If the pattern is absent, the
    // expectation names it and replace then throws std::out_of_range, so an edit that changed
    // nothing cannot pass for a damaged file.
    const auto edited = [&](std::string_view from, std::string_view to) {
        std::string text = valid;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };

    // The binary case states its length because the content starts with a zero byte, where a plain
    // literal would end. 4294967296 is 2^32, beyond a 32-bit int, and 1e300 is far above the
    // largest float, about 3.4e38.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty file", ""},
        {"not JSON", "hello"},
        {"binary", std::string("\x00\xff\xfe\x01", 4)},
        {"array", "[]"},
        {"other format", edited("hushfall-prefs", "other")},
        {"future version", edited("\"version\": 1", "\"version\": 2")},
        {"text where an int belongs", edited("\"int\": 5", "\"int\": \"5\"")},
        {"int out of range", edited("\"int\": 5", "\"int\": 4294967296")},
        {"float out of range", edited("\"float\": 0.5", "\"float\": 1e300")},
        {"unknown type", edited("\"text\": \"a\"", "\"bool\": true")},
        {"two values in one entry", edited("\"int\": 5", "\"int\": 5, \"text\": \"x\"")},
        {"entries not an object", R"({"format": "hushfall-prefs", "version": 1, "entries": [], "checksum": "0"})"},
        {"value changed, checksum not", edited("\"int\": 5", "\"int\": 6")},
        {"checksum missing", edited("\"checksum\"", "\"checksun\"")},
    };
    for (const auto& [name, content] : cases)
    {
        SCOPED_TRACE(name);
        // Copies left by the previous case would spoil the count of one expected below.
        for (const auto& old : asideFiles())
            fs::remove(old);
        write(file(), content);

        LogCapture log;
        PreferencesStore s;
        ASSERT_TRUE(s.open(dir_));
        EXPECT_TRUE(s.keys().empty());
        const auto aside = asideFiles();
        // An assertion and not an expectation, because aside[0] is read next.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read(aside[0]), content) << "the unreadable file is kept as it was";
        // Moved, not copied: nothing stands at the original path until the flush below writes a
        // new file.
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(log.warnings(), 1);
        EXPECT_EQ(log.errors(), 0);
        EXPECT_TRUE(log.contains(file().string()));
        EXPECT_TRUE(log.contains(aside[0].string()));

        s.setInt("after", 1);
        ASSERT_TRUE(s.flush());
        // A capture of its own, so the recovery warning counted above does not mix with what
        // reopening the new file may log.
        LogCapture clean;
        PreferencesStore back;
        back.open(dir_);
        EXPECT_EQ(back.keys(), std::vector<std::string>{"after"});
        EXPECT_EQ(clean.warnings(), 0);
    }
}

// Before, a directory threw out of open(), a pipe blocked it for ever and a
// link to an endless device read without end.
TEST_F(PrefsDirTest, WhatIsNoRegularFileIsMovedAsideWithoutBeingRead)
{
    // make puts the object at the store's path before open, and reason is the piece of the warning
    // specific to that kind, so a case cannot pass with the message of another.
    const struct
    {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"directory", [](const fs::path& p) { fs::create_directory(p); }, "is a directory"},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a named pipe"},
        {"link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "is a device"},
        {"outsized file",
         [](const fs::path& p) {
             // resize_file needs an existing file. Extending it to 17 << 20 = 17825792 bytes
             // passes the limit of 16 MiB, which is 16777216, without the test having to write
             // that much.
             write(p, "");
             fs::resize_file(p, std::uintmax_t(17) << 20);
         },
         "is larger than 16 MiB"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& old : asideFiles())
            fs::remove_all(old);
        fs::remove(file()); // the previous case's store
        c.make(file());

        LogCapture log;
        PreferencesStore s;
        ASSERT_TRUE(s.open(dir_));
        EXPECT_TRUE(s.keys().empty());
        EXPECT_EQ(asideFiles().size(), 1u);
        // symlink_status does not follow links, so this checks that the link itself has gone and
        // not whether its target exists.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file())));
        EXPECT_EQ(log.warnings(), 1);
        EXPECT_TRUE(log.contains(c.reason));
        s.setInt("after", 1);
        EXPECT_TRUE(s.flush());
    }
}

// Cuts a valid file at each length from zero to one byte short of whole and opens a store on what
// is left. Quotes, braces and newlines inside the stored strings let a cut fall where the text
// merely looks finished.
TEST_F(PrefsDirTest, EveryTruncationIsDetected)
{
    const auto fill = [](PreferencesStore& s) {
        s.setInt("coins", 1250);
        s.setFloat("volume", 0.75f);
        s.setFloat("sensitivity", 0.2f);
        s.setString("CollectFreeCoinPerDayDate", "2026-12-23 09:05:39 +0100");
        s.setString("quote \"}\n", "ünï \"}\n");
    };
    // Filled but not opened, so it is an in-memory reference for the keys and values of an uncut
    // file.
    PreferencesStore expected;
    fill(expected);
    {
        PreferencesStore s;
        s.open(dir_);
        fill(s);
    }
    const std::string full = read(file());
    // The last brace closes the outermost object. With that brace at index 99, a prefix of length
    // 100 still holds it and one of length 99 does not, hence the test length > lastBrace below.
    const std::size_t lastBrace = full.rfind('}');
    for (std::size_t length = 0; length < full.size(); ++length)
    {
        SCOPED_TRACE(length);
        write(file(), full.substr(0, length));
        LogCapture log;
        PreferencesStore s;
        s.open(dir_);
        if (length > lastBrace)
        {
            // Only the trailing newline is missing: the content is whole.
            EXPECT_EQ(s.keys(), expected.keys());
            EXPECT_EQ(s.getString("quote \"}\n"), expected.getString("quote \"}\n"));
            EXPECT_EQ(log.warnings(), 0);
        }
        else
        {
            EXPECT_TRUE(s.keys().empty());
            EXPECT_EQ(log.warnings(), 1);
        }
        for (const auto& old : asideFiles())
            fs::remove(old);
    }
}

// Recoveries in quick succession must choose different names: a clash would replace an earlier
// copy and leave fewer than three.
TEST_F(PrefsDirTest, RepeatedRecoveriesKeepEveryMovedAsideFile)
{
    for (int i = 0; i < 3; ++i)
    {
        write(file(), "broken " + std::to_string(i));
        PreferencesStore s;
        s.open(dir_);
    }
    EXPECT_EQ(asideFiles().size(), 3u);
}

// The child rewrites a self-consistent state over and over; whenever it is
// killed, the file must hold one whole state, never a mix or a torn write.
std::string payload(int generation)
{
    // The letter repeats after 26 generations, 1 and 27 both giving 'b', so the number at the end
    // is what makes a payload unique. A generation must not be negative, or the remainder would
    // leave the range of letters.
    return std::string(16384, char('a' + generation % 26)) + std::to_string(generation);
}

// Sets 34 entries that follow from the generation number alone, so a reader can work out what
// belongs together. The caller has to flush for them to reach the file.
void writeGeneration(PreferencesStore& s, int generation)
{
    s.setInt("generation", generation);
    s.setString("payload", payload(generation));
    for (int j = 0; j < 32; ++j)
        s.setFloat("f" + std::to_string(j), float(generation) + float(j) / 8.0f);
}

// Recomputes the values of writeGeneration, so an entry added there needs its check here. The
// floats can be compared exactly because both sides use the same expression; eighths have exact
// binary forms, such as 5 + 3/8 = 5.375.
bool isWholeGeneration(const PreferencesStore& s, int generation)
{
    if (s.getString("payload") != payload(generation))
        return false;
    for (int j = 0; j < 32; ++j)
        if (s.getFloat("f" + std::to_string(j)) != float(generation) + float(j) / 8.0f)
            return false;
    return true;
}

// In 200 rounds a forked child rewrites the file without pause until it is killed after a random
// delay. The parent then opens the file and requires one whole generation, no older than that of
// the round before, and a silent log.
TEST_F(PrefsDirTest, AWriterKilledAtAnyInstantLeavesTheOldOrTheNewState)
{
    // Time four writes so the kills spread over about two of them, whatever
    // the disk's speed.
    long spread = 0;
    {
        PreferencesStore s;
        ASSERT_TRUE(s.open(dir_));
        const auto started = steady_clock::now();
        for (int generation = 0; generation < 4; ++generation)
        {
            writeGeneration(s, generation);
            ASSERT_TRUE(s.flush());
        }
        // The limits of 200 and 10000 microseconds keep the delays from vanishing on a fast disk
        // and the rounds from dragging on a slow one. If four writes took 6000, the delays below
        // run from 0 to 3000, about two writes.
        spread = std::clamp<long>(duration_cast<microseconds>(steady_clock::now() - started).count(), 200, 10000);
    }

    // The fixed seed repeats the sequence of random numbers, but where a kill lands still depends
    // on the measured spread and on scheduling.
    std::mt19937 random(20261223);
    std::uniform_int_distribution<long> delay(0, spread / 2);
    // The timing loop left generation 3 on disk, so the first round must not find less.
    int last = 3;
    int roundsWithProgress = 0;
    int roundsKilledInFirstWrite = 0;
    for (int round = 0; round < 200; ++round)
    {
        // Carries single bytes from child to parent: 'r' once the store is open, 'w' after the
        // first flush has returned.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            // No store of the parent is alive at the fork, so the child inherits none that it
            // could write back.
            PreferencesStore s;
            s.open(dir_);
            // Continues from the generation on disk, which makes the numbers grow from round to
            // round.
            int generation = s.getInt("generation");
            char go = 'r';
            (void)!::write(ready[1], &go, 1);
            // Bounded, so a child that nobody kills still ends; _exit then skips the cleanup and
            // reporting that belong to the parent's test run.
            for (int n = 0; n < 100000; ++n)
            {
                writeGeneration(s, ++generation);
                s.flush();
                if (n == 0)
                {
                    char wrote = 'w';
                    (void)!::write(ready[1], &wrote, 1);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char go = 0;
        // Waits for the open store, so the delay runs against writes and not against process
        // start. The parent's write end is closed by now, so a child that died early makes read
        // return 0 instead of blocking.
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        // Every other round waits for a finished write first, so kills also
        // land between later writes on slow (sanitised) builds.
        if (round % 2 == 1)
        {
            ASSERT_EQ(::read(ready[0], &go, 1), 1);
        }
        ::usleep(useconds_t(delay(random)));
        ::kill(pid, SIGKILL);
        // The child must be gone before the file is opened, or it could still be writing while the
        // parent reads.
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        ::close(ready[0]);

        LogCapture log;
        PreferencesStore s;
        ASSERT_TRUE(s.open(dir_));
        const int generation = s.getInt("generation");
        // A smaller number would mean that a finished state had given way to an older one.
        ASSERT_GE(generation, last) << "round " << round;
        ASSERT_TRUE(isWholeGeneration(s, generation)) << "round " << round;
        ASSERT_EQ(log.warnings() + log.errors(), 0) << "round " << round;
        // The conditional selects the counter itself, which is then incremented. An equal
        // generation means the kill came before the round's first write took effect.
        ++(generation > last ? roundsWithProgress : roundsKilledInFirstWrite);
        last = generation;
    }
    // Kills must have landed both inside a write and after finished ones.
    EXPECT_GT(roundsWithProgress, 10);
    // Odd rounds wait until the first flush has returned, so it is the 100 even rounds that are
    // expected to feed this count.
    EXPECT_GT(roundsKilledInFirstWrite, 10);
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(PrefsDirTest, ADirectoryThatCannotBeCreatedLeavesAWorkingInMemoryStore)
{
    // A regular file in the middle of the path makes creating the directory fail for root too,
    // which permission bits would not.
    write(dir_ / "blocker", "a file, not a directory");
    const fs::path wanted = dir_ / "blocker" / "hushfall";

    LogCapture log;
    PreferencesStore s;
    EXPECT_FALSE(s.open(wanted));
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains(wanted.string()));
    EXPECT_FALSE(s.isPersistent());

    s.setInt("coins", 3);
    EXPECT_EQ(s.getInt("coins"), 3);
    EXPECT_TRUE(s.flush());
}

// Removing the directory under an open store makes its writes fail. The change has to stay pending
// through both failed flushes and go out once the directory exists again.
TEST_F(PrefsDirTest, AFailedWriteIsReportedOnceAndKeptPending)
{
    PreferencesStore s;
    ASSERT_TRUE(s.open(dir_));
    fs::remove_all(dir_);

    LogCapture log;
    s.setInt("coins", 3);
    EXPECT_FALSE(s.flush());
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(log.errors(), 1) << "a per-frame flush must not flood the log";
    EXPECT_TRUE(log.contains(file().string()));
    EXPECT_TRUE(s.isDirty());

    fs::create_directory(dir_);
    EXPECT_TRUE(s.flush());
    PreferencesStore back;
    back.open(dir_);
    EXPECT_EQ(back.getInt("coins"), 3);
}

// With a directory that can be read but not written, open returns false and the store works in
// memory, starting from what the file already holds.
TEST_F(PrefsDirTest, ADirectoryNothingCanBeWrittenInFailsTheOpen)
{
    {
        PreferencesStore s;
        ASSERT_TRUE(s.open(dir_));
        s.setInt("coins", 7);
    }
    // Permission bits stop everyone but root; /sys stops root too.
    fs::path readOnly = dir_;
    // Read and execute permission remain for an ordinary user, so the stored file can still be
    // found and opened.
    if (::geteuid() == 0)
        readOnly = "/sys";
    else
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    LogCapture log;
    PreferencesStore s;
    EXPECT_FALSE(s.open(readOnly));
    EXPECT_EQ(s.openError(), "Permission denied");
    EXPECT_FALSE(s.isPersistent());
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("cannot write to data directory '" + readOnly.string() + "'"));
    if (readOnly == dir_)
        EXPECT_EQ(s.getInt("coins"), 7) << "what is stored is still read";
    s.setInt("coins", 1);
    EXPECT_TRUE(s.flush()) << "in memory only: nothing is left to write";
    EXPECT_EQ(s.getInt("coins"), 1);
}

// Sets a variable, or unsets it for a null value, and restores the former state on destruction; an
// empty old_ means it was unset before. The environment belongs to the whole process, so other
// threads must not use it meanwhile. The name is kept as a pointer and must outlive the object.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // Copied before the change, because setenv and unsetenv may invalidate the text getenv
        // returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// An absolute XDG_DATA_HOME is used directly; a relative, empty or unset one falls back to
// .local/share under HOME. Both variables are restored before the next case sets them.
TEST(PreferencesStoreTest, DefaultDataDirFollowsXdg)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/u", "/data/xdg/hushfall"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/hushfall"},
        {"", "/home/u", "/home/u/.local/share/hushfall"},
        {nullptr, "/home/u", "/home/u/.local/share/hushfall"},
    };
    for (const auto& c : cases)
    {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(PreferencesStore::defaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

} // namespace
} // namespace hf
