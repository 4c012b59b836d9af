// The clipboard document's reader on documents of many classes: read in
// time linear in them, the schema one class at a time, and refused beyond
// its caps on classes and feature rows.

#include <Framework/Clipboard/FeatureCallback.h>
#include <Framework/Clipboard/JsonClipboardReader.h>

#include <common/GrowthRatio.h>
#include <common/LogCapture.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// A document whose schema lists `classes` classes (C0, C1, ...) and whose
// features give `rows` rows of the first; `extra` ends the schema.
QByteArray clipboardReaderDocument(int classes, int rows, const QByteArray& extra = QByteArray())
{
    QByteArray schema;
    for (int i = 0; i < classes; ++i)
        schema += (i ? ",\"C" : "\"C") + QByteArray::number(i) + R"(":{"columns":[["Name",7]]})";
    QByteArray data;
    for (int i = 0; i < rows; ++i)
        data += i ? ",[\"r\"]" : "[\"r\"]";
    return R"({"city_name":"City","session_id":"s","schema":{)" + schema + extra
           + R"(},"features":[{"class_name":"C0","data":[)" + data + "]}]}";
}

QString clipboardReaderWrite(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// Says whether the rows' class had a table in the schema.
class ClipboardReaderTables : public kvon::JsonClipboardReader {
public:
    bool hadTable = false;

protected:
    std::unique_ptr<kvon::ExtractExtentReaderCallback> beginClass(const std::wstring& name,
                                                                  const fdo::TableDef* table) override
    {
        hadTable = table != nullptr;
        return JsonClipboardReader::beginClass(name, table);
    }
};

} // namespace

TEST(JsonClipboardReader, ASchemaOfManyClassesReadsInLinearTime)
{
    QTemporaryDir dir;
    const QString small = clipboardReaderWrite(dir, "small.json", clipboardReaderDocument(2000, 1));
    const QString large = clipboardReaderWrite(dir, "large.json", clipboardReaderDocument(8000, 1));
    const double growth = oriv::test::growthRatio([&] { EXPECT_TRUE(kvon::JsonClipboardReader().read(small)); },
                                                  [&] { EXPECT_TRUE(kvon::JsonClipboardReader().read(large)); });
    EXPECT_LT(growth, 8.0) << "4n classes take " << growth << " times as long as n";
}

TEST(JsonClipboardReader, ClassesAndFeaturesBeyondTheCapsAreRefused)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray document;
        const wchar_t* error; // null: read
    };
    const Case cases[] = {
        {"10000 classes", clipboardReaderDocument(10000, 1), nullptr},
        {"10001 classes", clipboardReaderDocument(10001, 1),
         L"the clipboard document holds more than 10000 classes: it is not read"},
        // A later value of a name stands, as in any JSON object: no table, no rows.
        {"a class named twice", clipboardReaderDocument(1, 1, R"(,"C0":7)"), nullptr},
        {"1000001 rows", clipboardReaderDocument(1, 1000001),
         L"the clipboard document holds more than 1000000 features: it is not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        oriv::test::LogCapture log(kvon::Log::Error);
        ClipboardReaderTables reader;
        EXPECT_EQ(reader.read(clipboardReaderWrite(dir, "doc.json", c.document)), c.error == nullptr);
        EXPECT_EQ(log.count(), c.error ? 1u : 0u);
        if (c.error)
            EXPECT_EQ(log.count(kvon::Log::Error, c.error), 1u);
        else
            EXPECT_EQ(reader.hadTable, std::string(c.what) != "a class named twice");
    }
}
