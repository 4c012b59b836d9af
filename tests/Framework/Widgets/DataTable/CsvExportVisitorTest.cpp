// Exporting attribute table rows as a CSV file: the bytes written, the
// folder made, and what is logged when the file cannot be written.

#include "DataTableTestSupport.h"

#include <common/LogCapture.h>

#include <Framework/Widgets/DataTable/CsvExportVisitor.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace datatabletest;

// Exports small sign tables, and one plain item tree, and compares the files byte for byte with
// the expected text. The export creates missing folders, replaces an existing file and puts line
// breaks between lines instead of after the last one. A failure gives false, and where the file
// system caused it the log is checked too. What was written before a failing row stays in the
// file. The temporary folder belongs to the fixture, so each test starts with an empty one and it
// is removed afterwards.
class CsvExportVisitorTest : public CsvTest {
protected:
    static QByteArray contents(const QString& path)
    {
        // An unreadable file gives a marker text, not an empty array, so it cannot be mistaken for
        // an empty export.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QTemporaryDir out;
};

TEST_F(CsvExportVisitorTest, WritesUtf8LinesIntoAFolderItMakes)
{
    kvon::DataTableModel& m = showSigns({L"Zürich", L"two words"});
    const QString path = out.path() + "/new/deeper/signs.csv";

    ASSERT_TRUE(m.csvExport(path, ";"));
    const QString text = header() + "\n" + line(0, "Zürich") + "\n" + line(1, "\"two words\"");
    EXPECT_EQ(contents(path), text.toUtf8()) << "no byte-order mark, no line break at the end";
}

TEST_F(CsvExportVisitorTest, ReplacesAnExistingFileAndExportsTheGivenRows)
{
    kvon::DataTableModel& m = showSigns({L"one", L"two", L"three"});
    const QString path = out.path() + "/signs.csv";
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Far longer than the new export, so leftover x bytes would show if the file were overwritten
    // without being cut to zero first.
    old.write(QByteArray(4096, 'x'));
    old.close();

    ASSERT_TRUE(m.csvExport({m.index(2, 1), m.index(1, 0)}, path, ";"));
    EXPECT_EQ(contents(path), (header() + "\n" + line(2, "three") + "\n" + line(1, "two")).toUtf8());
}

TEST_F(CsvExportVisitorTest, KeepsWhatWasWrittenBeforeARowFailed)
{
    kvon::DataTableModel& m = showSigns({L"one", L"two"});
    const QString path = out.path() + "/signs.csv";
    EXPECT_FALSE(m.csvExport({m.index(1, 0), QModelIndex()}, path, ";"));
    // The break before the failed row is already out, so unlike a finished export this file ends
    // with one.
    EXPECT_EQ(contents(path), (header() + "\n" + line(1, "two") + "\n").toUtf8());
}

TEST_F(CsvExportVisitorTest, AFolderOrFileThatCannotBeMadeIsLoggedAsAnError)
{
    kvon::DataTableModel& m = showSigns({L"one"});
    // A plain file where the path needs a folder; taken.csv below is the reverse, a folder where
    // the path needs a file.
    QFile blocker(out.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir(out.path()).mkdir("taken.csv"));

    struct Case {
        QString path;
        QString logged;
    };
    const Case cases[] = {
        {out.path() + "/blocker/signs.csv", "Can't create directory: " + out.path() + "/blocker/"},
        {out.path() + "/taken.csv", "Can't open file: " + out.path() + "/taken.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        oriv::test::LogCapture log(kvon::Log::Error);
        EXPECT_FALSE(m.csvExport(c.path, ";"));
        kvon::Log::Entry entry;
        ASSERT_TRUE(log.find(c.logged.toStdWString(), &entry));
        EXPECT_EQ(entry.level, kvon::Log::Error);
        EXPECT_EQ(entry.function, "kvon::CsvExportVisitor::startVisit");
    }
}

TEST_F(CsvExportVisitorTest, AWriteThatFailsLaterIsReportedAndLogged)
{
    // On Linux /dev/full opens for writing but refuses the data with a no-space error, so the open
    // succeeds and the failure comes from the write.
    if (!QFileInfo("/dev/full").isWritable())
        GTEST_SKIP() << "no /dev/full";
    kvon::DataTableModel& m = showSigns({L"one"});
    oriv::test::LogCapture log(kvon::Log::Error);
    EXPECT_FALSE(m.csvExport("/dev/full", ";")) << "the device takes nothing";
    kvon::Log::Entry entry;
    EXPECT_TRUE(log.find(L"Can't write file: /dev/full", &entry));
}

// Any item model: a tree's rows depth first, each named by its path.
TEST_F(CsvExportVisitorTest, WritesATreeDepthFirstWithEachRowNamedByItsPath)
{
    QStandardItemModel tree;
    tree.setHorizontalHeaderLabels({"Name", "<1.500(m)", "Unknown depth"});
    QList<QStandardItem*> root{new QStandardItem("Drainage Pipes"), new QStandardItem("180.000"),
                               new QStandardItem("12.000")};
    QList<QStandardItem*> shape{new QStandardItem("Circular"), new QStandardItem("180.000"), new QStandardItem("")};
    QList<QStandardItem*> size{new QStandardItem("300 mm"), new QStandardItem("180.000"), new QStandardItem("")};
    // Children hang on the item in column 0, which takes ownership of them, as the model does of
    // the top rows.
    shape.front()->appendRow(size);
    root.front()->appendRow(shape);
    tree.appendRow(root);
    tree.appendRow({new QStandardItem("Box"), new QStandardItem("1;2"), new QStandardItem("")});

    const QString path = out.path() + "/tree.csv";
    kvon::CsvExportVisitor csv(&tree, path, ";");
    ASSERT_TRUE(kvon::AbstractCsvVisitor::visitItemModel(&tree, csv));
    // Circular under Drainage Pipes is named "Drainage Pipes / Circular" and so is quoted for its
    // spaces, while 1;2 is quoted for the separator and Box stays bare.
    EXPECT_EQ(contents(path), QByteArray("\"Name\";\"<1.500(m)\";\"Unknown depth\";\n"
                                         "\"Drainage Pipes\";180.000;12.000;\n"
                                         "\"Drainage Pipes / Circular\";180.000;;\n"
                                         "\"Drainage Pipes / Circular / 300 mm\";180.000;;\n"
                                         "Box;\"1;2\";;"));
    EXPECT_FALSE(kvon::AbstractCsvVisitor::visitItemModel(nullptr, csv));
}
