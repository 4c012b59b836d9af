#include "DomPrinter.h"

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <sys/resource.h>

using kvon::Dom;
using kvon::DomReaderJson;
using kvon::DomWriterJson;

namespace {

QByteArray domWriterTestBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void domWriterTestPut(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file as people write them: spaces, LF, members in no sorted order.
const char domWriterTestInput[] =
    "{\n"
    "  \"name\": \"Bridge \\\"North\\\"\",\n"
    "  \"id\": 9007199254740993,\n"
    "  \"zeta\": 1.0,\n"
    "  \"alpha\": [1, 2.5, -3, true, null, {}, []],\n"
    "  \"nested\": {\"unit\": \"m\", \"scale\": 1e-3},\n"
    "  \"text\": \"tab\\there \\u00e9\"\n"
    "}\n";

// The same tree as this layer writes files: one tab per level, CR LF.
const char domWriterTestExpected[] =
    "{\r\n"
    "\t\"name\": \"Bridge \\\"North\\\"\",\r\n"
    "\t\"id\": 9007199254740993,\r\n"
    "\t\"zeta\": 1.0,\r\n"
    "\t\"alpha\": [\r\n"
    "\t\t1,\r\n"
    "\t\t2.5,\r\n"
    "\t\t-3,\r\n"
    "\t\ttrue,\r\n"
    "\t\tnull,\r\n"
    "\t\t{},\r\n"
    "\t\t[]\r\n"
    "\t],\r\n"
    "\t\"nested\": {\r\n"
    "\t\t\"unit\": \"m\",\r\n"
    "\t\t\"scale\": 0.001\r\n"
    "\t},\r\n"
    "\t\"text\": \"tab\\there \xC3\xA9\"\r\n"
    "}";

} // namespace

TEST(DomWriterJsonTest, FileReadAndWrittenBackKeepsOrderKindsAndIds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath(QStringLiteral("input.json"));
    const QString output = dir.filePath(QStringLiteral("output.json"));
    domWriterTestPut(input, domWriterTestInput);

    Dom value;
    std::string error;
    ASSERT_TRUE(DomReaderJson::FromFilename(input.toStdWString(), value, &error)) << error;
    ASSERT_TRUE(DomWriterJson::ToFilename(output.toStdWString(), value));
    EXPECT_EQ(domWriterTestBytes(output).toStdString(), std::string(domWriterTestExpected));

    // What was written reads back as the same tree and writes the same bytes.
    Dom again;
    ASSERT_TRUE(DomReaderJson::FromFilename(output.toStdWString(), again));
    EXPECT_EQ(again, value);
    EXPECT_EQ(again["zeta"].type(), Dom::DoubleType);
    ASSERT_TRUE(DomWriterJson::ToFilename(output.toStdWString(), again));
    EXPECT_EQ(domWriterTestBytes(output).toStdString(), std::string(domWriterTestExpected));
}

TEST(DomWriterJsonTest, WritesTheGivenLayoutAndReplacesAnOlderFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("style.json"));
    domWriterTestPut(path, QByteArray(1000, 'x'));
    Dom value;
    value["a"] = 1;
    value["b"].append(false);
    ASSERT_TRUE(DomWriterJson::ToFilename(path.toStdWString(), value, " ", " "));
    EXPECT_EQ(domWriterTestBytes(path), QByteArray(R"({  "a": 1,  "b": [   false  ] })"));
    ASSERT_TRUE(DomWriterJson::ToFilename(path.toStdWString(), value, "", ""));
    EXPECT_EQ(domWriterTestBytes(path), QByteArray(R"({"a":1,"b":[false]})"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("style.json")});
}

TEST(DomWriterJsonTest, FailureLeavesNoFileAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Dom value = Dom::FromJson(R"({"a": [1, 2, 3]})");

    // Folders are not created, and a folder is not overwritten.
    EXPECT_FALSE(DomWriterJson::ToFilename(dir.filePath(QStringLiteral("no/such/folder/a.json")).toStdWString(), value));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("no"))).exists());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    EXPECT_FALSE(DomWriterJson::ToFilename(dir.filePath(QStringLiteral("folder")).toStdWString(), value));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    EXPECT_FALSE(DomWriterJson::ToFilename(std::wstring(), value));

    // The disk fills up half way: a file size limit makes the write fail even
    // for root, and the earlier file must stay whole.
    const QString path = dir.filePath(QStringLiteral("model.json"));
    domWriterTestPut(path, "{\"old\": true}");
    Dom big;
    for (int i = 0; i < 5000; ++i)
        big.append("a value long enough to pass the limit quickly");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = DomWriterJson::ToFilename(path.toStdWString(), big);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(domWriterTestBytes(path), QByteArray("{\"old\": true}"));
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{QStringLiteral("model.json")}) << left.join(QLatin1Char(' ')).toStdString();
}
