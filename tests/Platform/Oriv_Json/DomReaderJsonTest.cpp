/*
 * Writes small JSON files into a temporary folder and reads them back through the file reader,
 * checking both the resulting tree and the error text. Each test owns its folder, which is removed
 * when the test ends, so the tests share no state. Targets are filled with old content before a
 * read, which shows that the reader replaces it on success and on failure.
 */
#include "DomPrinter.h"

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

using kvon::Dom;
using kvon::DomReaderJson;

namespace {

// Uses EXPECT because ASSERT needs a function returning void. The QFile closes on return, so the
// bytes are on disk before a reader opens the path.
std::wstring domReaderTestWrite(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path.toStdWString();
}

} // namespace

TEST(DomReaderJsonTest, ReadsAFileKeepingOrderKindsAndIds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring path = domReaderTestWrite(dir, QStringLiteral("settings.json"),
        "{\n  \"zeta\": 1.0,\n  \"id\": 9007199254740993,\n  \"alpha\": [2, 2.5, \"\xC3\xA9\"],\n"
        "  \"min\": -9223372036854775808\n}\n");
    // Old content in both outputs proves that a successful read replaces the value and empties the
    // error.
    Dom value = Dom("stale");
    std::string error = "stale";
    ASSERT_TRUE(DomReaderJson::FromFilename(path, value, &error)) << error;
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(value.size(), 4u);
    // The keys are not in alphabetical order, so a sorted container would put alpha first and fail
    // here.
    EXPECT_EQ(value.objects()[0].first, "zeta");
    EXPECT_EQ(value.objects()[1].first, "id");
    EXPECT_EQ(value.objects()[2].first, "alpha");
    EXPECT_TRUE(value["zeta"].isDouble());
    // This is 2^53 + 1, which a double cannot hold; a detour through double would give
    // 9007199254740992.
    EXPECT_EQ(value["id"].asInt(), 9007199254740993);
    EXPECT_EQ(value["alpha"][0].type(), Dom::IntType);
    EXPECT_EQ(value["alpha"][1].type(), Dom::DoubleType);
    EXPECT_EQ(value["alpha"][2].asString(), "\xC3\xA9");
    EXPECT_EQ(value["min"].asInt(), INT64_MIN);
}

TEST(DomReaderJsonTest, FailuresLeaveNullAndSayWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        std::wstring path;
        const char* errorPart;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.json")).toStdWString(), "missing.json"},
        {domReaderTestWrite(dir, QStringLiteral("bad.json"), "{\"a\": [1, 2}"), "bad.json: "},
        {domReaderTestWrite(dir, QStringLiteral("empty.json"), ""), "empty.json: "},
        {dir.path().toStdWString(), "Cannot open"}, // a folder
        {std::wstring(), "without a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdWString(c.path).toStdString());
        Dom value = Dom::Object();
        value["kept"] = true;
        std::string error;
        EXPECT_FALSE(DomReaderJson::FromFilename(c.path, value, &error));
        EXPECT_TRUE(value.isNull());
        // The expected part names the file or the cause, so a message without either fails.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // Without an error text.
        value = Dom(1);
        EXPECT_FALSE(DomReaderJson::FromFilename(c.path, value));
        EXPECT_TRUE(value.isNull());
    }
}

TEST(DomReaderJsonTest, ReadsAPathWithNonAsciiCharacters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::wstring path = domReaderTestWrite(dir, QStringLiteral("Br\u00FCcke \u6A4B.json"), "[true]");
    Dom value;
    ASSERT_TRUE(DomReaderJson::FromFilename(path, value));
    EXPECT_EQ(value.ToJson(), "[true]");
}
