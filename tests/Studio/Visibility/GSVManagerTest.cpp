// The surface layers dialog over the active document: move-bar enabling,
// Apply / OK / Cancel, document switches and the home screen.

#include "SurfaceLayerFixture.h"

#include <common/LogCapture.h>

#include <Oriv_Data/ModelSettings.h>
#include <Studio/Visibility/GSVManager.h>
#include <Studio/Visibility/GSVTreeView.h>

#include <Oriv_Data/ModelSettings.h>

#include <QPushButton>
#include <QSignalSpy>

namespace {

using kvon::GSVManager;
using kvon::GSVModel;
using kvon::GSVTreeView;

// Drives the dialog through its buttons, the tree's selection and the rows' check items, then
// compares three states: the buttons, the rows being edited and the records stored in the
// document's model. Most cases start with openDialog, which opens the layered document before it
// builds the dialog and stores the tree that rows and select work on. Groups are addressed by
// their number, not by their position, and rows by their position in the group, where sketched
// rows come first. Uncommitted edits show up in rows, while visibleOf reads what was really
// written.
QPushButton* gsvDialogButton(const QWidget& dialog, const QString& text)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Which of begin, up, down, end the move bar offers.
std::array<bool, 4> gsvMoveButtons(const QWidget& dialog)
{
    // Starts all false, so a button that is not found reads the same as a disabled one. The cases
    // that expect true prove that the names match.
    std::array<bool, 4> enabled{};
    int i = 0;
    for (const char* name : {"btnBegin", "btnUp", "btnDown", "btnEnd"}) {
        const auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        enabled[static_cast<size_t>(i++)] = button && button->isEnabled();
    }
    return enabled;
}

class GSVManagerTest : public surfacelayertest::SurfaceLayerFixture {
protected:
    // The dialog goes before the document it shows, and both go before the base fixture is torn
    // down. The checks allow for a test that never opened a document or has already closed it.
    void TearDown() override
    {
        dialog.reset();
        if (app && app->ActiveDocument())
            closeDocument();
        SurfaceLayerFixture::TearDown();
    }

    void openDialog()
    {
        // The document comes first, so that the dialog finds one and the tree has a model by the
        // time it is checked below.
        ASSERT_NE(openLayeredDocument(), nullptr);
        dialog = std::make_unique<GSVManager>(window);
        tree = dialog->findChild<GSVTreeView*>();
        ASSERT_NE(tree, nullptr);
        dialog->show();
        ASSERT_NE(tree->gsvModel(), nullptr);
    }
    // Looks the model up on each call, because a document switch may change it. Not to be called
    // after closeDocument, when the tree has no model.
    GSVModel& rows() const { return *tree->gsvModel(); }
    QPushButton* apply() const { return gsvDialogButton(*dialog, "Apply"); }
    // Replaces the selection with the given pairs of group number and row. A negative row picks
    // the group itself, so {2, -1} is the imagery group and {2, 3} is Aerial B.
    void select(const std::vector<std::pair<int, int>>& groupAndRow)
    {
        tree->selectionModel()->clearSelection();
        for (const auto& [group, row] : groupAndRow) {
            const QModelIndex index =
                row < 0 ? rows().groupIndex(group) : rows().index(row, 0, rows().groupIndex(group));
            // Select without Clear adds to what is selected, which is what lets the loop build
            // selections of several rows, even across groups.
            tree->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    void uncheck(int group, int row)
    {
        // Column 1 holds the check item and column 0 the text. The change goes through the item,
        // so the model's dirty tracking sees it.
        rows().itemFromIndex(rows().index(row, 1, rows().groupIndex(group)))->setCheckState(Qt::Unchecked);
    }
    // Reads the stored record by way of the ids noted when the layout was written. A pending edit
    // in the rows does not show here.
    bool visibleOf(const wchar_t* name) const
    {
        return app->ActiveDocument()->Model()->getDataImportConfig(ids.at(name))->visible;
    }

    std::unique_ptr<GSVManager> dialog;
    // A child of the dialog and owned by it, so valid only as long as the dialog lives.
    GSVTreeView* tree = nullptr;
};

TEST_F(GSVManagerTest, WithoutADocumentNothingIsShownOrOffered)
{
    dialog = std::make_unique<GSVManager>(window);
    auto* view = dialog->findChild<GSVTreeView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gsvModel(), nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Surface Layers");
    ASSERT_NE(gsvDialogButton(*dialog, "Apply"), nullptr);
    EXPECT_FALSE(gsvDialogButton(*dialog, "Apply")->isEnabled());
    EXPECT_TRUE(gsvDialogButton(*dialog, "Apply")->isDefault());
    EXPECT_EQ(gsvMoveButtons(*dialog), (std::array<bool, 4>{false, false, false, false}));
    // The fixture owns the dialog through a unique_ptr. Deletion by Qt on close would leave that
    // pointer dangling.
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_DeleteOnClose));
}

TEST_F(GSVManagerTest, TheMoveBarOffersOnlyMovesThatKeepSketchedRowsOnTop)
{
    openDialog();
    // Imagery: 0, 1 sketched; 2 Aerial A, 3 Aerial B, 4 Aerial C. Terrain: 0 Ground.
    const struct {
        const char* what;
        // Begin and end are for a single row. A block moves by one step, and only where its outer
        // row has room: rows 3 and 4 can go up but not down, rows 2 and 3 down but not up, because
        // row 1 is sketched.
        std::vector<std::pair<int, int>> selection;
        std::array<bool, 4> expected; // begin, up, down, end
    } cases[] = {
        {"first below the sketched rows", {{2, 2}}, {false, false, true, true}},
        {"a middle row", {{2, 3}}, {true, true, true, true}},
        {"the last row", {{2, 4}}, {true, true, false, false}},
        {"two rows", {{2, 3}, {2, 4}}, {false, true, false, false}},
        {"two rows from the first", {{2, 2}, {2, 3}}, {false, false, true, false}},
        {"a sketched row", {{2, 0}}, {false, false, false, false}},
        {"a group row", {{2, -1}}, {false, false, false, false}},
        {"rows of two groups", {{2, 3}, {1, 0}}, {false, false, false, false}},
        {"a row and its group", {{2, 3}, {2, -1}}, {false, false, false, false}},
        {"roads and railways", {{5, 1}}, {false, false, false, false}},
        {"the only row of a group", {{1, 0}}, {false, false, false, false}},
        {"nothing", {}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        select(c.selection);
        EXPECT_EQ(gsvMoveButtons(*dialog), c.expected) << c.what;
    }

    // The bar's buttons move through the tree.
    select({{2, 4}});
    // Begin means the first place below the sketched rows: Aerial C goes from row 4 to row 2, not
    // to row 0.
    dialog->findChild<QPushButton*>("btnBegin")->click();
    EXPECT_EQ(rows().index(2, 0, rows().groupIndex(2)).data().toString(), "Aerial C");
    EXPECT_TRUE(apply()->isEnabled());
}

TEST_F(GSVManagerTest, ApplyCommitsAndCancelDropsTheEdit)
{
    openDialog();
    EXPECT_FALSE(apply()->isEnabled());
    uncheck(2, 4); // Aerial C
    EXPECT_TRUE(apply()->isEnabled());
    apply()->click();
    EXPECT_FALSE(apply()->isEnabled());
    EXPECT_FALSE(visibleOf(L"Aerial C"));
    EXPECT_TRUE(dialog->isVisible()) << "Apply keeps the dialog open";

    // Created after the dialog was shown, so the one signal counted below is the hide caused by
    // Cancel.
    QSignalSpy shown(dialog.get(), &GSVManager::visibilityChanged);
    uncheck(2, 3); // Aerial B
    gsvDialogButton(*dialog, "Cancel")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_FALSE(shown.at(0).at(0).toBool());
    EXPECT_TRUE(visibleOf(L"Aerial B"));
    // Cancel also resets the rows themselves, so the unchecked box does not wait for the next time
    // the dialog is shown.
    EXPECT_FALSE(rows().isDirty());
    EXPECT_EQ(rows().index(3, 1, rows().groupIndex(2)).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(GSVManagerTest, OkAppliesAndClosesEvenWhenTheCommitFails)
{
    openDialog();
    uncheck(2, 3);
    gsvDialogButton(*dialog, "OK")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(visibleOf(L"Aerial B"));

    // A view without a document: a model without a database.
    std::unique_ptr<kvon::KvonView> bare(app->ViewFactory(nullptr));
    dialog->onDocumentActivated(bare.get());
    dialog->show();
    // Sets the flag without editing a row, which is enough to enable Apply and to make OK try a
    // commit.
    rows().updateDirty(true);
    EXPECT_TRUE(apply()->isEnabled());
    oriv::test::LogCapture log(kvon::Log::Error);
    gsvDialogButton(*dialog, "OK")->click();
    EXPECT_TRUE(log.contains(L"could not apply changes to the surface model layers."));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(apply()->isEnabled()) << "still dirty";
    // The bare view is destroyed at the end of this body, before TearDown destroys the dialog, so
    // the dialog has to let go of it here.
    dialog->onDocumentActivated(nullptr);
}

TEST_F(GSVManagerTest, ADocumentSwitchOrAShowDropsPendingEdits)
{
    openDialog();
    uncheck(2, 2);
    ASSERT_TRUE(apply()->isEnabled());
    // Activating the view that is already active counts as a switch too: the rows are read again
    // and the edit is gone.
    dialog->onDocumentActivated(app->ActiveDocumentView());
    EXPECT_FALSE(apply()->isEnabled());
    EXPECT_FALSE(rows().isDirty());
    EXPECT_EQ(rows().index(2, 1, rows().groupIndex(2)).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    uncheck(2, 2);
    dialog->hide(); // neither OK nor Cancel
    dialog->show();
    EXPECT_FALSE(rows().isDirty());
    EXPECT_FALSE(apply()->isEnabled());
    EXPECT_TRUE(visibleOf(L"Aerial A"));

    closeDocument();
    // Closing the document is enough to unbind the tree; the test does not notify the dialog
    // itself.
    EXPECT_EQ(tree->gsvModel(), nullptr);
    EXPECT_FALSE(apply()->isEnabled());
    EXPECT_EQ(gsvMoveButtons(*dialog), (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(GSVManagerTest, TheHomeScreenHidesTheDialogAndBringsBackOnlyAnOpenOne)
{
    openDialog();
    // The window's signal is raised directly, so the test needs no real home screen.
    Q_EMIT window->HomeScreenToggledSig(true);
    EXPECT_FALSE(dialog->isVisible());
    Q_EMIT window->HomeScreenToggledSig(false);
    EXPECT_TRUE(dialog->isVisible());

    // Closed by the user before the home screen appears, so leaving the home screen must not open
    // it again.
    dialog->close();
    Q_EMIT window->HomeScreenToggledSig(true);
    Q_EMIT window->HomeScreenToggledSig(false);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(GSVManagerTest, OneApplyIsOneUndoStepThatRestoresOrderVisibilityAndHiddenSketches)
{
    openDialog();
    kvon::KvonDocument* doc = app->ActiveDocument();
    kvon::Database* db = doc->Model()->Db();
    const auto priorityOf = [&](const wchar_t* name) {
        return doc->Model()->getDataImportConfig(ids.at(name))->renderPriority;
    };
    const auto hidden = [&] { return db->GetModelSettings()->getExcludedSketchedAssetClassIdCollection(); };
    // The message of the latest step before the edit. Finding it again after a single undo shows
    // that Apply added one step, not one per kind of change.
    const std::string stepsBefore = db->UndoMessage();

    // Ground Imagery: Sketched Coverage, Sketched Land Area, A, B, C.
    uncheck(2, 0);                         // Sketched Coverage
    // Has to come before the move: row 2 is Aerial A only until Aerial C is put above it.
    uncheck(2, 2);                         // Aerial A
    rows().moveChildRow(rows().groupIndex(2), 4, 2); // Aerial C on top
    apply()->click();
    EXPECT_EQ(db->UndoMessage(), "Edit surface layers");
    // The new order is written as priorities with the highest on top: C, A, B from 3 downwards,
    // where A, B, C stood at 3, 2, 1.
    EXPECT_EQ(priorityOf(L"Aerial C"), 3);
    EXPECT_EQ(priorityOf(L"Aerial A"), 2);
    EXPECT_FALSE(visibleOf(L"Aerial A"));
    // A sketched row has no data-source record, so hiding it is kept in the model settings as an
    // excluded class. Land Area stays checked, hence one entry.
    EXPECT_EQ(hidden().size(), 1u);

    doc->UndoSomething();
    EXPECT_EQ(db->UndoMessage(), stepsBefore);
    EXPECT_EQ(priorityOf(L"Aerial A"), 3);
    EXPECT_EQ(priorityOf(L"Aerial B"), 2);
    EXPECT_EQ(priorityOf(L"Aerial C"), 1);
    EXPECT_TRUE(visibleOf(L"Aerial A"));
    EXPECT_TRUE(hidden().empty()) << "the hidden sketched classes come back with the step";
    // The dialog shows the model as it is again, after undo and after redo:
    // stale rows would write the undone order back with the next Apply.
    EXPECT_EQ(surfacelayertest::rowTexts(rows(), rows().groupIndex(2)),
              (QStringList{"Sketched Coverage", "Sketched Land Area", "Aerial A", "Aerial B", "Aerial C"}));
    doc->RedoSomething();
    EXPECT_EQ(priorityOf(L"Aerial C"), 3);
    EXPECT_EQ(surfacelayertest::rowTexts(rows(), rows().groupIndex(2)),
              (QStringList{"Sketched Coverage", "Sketched Land Area", "Aerial C", "Aerial A", "Aerial B"}));
    EXPECT_FALSE(rows().isDirty());
}

} // namespace
