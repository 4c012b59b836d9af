// The proposals panel over the sample model, shown offscreen in a dock:
// the difference tree and its quantities after real edits on a proposal,
// the selection between tree and model, merging through the merge dialog,
// and when statistics are computed.

#include "Framework/Proposals/ProposalGeometry.h"
#include "Framework/Proposals/ProposalModalSteps.h"
#include "Framework/Views/ViewTestSupport.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonModelSession.h>
#include <Framework/Proposals/MergeProposalsDialog.h>
#include <Framework/Proposals/ProposalDialog.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/Proposals/StatComputer.h>
#include <Framework/SelectionSet.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorer.h>
#include <Framework/Widgets/ModelExplorerTree/ModelExplorerModel.h>
#include <Framework/Widgets/ModelExplorerTree/SubTypeItem.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Git/DbVersions.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

#include <mutex>

using kvon::DatabaseTable;
using kvon::GeometryBuffer;
using kvon::ProposalDialog;
using kvon::ProposalHandler;
using kvon::uiplatform::service::UIPlatform;
using proposaltest::ModalSteps;

namespace proposalpaneltest {

// The sample model is in UTM 33N: features on its central meridian are
// measured in their own zone, as the model's features are.
constexpr double kPanelEast = 500000.0;

// The legs are 0.6 and 0.8 of the length, a 3-4-5 triangle, so the plan length is exactly
// `length`: 100 gives 60 east and 80 north. Height stays 0, so no slope adds to it.
GeometryBuffer panelLine(double y, double length)
{
    GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
    g.SetGeometryType(GeometryBuffer::GT_LineString);
    g.MoveTo(kPanelEast, y, 0);
    g.LineTo(kPanelEast + 0.6 * length, y + 0.8 * length, 0);
    return g;
}

// `x` is the offset east of the central meridian and `size` the side in metres, so a size of 10
// covers 100 square metres and a size of 20 covers 400.
GeometryBuffer panelSquare(double x, double size)
{
    return proposaltest::squareBuffer(kPanelEast + x, size);
}

// The panel in a shown dock over the fixture's document, in metric units.
class ProposalPanelTest : public viewtest::DocumentViewFixture {
protected:
    // The order matters: the base opens the document, the current units are saved before they are
    // replaced, and the panel is built only then, so its first texts are already metric. The dock
    // has to be shown because a hidden panel does not compute differences.
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        if (HasFatalFailure())
            return;
        // TearDown restores these by index, so the order length, area, volume must be the same in
        // both places.
        m_units = {UIPlatform::GetUnit(kvon::UT_Length), UIPlatform::GetUnit(kvon::UT_Area),
                   UIPlatform::GetUnit(kvon::UT_Volume)};
        UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
        UIPlatform::SetUnit(kvon::UT_Area, kvon::UOM_SquareMeter);
        dock = std::make_unique<QDockWidget>();
        panel = new ProposalDialog(dock.get());
        dock->setWidget(panel);
        dock->show();
        handler = doc->GetProposalHandler();
        ASSERT_NE(handler, nullptr);
        // The widgets are looked up by object name, so renaming one in the panel makes the lookup
        // return null here.
        tree = panel->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
        combo = panel->findChild<QComboBox*>(QStringLiteral("proposalsComboBox"));
    }
    // The dock goes first and takes the panel with it, so the panel is gone before the units
    // change back and before the base lets go of the document.
    void TearDown() override
    {
        dock.reset();
        UIPlatform::SetUnit(kvon::UT_Length, m_units[0]);
        UIPlatform::SetUnit(kvon::UT_Area, m_units[1]);
        UIPlatform::SetUnit(kvon::UT_Volume, m_units[2]);
        DocumentViewFixture::TearDown();
    }

    // The sample model has no pipes.
    void prepareDatabase(kvon::Database& db) override
    {
        ASSERT_GE(db.AddClass(L"Pipe", kvon::ClassType_Pipeline, {}), 0);
    }

    // A feature of the class with a known geometry, committed.
    int64_t seed(const wchar_t* className, const GeometryBuffer& g)
    {
        // Where the feature lands depends on the active proposal: seeded before AddProposal it
        // belongs to master and later edits count as modifications, seeded after it counts as
        // added. The commit is checked with EXPECT because a fatal assertion cannot be used in a
        // function that returns a value.
        DatabaseTable t(model->Db(), className);
        t.setGeometryBuffer(g);
        const int64_t id = t.insert();
        EXPECT_TRUE(model->CommitChanges("Seed", kvon::UndoType(0)));
        return id;
    }
    // Writes the new geometry but does not commit it. Call edited() afterwards, which can cover
    // several reshapes, inserts and removals in one commit.
    void reshape(const wchar_t* className, int64_t id, const GeometryBuffer& g)
    {
        DatabaseTable t(model->Db(), className);
        ASSERT_TRUE(t.queryID(id));
        t.setGeometryBuffer(g);
        ASSERT_TRUE(t.update());
    }
    // Commits the edits and tells the panel, as the document does.
    void edited()
    {
        // The commit has to come before the signal, since the panel compares what is committed. It
        // refreshes within the emit, so a test may read the tree on the next line without running
        // the event loop.
        ASSERT_TRUE(model->CommitChanges("Edit", kvon::UndoType(0)));
        Q_EMIT model->DataSourceChanged();
    }

    // Without the recursive flag only top-level items are searched, so a class or feature row of
    // the same text cannot match. Returns null for no match and also for several, so callers
    // assert on the result before using it.
    QTreeWidgetItem* typeNode(const QString& designator) const
    {
        const QList<QTreeWidgetItem*> found = tree->findItems(designator, Qt::MatchExactly, 0);
        return found.size() == 1 ? found.front() : nullptr;
    }
    // Text of column 1 of the class node's row (0 added ... 5 tunnel volume).
    static QString value(QTreeWidgetItem* classNode, int row) { return classNode->child(row)->text(1); }
    // Counts feature rows in the whole tree by their text prefix. The iterator also visits
    // collapsed and hidden branches, so the count does not depend on what is expanded.
    int featureItems() const
    {
        int count = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            count += (*it)->text(0).startsWith("ID: ") ? 1 : 0;
        return count;
    }
    // Builds the expected cell text, such as the amount, a blank and the unit name. The name comes
    // from the same platform call for translated units, so the comparison does not hold a fixed
    // unit text.
    QString area(const char* amount) const
    {
        return QString("%1 %2").arg(amount, QString::fromStdString(UIPlatform::GetTrUnitString(kvon::UOM_SquareMeter, true)));
    }
    QString length(const char* amount, kvon::Unit unit = kvon::UOM_Meter) const
    {
        return QString("%1 %2").arg(amount, QString::fromStdString(UIPlatform::GetTrUnitString(unit, true)));
    }

    // The dock is the only owner. The panel belongs to it as a child widget, and the tree and the
    // combo box to the panel, so the raw pointers below are valid only until dock.reset().
    std::unique_ptr<QDockWidget> dock;
    ProposalDialog* panel = nullptr;
    ProposalHandler* handler = nullptr;
    QTreeWidget* tree = nullptr;
    QComboBox* combo = nullptr;

private:
    // Display units found before the test, as length, area and volume. They are application-wide,
    // so they must be put back for the tests that follow.
    std::vector<kvon::Unit> m_units;
};

} // namespace proposalpaneltest

using proposalpaneltest::panelLine;
using proposalpaneltest::panelSquare;
using proposalpaneltest::ProposalPanelTest;

// The square moves 500 m east and keeps its size, so it must count as one modified feature while
// its area change is 0. The same counts are then taken from a separate StatComputer, so the tree
// and the statistics cannot drift apart unnoticed.
TEST_F(ProposalPanelTest, AMovedBuildingIsTheOneModifiedRowAndTheStatisticsAgree)
{
    // Seeded on master before the branch. After AddProposal the same feature would be listed as
    // added, not modified.
    const int64_t id = seed(L"Building", panelSquare(0, 10));
    ASSERT_TRUE(handler->AddProposal("B"));
    EXPECT_EQ(combo->currentText(), "B");
    reshape(L"Building", id, panelSquare(500, 10)); // moved, same plan area
    edited();

    EXPECT_EQ(featureItems(), 1);
    QTreeWidgetItem* buildings = typeNode("Buildings");
    ASSERT_NE(buildings, nullptr);
    // A type with a single class has its rows directly under the type node: added, modified,
    // removed, length, area and volume, at indices 0 to 5.
    ASSERT_GE(buildings->childCount(), 6);
    QTreeWidgetItem* modified = buildings->child(1);
    EXPECT_EQ(modified->text(0), "Modified");
    ASSERT_EQ(modified->childCount(), 1);
    EXPECT_EQ(modified->child(0)->text(0), "ID: " + QString::number(id));
    EXPECT_EQ(modified->child(0)->data(0, Qt::UserRole).toLongLong(), id);
    // Each listed feature has a child row of its own, whose second column holds the change in its
    // quantity.
    EXPECT_EQ(modified->child(0)->child(0)->text(1), area("0")) << "plan area change";

    // The cast fails to null if the repository is not a DbVersions, which is what the computer
    // compares versions with.
    kvon::StatComputer stats(dynamic_cast<kvon::DbVersions*>(model->FeatureRepo()), nullptr);
    stats.Compute();
    ASSERT_EQ(stats.classTotals.size(), 1u);
    const kvon::ClassChangeTotals& totals = stats.classTotals.at("Building");
    EXPECT_EQ(value(buildings, 0), QString::number(totals.added));
    EXPECT_EQ(value(buildings, 1), QString::number(totals.modified));
    EXPECT_EQ(value(buildings, 2), QString::number(totals.removed));
    EXPECT_EQ(value(buildings, 1), "1");
    EXPECT_EQ(value(buildings, 4), area("0"));
    EXPECT_FALSE(buildings->isExpanded()) << "only modified, no quantity changed";
    // The row is hidden and not left out, so the area row keeps index 4 for every class.
    EXPECT_TRUE(buildings->child(3)->isHidden()) << "buildings have no length row";

    const QString label = panel->findChild<QLabel*>(QStringLiteral("differenceLabel"))->text();
    EXPECT_TRUE(label.startsWith("Comparing 'master' to 'B'\nDifferences since initial branch from 'master' or last "
                                 "merge of 'master' into 'B'\n"))
        << label.toStdString();

    // On the master nothing differs.
    ASSERT_TRUE(handler->ChangeProposal(QStringLiteral("master")));
    // The pointer to the type node taken earlier is still used here: switching proposals refills
    // the rows but keeps the node.
    EXPECT_EQ(featureItems(), 0);
    EXPECT_EQ(value(buildings, 1), "0");
    EXPECT_EQ(panel->findChild<QLabel*>(QStringLiteral("differenceLabel"))->text(),
              "Cannot compare 'master' to 'master'\nNo differences");
    // With master active there is nothing that may be removed and no difference that could be
    // selected, so both buttons are off.
    EXPECT_FALSE(panel->findChild<QToolButton*>(QStringLiteral("removeProposalButton"))->isEnabled());
    EXPECT_FALSE(panel->findChild<QPushButton*>(QStringLiteral("selectAllButton"))->isEnabled());
}

// Prepares one feature of each kind, modified, removed and added, then drives the selection from
// the tree, from the model and from the button. Both directions are wired to each other, so the
// checks also show that one does not undo the other.
TEST_F(ProposalPanelTest, FeatureItemsAndTheModelSelectionFollowEachOther)
{
    // Both exist on master before the branch, so growing one and deleting the other gives a
    // modified and a removed row.
    const int64_t kept = seed(L"Building", panelSquare(0, 10));
    const int64_t gone = seed(L"Building", panelSquare(50, 10));
    ASSERT_TRUE(handler->AddProposal("B"));
    reshape(L"Building", kept, panelSquare(0, 20));
    DatabaseTable t(model->Db(), L"Building");
    ASSERT_TRUE(t.removeID(gone));
    const int64_t added = [&] {
        t.clearPending();
        t.setGeometryBuffer(panelSquare(900, 5));
        return t.insert();
    }();
    // One commit covers the reshape, the removal and the insert, so the panel sees all three in a
    // single refresh.
    edited();
    QTreeWidgetItem* buildings = typeNode("Buildings");
    ASSERT_NE(buildings, nullptr);
    EXPECT_TRUE(buildings->isExpanded());
    // The grown square goes from 100 to 400, the new one adds 5 x 5 and the removed one takes away
    // 10 x 10: 300 + 25 - 100 = 225.
    EXPECT_EQ(value(buildings, 4), area("225")) << "300 grown + 25 added - 100 removed";
    ASSERT_EQ(buildings->child(0)->childCount(), 1);
    ASSERT_EQ(buildings->child(2)->childCount(), 1);

    const kvon::ClassID buildingClass = model->Db()->GetClassID(L"Building");
    auto selection = doc->GetSelectionSet();
    // A removed feature does not change the model's selection.
    selection->combineFeature(kvon::api::SelectionSet::Replace, buildingClass, kept);
    // Setting the current item raises the same signals as a click would. The kept building was
    // selected just before, so an unwanted change would show.
    tree->setCurrentItem(buildings->child(2)->child(0));
    EXPECT_TRUE(selection->queryContainsOnly(buildingClass, kept));
    // An added one becomes the only selected feature, and the tree keeps it.
    QTreeWidgetItem* addedItem = buildings->child(0)->child(0);
    tree->setCurrentItem(addedItem);
    EXPECT_TRUE(selection->queryContainsOnly(buildingClass, added));
    // Selecting in the model is reported back to the panel. The item must still be current after
    // that round trip.
    EXPECT_EQ(tree->currentItem(), addedItem);

    // From the model: a single feature becomes the tree's current item,
    // two clear the tree's selection.
    selection->combineFeature(kvon::api::SelectionSet::Replace, buildingClass, kept);
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toLongLong(), kept);
    selection->combineFeature(kvon::api::SelectionSet::Add, buildingClass, added);
    // A tree selection stands for one feature, so with two selected in the model both the current
    // item and the highlight have to go.
    EXPECT_EQ(tree->currentItem(), nullptr);
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_TRUE(panel->findChild<QPushButton*>(QStringLiteral("filterButton"))->isEnabled());

    // Select All replaces the selection with what the proposal added or
    // modified; the removed feature is not among them.
    selection->combineFeature(kvon::api::SelectionSet::Replace, buildingClass, gone);
    // The selection starts on the removed building, so a count of 2 afterwards shows that it was
    // replaced and not added to.
    panel->findChild<QPushButton*>(QStringLiteral("selectAllButton"))->click();
    EXPECT_EQ(selection->queryCount(-1), 2u);
    EXPECT_TRUE(selection->queryContains({buildingClass, kept}));
    EXPECT_TRUE(selection->queryContains({buildingClass, added}));
}

TEST_F(ProposalPanelTest, FeatureIdsBeyond32BitsAreListedAndSelectedWhole)
{
    ASSERT_TRUE(handler->AddProposal("B"));
    // This is 4294967303. Cut to 32 bits it would become 7, so any narrowing on the way through
    // the tree or the selection changes the id visibly.
    const int64_t big = (int64_t(1) << 32) + 7;
    {
        // The store numbers features itself: move its counter past 32 bits.
        std::lock_guard<std::recursive_mutex> lock(model->Db()->StoreLock());
        // SQLite gives the next row the stored sequence plus one, so big - 1 makes the next insert
        // return big. The update touches nothing if the table has no sequence row yet, which the
        // assertion on the insert below would show.
        ASSERT_TRUE(model->Db()->WriterConnection().Exec("UPDATE sqlite_sequence SET seq = ? WHERE name = 'Building'",
                                                         {fdo::Value(big - 1)}));
    }
    DatabaseTable t(model->Db(), L"Building");
    t.setGeometryBuffer(panelSquare(0, 10));
    ASSERT_EQ(t.insert(), big);
    edited();

    QTreeWidgetItem* buildings = typeNode("Buildings");
    ASSERT_NE(buildings, nullptr);
    ASSERT_EQ(buildings->child(0)->childCount(), 1);
    QTreeWidgetItem* item = buildings->child(0)->child(0);
    EXPECT_EQ(item->text(0), "ID: 4294967303");
    EXPECT_EQ(item->data(0, Qt::UserRole).toLongLong(), big);
    tree->setCurrentItem(item);
    const kvon::ClassID buildingClass = model->Db()->GetClassID(L"Building");
    EXPECT_TRUE(doc->GetSelectionSet()->queryContainsOnly(buildingClass, big));
    // And back: the model's selection finds its item.
    doc->GetSelectionSet()->clear();
    // The selection was cleared first, so this is a real change that the panel has to follow by
    // looking up the item with the full id.
    doc->GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Replace, buildingClass, big);
    EXPECT_EQ(tree->currentItem(), item);
}

// The lengths are chosen close to a rounding limit. Pipe a loses 0.4 m and must show 0, not -0;
// pipe b loses 0.6 m and must show -1.
TEST_F(ProposalPanelTest, LengthsAreWholeNumbersWithoutANegativeZero)
{
    const int64_t a = seed(L"Pipe", panelLine(0, 100));
    const int64_t b = seed(L"Pipe", panelLine(10, 100));
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_TRUE(handler->AddProposal("B"));
    reshape(L"Pipe", a, panelLine(0, 99.6));
    reshape(L"Pipe", b, panelLine(10, 99.4));
    DatabaseTable t(model->Db(), L"Pipe");
    t.setGeometryBuffer(panelLine(20, 1234.4));
    const int64_t c = t.insert();
    edited();

    QTreeWidgetItem* pipes = typeNode("Pipelines");
    ASSERT_NE(pipes, nullptr);
    // Finds a feature by id in group 0 (added) or 1 (modified) and returns the text of its change,
    // so the test does not rely on the order of the rows. A feature that is not listed gives
    // "missing", which fails the comparison with a readable text.
    auto change = [&](int group, int64_t id) {
        for (int i = 0; i < pipes->child(group)->childCount(); ++i)
            if (pipes->child(group)->child(i)->data(0, Qt::UserRole).toLongLong() == id)
                return pipes->child(group)->child(i)->child(0)->text(1);
        return QString("missing");
    };
    EXPECT_EQ(change(1, a), length("0")) << "-0.4";
    EXPECT_EQ(change(1, b), length("-1")) << "-0.6";
    EXPECT_EQ(change(0, c), length("1234"));
    // The total is 1234.4 - 0.4 - 0.6 = 1233.4, shown as 1233.
    EXPECT_EQ(value(pipes, 3), length("1233"));
    // The length lost by shortened pipes counts as removed although no pipe was deleted: 0.4 + 0.6
    // = 1.
    EXPECT_EQ(pipes->child(3)->child(1)->text(1), length("1")) << "removed length";
    EXPECT_TRUE(pipes->isExpanded());

    // Other display units rewrite every quantity.
    UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Foot);
    // Setting the unit alone is not what the test relies on to update the panel; the application's
    // signal announces it.
    Q_EMIT kvon::KvonApplication::Instance()->UnitsChanged();
    // 1234.4 m is about 4049.87 feet, shown as 4050. Converting the already rounded 1234 would
    // give 4049, so the unit is applied before rounding.
    EXPECT_EQ(change(0, c), length("4050", kvon::UOM_Foot));
}

namespace proposalpaneltest {

// A new model in a projection measured in US survey feet (Long Island).
class ProposalPanelFeetModelTest : public viewtest::DocumentViewBase {
protected:
    // Opens a new model in place of the sample one, so the base differs from the other fixture.
    // The callback both creates the view and keeps a pointer to it. The length unit is saved
    // before metres are set and before the panel is built.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            openNewModelView(QStringLiteral("Feet"), [this] { return view = new viewtest::TestView; }, L"EPSG:2263"));
        length = UIPlatform::GetUnit(kvon::UT_Length);
        UIPlatform::SetUnit(kvon::UT_Length, kvon::UOM_Meter);
        // A pipe class is added only if the new model has none, which is why the test below asks
        // for the class name instead of assuming "Pipe".
        if (model->Db()->GetClassIDs(kvon::ClassType_Pipeline).empty()) {
            ASSERT_GE(model->Db()->AddClass(L"Pipe", kvon::ClassType_Pipeline, {}), 0);
        }
        dock = std::make_unique<QDockWidget>();
        panel = new ProposalDialog(dock.get());
        dock->setWidget(panel);
        dock->show();
    }
    void TearDown() override
    {
        dock.reset();
        UIPlatform::SetUnit(kvon::UT_Length, length);
        DocumentViewBase::TearDown();
    }

    // A guarded pointer that does not own the view and turns null when the view is deleted
    // elsewhere.
    QPointer<viewtest::TestView> view;
    std::unique_ptr<QDockWidget> dock;
    ProposalDialog* panel = nullptr;
    kvon::Unit length = kvon::UOM_Meter;
};

} // namespace proposalpaneltest

using proposalpaneltest::ProposalPanelFeetModelTest;

// Quantities are metres on the ground: a pipe of 1000 feet in the model's
// own units is about 305 m (the zone's scale near its meridian shaves a
// fraction of a metre), not 1000.
TEST_F(ProposalPanelFeetModelTest, LengthsOfAModelInFeetAreShownInMetres)
{
    ProposalHandler* handler = doc->GetProposalHandler();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->AddProposal("B"));
    const std::wstring pipeClass = model->Db()->GetDBClassName(model->Db()->GetClassIDs(kvon::ClassType_Pipeline).front());
    GeometryBuffer pipe(2, GeometryBuffer::Dim_XYZ, false);
    pipe.SetGeometryType(GeometryBuffer::GT_LineString);
    // 600 east and 800 north make 1000 feet in plan, or 304.8 m. The small loss from the
    // projection still rounds to 305.
    pipe.MoveTo(1000000.0, 200000.0, 0);
    pipe.LineTo(1000600.0, 200800.0, 0);
    DatabaseTable t(model->Db(), pipeClass);
    t.setGeometryBuffer(pipe);
    ASSERT_GT(t.insert(), 0);
    ASSERT_TRUE(model->CommitChanges("Edit", kvon::UndoType(0)));
    Q_EMIT model->DataSourceChanged();

    auto* tree = panel->findChild<QTreeWidget*>(QStringLiteral("treeWidget"));
    const QList<QTreeWidgetItem*> pipes = tree->findItems(QStringLiteral("Pipelines"), Qt::MatchExactly, 0);
    ASSERT_EQ(pipes.size(), 1);
    // The length row is read at index 3, so at least four rows must exist before it is touched.
    ASSERT_GE(pipes.front()->childCount(), 4);
    const QString metre = QString::fromStdString(UIPlatform::GetTrUnitString(kvon::UOM_Meter, true));
    EXPECT_EQ(pipes.front()->child(3)->text(1), QStringLiteral("305 ") + metre) << "the length row";
}

// The edit is made while the dock is hidden, so the tree keeps its earlier, empty state. Showing
// the dock alone must bring it up to date, since no further change signal is sent.
TEST_F(ProposalPanelTest, HiddenItComputesNothingAndShownItCatchesUpOnce)
{
    const int64_t id = seed(L"Building", panelSquare(0, 10));
    ASSERT_TRUE(handler->AddProposal("B"));
    dock->hide();
    reshape(L"Building", id, panelSquare(500, 10));
    edited();
    EXPECT_EQ(featureItems(), 0) << "no pass while hidden";
    dock->show();
    EXPECT_EQ(featureItems(), 1);
}

// The move is committed on B, then master is made active, so B is the source and master the
// target. The merged position is read back from the database and not from the panel.
TEST_F(ProposalPanelTest, MergeButtonMergesThePickedProposalIntoTheActiveOne)
{
    const int64_t id = seed(L"Building", panelSquare(0, 10));
    ASSERT_TRUE(handler->AddProposal("B"));
    reshape(L"Building", id, panelSquare(500, 10));
    edited();
    ASSERT_TRUE(handler->ChangeProposal(QStringLiteral("master")));
    QSignalSpy merged(handler, &ProposalHandler::ProposalMerged);
    {
        // The click does not return until the merge dialog is closed, so its answer has to be
        // queued beforehand. No pending step afterwards proves that the dialog really appeared.
        ModalSteps steps;
        steps.then<kvon::MergeProposalsDialog>([](kvon::MergeProposalsDialog* d) {
            EXPECT_EQ(d->name(), "B");
            d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
        });
        panel->findChild<QToolButton*>(QStringLiteral("mergeProposalsButton"))->click();
        EXPECT_EQ(steps.pending(), 0u);
    }
    ASSERT_EQ(merged.count(), 1);
    EXPECT_EQ(merged.at(0).at(0).toString(), "B");
    DatabaseTable t(model->Db(), L"Building");
    ASSERT_TRUE(t.queryID(id));
    // The square's west edge started at the central meridian, so after the merge master must hold
    // it 500 m further east.
    EXPECT_EQ(t.getExtent().min.x, proposalpaneltest::kPanelEast + 500.0);
}

TEST_F(ProposalPanelTest, RefreshingAgainConnectsOnceAndAddsNoNodes)
{
    // The bare tree is counted before anything changes. The new proposal does not differ from
    // master yet, so the number of nodes must stay the same.
    const int nodes = [&] {
        int count = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++count;
        return count;
    }();
    Q_EMIT model->ModelSynced(); // Refresh again
    ASSERT_TRUE(handler->AddProposal("B"));
    // Master and B make 2. If the second refresh had connected the handler's signal again, B would
    // be entered twice and the count would be 3.
    EXPECT_EQ(combo->count(), 2) << "one ProposalAdded adds one entry";
    int after = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++after;
    EXPECT_EQ(after, nodes);
    // A type of which the model has no class keeps a bare node.
    QTreeWidgetItem* water = typeNode("Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->childCount(), 0);
}

namespace proposalpaneltest {

// Two tree classes: the type node holds one class node per class.
class ProposalPanelTwoClassesTest : public ProposalPanelTest {
protected:
    // The base call keeps the pipe class. The order of the next two matters, since the test
    // expects the class nodes as Tree, then Shrub.
    void prepareDatabase(kvon::Database& db) override
    {
        ProposalPanelTest::prepareDatabase(db);
        ASSERT_GE(db.AddClass(L"Tree", kvon::ClassType_Tree, {}), 0);
        ASSERT_GE(db.AddClass(L"Shrub", kvon::ClassType_Tree, {}), 0);
    }
};

} // namespace proposalpaneltest

using proposalpaneltest::ProposalPanelTwoClassesTest;

// With two classes the rows sit one level deeper: type node, class node, then the six rows. The
// class node carries the class name as its user data.
TEST_F(ProposalPanelTwoClassesTest, ATypeWithTwoClassesShowsTwoClassNodes)
{
    QTreeWidgetItem* trees = typeNode("Trees");
    ASSERT_NE(trees, nullptr);
    ASSERT_EQ(trees->childCount(), 2);
    QStringList names;
    for (int i = 0; i < 2; ++i) {
        names << trees->child(i)->data(0, Qt::UserRole).toString();
        EXPECT_EQ(trees->child(i)->childCount(), 6);
    }
    EXPECT_EQ(names, (QStringList{"Tree", "Shrub"}));
    // A second refresh must find the existing class nodes again and not append another pair.
    Q_EMIT model->ModelSynced();
    EXPECT_EQ(trees->childCount(), 2);

    ASSERT_TRUE(handler->AddProposal("B"));
    DatabaseTable shrubs(model->Db(), L"Shrub");
    // Only an extent is set and no geometry, which is enough for the shrub to be listed as added.
    shrubs.setExtent(kvon::BBox2d(kvon::Vec2d(0, 0), kvon::Vec2d(1, 1)));
    const int64_t id = shrubs.insert();
    edited();
    QTreeWidgetItem* shrub = trees->child(1);
    ASSERT_EQ(shrub->child(0)->childCount(), 1);
    EXPECT_EQ(shrub->child(0)->child(0)->data(0, Qt::UserRole).toLongLong(), id);
    // The change belongs to Shrub alone, so the added row of Tree must stay empty.
    EXPECT_EQ(trees->child(0)->child(0)->childCount(), 0);
}

// Checks both directions: a click on the button writes the setting to the model, and a switch of
// proposal makes the button read it again.
TEST_F(ProposalPanelTest, DisplayModeIsStoredInTheModelAndShownAfterASwitch)
{
    auto* mode = panel->findChild<QToolButton*>(QStringLiteral("displayModeButton"));
    kvon::ModelSettings* settings = model->Db()->GetModelSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_FALSE(settings->getSketch2DMode());
    mode->click();
    EXPECT_TRUE(settings->getSketch2DMode());

    ASSERT_TRUE(handler->AddProposal("B"));
    // Changed directly in the settings, so the button is out of step until the proposal switch
    // below refreshes it.
    ASSERT_TRUE(settings->setSketch2DMode(false));
    ASSERT_TRUE(handler->ChangeProposal(QStringLiteral("master")));
    EXPECT_FALSE(mode->isChecked()) << "follows the model, without toggling";
    // Updating the button must not act like a click, or the refresh would write the mode back to
    // the model.
    EXPECT_FALSE(settings->getSketch2DMode());
}

TEST_F(ProposalPanelTest, AClosingDocumentIsLetGoOf)
{
    EXPECT_EQ(combo->count(), 1);
    EXPECT_FALSE(combo->isEnabled()) << "a single proposal";
    EXPECT_FALSE(panel->findChild<QToolButton*>(QStringLiteral("removeProposalButton"))->isEnabled());

    // Only the signal is sent; the document and its handler stay alive, so they can be used below
    // to check that the panel no longer listens.
    Q_EMIT kvon::KvonApplication::Instance()->DocumentClosing(doc);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(panel->findChild<QToolButton*>(QStringLiteral("addProposalButton"))->isEnabled());
    // Its handler's signals no longer reach the panel, nor do unit changes.
    ASSERT_TRUE(handler->AddProposal("B"));
    EXPECT_EQ(combo->count(), 0);
    Q_EMIT kvon::KvonApplication::Instance()->UnitsChanged();
    EXPECT_EQ(featureItems(), 0);

    // Activating the view again binds it anew.
    Q_EMIT kvon::KvonApplication::Instance()->DocumentActivated(view);
    // The proposal added while the panel was unbound appears too, so the list is read from the
    // handler afresh on binding.
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "B");
}

TEST_F(ProposalPanelTest, TypeNodeMenuSelectsTheClassFeaturesTheProposalChanged)
{
    ASSERT_TRUE(handler->AddProposal("B"));
    // Both are seeded after the branch and so count as added in B. The pipe is there to show that
    // the menu keeps to the class of its node.
    const int64_t house = seed(L"Building", panelSquare(0, 10));
    const int64_t pipe = seed(L"Pipe", panelLine(0, 10));
    edited();
    QTreeWidgetItem* buildings = typeNode("Buildings");
    ASSERT_NE(buildings, nullptr);
    // Collapsing and scrolling bring the node into the viewport, so that the centre of its
    // rectangle below is a point that really hits it.
    tree->collapseAll();
    tree->scrollToItem(buildings);

    // Answers the menu once it pops up: its entries and whether each is
    // enabled, then picks `choice`.
    QStringList entries;
    // The menu blocks inside the request until it closes, so the answer must come from a timer
    // running in the menu's own event loop. It polls every 5 ms until a popup exists, then stops
    // and deletes itself. The choice is captured by value because the timer outlives this call.
    auto answer = [&entries](const QString& choice) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &entries, choice] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            timer->stop();
            timer->deleteLater();
            QAction* picked = nullptr;
            for (QAction* action : menu->actions()) {
                entries << action->text() + (action->isEnabled() ? "" : " (off)");
                if (action->text() == choice)
                    picked = action;
            }
            if (picked) {
                menu->setActiveAction(picked);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                // Without a matching entry the menu has to be closed, or the request would never
                // return and the test would hang.
                menu->close();
            }
        });
        timer->start(5);
    };
    const kvon::ClassID buildingClass = model->Db()->GetClassID(L"Building");
    auto selection = doc->GetSelectionSet();
    selection->clear();
    answer("Select All");
    Q_EMIT tree->customContextMenuRequested(tree->visualItemRect(buildings).center());
    // The filter entry is off because the selection was just cleared, so there is nothing to
    // filter.
    EXPECT_EQ(entries, (QStringList{"Select All", "Filter Selection by Proposal (off)"}));
    EXPECT_TRUE(selection->queryContainsOnly(buildingClass, house)) << "not the pipe " << pipe;

    ASSERT_TRUE(handler->ChangeProposal(QStringLiteral("master")));
    entries.clear();
    answer(QString());
    Q_EMIT tree->customContextMenuRequested(tree->visualItemRect(buildings).center());
    // On master nothing differs, so there is nothing to select either.
    EXPECT_EQ(entries, (QStringList{"Select All (off)", "Filter Selection by Proposal (off)"}));
}

TEST_F(ProposalPanelTest, SelectedProposalFeaturesGoUnderAProposalItemOfTheExplorer)
{
    // The model session that holds the explorer, begun as the application
    // begins it for an opened model; the application files the module.
    ASSERT_TRUE(kvon::KvonModelSession::FactoryRegistered(kvon::ModelExplorer::ModuleName));
    auto session = std::make_shared<kvon::KvonModelSession>(model.get());
    session->onDocumentLoaded(doc, view);
    ASSERT_TRUE(session->beginSession());
    // Ends the session on every way out, including an assertion that returns early. It is declared
    // only after the session has begun, so an unstarted one is not ended.
    struct End {
        std::shared_ptr<kvon::KvonModelSession> session;
        ~End() { session->endSession(); }
    } end{session};
    kvon::ModelExplorer* explorer = kvon::ModelExplorer::Get();
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(handler->AddProposal("B"));
    const int64_t house = seed(L"Building", panelSquare(0, 10));
    edited();
    // The box has to be ticked before the button is clicked, since the click is what puts the
    // selected features into the explorer.
    panel->findChild<QCheckBox*>(QStringLiteral("addToTreeBox"))->setChecked(true);
    panel->findChild<QPushButton*>(QStringLiteral("selectAllButton"))->click();

    // The proposal's subsets of the explorer tree: class and own filter.
    const auto proposalSubsets = [explorer] {
        // Walks three levels, class, filter and subset, and keeps the subsets whose proposal name
        // matches B. It reads the tree anew on each call, so the same lambda serves before and
        // after the removal.
        std::vector<std::pair<QString, QString>> found;
        kvon::ModelExplorerModel* tree = explorer->model();
        for (int c = 0; tree && c < tree->rowCount(); ++c)
            for (int f = 0; f < tree->item(c)->rowCount(); ++f)
                for (int s = 0; s < tree->item(c)->child(f)->rowCount(); ++s) {
                    const auto* subset = dynamic_cast<const kvon::SubTypeItem*>(tree->item(c)->child(f)->child(s));
                    if (subset && kvon::ModelExplorerModel::IdMatchesProposalName(
                                      subset->data(kvon::AModelExplorerItem::ProposalNameRole).toString(), "B"))
                        found.emplace_back(subset->data(kvon::AModelExplorerItem::ClassNameRole).toString(),
                                           subset->fdoExpression());
                }
        return found;
    };
    const auto subsets = proposalSubsets();
    ASSERT_EQ(subsets.size(), 1u);
    EXPECT_EQ(subsets.front().first, "Building");
    EXPECT_TRUE(subsets.front().second.contains(QString::number(house))) << subsets.front().second.toStdString();

    // Removing the proposal must take its subsets out of the explorer as well.
    ASSERT_TRUE(handler->RemoveProposal(QStringLiteral("B"), false));
    EXPECT_TRUE(proposalSubsets().empty());
}
