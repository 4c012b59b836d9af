// Copying attribute table rows as CSV text to the clipboard.

#include "DataTableTestSupport.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace datatabletest;

// Each test runs csvCopy() on a small sign table and compares the whole clipboard text with the
// expected one, so a misplaced row or an extra line break fails.
class CsvCopyVisitorTest : public CsvTest {
protected:
    static QString clipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }
};

TEST_F(CsvCopyVisitorTest, CopiesTheHeaderAndEveryRowWithoutATrailingLineBreak)
{
    kvon::DataTableModel& m = showSigns({L"one", L"two words"});
    ASSERT_TRUE(m.csvCopy(";"));
    EXPECT_EQ(clipboardText(), header() + "\n" + line(0, "one") + "\n" + line(1, "\"two words\""));
}

TEST_F(CsvCopyVisitorTest, CopiesTheRowsOfTheGivenIndexesInListOrder)
{
    kvon::DataTableModel& m = showSigns({L"one", L"two", L"three"});
    // An index stands for its whole row: column 3 of row 0 still copies all of that row.
    ASSERT_TRUE(m.csvCopy({m.index(2, 0), m.index(0, 3)}, ";"));
    EXPECT_EQ(clipboardText(), header() + "\n" + line(2, "three") + "\n" + line(0, "one"));
}

TEST_F(CsvCopyVisitorTest, AnEmptyTableCopiesTheHeaderOnly)
{
    kvon::DataTableModel& m = showSigns({});
    ASSERT_TRUE(m.csvCopy(";"));
    EXPECT_EQ(clipboardText(), header());
}

TEST_F(CsvCopyVisitorTest, AFailedCopyLeavesTheClipboardAlone)
{
    kvon::DataTableModel& m = showSigns({L"one"});
    QGuiApplication::clipboard()->setText("before");
    // Row 0 is good and comes first, so its text must not reach the clipboard before the whole
    // visit has succeeded.
    EXPECT_FALSE(m.csvCopy({m.index(0, 0), QModelIndex()}, ";"));
    EXPECT_EQ(clipboardText(), "before");
}
