/*
 * Feeds a reader its seed inputs and then random mutations of them on the calling thread, while a
 * second thread watches for an input that does not finish. Each input is stored in a global before
 * the reader sees it, so that the watchdog or the sanitizer's death callback can still write it
 * out as the process dies. A replay file named in the environment takes the place of both seeds
 * and mutations. The remaining functions keep the first failed check, encode and apply patches for
 * binary files, and load seeds from a folder.
 */
#include "FuzzLoop.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define ORIV_FUZZ_HAS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces the sanitizer through __has_feature. The test is nested because a preprocessor
// without that operator cannot parse the call, even after a defined() check on the same line.
#define ORIV_FUZZ_HAS_SANITIZER 1
#endif
#endif

#ifdef ORIV_FUZZ_HAS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace oriv::test {

namespace {

// The input under test and where it goes when the process dies with it.
QByteArray g_fuzzCurrent;
std::string g_fuzzCrashPath;

void fuzzWriteCrash()
{
    if (g_fuzzCrashPath.empty())
        return;
    if (FILE* f = std::fopen(g_fuzzCrashPath.c_str(), "wb")) {
        std::fwrite(g_fuzzCurrent.constData(), 1, static_cast<size_t>(g_fuzzCurrent.size()), f);
        std::fclose(f);
        std::fprintf(stderr, "\nfuzz: the failing input is in %s (ORIV_FUZZ_REPLAY=%s runs it)\n",
                     g_fuzzCrashPath.c_str(), g_fuzzCrashPath.c_str());
    }
}

// Ends the process, keeping the input, when one input runs longer than the
// limit: a reader that hangs is as much a fault as one that crashes.
class FuzzWatchdog {
public:
    explicit FuzzWatchdog(double limitSeconds) : limit(limitSeconds)
    {
        thread = std::thread([this] { watch(); });
    }
    ~FuzzWatchdog()
    {
        {
            // Set under the mutex, so that the change cannot fall between watch() testing stop and
            // going to sleep; the join would then wait for the next poll.
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    void started() { ++runs; }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        uint64_t seen = runs;
        auto since = std::chrono::steady_clock::now();
        while (!wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop; })) {
            // An input's end is not signalled, so a count that stands still means the same input
            // is running. Time counts from the poll that first saw the count, and is compared only
            // at polls: a limit of 10 s ends a hang after roughly 10 to 10.4 s.
            const uint64_t now = runs;
            if (now != seen) {
                seen = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() > limit) {
                std::fprintf(stderr, "\nfuzz: one input ran longer than %.0f s\n", limit);
                fuzzWriteCrash();
                std::abort();
            }
        }
    }

    double limit;
    // Atomic because started() counts up on the fuzzing thread without taking the mutex.
    std::atomic<uint64_t> runs{0};
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

// The caller's option wins over the environment. Text that is not a number reads as 0 and falls
// through to the default.
double fuzzBudget(const FuzzOptions& options)
{
    if (options.seconds > 0)
        return options.seconds;
    if (const char* s = std::getenv("ORIV_FUZZ_SECONDS")) {
        const double v = std::atof(s);
        if (v > 0)
            return v;
    }
    return 2.0;
}

class FuzzMutator {
public:
    FuzzMutator(uint64_t seed, const FuzzOptions& options) : rng(seed), opts(options) {}

    // A number from 0 to n - 1. For n = 0 it gives 0, since n - 1 would wrap round to the largest
    // size_t.
    size_t below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

    QByteArray mutate(QByteArray in, const std::vector<QByteArray>& pool)
    {
        const size_t rounds = 1 + below(4);
        for (size_t r = 0; r < rounds; ++r)
            mutateOnce(in, pool);
        // Cut only after the last round, so an input may grow past maxSize in between.
        if (in.size() > opts.maxSize)
            in.truncate(opts.maxSize);
        return in;
    }

private:
    void mutateOnce(QByteArray& in, const std::vector<QByteArray>& pool)
    {
        static const char interesting[] = {'\0', '\x7f', '\x80', '\xff', '<', '>', '"', '\'', '(', ')',
                                           '{',  '}',    '[',    ']',    '\\', '/', '@', ',',  ';', '\n'};
        const size_t size = static_cast<size_t>(in.size());
        switch (below(9)) {
        case 0: // flip a bit
            // An empty input has no byte to change; only the inserting and splicing cases can make
            // it grow again.
            if (size) {
                const int at = static_cast<int>(below(size));
                in[at] = static_cast<char>(in.at(at) ^ static_cast<char>(1u << below(8)));
            }
            break;
        case 1: // a byte that parsers care about
            if (size)
                in[static_cast<int>(below(size))] = interesting[below(sizeof interesting)];
            break;
        case 2: { // insert random bytes
            QByteArray bytes(static_cast<int>(1 + below(8)), '\0');
            for (char& c : bytes)
                c = static_cast<char>(below(256));
            in.insert(static_cast<int>(below(size + 1)), bytes);
            break;
        }
        case 3: // erase a range
            if (size) {
                // The length stays within what follows the start: with 10 bytes and a start of 7,
                // 1 to 3 bytes go.
                const size_t at = below(size);
                in.remove(static_cast<int>(at), static_cast<int>(1 + below(std::min<size_t>(size - at, 64))));
            }
            break;
        case 4: // copy a range elsewhere
            if (size) {
                const size_t at = below(size);
                const QByteArray chunk = in.mid(static_cast<int>(at), static_cast<int>(1 + below(64)));
                in.insert(static_cast<int>(below(size + 1)), chunk);
            }
            break;
        case 5: // repeat a range many times: depth and width
            if (size) {
                const size_t at = below(size);
                const QByteArray chunk = in.mid(static_cast<int>(at), static_cast<int>(1 + below(16)));
                // Half the time 2 to 17 copies, otherwise 2 to 2001, so a 16-byte range can add
                // 32,016 bytes in one step.
                const int times = static_cast<int>(2 + below(below(2) ? 16 : 2000));
                in.insert(static_cast<int>(at), chunk.repeated(times));
            }
            break;
        case 6: // a token of the format
            if (!opts.dictionary.empty())
                in.insert(static_cast<int>(below(size + 1)), opts.dictionary[below(opts.dictionary.size())]);
            break;
        case 7: // splice with another input
            if (!pool.empty()) {
                const QByteArray& other = pool[below(pool.size())];
                // Keeps the first cut bytes and appends a tail of the other input; either part may
                // be empty.
                const int cut = static_cast<int>(below(size + 1));
                in = in.left(cut) + other.mid(static_cast<int>(below(static_cast<size_t>(other.size()) + 1)));
            }
            break;
        default: // truncate
            in.truncate(static_cast<int>(below(size + 1)));
            break;
        }
    }

    std::mt19937_64 rng;
    // A reference, so the options must outlive the mutator.
    const FuzzOptions& opts;
};

} // namespace

FuzzResult fuzzLoop(const char* name, std::vector<QByteArray> seeds,
                    const std::function<void(const QByteArray&)>& target, const FuzzOptions& options)
{
    FuzzResult result;
    g_fuzzCrashPath = (QDir::tempPath() + QStringLiteral("/oriv-fuzz-%1-crash.bin").arg(QLatin1String(name)))
                          .toStdString();
#ifdef ORIV_FUZZ_HAS_SANITIZER
    __sanitizer_set_death_callback(fuzzWriteCrash);
#endif

    double inputLimit = 10.0;
    // Text that is not a number reads as 0 and is raised to half a second.
    if (const char* s = std::getenv("ORIV_FUZZ_TIMEOUT"))
        inputLimit = std::max(0.5, std::atof(s));
    FuzzWatchdog watchdog(inputLimit);
    auto run = [&](const QByteArray& input) {
        // Must come before the target runs, or a crash would save the previous input.
        g_fuzzCurrent = input;
        watchdog.started();
        target(input);
        ++result.runs;
    };

    if (const char* replay = std::getenv("ORIV_FUZZ_REPLAY")) {
        QFile f(QString::fromLocal8Bit(replay));
        // A file that cannot be opened leaves the run count at 0.
        if (f.open(QIODevice::ReadOnly))
            run(f.readAll());
        return result;
    }

    // The loop below picks parents from the pool by index, so it needs at least one entry.
    if (seeds.empty())
        seeds.emplace_back();
    QElapsedTimer timer;
    timer.start();
    // Every seed runs, uncut by maxSize, and the time it takes counts against the budget.
    for (const QByteArray& s : seeds)
        run(s);

    uint64_t seed = 0x5eed;
    if (const char* s = std::getenv("ORIV_FUZZ_SEED"))
        seed = std::strtoull(s, nullptr, 10);
    FuzzMutator mutator(seed, options);
    std::vector<QByteArray> pool = seeds;
    const double budgetMs = fuzzBudget(options) * 1000.0;
    // A least number of mutants besides the time: a loaded machine may spend
    // the budget on the seeds alone.
    constexpr std::size_t leastMutants = 50;
    for (std::size_t mutants = 0; mutants < leastMutants || timer.elapsed() < budgetMs; ++mutants) {
        QByteArray input = mutator.mutate(pool[mutator.below(pool.size())], pool);
        run(input);
        // Without coverage feedback, a random walk: keep some mutants as parents.
        if (mutator.below(8) == 0) {
            if (pool.size() < 256)
                pool.push_back(std::move(input));
            else
                pool[seeds.size() + mutator.below(pool.size() - seeds.size())] = std::move(input);
        }
    }
    result.seconds = timer.elapsed() / 1000.0;
    // The death callback stays registered; with the path empty it writes nothing when the process
    // dies later for another reason.
    g_fuzzCrashPath.clear();
    return result;
}

void FuzzFirstFailure::record(const QByteArray& failing, const std::string& what)
{
    if (!empty())
        return;
    // An empty input means no failure yet, so a failing empty input is stored as a visible marker.
    input = failing.isEmpty() ? QByteArray("(empty)") : failing;
    why = what;
}

void FuzzFirstFailure::record(const QByteArray& failing, const std::wstring& what)
{
    record(failing, QString::fromStdWString(what).toStdString());
}

std::string FuzzFirstFailure::report() const
{
    return why + "\n" + input.left(2000).toStdString();
}

// The length has one byte, so data may hold at most 255 bytes, and the offset keeps its low 24
// bits. Offset 4660 with "ab" gives 00 12 34 02, then the two letters. Empty data makes a record
// that cuts the file.
QByteArray fuzzPatch(int offset, const QByteArray& data)
{
    QByteArray out;
    out += char((offset >> 16) & 0xff);
    out += char((offset >> 8) & 0xff);
    out += char(offset & 0xff);
    out += char(data.size());
    return out + data;
}

QByteArray fuzzApplyPatches(QByteArray file, const QByteArray& patches)
{
    // Stops at fewer than 4 header bytes, and at an empty file, whose size could not serve as a
    // divisor below.
    for (int i = 0; i + 4 <= patches.size() && !file.isEmpty();) {
        // Through unsigned char, because a plain char may be signed and a byte of 0xff would then
        // spoil the offset as -1.
        const auto byte = [&](int k) { return int(static_cast<unsigned char>(patches[i + k])); };
        const int offset = ((byte(0) << 16) | (byte(1) << 8) | byte(2)) % file.size();
        const int n = byte(3);
        i += 4;
        if (n == 0) {
            file.truncate(offset);
            continue;
        }
        const QByteArray data = patches.mid(i, n);
        i += n;
        // Clipped at the end of the file, so a write never changes its size: 5 bytes at offset 98
        // of a 100-byte file replace the last 2.
        file.replace(offset, std::min(int(data.size()), int(file.size()) - offset), data.left(file.size() - offset));
    }
    return file;
}

QString fuzzSourceRoot()
{
    return oriv::test::sourceRoot();
}

std::vector<QByteArray> fuzzSeedsFromDir(const QString& dir, const QStringList& nameFilters)
{
    std::vector<QByteArray> out;
    QDirIterator it(dir, nameFilters, QDir::Files, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << it.next();
    paths.sort(); // the same seeds in the same order on every machine
    for (const QString& p : paths) {
        QFile f(p);
        // Unreadable files are skipped, and a folder without matches gives an empty list, which
        // fuzzLoop turns into one empty seed.
        if (f.open(QIODevice::ReadOnly))
            out.push_back(f.readAll());
    }
    return out;
}

} // namespace oriv::test
