// The model explorer's trees over a real sample model in a real view: the
// panel's trees and filter buttons, the right-click menus and what their
// commands do to the explorer model, its files and the undo steps (subsets
// made and edited through the real expression editor, copied, removed,
// linked), and the highlighting the explorer draws in the view.

#include "Framework/Views/ViewTestSupport.h"
#include "ModelExplorerItemsTestSupport.h"

#include <Framework/Widgets/ModelExplorerTree/AModelExplorerItem.h>
#include <Framework/Widgets/ModelExplorerTree/MXFilterButton.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerProxyModel.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerTreeView.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerTreeWidget.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>
#include <Framework/Widgets/ToolTipEditor.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ToolTipProcessor.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_UiComponents/LinkEditor.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

using kvon::AModelExplorerItem;
using kvon::ModelExplorerModel;
using kvon::ModelExplorerTreeView;

namespace mxviewtest {

using Role = AModelExplorerItem::UserData;

// Fixture that puts one explorer model over the sample view and one panel over that model. The
// tests name rows by indexes of the explorer model, and the helpers translate them into proxy
// indexes where the assets tree needs them. Commands run through real menus and modal dialogs, so
// an answer to a dialog has to be queued before the command that opens it.
class ExplorerTreeViewTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the explorer is built on its view. A fatal
        // assertion inside the base method only leaves that method, so the check after it is what
        // stops this one from going on without a view.
        DocumentViewFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        explorer = std::make_unique<ModelExplorerModel>(view);
        panel = std::make_unique<kvon::ModelExplorerTreeWidget>();
        panel->resize(320, 600);
        panel->setModel(explorer.get());
        panel->show();
        // Cleared after everything is built, so the checkpoints counted later are those of the
        // test's own steps.
        doc->checkpoints.clear();
        app->SetUseDialogsEnabled(true);
    }

    void TearDown() override
    {
        // Takes down in the reverse order of SetUp: the panel shows the explorer through a plain
        // pointer and goes first, then the explorer, which was built on the view, and last the
        // base fixture.
        app->SetUseDialogsEnabled(false);
        panel.reset();
        explorer.reset();
        DocumentViewFixture::TearDown();
    }

    ModelExplorerTreeView* assets() const { return panel->modelAssetsTree(); }
    // An empty path gives the class row, "/1" a subset of it and "/1/1" a subset nested in that
    // one. The number is not a position: when "/1" is deleted, "/2" still finds its row. Tests
    // look rows up again after inserting, since a plain index may no longer fit the changed tree.
    QModelIndex source(const QString& className, const QString& path = QString()) const
    {
        return explorer->getModelExplorerItemIndex(className, path);
    }
    // Maps into the assets tree only; tests on the surface layers tree map through that tree's own
    // proxy. The result is invalid for a row that the proxy filters out.
    QModelIndex shown(const QModelIndex& sourceIndex) const
    {
        auto* proxy = static_cast<kvon::ModelExplorerProxyModel*>(assets()->model());
        return proxy->mapFromSource(sourceIndex);
    }
    // Selects the rows in the assets tree, as a click and ctrl-clicks do.
    void select(const QList<QModelIndex>& sourceRows)
    {
        // clear() drops the current index along with the selection, so the loop only has to add
        // rows. scrollTo() also expands collapsed parents, which leaves each selected row really
        // visible. Selecting this way does not set a current index.
        assets()->selectionModel()->clear();
        for (const QModelIndex& row : sourceRows) {
            assets()->scrollTo(shown(row));
            assets()->selectionModel()->select(shown(row), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Returns a point in viewport coordinates. The scrolling must come first, because visualRect()
    // is empty for a row under a collapsed parent and its centre would then hit some other place.
    QPoint pointOf(const QModelIndex& sourceRow, int column = 0) const
    {
        const QModelIndex cell = shown(sourceRow).sibling(shown(sourceRow).row(), column);
        assets()->scrollTo(cell);
        return assets()->visualRect(cell).center();
    }
    // Lists the object names in menu order. A separator without a name becomes "-", while a named
    // one such as SUBSET.SEPARATOR.BEGIN keeps its name and can be told apart.
    static QStringList entries(const QMenu& menu)
    {
        QStringList names;
        for (QAction* action : menu.actions())
            names << (action->isSeparator() && action->objectName().isEmpty() ? QStringLiteral("-")
                                                                              : action->objectName());
        return names;
    }
    // Returns null when the menu has no such entry; tests use that to tell a missing entry from
    // one that is only disabled.
    static QAction* action(const QMenu& menu, const char* name)
    {
        for (QAction* action : menu.actions())
            if (action->objectName() == QLatin1String(name))
                return action;
        return nullptr;
    }
    // Runs a command of the menu that a right-click on `row` opens.
    void run(const QModelIndex& row, const char* name)
    {
        // The caller owns the menu, and it has to live until trigger() returns. A command that
        // opens a modal dialog blocks in there, which is why timers answering the dialog are
        // started before this call. This helper does not change the selection itself, so callers
        // select the row first or rely on an earlier step having done so.
        std::unique_ptr<QMenu> menu(assets()->createContextMenu(pointOf(row)));
        ASSERT_TRUE(menu);
        QAction* found = action(*menu, name);
        ASSERT_TRUE(found) << name;
        ASSERT_TRUE(found->isEnabled()) << name;
        found->trigger();
    }
    // Counts the recorded steps whose text matches exactly, since the list was last cleared.
    int checkpointCount(const QString& text) const
    {
        return int(std::count_if(doc->checkpoints.begin(), doc->checkpoints.end(),
                                 [&](const auto& c) { return c.text == text; }));
    }
    // Queries the database directly, so the expected ids do not come from the explorer under test.
    // An empty filter passes a default expression, which the tests use to get all buildings.
    std::vector<int64_t> ids(const QString& filter) const
    {
        kvon::Database* db = model->Db();
        const fdo::Expression parsed =
            filter.isEmpty() ? fdo::Expression()
                             : fdo::Expression::FromFilterString(filter.toStdWString(), nullptr, nullptr);
        return kvon::DatabaseTable(db, db->GetClassID(L"Building")).queryIDs(parsed);
    }
    // The explorer's highlight of each building, by feature id.
    std::map<int64_t, QColor> highlighted() const
    {
        // Entries of other classes are skipped. A building has at most one colour in the result,
        // so the size of the map is the number of highlighted buildings.
        std::map<int64_t, QColor> out;
        const kvon::ClassID building = model->Db()->GetClassID(L"Building");
        for (const auto& entry : view->getHighlightingManager()->getMxHighlighting())
            if (entry.first.classID() == building)
                out[entry.first.featureID()] =
                    QColor(entry.second.r, entry.second.g, entry.second.b, entry.second.a);
        return out;
    }

    // Answers the expression editor that the next step opens: types `text`
    // and presses OK (Cancel when `text` is empty) once OK is enabled.
    void answerExpressionEditor(const QString& text, QString* shownText = nullptr, QString* title = nullptr)
    {
        // Call this before the step that opens the editor: the polling runs inside the dialog's
        // own event loop. shownText and title are written from there, so they must outlive that
        // step. The flag turns true once the editor has been found, not when it is accepted.
        m_answered = false;
        // The first try comes at once and up to 99 more follow 50 ms apart, so waiting ends after
        // about five seconds.
        auto tries = std::make_shared<int>(100);
        // Counter and function are kept on the heap because the polling goes on after this method
        // has returned.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, text, shownText, title, tries, poll] {
            // With no modal widget yet, or a dialog of another kind, one of the two lookups stays
            // null and the try is simply repeated.
            QWidget* modal = QApplication::activeModalWidget();
            auto* edit = modal ? modal->findChild<QPlainTextEdit*>(QStringLiteral("ExpressionText")) : nullptr;
            auto* buttons = modal ? modal->findChild<QDialogButtonBox*>() : nullptr;
            if (edit && buttons) {
                // Read on the first sighting only. A later try would find the typed text instead
                // of what the editor opened with.
                if (shownText && !m_answered)
                    *shownText = edit->toPlainText();
                if (title)
                    *title = modal->windowTitle();
                m_answered = true;
                if (text.isEmpty()) {
                    buttons->button(QDialogButtonBox::Cancel)->click();
                    return;
                }
                // When OK was still disabled on an earlier try, the text is already in place and
                // is left alone while waiting.
                if (edit->toPlainText() != text)
                    edit->setPlainText(text);
                QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
                if (ok && ok->isEnabled()) {
                    ok->click();
                    return;
                }
            }
            // When the tries run out, the dialog that is still open is rejected, so the blocked
            // step returns and the test fails on its expectations instead of hanging.
            if (--*tries > 0)
                QTimer::singleShot(50, *poll);
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        };
        QTimer::singleShot(0, *poll);
    }

    // Declared ahead of the explorer and the panel, and alive before SetUp runs, so both are built
    // while editing is allowed. The read-only test opens a second scope inside this one.
    kvon::mxtest::ModelEditingScope editable{true};
    std::unique_ptr<ModelExplorerModel> explorer;
    std::unique_ptr<kvon::ModelExplorerTreeWidget> panel;
    // Set by the polling of answerExpressionEditor, to show that an editor really opened even when
    // it was cancelled.
    bool m_answered = false;
};

// Both trees show the same explorer model, each through its own proxy that lets other top rows
// pass. The steps build on each other: the subset made in the middle stays for the later checks.
TEST_F(ExplorerTreeViewTest, TheTreesSplitTheModelAndCarryFilterButtonsOnClassesAndSubsets)
{
    ASSERT_TRUE(source("Building").isValid());
    EXPECT_TRUE(shown(source("Building")).isValid());
    auto* layerProxy = static_cast<kvon::ModelExplorerProxyModel*>(panel->surfaceLayersTree()->model());
    ASSERT_EQ(assets()->model()->rowCount(), 1);
    ASSERT_EQ(layerProxy->rowCount(), 2);
    EXPECT_EQ(assets()->model()->index(0, 0).data().toString(), "Assets");
    EXPECT_EQ(layerProxy->index(0, 0).data().toString(), "Point Clouds");
    EXPECT_EQ(layerProxy->index(1, 0).data().toString(), "Surface Layers");
    EXPECT_EQ(panel->objectName(), "ModelExplorerTreeWidget");
    EXPECT_EQ(panel->minimumWidth(), 300);
    EXPECT_EQ(assets()->contextMenuPolicy(), Qt::DefaultContextMenu);

    const QModelIndex building = shown(source("Building"));
    // The button is an index widget in the subset column of the row, so it has to be looked up
    // with the proxy index of that cell. A category row has no widget there.
    auto* button = qobject_cast<kvon::MXFilterButton*>(
        assets()->indexWidget(building.sibling(building.row(), AModelExplorerItem::SubsetColumn)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->item(), explorer->itemFromIndex(source("Building")));
    const QModelIndex category = building.parent();
    EXPECT_EQ(assets()->indexWidget(category.sibling(category.row(), AModelExplorerItem::SubsetColumn)), nullptr);

    // A single new subset opens for renaming and gets its button.
    QModelIndex subset;
    explorer->newSubset(subset, source("Building"), "Height > 5", "Tall", true, {}, false);
    // Mapped anew after the insertion rather than taken from the indexes above.
    const QModelIndex subsetRow = shown(source("Building", "/1"));
    ASSERT_TRUE(subsetRow.isValid());
    EXPECT_NE(assets()->indexWidget(subsetRow.sibling(subsetRow.row(), AModelExplorerItem::SubsetColumn)), nullptr);
    // Item views create their in-place editors as children of the viewport, so the rename shows up
    // as a line edit there.
    auto* nameEditor = assets()->viewport()->findChild<QLineEdit*>();
    EXPECT_TRUE(nameEditor && nameEditor->isVisible()) << "the new subset's name is edited in place";

    // A selection in one tree clears the other's.
    select({source("Building")});
    // Done by hand because select() works on the assets tree. The active items come back as
    // explorer indexes, not as those of a proxy.
    const QModelIndex road = layerProxy->mapFromSource(source("Road"));
    panel->surfaceLayersTree()->selectionModel()->select(road, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_FALSE(assets()->selectionModel()->hasSelection());
    EXPECT_EQ(explorer->activeItems(), QList<QModelIndex>({source("Road")}));

    // A collapsed tree's hint is its top rows, 4 pixels more each.
    assets()->collapseAll();
    int rows = 0;
    // Only top rows are left visible after collapsing. With the single "Assets" row at a height of
    // 20, for example, the hint would have to be 24.
    for (int row = 0; row < assets()->model()->rowCount(); ++row)
        rows += assets()->visualRect(assets()->model()->index(row, 0)).height() + 4;
    EXPECT_EQ(assets()->sizeHint().height(), rows);
}

TEST_F(ExplorerTreeViewTest, AModelTheUserMayNotEditHasNoMenuAndNoFilterButtons)
{
    // The fixture's panel was made while editing was allowed. It goes first, so that the locked
    // widget is the only one showing the explorer.
    panel.reset();
    {
        // The scope must be open before the widget gets its model. Being declared first, it also
        // closes only after the widget is destroyed.
        kvon::mxtest::ModelEditingScope readOnly(false);
        kvon::ModelExplorerTreeWidget locked;
        locked.setModel(explorer.get());
        ModelExplorerTreeView* tree = locked.modelAssetsTree();
        EXPECT_EQ(tree->contextMenuPolicy(), Qt::NoContextMenu);
        auto* proxy = static_cast<kvon::ModelExplorerProxyModel*>(tree->model());
        const QModelIndex building = proxy->mapFromSource(source("Building"));
        EXPECT_EQ(tree->indexWidget(building.sibling(building.row(), AModelExplorerItem::SubsetColumn)), nullptr);
    }
}

// Which menu a selection opens, with which entries, and what they allow.
TEST_F(ExplorerTreeViewTest, TheMenuFollowsTheSelection)
{
    QModelIndex subset;
    explorer->newSubset(subset, source("Building"), "Height > 5", "Tall", false, {}, false);
    const QModelIndex building = source("Building");
    const QModelIndex tall = source("Building", "/1");
    const QModelIndex category = building.parent();

    // One selection with the object name of the menu it must open. Entries not listed in
    // `disabled` are expected to be enabled, so an entry wrongly switched off fails as well.
    struct Case {
        const char* name;
        QList<QModelIndex> selected;
        QString menu;
        QStringList disabled;
    };
    // In a mixed selection the highest kind of row decides on the menu: a category wins over a
    // subset and a class wins over a subset. The entries made for a single row are then disabled
    // rather than left out.
    const std::vector<Case> cases = {
        {"category", {category}, "ModelExplorer.CategoryContextMenu", {}},
        {"class", {building}, "ModelExplorer.FeatureContextMenu", {}},
        {"subset", {tall}, "ModelExplorer.SubTypeContextMenu", {}},
        {"category and subset", {category, tall}, "ModelExplorer.CategoryContextMenu", {}},
        {"class and subset",
         {building, tall},
         "ModelExplorer.FeatureContextMenu",
         {"TOOLTIP", "LINK", "VIEWDATAINTABLE", "SUBSET.NEW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(c.selected);
        // The click lands on the last selected row. In the mixed cases that is the subset, which
        // shows that the whole selection chooses the menu and not the row under the mouse.
        std::unique_ptr<QMenu> menu(assets()->createContextMenu(pointOf(c.selected.last())));
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->objectName(), c.menu);
        for (QAction* entry : menu->actions()) {
            if (!entry->isSeparator()) {
                EXPECT_EQ(entry->isEnabled(), !c.disabled.contains(entry->objectName()))
                    << entry->objectName().toStdString();
            }
        }
    }

    select({category});
    std::unique_ptr<QMenu> menu(assets()->createContextMenu(pointOf(category)));
    EXPECT_EQ(entries(*menu),
              QStringList({"SELECT.FEATURES", "SELECT.ATTRIBUTEFILTER", "-", "VISIBILITY", "LOD", "SELECTABILITY"}));
    select({tall});
    menu.reset(assets()->createContextMenu(pointOf(tall)));
    // Two "-" can follow each other here: QMenu folds neighbouring separators when it draws them,
    // but its list of actions still holds both.
    EXPECT_EQ(entries(*menu),
              QStringList({"SELECT.FEATURES", "SELECT.ATTRIBUTEFILTER", "-", "-", "HIGHLIGHT", "HIGHLIGHTINGCOLOR", "-",
                           "VIEWDATAINTABLE", "SUBSET.SEPARATOR.BEGIN", "SUBSET.NEW", "SUBSET.RENAME",
                           "SUBSET.EDIT", "SUBSET.COPY", "SUBSET.DELETE", "SUBSET.SEPARATOR.END", "-"}));

    // Two subsets: the commands of one subset are off.
    explorer->newSubset(subset, source("Building"), "Height < 5", "Low", false, {}, false);
    select({source("Building", "/1"), source("Building", "/2")});
    menu.reset(assets()->createContextMenu(pointOf(source("Building", "/2"))));
    for (const char* name : {"VIEWDATAINTABLE", "SUBSET.NEW", "SUBSET.RENAME", "SUBSET.EDIT", "SUBSET.COPY"})
        EXPECT_FALSE(action(*menu, name)->isEnabled()) << name;

    // A right-click in another column acts on the row and makes it current.
    select({building});
    menu.reset(assets()->createContextMenu(pointOf(building, AModelExplorerItem::LodColumn)));
    ASSERT_TRUE(menu);
    // The click was in the LOD column, yet the current index has to sit in column 0, the column
    // that stands for the row.
    EXPECT_EQ(assets()->currentIndex().column(), 0);
    EXPECT_EQ(menu->objectName(), "ModelExplorer.FeatureContextMenu");

    // A class of the surface layers can be neither hidden nor switched in detail here.
    ModelExplorerTreeView* layers = panel->surfaceLayersTree();
    auto* layerProxy = static_cast<kvon::ModelExplorerProxyModel*>(layers->model());
    const QModelIndex road = layerProxy->mapFromSource(source("Road"));
    ASSERT_TRUE(road.isValid());
    layers->scrollTo(road);
    // select() and pointOf() serve the assets tree only, so selecting, scrolling and finding the
    // point are repeated here for the layers tree.
    layers->selectionModel()->select(road, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    menu.reset(layers->createContextMenu(layers->visualRect(road).center()));
    ASSERT_TRUE(menu);
    EXPECT_EQ(action(*menu, "VISIBILITY"), nullptr);
    EXPECT_EQ(action(*menu, "LOD"), nullptr);
    EXPECT_NE(action(*menu, "SELECTABILITY"), nullptr);

    // A locked class offers no selecting.
    ASSERT_TRUE(explorer->setData(building, false, Role::SelectableRole));
    // The menu is built again after the change, as its entries take their state from the model
    // when it is created.
    select({source("Building")});
    menu.reset(assets()->createContextMenu(pointOf(source("Building"))));
    EXPECT_FALSE(action(*menu, "SELECT.FEATURES")->isEnabled());
    EXPECT_FALSE(action(*menu, "SELECTABILITY")->isChecked());
}

// Create Subset... and the filter button open the expression editor; its
// accepted filter is a new subset (one step), Cancel makes none. Edit
// Subset... opens on the subset's filter, Copy Subset appends a copy, and
// Delete removes subsets only, after asking.
TEST_F(ExplorerTreeViewTest, SubsetsAreMadeEditedCopiedAndRemovedFromTheMenu)
{
    select({source("Building")});
    // An empty text makes the helper press Cancel. Neither a row nor an undo step may remain.
    answerExpressionEditor(QString());
    run(source("Building"), "SUBSET.NEW");
    EXPECT_TRUE(m_answered) << "no expression editor";
    EXPECT_FALSE(source("Building", "/1").isValid());
    EXPECT_TRUE(doc->checkpoints.empty());

    QString title;
    answerExpressionEditor("Height > 5", nullptr, &title);
    const QModelIndex building = shown(source("Building"));
    auto* button = qobject_cast<kvon::MXFilterButton*>(
        assets()->indexWidget(building.sibling(building.row(), AModelExplorerItem::SubsetColumn)));
    ASSERT_NE(button, nullptr);
    // The click returns only after the dialog is closed, so the title and the new subset can be
    // checked right away.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(title, "Create New Subset");
    // Persistent, because rows are added and removed below; it turns invalid when its row is
    // deleted, and the delete checks read exactly that.
    QPersistentModelIndex subset = source("Building", "/1");
    ASSERT_TRUE(subset.isValid());
    // The pointer is kept across the edit, so the later check also shows that editing changes this
    // item instead of replacing it.
    auto* item = dynamic_cast<kvon::SubTypeItem*>(explorer->itemFromIndex(subset));
    EXPECT_EQ(item->fdoExpression(), "Height > 5");
    EXPECT_EQ(item->text(), "Subset");
    EXPECT_EQ(checkpointCount("New subset"), 1);
    // The new subset must be the selected row. The edit and copy commands below run on it without
    // selecting it again.
    ASSERT_EQ(assets()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(assets()->selectionModel()->selectedRows().first(), shown(subset));

    QString before;
    answerExpressionEditor("Height > 8", &before);
    run(subset, "SUBSET.EDIT");
    EXPECT_EQ(before, "Height > 5");
    EXPECT_EQ(item->fdoExpression(), "Height > 8");
    EXPECT_EQ(checkpointCount("Edit subset"), 1);

    run(subset, "SUBSET.COPY");
    const QModelIndex copy = source("Building", "/2");
    ASSERT_TRUE(copy.isValid());
    EXPECT_EQ(copy.data().toString(), "Subset - Copy");
    EXPECT_EQ(dynamic_cast<kvon::SubTypeItem*>(explorer->itemFromIndex(copy))->fdoExpression(), "Height > 8");
    EXPECT_EQ(checkpointCount("Copy subset"), 1);

    // Delete with a class among the selection does nothing.
    QAction* remove = assets()->findChild<QAction*>(QStringLiteral("SUBSET.DELETE"));
    // The action belongs to the tree itself, so it can be triggered without a menu and then works
    // on the current selection.
    ASSERT_NE(remove, nullptr);
    select({source("Building"), subset});
    // No answer is queued for this trigger, since no question is expected when a class is selected
    // too.
    remove->trigger();
    EXPECT_TRUE(subset.isValid());

    // No has to come before Yes, as Yes removes the row both rounds work on. The single "Remove
    // subset" step counted afterwards shows that No recorded nothing.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        select({subset});
        bool asked = false;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->text() == "Delete all selected subsets?";
                box->button(answer)->click();
            }
        });
        remove->trigger();
        EXPECT_TRUE(asked);
        EXPECT_EQ(subset.isValid(), answer == QMessageBox::No);
    }
    EXPECT_EQ(checkpointCount("Remove subset"), 1);
    EXPECT_TRUE(source("Building", "/2").isValid()) << "the copy stays";
}

// Renaming in place: an empty name is refused with a warning; a sibling's
// name is offered as a free variant, which Cancel refuses; the tree sorts
// again and keeps the renamed row selected.
TEST_F(ExplorerTreeViewTest, RenamingASubsetAsksBeforeTakingAFreeName)
{
    QModelIndex added;
    explorer->newSubset(added, source("Building"), "Height > 8", "Alpha", false, {}, false);
    explorer->newSubset(added, source("Building"), "Height > 9", "Beta", false, {}, false);
    // Persistent, so it keeps to the renamed row through all the cases below.
    const QPersistentModelIndex beta = source("Building", "/2");
    assets()->setCurrentIndex(QModelIndex()); // ends the new row's in-place rename
    // The closed editor is only marked for deletion, and processEvents() alone may leave it
    // waiting. Sending the deferred deletes removes it now, so it cannot be mistaken for the
    // editor opened at the end of the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    doc->checkpoints.clear();
    struct Case {
        const char* name;
        QString typed;
        QMessageBox::StandardButton answer;
        QString expectedBox;
        QString expectedName;
    };
    // The order counts, as each case starts from the name the one before left behind: Beta twice,
    // because both first attempts are refused, then "Alpha (2)" and at last "Zeta".
    const std::vector<Case> cases = {
        {"empty", QString(), QMessageBox::Ok, "You must specify a non-empty subset name.", "Beta"},
        {"taken, cancelled", "Alpha", QMessageBox::Cancel,
         "Rename \"Alpha\" to \"Alpha (2)\"?\n\nThere is already a subset with that name. Specify a different name.",
         "Beta"},
        {"taken, accepted", "Alpha", QMessageBox::Ok, "Rename \"Alpha\" to \"Alpha (2)\"?\n\n"
                                                     "There is already a subset with that name. Specify a different "
                                                     "name.",
         "Alpha (2)"},
        {"free", "Zeta", QMessageBox::NoButton, QString(), "Zeta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString boxText;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxText = box->text();
                box->button(c.answer)->click();
            }
        });
        select({beta});
        explorer->setData(beta, c.typed, Qt::EditRole);
        // For the free name no box opens, so the queued timer is still waiting. It has to run
        // here, before the locals it refers to go out of scope; it finds no box and leaves the
        // text empty.
        QCoreApplication::processEvents();
        EXPECT_EQ(boxText, c.expectedBox);
        EXPECT_EQ(beta.data().toString(), c.expectedName);
    }
    // The accepted variant and the free name make one step each; the two refusals make none.
    EXPECT_EQ(checkpointCount("Rename subset"), 2);

    // Through the in-place editor: sorted again, the row stays selected.
    assets()->setCurrentIndex(shown(beta));
    assets()->edit(shown(beta));
    QLineEdit* editor = nullptr;
    // Only a visible line edit counts, since an editor that is already closed may still be a child
    // of the viewport.
    for (QLineEdit* edit : assets()->viewport()->findChildren<QLineEdit*>())
        if (edit->isVisible())
            editor = edit;
    ASSERT_NE(editor, nullptr);
    editor->setText("Aardvark");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits from the event loop
    EXPECT_EQ(beta.data().toString(), "Aardvark");
    // "Aardvark" sorts before "Alpha", so the row moves from second to first. The explorer index
    // stays the same and only its place in the proxy changes.
    EXPECT_EQ(shown(beta).row(), 0) << "the tree sorts again";
    ASSERT_EQ(assets()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(assets()->selectionModel()->selectedRows().first(), shown(beta));
}

// "Set Default Link..." opens the link editor on the class's link; OK
// writes the edited link to every selected row as one step.
TEST_F(ExplorerTreeViewTest, TheLinkEditorSetsTheClassLink)
{
    explorer->setLink({source("Building")}, "https://example.org/");
    // Setting the starting link is preparation and must not count as a step of the editor.
    doc->checkpoints.clear();
    select({source("Building")});
    QString shownText;
    QStringList offered;
    // Cancel comes first. The second opening overwrites shownText, so finding the starting link
    // there afterwards also proves that the cancelled edit was not written.
    for (const bool accept : {false, true}) {
        QTimer::singleShot(0, [&, accept] {
            auto* editor = qobject_cast<kvon::LinkEditor*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            shownText = editor->getText();
            auto* attributes = editor->findChild<QComboBox*>(QStringLiteral("linkAttributes"));
            // Entry 0 of the box is passed over and not taken for an attribute.
            for (int i = 1; i < attributes->count(); ++i)
                offered << attributes->itemText(i);
            // Moves the cursor to the end without selecting, so the attribute is appended and
            // replaces nothing: the result is the old link followed by %Name%.
            editor->findChild<QLineEdit*>(QStringLiteral("linkEdit"))->end(false);
            editor->insertAttribute(QStringLiteral("Name"));
            accept ? editor->accept() : editor->reject();
        });
        run(source("Building"), "LINK");
    }
    EXPECT_EQ(shownText, "https://example.org/");
    EXPECT_FALSE(offered.isEmpty()) << "the class's attributes are offered";
    EXPECT_EQ(source("Building").data(Role::LinkRole).toString(), "https://example.org/%Name%");
    EXPECT_EQ(checkpointCount("Edit link"), 1);
}

// Visible, LOD and Selectable of the menu change every selected row (a
// category's classes with it) in one undo step.
TEST_F(ExplorerTreeViewTest, AMenuCheckChangesAllSelectedRowsInOneStep)
{
    const QModelIndex assetsCategory = source("Building").parent();
    // Without this an empty category would let the loop below pass without checking a single
    // class.
    ASSERT_GT(explorer->rowCount(assetsCategory), 0);
    select({assetsCategory});
    std::unique_ptr<QMenu> menu(assets()->createContextMenu(pointOf(assetsCategory)));
    QAction* visible = action(*menu, "VISIBILITY");
    ASSERT_TRUE(visible && visible->isChecked());
    // Triggering a checked entry unchecks it, so the classes below the category become invisible.
    visible->trigger();
    for (int row = 0; row < explorer->rowCount(assetsCategory); ++row)
        EXPECT_FALSE(explorer->index(row, 0, assetsCategory).data(Role::VisibleRole).toBool()) << row;
    EXPECT_EQ(checkpointCount("Edit model explorer model"), 1);
    // The total is checked as well as the text, so an extra step under another name would fail
    // too.
    EXPECT_EQ(doc->checkpoints.size(), 1u);
}

// Rows of different colours start the colour dialog at the document's
// primary highlighting colour; the chosen colour goes to all of them.
TEST_F(ExplorerTreeViewTest, TheHighlightingColourDialogStartsFromACommonColour)
{
    QModelIndex added;
    explorer->newSubset(added, source("Building"), "Height > 8", "Alpha", false, {}, false);
    explorer->newSubset(added, source("Building"), "Height > 9", "Beta", false, {}, false);
    const QPersistentModelIndex alpha = source("Building", "/1"), beta = source("Building", "/2");
    const QColor chosen(10, 20, 30, 200);
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "one colour" : "two colours");
        // Both colours are set again in each round, because the round before left the chosen
        // colour on both rows.
        explorer->setHighlightingColor({alpha}, QColor(1, 2, 3));
        explorer->setHighlightingColor({beta}, same ? QColor(1, 2, 3) : QColor(4, 5, 6));
        select({alpha, beta});
        QColor start;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                // The starting colour has to be read before it is replaced. If no colour dialog
                // opens, `start` stays an invalid colour and the comparison fails.
                start = dialog->currentColor();
                dialog->setCurrentColor(chosen);
                dialog->accept();
            }
        });
        run(beta, "HIGHLIGHTINGCOLOR");
        EXPECT_EQ(start, same ? QColor(1, 2, 3) : doc->HighlightingColor(kvon::KvonDocument::HighlightSelectionPrimary));
        // QColor compares alpha too, so the 200 of the chosen colour has to arrive along with its
        // red, green and blue.
        EXPECT_EQ(alpha.data(Role::ColorRole).value<QColor>(), chosen);
        EXPECT_EQ(beta.data(Role::ColorRole).value<QColor>(), chosen);
    }
}

// "Set Default Tooltip..." edits the class's tooltip template.
TEST_F(ExplorerTreeViewTest, TheTooltipEditorSetsTheClassTooltip)
{
    kvon::ToolTipProcessor* tooltips = model->Db()->GetToolTipProcessor();
    ASSERT_NE(tooltips, nullptr);
    const kvon::ClassID building = model->Db()->GetClassID(L"Building");
    ASSERT_TRUE(tooltips->setClassToolTip(building, L"<b>{Name}</b>"));
    select({source("Building")});
    QString shownText;
    // The rejected round must leave the old template in place. The text seen at the second
    // opening, which is the one kept, confirms it again.
    for (const bool accept : {false, true}) {
        QTimer::singleShot(0, [&, accept] {
            auto* editor = qobject_cast<kvon::ToolTipEditor*>(QApplication::activeModalWidget());
            if (!editor)
                return;
            shownText = editor->getText();
            editor->setText(QStringLiteral("{Name}: {Height}"));
            accept ? editor->accept() : editor->reject();
        });
        run(source("Building"), "TOOLTIP");
        EXPECT_EQ(tooltips->getClassToolTip(building), accept ? L"{Name}: {Height}" : L"<b>{Name}</b>");
    }
    EXPECT_EQ(shownText, "<b>{Name}</b>");
}

// The explorer's highlighting in the view: a category colours its classes,
// a class its whole class, a subset its features over the class, nested
// highlighted subsets keep their own colour, and switching a subset off
// gives its features the class's colour again.
TEST_F(ExplorerTreeViewTest, HighlightingDrawsEachRowInItsColourInOrder)
{
    const std::vector<int64_t> all = ids(QString());
    const std::vector<int64_t> over5 = ids("Height > 8");
    // Spells out both filters because a subset nested in another one narrows it further: over10 is
    // what the inner subset should cover, over5 what the outer one should.
    const std::vector<int64_t> over10 = ids("(Height > 8) AND (Height > 12)");
    ASSERT_GT(all.size(), over5.size());
    ASSERT_FALSE(over10.empty());
    // The strict differences leave buildings in the class alone, in the outer subset alone and in
    // the inner one. With 10, 4 and 1 buildings, for example, the class with both subsets
    // highlighted would show 6 red, 3 green and 1 blue.
    ASSERT_GT(over5.size(), over10.size());

    QModelIndex added;
    explorer->newSubset(added, source("Building"), "Height > 8", "Tall", false, {}, false);
    explorer->newSubset(added, source("Building", "/1"), "Height > 12", "Taller", false, {}, false);
    const QModelIndex building = source("Building");
    const QModelIndex tall = source("Building", "/1");
    const QModelIndex taller = source("Building", "/1/1");
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), grey(90, 90, 90);
    explorer->setHighlightingColor({building.parent()}, grey);
    explorer->setHighlightingColor({building}, red);
    explorer->setHighlightingColor({tall}, green);
    explorer->setHighlightingColor({taller}, blue);
    EXPECT_EQ(checkpointCount("Edit highlighting color"), 4);
    EXPECT_TRUE(highlighted().empty()) << "a colour alone draws nothing";

    // Counts buildings by colour name, read afresh at each call. name() leaves alpha out, and a
    // colour that is not drawn counts as 0.
    auto colours = [&] {
        std::map<QString, size_t> count;
        for (const auto& entry : highlighted())
            ++count[entry.second.name()];
        return count;
    };
    // The category: its classes in its colour, the class rows unchecked.
    explorer->doHighlighting({building.parent()});
    EXPECT_EQ(colours()[grey.name()], all.size());
    EXPECT_FALSE(building.data(Role::HighlightedRole).toBool());
    explorer->removeHighlighting({building.parent()}, false);
    EXPECT_TRUE(highlighted().empty());

    // Class and nested subset in one call: the class first, the subset over it.
    explorer->doHighlighting({taller, building});
    // The rows are passed with the subset first. Drawn in that order, the class would cover the
    // subset and no blue would be left.
    EXPECT_EQ(colours()[blue.name()], over10.size());
    EXPECT_EQ(colours()[red.name()], all.size() - over10.size());
    EXPECT_EQ(explorer->highlightedItems().size(), 2);
    explorer->doHighlighting({building});
    EXPECT_EQ(explorer->highlightedItems().size(), 2) << "an entry is listed once";
    EXPECT_EQ(colours()[blue.name()], over10.size()) << "the class drawn again leaves its subset's colour";

    // The outer subset leaves the nested highlighted one its colour.
    ASSERT_TRUE(explorer->setData(tall.sibling(tall.row(), AModelExplorerItem::HighlightColumn), Qt::Checked,
                                  Qt::CheckStateRole));
    // Only the buildings of the outer subset that are not in the nested one turn green, 3 in the
    // example with 10, 4 and 1.
    EXPECT_EQ(colours()[green.name()], over5.size() - over10.size());
    EXPECT_EQ(colours()[blue.name()], over10.size());

    // Switching the outer subset off: its features get the class colour,
    // the nested one is drawn again.
    explorer->removeHighlighting({tall}, false);
    EXPECT_EQ(colours()[green.name()], 0u);
    EXPECT_EQ(colours()[blue.name()], over10.size());
    EXPECT_EQ(colours()[red.name()], all.size() - over10.size());

    // A new colour for a highlighted row draws it again.
    explorer->setHighlightingColor({taller}, green);
    // Green can be used again because the outer subset is switched off, so the count is that of
    // the nested subset alone.
    EXPECT_EQ(colours()[green.name()], over10.size());

    // Removing the subsets leaves no entry of them.
    explorer->removeSubset({tall});
    // The nested subset was highlighted too. It goes with its parent and must leave the list
    // without being named in the call.
    EXPECT_EQ(explorer->highlightedItems(), QList<QModelIndex>({source("Building")}));
    EXPECT_EQ(colours()[red.name()], all.size()) << "a removed nested subset is drawn no more";
    explorer->updateHighlighting();
    // A full redraw from the remaining entries has to give the same picture, which would bring to
    // light a leftover of the removed rows.
    EXPECT_EQ(colours()[red.name()], all.size());
    EXPECT_EQ(highlighted().size(), all.size());
}

// The files keep no highlighting: an undo that reloads the tree keeps the
// rows that still exist highlighted, and the drawing of those gone goes.
TEST_F(ExplorerTreeViewTest, HighlightingOutlivesAReloadOnlyWhereItsRowsDo)
{
    const std::vector<int64_t> all = ids(QString());
    const std::vector<int64_t> over8 = ids("Height > 8");
    // Ends a step before the subset is made, so that the two undos below take back just the colour
    // and then the subset.
    ASSERT_TRUE(doc->UndoCheckpoint(QStringLiteral("Bind"), kvon::UndoType_NoTileCache));
    QModelIndex subset;
    explorer->newSubset(subset, source("Building"), "Height > 8", "Tall", true, {}, false);
    explorer->setHighlightingColor({source("Building", "/1")}, QColor(0, 255, 0));
    // Highlighting records no undo step: the first undo below still takes back the colour, which
    // was set before these two calls. The class comes first so that the subset is drawn over it.
    explorer->doHighlighting({source("Building")});
    explorer->doHighlighting({source("Building", "/1")});
    ASSERT_EQ(highlighted().size(), all.size());

    doc->UndoSomething(); // the colour
    EXPECT_TRUE(source("Building").data(Role::HighlightedRole).toBool());
    EXPECT_TRUE(source("Building", "/1").data(Role::HighlightedRole).toBool());
    EXPECT_EQ(explorer->highlightedItems().size(), 2);
    size_t green = 0;
    for (const auto& entry : highlighted())
        green += entry.second == QColor(0, 255, 0);
    // The row stays highlighted, but undoing restored its earlier colour. A green entry would be
    // left over from before the undo.
    EXPECT_EQ(green, 0u) << "the subset is drawn in its restored colour";

    doc->UndoSomething(); // the subset
    ASSERT_FALSE(source("Building", "/1").isValid());
    EXPECT_EQ(explorer->highlightedItems(), QList<QModelIndex>({source("Building")}));
    std::map<QString, size_t> colours;
    for (const auto& entry : highlighted())
        ++colours[entry.second.name()];
    // A single colour over all buildings means that those of the vanished subset have gone back to
    // the class's highlight.
    EXPECT_EQ(colours.size(), 1u);
    EXPECT_EQ(highlighted().size(), all.size());
    // If the filter matched no building, the subset would have drawn nothing and the checks for
    // green would hold for no reason.
    EXPECT_FALSE(over8.empty());
}

// A subset without a proposal is shown under each setting tried here, while one that carries a
// proposal disappears as soon as another proposal is set.
TEST_F(ExplorerTreeViewTest, SubsetsOfOtherProposalsAreHidden)
{
    QModelIndex added;
    explorer->newSubset(added, source("Building"), "Height > 5", "Plain", false, {}, false);
    // The map gives the new row its first role values; here that is the proposal, stored as the id
    // made from its name.
    explorer->newSubset(added, source("Building"), "Height > 6", "Alpha", false,
                        {{Role::ProposalNameRole, ModelExplorerModel::IdFromProposalName("Alpha")}}, false);
    auto* proxy = static_cast<kvon::ModelExplorerProxyModel*>(assets()->model());
    // Maps the class row again at each call, since changing the proposal changes what the proxy
    // lets through. The names come in the tree's order, so "Alpha" is ahead of "Plain" although it
    // was made later.
    auto shownNames = [&] {
        QStringList names;
        const QModelIndex row = shown(source("Building"));
        for (int r = 0; r < proxy->rowCount(row); ++r)
            names << proxy->index(r, 0, row).data().toString();
        return names;
    };
    proxy->setProposalName(QString());
    EXPECT_EQ(shownNames(), QStringList({"Alpha", "Plain"}));
    proxy->setProposalName("Beta");
    EXPECT_EQ(shownNames(), QStringList({"Plain"}));
    // The lower-case spelling must find the subset stored under "Alpha", so case does not count in
    // the match.
    proxy->setProposalName("alpha");
    EXPECT_EQ(shownNames(), QStringList({"Alpha", "Plain"}));
}

} // namespace mxviewtest
