// The Drainage Reports window over a folder of reports: a tab per report,
// each its table with quoted names unquoted; a report missing from the
// folder says so in its tab.

#include <RoadsHighwaysUi/Dialogs/DrainageReportsDialog.h>

#include <common/TestSupport.h>

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DrainageReportsDialog, EachReportIsATableAndAMissingOneSaysSo)
{
    oriv::test::app();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile sizing(dir.filePath(QStringLiteral("PipeSizingReport.csv")));
        ASSERT_TRUE(sizing.open(QIODevice::WriteOnly));
        sizing.write("Pipe ID,Pipe,Pipe Dia. (m)\r\n"
                     "4,\"Canal Road Pipe, \"\"east\"\"\",0.450\r\n"
                     "1,Canal Road Pipe 1,0.300\r\n");
    }
    kvon::DrainageReportsDialog dialog(dir.path());
    QTabWidget* tabs = dialog.tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Pipe Sizing"));
    auto* table = qobject_cast<QTableWidget*>(tabs->widget(0));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 3);
    ASSERT_EQ(table->rowCount(), 2) << "rows in the file's order, under its header";
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Pipe Dia. (m)"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Canal Road Pipe, \"east\""));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("1"));
    EXPECT_TRUE(table->item(1, 2)->textAlignment() & Qt::AlignRight) << "numbers stand right";
    for (int i : {1, 2}) {
        auto* none = qobject_cast<QLabel*>(tabs->widget(i));
        ASSERT_NE(none, nullptr) << tabs->tabText(i).toStdString();
        EXPECT_TRUE(none->text().startsWith(QStringLiteral("No report"))) << none->text().toStdString();
    }
}
