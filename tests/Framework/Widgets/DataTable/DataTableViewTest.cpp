// The attribute table view on a real widget over the sample model: its
// context menu, the selection it hands the document, keys, CSV copy and
// export through the real file dialog, and the model's errors.

#include "DataTableTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/DataTable/DataTableContextMenu.h>
#include <Framework/Widgets/DataTable/DataTableView.h>
#include <Framework/Widgets/FileExtensionRegistry.h>

#include <common/FileDialogAnswer.h>
#include <common/TestSupport.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace datatabletest;

namespace {

// What the next file dialog started in; it is answered with `path` under the
// filter whose text starts with `filter` (an empty path cancels).
struct FileDialogAnswer {
    // Stays false when no file dialog came up, so tests assert it before they trust the other
    // fields.
    bool seen = false;
    QString folder;
    QStringList filters;
    QString preselected;
};
// Must be called before the action that opens the dialog: the modal dialog holds up the caller
// until it is closed, and only a timer already running can act inside its event loop. The timer
// looks every 10 ms. The result is shared by the caller and the timer's lambda, so it lives as
// long as either needs it.
std::shared_ptr<FileDialogAnswer> answerNextFileDialog(const QString& path, const QString& filter)
{
    auto result = std::make_shared<FileDialogAnswer>();
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, result, path, filter] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // No file dialog is up yet, or another modal widget is; the next tick looks again.
        if (!dialog)
            return;
        result->seen = true;
        result->folder = dialog->directory().absolutePath();
        result->filters = dialog->nameFilters();
        result->preselected = dialog->selectedNameFilter();
        // The preselected filter was read above because this loop may change it. If several
        // filters start with the text, the last one wins.
        for (const QString& f : dialog->nameFilters())
            if (f.startsWith(filter))
                dialog->selectNameFilter(f);
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            // An existing target would otherwise raise an overwrite question, a second modal box
            // that nothing here answers.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            oriv::test::chooseFile(dialog, path);
        }
        // Stopped after one answer, or it would answer later file dialogs of the test too. The
        // timer is deleted later because its own signal is still being delivered.
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
    return result;
}

} // namespace

// Fixture with a shown view over the three "Building" rows. The model belongs to the base fixture
// and the view only points to it, which fixes the order of set-up and tear-down.
class DataTableViewTest : public DataTableTest {
protected:
    void SetUp() override
    {
        DataTableTest::SetUp();
        // The folder the export dialog is expected to start in as long as no usable folder is
        // remembered.
        app->SetUserSaveAsPath(saveAs.path());
        view = std::make_unique<kvon::DataTableView>();
        view->setModel(&show("Building"));
        view->resize(800, 300);
        view->show();
        // Cell rectangles, key events and isVisible() checks in the tests need a window that is
        // really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void TearDown() override
    {
        // The view goes before the base class resets the model it shows.
        view.reset();
        DataTableTest::TearDown();
    }

    // Finds the action by its object name. A missing action ends only this helper, not the calling
    // test, because ASSERT just returns from the function it stands in.
    void trigger(const char* action) const
    {
        auto* a = view->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // Asks the document and not the view, so it tells what the view has passed on.
    std::vector<kvon::ClassFeatureID> selected() const
    {
        std::vector<kvon::ClassFeatureID> out;
        doc->GetSelectionSet()->queryClassFeatureIDs(-1, out);
        return out;
    }
    // Select without Clear adds to the selection: a call with {0, 2} ends with both rows selected,
    // and rows selected earlier stay.
    void selectRows(const std::vector<int>& rows) const
    {
        for (int r : rows)
            view->selectionModel()->select(table->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }
    // The text for an unreadable file has no line break and so counts as one line, which matches
    // none of the line counts the export test expects.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QSettings& settings() const { return *app->UserSettings(); }

    // Two separate folders, one to start in and one to write to, so that a change of the
    // remembered folder shows.
    QTemporaryDir saveAs;
    QTemporaryDir out;
    std::unique_ptr<kvon::DataTableView> view;
};

TEST_F(DataTableViewTest, MenuOffersTheRowOperationsInOrder)
{
    auto* menu = view->findChild<kvon::DataTableContextMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (QAction* a : menu->actions()) {
        // Each action becomes "objectName=text" and each separator "-", so the one comparison
        // below checks names, texts, grouping and order together.
        entries << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + "=" + a->text());
        EXPECT_TRUE(a->isSeparator() || a->parent() == view.get()) << a->objectName().toStdString();
        EXPECT_TRUE(a->isEnabled());
    }
    EXPECT_EQ(entries, QStringList({"CREATE_SUBSET_ACTION=Create Subset", "-", "CSV_EXPORT_ACTION=CSV Export All...",
                                    "SELECTED_CSV_EXPORT_ACTION=CSV Export Selected...", "CSV_COPY_ACTION=Copy All",
                                    "SELECTED_CSV_COPY_ACTION=Copy Selected", "-", "ZOOM_ACTION=Zoom to selected",
                                    "PROPERTIES_ACTION=Properties...", "-", "DELETE_ACTION=Delete"}));
    auto* remove = view->findChild<QAction*>("DELETE_ACTION");
    // A shortcut works through the widgets that hold its action. Being in the context menu alone
    // would not let the key work in the table, so the view must hold the action as well.
    EXPECT_TRUE(view->actions().contains(remove));
    EXPECT_EQ(remove->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(remove->shortcutContext(), Qt::WidgetWithChildrenShortcut);
}

TEST_F(DataTableViewTest, MenuOpensOnCellsOnly)
{
    auto* menu = view->findChild<kvon::DataTableContextMenu*>();
    bool shown = false;
    // aboutToShow comes before the menu is up, so the close is queued for the menu's event loop;
    // without it the open menu would wait for a user.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
        shown = true;
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    // Three rows do not fill the height of 300, so the lower right corner lies below them; the
    // assertion makes sure of it.
    const QPoint empty(view->viewport()->width() - 5, view->viewport()->height() - 5);
    ASSERT_FALSE(view->indexAt(empty).isValid());
    QContextMenuEvent outside(QContextMenuEvent::Mouse, empty, view->viewport()->mapToGlobal(empty));
    // sendEvent delivers at once, so the flag can be checked on the next line.
    QApplication::sendEvent(view->viewport(), &outside);
    EXPECT_FALSE(shown);

    const QPoint onCell = view->visualRect(table->index(0, 0)).center();
    QContextMenuEvent inside(QContextMenuEvent::Mouse, onCell, view->viewport()->mapToGlobal(onCell));
    QApplication::sendEvent(view->viewport(), &inside);
    EXPECT_TRUE(shown);
}

TEST_F(DataTableViewTest, SelectedRowsAreTheDocumentsSelectionAndEscapeEmptiesIt)
{
    const kvon::ClassID buildings = db()->GetClassID(L"Building");
    const QString first = cell(0, "ID");
    const QString third = cell(2, "ID");
    selectRows({0, 2});
    // Pairs of class id and feature id, in row order; the unselected row 1 must not appear.
    EXPECT_EQ(selected(), (std::vector<kvon::ClassFeatureID>{{buildings, first.toLongLong()},
                                                              {buildings, third.toLongLong()}}));

    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 2) << "the rows stay; only the document lets go";
}

TEST_F(DataTableViewTest, CopiesAllRowsOrTheSelectedOnes)
{
    trigger("CSV_COPY_ACTION");
    // Header plus three rows makes four lines, so the text must not end in a line break, which
    // would add an empty fifth.
    const QStringList all = clipboardText().split('\n');
    ASSERT_EQ(all.size(), 4);
    EXPECT_TRUE(all[0].startsWith("\"ID\";\"Guid\";"));
    EXPECT_TRUE(all[1].startsWith(cell(0, "ID") + ";"));

    selectRows({2});
    trigger("SELECTED_CSV_COPY_ACTION");
    // all[0] is the header, so row 2 of the table is all[3].
    EXPECT_EQ(clipboardText().split('\n'), QStringList({all[0], all[3]}));
}

TEST_F(DataTableViewTest, ExportAsksForTheFileAndRemembersItsFolder)
{
    struct Case {
        const char* action;
        QString answer;
        QString filter;
        QString written;
        int lines;
    };
    // "all" under the comma filter ends up as "all.csv", while under "All" the name "kept.txt"
    // stays as typed. Four lines are the header and three rows, two are the header and the one
    // selected row.
    const Case cases[] = {
        {"CSV_EXPORT_ACTION", out.path() + "/all", "Comma", out.path() + "/all.csv", 4},
        {"CSV_EXPORT_ACTION", out.path() + "/sub/kept.txt", "All", out.path() + "/sub/kept.txt", 4},
        {"SELECTED_CSV_EXPORT_ACTION", out.path() + "/one.csv", "Comma", out.path() + "/one.csv", 2},
    };
    // Row 1 stays selected for all cases, which also shows that "Export All" pays no heed to the
    // selection.
    selectRows({1});
    // Each dialog must start where the case before it wrote: first the save-as folder, then out,
    // then out/sub.
    QString expectedStart = saveAs.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        auto dialog = answerNextFileDialog(c.answer, c.filter);
        trigger(c.action);
        ASSERT_TRUE(dialog->seen);
        EXPECT_EQ(dialog->folder, expectedStart);
        EXPECT_EQ(dialog->filters,
                  QStringList({kvon::FileExtensionRegistry::QtNameFilter(kvon::FileExtensionRegistry::FE_Csv),
                               kvon::FileExtensionRegistry::QtNameFilter(kvon::FileExtensionRegistry::FE_All)}));
        EXPECT_EQ(dialog->preselected, dialog->filters.value(0));
        EXPECT_EQ(contents(c.written).split('\n').size(), c.lines);
        expectedStart = QFileInfo(c.written).absolutePath();
        EXPECT_EQ(settings().value("RecentlyUsedCsvExportDir").toString(), expectedStart);
    }
}

TEST_F(DataTableViewTest, ExportStartsInTheSaveAsFolderWhenTheRememberedOneIsGone)
{
    // A folder that does not exist, so the export has to fall back.
    settings().setValue("RecentlyUsedCsvExportDir", out.path() + "/gone");
    auto dialog = answerNextFileDialog(QString(), "Comma");
    trigger("CSV_EXPORT_ACTION");
    ASSERT_TRUE(dialog->seen);
    EXPECT_EQ(dialog->folder, saveAs.path());
    EXPECT_EQ(settings().value("RecentlyUsedCsvExportDir").toString(), out.path() + "/gone")
        << "a cancelled dialog changes nothing";
}

TEST_F(DataTableViewTest, AFailedExportIsShown)
{
    // The device exists on Linux; elsewhere the test is skipped.
    if (!QFileInfo("/dev/full").isWritable())
        GTEST_SKIP() << "no /dev/full";
    // The device takes no byte: the export fails after the file opened.
    auto dialog = answerNextFileDialog("/dev/full", "All");
    // Both helpers wait at the same time without getting in each other's way, since each reacts
    // only to its own type of dialog.
    auto box = answerNextMessageBox(QMessageBox::Ok);
    trigger("CSV_EXPORT_ACTION");
    ASSERT_TRUE(dialog->seen);
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->title, "Export Failed");
    EXPECT_EQ(box->text, "Export operation failed!\n\tSee error log for details.");
    // The folder is remembered only after a successful export.
    EXPECT_TRUE(settings().value("RecentlyUsedCsvExportDir").toString().isEmpty());
}

TEST_F(DataTableViewTest, DeleteKeyAsksThenDeletesTheSelectedRowsInOneUndoStep)
{
    const std::vector<int64_t> before = ids(L"Building");
    // The test itself connects the document's changes to a model refresh. With the model as
    // context object the connection ends when the model is destroyed.
    QObject::connect(doc.get(), &kvon::KvonDocument::FeaturesChanged, table.get(), [&] { table->updateModel(); });
    selectRows({0});
    // The message box took the focus; the key goes to the table again.
    const auto pressDelete = [this] {
        QApplication::setActiveWindow(view.get());
        view->setFocus();
        QTest::keyClick(view.get(), Qt::Key_Delete);
    };

    // Armed before the key press, because the press does not return until the box is answered.
    auto declined = answerNextMessageBox(QMessageBox::No);
    pressDelete();
    ASSERT_TRUE(declined->seen);
    EXPECT_EQ(declined->title, "Delete Features");
    EXPECT_EQ(ids(L"Building"), before);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 1) << "declined: the selection stays";

    auto confirmed = answerNextMessageBox(QMessageBox::Yes);
    pressDelete();
    ASSERT_TRUE(confirmed->seen);
    // Row 0 showed the first id, so all the others must be left.
    EXPECT_EQ(ids(L"Building"), std::vector<int64_t>(before.begin() + 1, before.end()));
    EXPECT_FALSE(view->selectionModel()->hasSelection());
    // The row count is polled, as the refresh need not be done when the key press returns.
    ASSERT_TRUE(oriv::test::waitFor([&] { return table->rowCount() == 2; }));
    EXPECT_STREQ(doc->UndoMessage(), "Delete feature(s)");
    doc->UndoSomething();
    // A single undo brings everything back, so the deletion was one step.
    EXPECT_EQ(ids(L"Building"), before);
}

TEST_F(DataTableViewTest, ShowsWhyTheTableListsNothing)
{
    auto* error = view->findChild<QLabel*>("DataTableError");
    ASSERT_NE(error, nullptr);
    // isHidden() tells whether the label itself is hidden, whatever the state of its parents.
    EXPECT_TRUE(error->isHidden());

    // The comparison lacks its right side, so the filter cannot be evaluated and the model reports
    // an error.
    table->initializeModel(doc.get(), "Building", "Storeys >=");
    ASSERT_FALSE(table->errorString().isEmpty());
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), table->errorString());

    // Loading again with a valid filter must also take the old message away.
    table->initializeModel(doc.get(), "Building", "");
    EXPECT_TRUE(error->isHidden());
}
