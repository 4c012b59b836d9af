#pragma once

// A bounded mutation fuzzer for the readers of outside data. It runs inside
// the sanitizer test build as an ordinary test: the seeds (the project's own
// fixtures) are mutated at random and handed to the reader until the time
// budget is spent, and at least 50 times. A crash leaves the input that caused it in a file whose
// path is printed, and ORIV_FUZZ_REPLAY=<file> runs just that input again.
//
// Environment:
//   ORIV_FUZZ_SECONDS  time budget per target (default 2; scripts/fuzz sets more)
//   ORIV_FUZZ_SEED     seed of the mutations (default fixed, so runs repeat)
//   ORIV_FUZZ_REPLAY   a file to run once instead of fuzzing
//   ORIV_FUZZ_TIMEOUT  seconds one input may take before it counts as a hang (default 10)

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace oriv::test {

struct FuzzOptions {
    // Tokens of the format (tags, keywords, operators) spliced into inputs.
    std::vector<QByteArray> dictionary;
    // Inputs are cut to this size.
    int maxSize = 64 * 1024;
    // Overrides ORIV_FUZZ_SECONDS when > 0 (tests that must stay short).
    double seconds = 0;
};

struct FuzzResult {
    std::size_t runs = 0;
    double seconds = 0;
};

// The first input an invariant failed on, and why. Later failures are not
// kept: the first is the one to replay, and the loop need not stop for it.
struct FuzzFirstFailure {
    QByteArray input;
    std::string why;

    void record(const QByteArray& failing, const std::string& what);
    void record(const QByteArray& failing, const std::wstring& what);
    bool empty() const { return input.isEmpty(); }
    // The reason, then the input's first 2,000 bytes.
    std::string report() const;
};

// Runs `target` on the seeds and then on mutations of them. `name` names the
// crash file. The target must not throw; it may return whatever the reader
// answers (errors are expected, crashes, hangs and sanitizer reports are not).
FuzzResult fuzzLoop(const char* name, std::vector<QByteArray> seeds,
                    const std::function<void(const QByteArray&)>& target, const FuzzOptions& options = {});

// Inputs for a reader of a binary file (a database): patches written over
// a base file, as disks and crashes damage pages in place, where mutating
// the whole file would mostly shift its pages. A patch record is 3 bytes of
// offset (big-endian, taken modulo the size), 1 byte of length n, then the
// n bytes written there; n = 0 cuts the file at the offset.
QByteArray fuzzPatch(int offset, const QByteArray& data);
QByteArray fuzzApplyPatches(QByteArray file, const QByteArray& patches);

// The root of the source tree, where the fixtures and the shipped data lie.
QString fuzzSourceRoot();

// The contents of the files below `dir` (recursively) that match `nameFilters`.
std::vector<QByteArray> fuzzSeedsFromDir(const QString& dir, const QStringList& nameFilters);

} // namespace oriv::test
