// The CSV fields of the attribute table: header fields always quoted, data
// fields quoted only for a space, the separator, a quote, CR or LF, quotes
// doubled, every field followed by the separator.

#include "DataTableTestSupport.h"

#include <Framework/Widgets/DataTable/AbstractCsvVisitor.h>

#include <QClipboard>
#include <QGuiApplication>

using namespace datatabletest;

namespace {

// Keeps every line it built.
class LineCollector : public kvon::AbstractCsvVisitor {
public:
    using AbstractCsvVisitor::AbstractCsvVisitor;
    bool startVisit() override
    {
        // The base goes first: header() is read after its startVisit() has run, and is collected
        // even if that failed.
        const bool ok = AbstractCsvVisitor::startVisit();
        lines << header();
        return ok;
    }
    bool visitRow(const QModelIndex& index) override
    {
        // A row that failed leaves no line, so lines holds the header and then the rows visited
        // with success.
        const bool ok = AbstractCsvVisitor::visitRow(index);
        if (ok)
            lines << row();
        return ok;
    }
    QStringList lines;
};

} // namespace

class AbstractCsvVisitorTest : public CsvTest {};

TEST_F(AbstractCsvVisitorTest, QuotesFieldsAsTheFormatSays)
{
    struct Case {
        const wchar_t* stored;
        QString field;
    };
    // With ";" as separator, say"so" has no space but holds quotes, so each quote is doubled and
    // the whole is wrapped. A comma is plain text here, and an empty text and a null both leave
    // the field bare.
    const Case cases[] = {
        {L"plain", "plain"},
        {L"two words", "\"two words\""},
        {L"a;b", "\"a;b\""},
        {L"say\"so\"", "\"say\"\"so\"\"\""},
        {L"two\nlines", "\"two\nlines\""},
        {L"cr\rhere", "\"cr\rhere\""},
        {L"say \"so\"", "\"say \"\"so\"\"\""},
        {L"", ""},
        {nullptr, ""},
        {L"Zürich,Straße", "Zürich,Straße"},
    };
    std::vector<const wchar_t*> texts;
    for (const Case& c : cases)
        texts.push_back(c.stored);
    kvon::DataTableModel& m = showSigns(texts);

    LineCollector visitor(&m, ";");
    ASSERT_TRUE(m.visitRows(visitor));
    // Checked before the loop indexes lines: one header plus one line for each case.
    ASSERT_EQ(visitor.lines.size(), 1 + static_cast<int>(std::size(cases)));
    EXPECT_EQ(visitor.lines[0], header());
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(visitor.lines[i + 1], line(i, cases[i].field)) << "row " << i;
}

TEST_F(AbstractCsvVisitorTest, TheSeparatorDecidesWhatIsQuoted)
{
    kvon::DataTableModel& m = showSigns({L"a;b", L"a,b"});
    LineCollector visitor(&m, ",");
    ASSERT_TRUE(m.visitRows(visitor));
    // Each row has seven fields: ID, Guid, four empty bounds and the text. The comma after the
    // Guid and the four of the empty bounds make the run of five.
    EXPECT_EQ(visitor.lines,
              QStringList({R"("ID","Guid","MinX","MinY","MaxX","MaxY","Say ""hi""; now",)",
                           QStringLiteral("%1,%2,,,,,a;b,").arg(cell(0, "ID"), cell(0, "Guid")),
                           QStringLiteral("%1,%2,,,,,\"a,b\",").arg(cell(1, "ID"), cell(1, "Guid"))}));
}

TEST_F(AbstractCsvVisitorTest, AnIndexOfNoRowEndsTheVisit)
{
    kvon::DataTableModel& m = showSigns({L"one", L"two"});
    LineCollector visitor(&m, ";");
    // Row 1 is visited, the invalid index stops the run, and row 0 after it is not reached.
    EXPECT_FALSE(m.visitRows({m.index(1, 0), QModelIndex(), m.index(0, 0)}, visitor));
    EXPECT_EQ(visitor.lines, QStringList({header(), line(1, "two")}));
}

TEST_F(AbstractCsvVisitorTest, AValueWithQuotesSeparatorAndLineBreaksReadsBackWhole)
{
    // The second text is a single quote, which is written as four: two that wrap the field and the
    // doubled one between them.
    const std::vector<const wchar_t*> texts = {L"He said \"a;b\"\r\nthen\nleft", L"\"", L"plain"};
    kvon::DataTableModel& m = showSigns(texts);
    ASSERT_TRUE(m.csvCopy(";"));
    const QList<QStringList> records = readCsv(QGuiApplication::clipboard()->text(), ";");
    ASSERT_EQ(records.size(), 1 + static_cast<int>(texts.size()));
    EXPECT_EQ(records[0].value(6), "Say \"hi\"; now");
    for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
        ASSERT_EQ(records[i + 1].size(), 8) << "seven fields and the empty one after the last separator";
        EXPECT_EQ(records[i + 1][0], cell(i, "ID"));
        EXPECT_EQ(records[i + 1][6], QString::fromWCharArray(texts[static_cast<size_t>(i)]));
    }
}
