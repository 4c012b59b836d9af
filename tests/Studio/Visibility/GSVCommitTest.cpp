// Writing the surface layer edits into an open document: render priorities,
// visibility, the hidden sketched classes, the regenerated areas and the one
// undo step "Edit surface layers".

#include "SurfaceLayerFixture.h"

#include <common/LogCapture.h>

#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Data/DiffStat.h>

#include <QSignalSpy>

namespace {

using kvon::GSVModel;
using surfacelayertest::box;
using surfacelayertest::rowTexts;

class GSVCommitTest : public surfacelayertest::SurfaceLayerFixture {
protected:
    void SetUp() override
    {
        SurfaceLayerFixture::SetUp();
        doc = openLayeredDocument();
        ASSERT_NE(doc, nullptr);
        model = doc->Model();
        rows = std::make_unique<GSVModel>(model);
        QObject::connect(model, &kvon::KvonModel::CityRefreshStarted,
                         [this](const kvon::ClassAreaMap& subs) { areas.push_back(subs); });
    }
    void TearDown() override
    {
        rows.reset();
        closeDocument();
        SurfaceLayerFixture::TearDown();
    }

    QModelIndex group(int number) const { return rows->groupIndex(number); }
    void setChecked(int groupNumber, int row, bool checked)
    {
        rows->itemFromIndex(rows->index(row, 1, group(groupNumber)))->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    std::shared_ptr<kvon::api::DataImportConfig> record(const std::wstring& name) const
    {
        return model->getDataImportConfig(ids.at(name));
    }
    int64_t priority(const std::wstring& name) const { return record(name)->renderPriority; }
    kvon::ClassID classId(const wchar_t* name) const { return model->Db()->GetClassID(name); }
    std::unordered_set<kvon::ClassID> hiddenClasses() const
    {
        return model->Db()->GetModelSettings()->getExcludedSketchedAssetClassIdCollection();
    }

    StudioDoc* doc = nullptr;
    kvon::KvonModel* model = nullptr;
    std::unique_ptr<GSVModel> rows;
    std::vector<kvon::ClassAreaMap> areas; // one entry per regeneration
};

TEST_F(GSVCommitTest, ACleanModelWritesNothing)
{
    const auto before = lastUndoStep(model->Db());
    EXPECT_TRUE(rows->commit(true));
    EXPECT_EQ(lastUndoStep(model->Db()), before);
    EXPECT_TRUE(areas.empty());
    EXPECT_EQ(priority(L"Aerial A"), 3);
}

TEST_F(GSVCommitTest, RenumberingAloneStoresOneToNFromTheBottomAsADataSourceChange)
{
    for (const auto& [name, stored] : {std::pair<std::wstring, int64_t>{L"Aerial A", 30}, {L"Aerial B", 12},
                                       {L"Aerial C", 7}}) {
        auto source = record(name);
        source->renderPriority = stored;
        ASSERT_TRUE(source->save(false));
    }
    ASSERT_TRUE(model->CommitChanges("setup", kvon::UndoType_Default));
    rows->init();
    setChecked(2, 2, false);
    setChecked(2, 2, true); // an edit that changes nothing still leaves the model dirty
    ASSERT_TRUE(rows->isDirty());

    QSignalSpy dirty(rows.get(), &GSVModel::DirtyChanged);
    QSignalSpy reloaded(rows.get(), &GSVModel::ModelDataInitialized);
    EXPECT_TRUE(rows->commit(true));

    EXPECT_EQ(priority(L"Aerial A"), 3);
    EXPECT_EQ(priority(L"Aerial B"), 2);
    EXPECT_EQ(priority(L"Aerial C"), 1);
    EXPECT_EQ(lastUndoStep(model->Db()), std::make_pair(QString("Edit surface layers"), 0));
    EXPECT_FALSE(rows->isDirty());
    ASSERT_EQ(dirty.count(), 1);
    EXPECT_EQ(reloaded.count(), 0) << "its own data-source notification does not reload the rows";
    EXPECT_TRUE(areas.empty()) << "no visible change";
}

TEST_F(GSVCommitTest, SwappingOverlappingSourcesRegeneratesTheirOverlapAndUndoRestoresTheOrder)
{
    // A over B over C; move B above A.
    rows->moveChildRow(group(2), 3, 2);
    ASSERT_EQ(rowTexts(*rows, group(2)).mid(2), QStringList({"Aerial B", "Aerial A", "Aerial C"}));
    ASSERT_TRUE(rows->commit(true));

    EXPECT_EQ(priority(L"Aerial B"), 3);
    EXPECT_EQ(priority(L"Aerial A"), 2);
    EXPECT_EQ(priority(L"Aerial C"), 1);
    ASSERT_EQ(areas.size(), 1u);
    const kvon::ClassAreaMap expected{{classId(L"Coverage"), {box(50, 0, 100, 100)}}};
    EXPECT_EQ(areas.front(), expected) << "the overlap, under the source that moved down";

    // Sources that do not overlap add nothing: C above A.
    rows->moveChildRow(group(2), 4, 3);
    ASSERT_TRUE(rows->commit(true));
    EXPECT_EQ(priority(L"Aerial C"), 2);
    EXPECT_EQ(areas.size(), 1u);

    kvon::DiffStat diff;
    ASSERT_TRUE(model->UndoCommit(diff));
    ASSERT_TRUE(model->UndoCommit(diff));
    EXPECT_EQ(priority(L"Aerial A"), 3);
    EXPECT_EQ(priority(L"Aerial B"), 2);
    EXPECT_EQ(priority(L"Aerial C"), 1);
}

TEST_F(GSVCommitTest, UncheckingASourceHidesItAndRegeneratesItsWholeExtent)
{
    setChecked(2, 4, false); // Aerial C
    ASSERT_TRUE(rows->commit(true));

    EXPECT_FALSE(record(L"Aerial C")->visible);
    EXPECT_TRUE(record(L"Aerial B")->visible);
    ASSERT_EQ(areas.size(), 1u);
    const kvon::ClassAreaMap expected{{classId(L"Coverage"), {box(500, 500, 600, 600)}}};
    EXPECT_EQ(areas.front(), expected);
    EXPECT_EQ(lastUndoStep(model->Db()), std::make_pair(QString("Edit surface layers"), 0));

    GSVModel reread(model);
    EXPECT_EQ(reread.index(4, 1, reread.groupIndex(2)).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(GSVCommitTest, SketchedVisibilityIsStoredAsHiddenClassesWithItsOwnUndoType)
{
    const kvon::ClassID coverage = classId(L"Coverage");
    setChecked(2, 0, false); // Sketched Coverage
    ASSERT_TRUE(rows->commit(true));
    EXPECT_EQ(hiddenClasses(), std::unordered_set<kvon::ClassID>({coverage}));
    EXPECT_EQ(lastUndoStep(model->Db()), std::make_pair(QString("Edit surface layers"), 1));
    ASSERT_EQ(areas.size(), 1u);
    const kvon::ClassAreaMap sketchedOnly{{coverage, {box(200, 200, 210, 220)}}};
    EXPECT_EQ(areas.back(), sketchedOnly) << "the sketched features only, not the imported ones";

    // Showing it again together with a data-source change: both kinds.
    setChecked(2, 0, true);
    rows->moveChildRow(group(2), 4, 3);
    ASSERT_TRUE(rows->commit(true));
    EXPECT_TRUE(hiddenClasses().empty());
    EXPECT_EQ(lastUndoStep(model->Db()), std::make_pair(QString("Edit surface layers"), 2));
}

TEST_F(GSVCommitTest, WithoutComputeAreasOnlySketchedChangesRegenerate)
{
    setChecked(2, 4, false); // Aerial C
    setChecked(2, 1, false); // Sketched Land Area
    ASSERT_TRUE(rows->commit(false));

    EXPECT_FALSE(record(L"Aerial C")->visible);
    ASSERT_EQ(areas.size(), 1u);
    const kvon::ClassAreaMap expected{{classId(L"LandArea"), {box(300, 300, 330, 310)}}};
    EXPECT_EQ(areas.front(), expected);
}

TEST_F(GSVCommitTest, RoadsAndRailwaysAreRenumberedWithoutOverlapAreas)
{
    // The dialog cannot reorder this group; the rows can.
    rows->moveChildRow(group(5), 2, 1);
    ASSERT_EQ(rowTexts(*rows, group(5)), QStringList({"Sketched Road", "Road import", "Rail import"}));
    ASSERT_TRUE(rows->commit(true));

    EXPECT_EQ(priority(L"Road import"), 2);
    EXPECT_EQ(priority(L"Rail import"), 1);
    EXPECT_TRUE(areas.empty()) << "their extents overlap, but no areas are computed for this group";
}

TEST_F(GSVCommitTest, WithoutADatabaseNothingIsWrittenAndTheModelStaysDirty)
{
    kvon::KvonModel closed;
    GSVModel orphan(&closed);
    orphan.updateDirty(true);
    oriv::test::LogCapture log(kvon::Log::Warning);
    EXPECT_FALSE(orphan.commit(true));
    EXPECT_TRUE(orphan.isDirty());
    EXPECT_TRUE(log.contains(L"missing database."));
}

} // namespace
