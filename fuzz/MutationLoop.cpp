// A fuzzing loop for compilers without libFuzzer: it runs every corpus file,
// then mutations of them (bytes flipped, inserted, deleted, lines repeated,
// format words and map characters dropped in, files spliced and cut short)
// until a time or run budget is spent. A crash, a sanitizer report or an
// input that runs past the time limit leaves that input in the crash
// directory and ends the run non-zero.
//
//   layout_fuzz [--seconds N] [--runs N] [--seed N] [--timeout S]
//               [--crash-dir DIR] CORPUS_DIR_OR_FILE...
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// Built with a sanitizer, its runtime can call back before it exits.
#if defined(__SANITIZE_ADDRESS__)
#define HF_HAVE_SANITIZER_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HF_HAVE_SANITIZER_CALLBACK 1
#endif
#endif
#ifdef HF_HAVE_SANITIZER_CALLBACK
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{

struct Options
{
    double seconds = 20.0;
    long runs = -1; // no limit
    unsigned seed = 1;
    unsigned timeout = 10; // seconds one input may take
    std::string crashDir = ".";
    std::vector<std::string> corpus;
};

// The input being run, for the handlers that save it.
std::string current;
char crashPath[4096];

void saveCurrent()
{
    const int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    size_t done = 0;
    while (done < current.size())
    {
        const ssize_t n = ::write(fd, current.data() + done, current.size() - done);
        if (n <= 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    const char note[] = "layout_fuzz: the failing input is saved as ";
    (void)!::write(2, note, sizeof note - 1);
    (void)!::write(2, crashPath, std::strlen(crashPath));
    (void)!::write(2, "\n", 1);
}

void onSignal(int sig)
{
    if (sig == SIGALRM)
    {
        const char note[] = "layout_fuzz: an input ran past the time limit (a hang)\n";
        (void)!::write(2, note, sizeof note - 1);
    }
    saveCurrent();
    std::signal(sig, SIG_DFL);
    std::raise(sig == SIGALRM ? SIGABRT : sig);
}

void installHandlers()
{
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS, SIGALRM})
        std::signal(sig, onSignal);
#ifdef HF_HAVE_SANITIZER_CALLBACK
    // A sanitizer report ends the process through its own exit, past the
    // signal handlers.
    __sanitizer_set_death_callback(saveCurrent);
#endif
}

std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> loadCorpus(const std::vector<std::string>& places)
{
    std::vector<std::string> out;
    for (const std::string& place : places)
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(place))
        {
            for (const auto& e : std::filesystem::recursive_directory_iterator(place))
                if (e.is_regular_file())
                    files.push_back(e.path());
        }
        else
            files.push_back(place);
        std::sort(files.begin(), files.end()); // the same order on every machine
        for (const auto& f : files)
            out.push_back(readFile(f));
    }
    return out;
}

// Words and pieces of the format: mutations that reach past the first
// unknown-directive error.
const char* const kTokens[] = {
    "map\n", "end\n", "room\n", "name X\n", "cell ", "height ", "facing ", "north", "west", "nan", "inf", "-0",
    "1e39", "0.5", "10", "2", "fog ", "ambient ", "fogcolor ", "linear ", "exp ", "exp2 ", "none", "\r\n", "\n", "#",
    " ", "\t", "P", "D", "N", "+", "\x01", "\xff",
};
const char kMapCharacters[] = " #.PDCNSXALlr~wcI-|=]+gHB_";

class Mutator
{
public:
    explicit Mutator(unsigned seed) : rng_(seed) {}

    std::string mutate(std::string s, const std::vector<std::string>& corpus)
    {
        const int steps = 1 + int(below(4));
        for (int i = 0; i < steps; ++i)
            once(s, corpus);
        return s;
    }

private:
    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    void once(std::string& s, const std::vector<std::string>& corpus)
    {
        const size_t at = below(s.size() + 1);
        switch (below(9))
        {
        case 0: // flip a bit
            if (!s.empty())
                s[below(s.size())] ^= char(1 << below(8));
            break;
        case 1: // a random byte
            s.insert(at, 1, char(below(256)));
            break;
        case 2: // a map character
            if (!s.empty())
                s[below(s.size())] = kMapCharacters[below(sizeof kMapCharacters - 1)];
            break;
        case 3: // a word of the format
            s.insert(at, kTokens[below(std::size(kTokens))]);
            break;
        case 4: // cut a stretch
            s.erase(at, below(64));
            break;
        case 5: // repeat a stretch: long lines, many rows
        {
            const std::string part = s.substr(at, 1 + below(80));
            for (size_t n = 1 + below(300); n > 0 && s.size() < (1u << 20); --n)
                s.insert(at, part);
            break;
        }
        case 6: // cut short
            s.resize(at);
            break;
        case 7: // splice another file in
        {
            const std::string& other = corpus[below(corpus.size())];
            const size_t from = below(other.size() + 1);
            s.insert(at, other.substr(from, below(400)));
            break;
        }
        default: // a line break
            s.insert(at, 1, below(3) == 0 ? '\r' : '\n');
            break;
        }
    }

    std::mt19937 rng_;
};

bool parseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--seconds" && (v = value()))
            o.seconds = std::atof(v);
        else if (a == "--runs" && (v = value()))
            o.runs = std::atol(v);
        else if (a == "--seed" && (v = value()))
            o.seed = unsigned(std::strtoul(v, nullptr, 10));
        else if (a == "--timeout" && (v = value()))
            o.timeout = unsigned(std::strtoul(v, nullptr, 10));
        else if (a == "--crash-dir" && (v = value()))
            o.crashDir = v;
        else if (a.starts_with("--"))
            return false;
        else
            o.corpus.push_back(a);
    }
    return !o.corpus.empty();
}

void run(const std::string& input, unsigned timeout)
{
    current = input;
    ::alarm(timeout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(current.data()), current.size());
    ::alarm(0);
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parseOptions(argc, argv, o))
    {
        std::fprintf(stderr, "usage: %s [--seconds N] [--runs N] [--seed N] [--timeout S] [--crash-dir DIR] "
                             "CORPUS_DIR_OR_FILE...\n",
                     argv[0]);
        return 2;
    }
    const std::vector<std::string> corpus = loadCorpus(o.corpus);
    if (corpus.empty())
    {
        std::fprintf(stderr, "layout_fuzz: the corpus is empty\n");
        return 2;
    }
    std::snprintf(crashPath, sizeof crashPath, "%s/layout-crash-seed%u.txt", o.crashDir.c_str(), o.seed);
    installHandlers();
    for (const std::string& entry : corpus)
        run(entry, o.timeout);
    Mutator mutator(o.seed);
    std::mt19937 pick(o.seed);
    const auto start = std::chrono::steady_clock::now();
    long runs = 0;
    for (; o.runs < 0 || runs < o.runs; ++runs)
    {
        // The clock is read now and then: it costs more than a small parse.
        if ((runs & 63) == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= o.seconds)
            break;
        run(mutator.mutate(corpus[pick() % corpus.size()], corpus), o.timeout);
    }
    std::printf("layout_fuzz: %zu corpus files, %ld mutated inputs, no failure\n", corpus.size(), runs);
    return 0;
}
