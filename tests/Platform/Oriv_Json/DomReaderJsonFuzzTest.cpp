// Mutated JSON against the reader: it accepts or refuses, never crashes, and
// what it accepts is written and read back unchanged.

#include <Oriv_Json/Dom.h>

#include <common/FuzzLoop.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using kvon::Dom;

// The limit, options and first recorded failure live outside the loop, while the lambda judges one
// input at a time. Failures are noted rather than asserted inside the lambda, so the run ends with
// one report.
TEST(DomReaderJsonFuzz, Mutations)
{
    const QString root = oriv::test::fuzzSourceRoot();
    std::vector<QByteArray> seeds = oriv::test::fuzzSeedsFromDir(root + QStringLiteral("/AppFolder"), {"*.json"});
    const QString fixtures = root + QStringLiteral("/tests/Platform/Oriv_Json");
    for (QByteArray& fixture : oriv::test::fuzzSeedsFromDir(fixtures, {"*.json"}))
        seeds.push_back(std::move(fixture));
    // Between them these cover ints beside doubles, the int64 limits, a repeated key, every short
    // escape, empty and blank keys, deep nesting and mixed whitespace.
    const char* const builtSeeds[] = {
        "{\"zeta\": 1.0, \"id\": 9007199254740993, \"alpha\": [2, 2.5, \"\xC3\xA9\"],"
        " \"min\": -9223372036854775808}",
        "[null, true, false, 0, -0, -0.0, 1e308, 5e-324, 18446744073709551615, 9223372036854775807, 1.5E+3]",
        "{\"a\": 1, \"b\": {\"c\": [1, {\"d\": \"x\"}]}, \"a\": 2}",
        "\"esc \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u0000 \\u00e9 \\ud83d\\ude00\"",
        "{\"\": {}, \" \": [], \"k\": [[[[[[[[]]]]]]]]}",
        "  \r\n\t{\"tooltip\": {\"forcewebview\": true, \"radius\": 8, \"opacity\": 0.5,"
        " \"style\": \"width: 10px;\"}}  ",
        "{\n\t\"Panels\": [\r\n\t\t{\"Name\": \"Layers\", \"Visible\": true, \"Width\": 320}\r\n\t]\r\n}",
    };
    for (const char* seed : builtSeeds)
        seeds.emplace_back(seed);
    // The depth of 511 lies between the 500 levels that DomTest expects to be read and the 600 it
    // expects to be refused, so mutations work close to the nesting limit.
    seeds.push_back(QByteArray(511, '[') + QByteArray(511, ']'));

    oriv::test::FuzzOptions options;
    // Tokens at the edges of the grammar: one past either int64 limit, a lone surrogate as escape
    // and as bytes, a double that overflows. The NUL needs its explicit length, since a plain
    // literal would end before it.
    options.dictionary = {
        "{", "}", "[", "]", ":", ",", "\"", "\\u", "\\ud800", "true", "false", "null", "-", "0", "1e", "E-", ".5",
        "9223372036854775808", "-9223372036854775809", "1e400", "\"k\":", "\xC3\xA9", "\xF0\x9F\x98\x80",
        "\xED\xA0\x80", QByteArray("\0", 1),
        // Whole values, which keep a document valid where they land after a comma.
        "1,", "[1.5,{}],", "{\"k\":[null]},", "\"s\",", " "};

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring file = dir.filePath(QStringLiteral("fuzz.json")).toStdWString();
    size_t accepted = 0;
    oriv::test::FuzzFirstFailure failure;

    oriv::test::fuzzLoop("json-reader", seeds, [&](const QByteArray& input) {
        bool ok = false;
        std::string error;
        // The error starts empty for each input, so any text found after a refusal comes from this
        // call.
        const Dom value = Dom::FromJson(input.toStdString(), &ok, &error);
        if (!ok) {
            if (!value.isNull() || error.empty())
                failure.record(input, "a refusal without null and a reason");
            return;
        }
        // The form files are written in; the same tree always gives the same text.
        const std::string text = value.ToJson("\t", "\r\n");
        bool again = false;
        const Dom back = Dom::FromJson(text, &again, &error);
        if (!again || back != value || back.ToJson("\t", "\r\n") != text)
            failure.record(input, "not read back as written: " + error);
        // Now and then through the real file writer and reader.
        if (++accepted % 64 == 1) {
            Dom fromFile;
            const bool written = kvon::DomWriterJson::ToFilename(file, value);
            if (!written || !kvon::DomReaderJson::FromFilename(file, fromFile, &error) || fromFile != value)
                failure.record(input, "not read back from its file: " + error);
        }
    }, options);
    // Without an accepted input the round trip would never have run and the test would prove
    // nothing.
    EXPECT_GT(accepted, 0u);
    EXPECT_TRUE(failure.empty()) << failure.report();
}

} // namespace
