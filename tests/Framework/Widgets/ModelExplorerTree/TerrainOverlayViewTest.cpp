// The "Overlays" list over a real sample model with three overlays: its rows
// and buttons, the stacking order written as render priorities, the
// visibility and selection toggles, and when it rebuilds.

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/SelectionSet.h>
#include <Framework/Widgets/ModelExplorerTree/TerrainOverlayView.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <gtest/gtest.h>

#include <QFileInfo>

#include <string>
#include <vector>

using kvon::ClassFeatureID;
using kvon::ClassID;
using kvon::TerrainOverlayView;

namespace {

// Holds a list connected to the fixture's view and document. The tests know the overlays by
// feature id: Park is 1, Lake 2 and Field 3.
class TerrainOverlayList : public viewtest::DocumentViewFixture {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        const ClassID overlays = db.GetClassID(L"TerrainOverlay");
        // The order of insertion fixes the ids 2 and 3 that the priority checks rely on, so new
        // overlays belong at the end.
        for (const wchar_t* name : {L"Lake", L"Field"}) {
            kvon::CityObject row(&db, overlays);
            row.set(L"Name", std::wstring(name));
            row.setExtent(kvon::BBox2d(kvon::Vec2d(500000, 5500000), kvon::Vec2d(500050, 5500050)));
            ASSERT_GE(row.insert(), 0);
        }
    }

    void SetUp() override
    {
        // The base class has to run first, since the view and document used below come from it.
        DocumentViewFixture::SetUp();
        overlayClass = kvon::TerrainOverlaySupport::GetOverlayClassID(view->Db());
        list = std::make_unique<TerrainOverlayView>();
        list->setView(view);
        // Forgets checkpoints from the setup, so that a test counts only those its own clicks
        // cause.
        doc->checkpoints.clear();
    }
    void TearDown() override
    {
        // The list goes before the view and document it is attached to are taken down.
        list.reset();
        DocumentViewFixture::TearDown();
    }

    QTreeWidgetItem* row(int index) const { return list->rootItem()->child(index); }
    std::vector<QString> names() const
    {
        std::vector<QString> texts;
        for (int i = 0; i < list->rootItem()->childCount(); ++i)
            texts.push_back(row(i)->text(TerrainOverlayView::NameColumn));
        return texts;
    }
    // Emits the signal directly, so a test needs neither a shown window nor the pixel position of
    // a cell.
    void click(QTreeWidgetItem* item, int column) { Q_EMIT list->itemClicked(item, column); }
    // Made anew for each question, so no test holds on to an object from before a click.
    kvon::TerrainOverlaySupport support() const { return kvon::TerrainOverlaySupport(view->Db(), {}); }
    int priority(int64_t featureId) const
    {
        // Starts at -1, which none of the expected priorities equals, so a lookup that writes
        // nothing also fails the comparison.
        int value = -1;
        EXPECT_TRUE(support().getRenderPriority(ClassFeatureID(overlayClass, featureId), value));
        return value;
    }
    QString settingsFile() const
    {
        return QString::fromStdWString(view->Db()->FilesPath() + kvon::TerrainOverlaySupport::GetSettingsFileName());
    }

    ClassID overlayClass = -1;
    std::unique_ptr<TerrainOverlayView> list;
};

TEST_F(TerrainOverlayList, RowsOfferMovesOnlyWhereTheOverlayCanMove)
{
    EXPECT_EQ(list->objectName(), "kvon::TerrainOverlayView");
    EXPECT_EQ(list->rootItem()->text(0), "Overlays");
    EXPECT_FALSE(list->rootItem()->flags() & Qt::ItemIsDragEnabled);
    ASSERT_EQ(names(), (std::vector<QString>{" Park", " Lake", " Field"}));
    // Indexed by row: the top overlay has no up arrow, the bottom one no down arrow, and the
    // middle one has both.
    const bool up[] = {false, true, true}, down[] = {true, true, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!row(i)->icon(TerrainOverlayView::UpColumn).isNull(), up[i]);
        EXPECT_EQ(!row(i)->icon(TerrainOverlayView::DownColumn).isNull(), down[i]);
        EXPECT_EQ(row(i)->toolTip(TerrainOverlayView::VisibilityColumn), "Toggle visibility of this overlay.");
        EXPECT_EQ(row(i)->toolTip(TerrainOverlayView::LockColumn), "Overlay unlocked for selection.");
        EXPECT_FALSE(row(i)->flags() & Qt::ItemIsDropEnabled);
    }
    // Room for four lines: the "Overlays" heading and its three rows.
    EXPECT_EQ(list->sizeHint().height(), 4 * list->visualItemRect(row(0)).height());
}

TEST_F(TerrainOverlayList, MovingTheSecondRowUpGivesPrioritiesTopToBottom)
{
    click(row(1), TerrainOverlayView::UpColumn);
    EXPECT_EQ(names(), (std::vector<QString>{" Lake", " Park", " Field"}));
    // Priorities count down from the number of overlays, so the top row of three gets 3 and the
    // bottom row 1. All three are checked because a move writes the whole order, not just the two
    // rows that swapped.
    EXPECT_EQ(priority(2), 3);
    EXPECT_EQ(priority(1), 2);
    EXPECT_EQ(priority(3), 1);
    EXPECT_EQ(list->overlayOf(list->currentItem()), ClassFeatureID(overlayClass, 2)) << "the moved row";
    EXPECT_TRUE(doc->checkpoints.empty()) << "posted to the document's thread";
    // Delivers the queued call. Without it the checkpoint would still be waiting in the event
    // queue.
    QCoreApplication::processEvents();
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_EQ(doc->checkpoints.front().text, "terrain overlay change");
    EXPECT_EQ(doc->checkpoints.front().type, kvon::UndoType_Default);

    // The top row cannot go further up, the bottom row further down.
    click(row(0), TerrainOverlayView::UpColumn);
    click(row(2), TerrainOverlayView::DownColumn);
    EXPECT_EQ(names(), (std::vector<QString>{" Lake", " Park", " Field"}));
}

TEST_F(TerrainOverlayList, TogglesChangeTheOverlayAndOtherCellsNothing)
{
    // The heading is clicked in a column that does act on overlay rows, the first row in two
    // columns that have no action.
    click(list->rootItem(), TerrainOverlayView::VisibilityColumn);
    click(row(0), TerrainOverlayView::NameColumn);
    click(row(0), TerrainOverlayView::EmptyColumn);
    EXPECT_FALSE(QFileInfo::exists(settingsFile())) << "nothing written";

    const ClassFeatureID park(overlayClass, 1);
    click(row(0), TerrainOverlayView::VisibilityColumn);
    // Starts with the opposite of the expected value, so a query that leaves it alone cannot pass.
    bool visible = true;
    ASSERT_TRUE(support().getVisibility(park, visible));
    EXPECT_FALSE(visible);

    // Park has to be selected before it is locked, or its absence from the selection afterwards
    // would prove nothing.
    doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, overlayClass, 1);
    click(row(0), TerrainOverlayView::LockColumn);
    bool selectable = true;
    ASSERT_TRUE(support().getSelectability(park, selectable));
    EXPECT_FALSE(selectable);
    EXPECT_FALSE(doc->GetSelectionSet()->queryContains(park)) << "a locked overlay leaves the selection";
    EXPECT_EQ(row(0)->toolTip(TerrainOverlayView::LockColumn), "Overlay locked for selection.");
}

TEST_F(TerrainOverlayList, RebuildsOnlyForOverlayChangesAndEmptiesWithoutAView)
{
    // A rebuilt row is a new item, without the mark.
    auto mark = [this] { row(0)->setData(0, Qt::UserRole, true); };
    // Looks up row 0 again at each call, because a rebuild replaces the item that carried the
    // mark.
    auto rebuilt = [this] { return !row(0)->data(0, Qt::UserRole).toBool(); };
    mark();
    Q_EMIT doc->FeaturesChanged(view->Db()->GetClassID(L"Building"));
    const std::wstring otherFile = L"ModelSettings.json";
    Q_EMIT doc->FileChanged(otherFile.c_str());
    EXPECT_FALSE(rebuilt()) << "another class, another file";

    {
        kvon::CityObject added(view->Db(), overlayClass);
        added.set(L"Name", std::wstring(L"Quarry"));
        ASSERT_GE(added.insert(), 0);
    }
    Q_EMIT doc->FeaturesChanged(overlayClass);
    EXPECT_EQ(names().size(), 4u);
    // The rebuild for the new overlay dropped the earlier mark, so it is set again before the next
    // signal.
    mark();
    // The file name is a temporary string that lives until the end of this statement, long enough
    // for a slot that runs during the emit.
    Q_EMIT doc->FileChanged(kvon::TerrainOverlaySupport::GetSettingsFileName().c_str());
    EXPECT_TRUE(rebuilt());

    list->setView(nullptr);
    EXPECT_EQ(list->rootItem()->childCount(), 0);
    // The document still exists and still signals. A connection left over from the old view could
    // fill the list again.
    Q_EMIT doc->FeaturesChanged(overlayClass);
    EXPECT_EQ(list->rootItem()->childCount(), 0) << "disconnected";
}

} // namespace
