// The rows of the surface layers dialog: read from a real model's
// data-source records and sketched features, with dirty tracking of edits.

#include "SurfaceLayerFixture.h"

#include <Oriv_Data/ModelSettings.h>

#include <QSignalSpy>

namespace {

using kvon::GSVModel;
using surfacelayertest::box;
using surfacelayertest::groupTexts;
using surfacelayertest::rowTexts;

// Builds GSVModel over models filled through the real store and checks the rows, their roles and
// the dirty flag. Each group has its entries as child rows: column 0 carries the text, the id and
// the visible and sketched roles, column 1 the check box, and further columns are fillers. Rows
// are read when the GSVModel is constructed, so the tests write their content first. An edit stays
// in the rows and marks them dirty until it is discarded or a reload replaces it. Both rebuild the
// rows, so indexes are fetched again afterwards.
class GSVModelTest : public surfacelayertest::SurfaceLayerFixture {};

TEST_F(GSVModelTest, GroupsAndRowsFollowLayerOrderWithSketchedRowsOnTop)
{
    auto model = openLayeredModel();
    GSVModel rows(model.get());

    EXPECT_EQ(groupTexts(rows), QStringList({"Roads & Railways", "Watersheds & Streams", "Ground Imagery & Coverages",
                                             "Terrain Surfaces"}));
    // Within a group the higher priority comes first, so Rail import with 2 stands above Road
    // import with 1, below the sketched row.
    EXPECT_EQ(rowTexts(rows, rows.groupIndex(5)), QStringList({"Sketched Road", "Rail import", "Road import"}));
    EXPECT_EQ(rowTexts(rows, rows.groupIndex(4)), QStringList({"Creeks"}));
    // Not imported ("Pending") and not a surface layer ("Houses") stay out.
    EXPECT_EQ(rowTexts(rows, rows.groupIndex(2)),
              QStringList({"Sketched Coverage", "Sketched Land Area", "Aerial A", "Aerial B", "Aerial C"}));
    EXPECT_EQ(rowTexts(rows, rows.groupIndex(1)), QStringList({"Ground"}));
    // Group numbers are not positions. Nothing in this layout belongs to group 3, so it has no row
    // and its index is invalid.
    EXPECT_FALSE(rows.groupIndex(3).isValid());
    EXPECT_FALSE(rows.isDirty());

    const QModelIndex imagery = rows.groupIndex(2);
    EXPECT_EQ(imagery.data(GSVModel::IdRole).toInt(), 2);
    EXPECT_EQ(imagery.data(Qt::ToolTipRole).toString(), "Ground Imagery & Coverages");

    const QModelIndex sketched = rows.index(0, 0, imagery);
    EXPECT_TRUE(sketched.data(GSVModel::SketchedRole).toBool());
    EXPECT_TRUE(sketched.data(GSVModel::VisibleRole).toBool());
    // IdRole depends on the kind of row: the class id for sketched features, the record id for a
    // data source. Code that reads it has to check SketchedRole first.
    EXPECT_EQ(sketched.data(GSVModel::IdRole).toInt(), content->db()->GetClassID(L"Coverage"));

    const QModelIndex aerialA = rows.index(2, 0, imagery);
    EXPECT_FALSE(aerialA.data(GSVModel::SketchedRole).toBool());
    EXPECT_EQ(aerialA.data(GSVModel::IdRole).toLongLong(), content->ids[L"Aerial A"]);
    EXPECT_EQ(aerialA.data(Qt::ToolTipRole).toString(), "C:/data/Aerial A.tif");
    EXPECT_EQ(rows.index(2, 1, imagery).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(rows.flags(rows.index(2, 1, imagery)) & Qt::ItemIsUserCheckable);
    // Fillers take room only.
    EXPECT_EQ(rows.flags(rows.index(2, 2, imagery)), Qt::NoItemFlags);
    // Without a parent this is column 1 of the imagery group's own row: a group has no check box
    // there.
    EXPECT_EQ(rows.flags(rows.index(2, 1)), Qt::NoItemFlags);
}

TEST_F(GSVModelTest, EqualPrioritiesListTheHigherIdFirstAndLongSourcesAreShortened)
{
    // Leaves out the standard layout, so the terrain group holds just the three sources added
    // here.
    auto model = openLayeredModel(false);
    content->addClass(L"Terrain", kvon::ClassType_TerrainSurface);
    content->addSource(L"First", L"Terrain", 5, box(0, 0, 1, 1));
    // Saved after First with the same priority, so it has the higher id and is expected above it.
    content->addSource(L"Second", L"Terrain", 5, box(0, 0, 1, 1));
    content->addSource(L"Low", L"Terrain", 1, box(0, 0, 1, 1));
    auto longSource = model->getDataImportConfig(content->ids[L"Low"]);
    // Much longer than the tool tip allows: the 300 characters have to come out as exactly 128,
    // with the dots included.
    longSource->connectionString = std::wstring(300, L'x');
    ASSERT_TRUE(longSource->save(false));

    GSVModel rows(model.get());
    const QModelIndex terrain = rows.groupIndex(1);
    EXPECT_EQ(rowTexts(rows, terrain), QStringList({"Second", "First", "Low"}));
    const QString tip = rows.index(2, 0, terrain).data(Qt::ToolTipRole).toString();
    EXPECT_EQ(tip.size(), 128);
    EXPECT_TRUE(tip.contains("...")) << tip.toStdString();
}

TEST_F(GSVModelTest, AModelWithoutDataSourcesOrSketchedFeaturesHasNoRows)
{
    auto model = openLayeredModel(false);
    // Without this the sample's two roads would still give a Sketched Road row, even with no data
    // source.
    ASSERT_TRUE(kvon::CityObject(model->Db(), L"Road").remove({})); // the sample's sketched roads
    GSVModel rows(model.get());
    EXPECT_EQ(rows.rowCount(), 0);

    GSVModel none(nullptr);
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_TRUE(none.commit(true)) << "a clean model has nothing to write";
}

TEST_F(GSVModelTest, BuildingPadRowsNeedBuildingPadDesign)
{
    auto model = openLayeredModel(false);
    {
        // Lives in its own scope, as a look at the model before the pad and land classes exist.
        // The group is missing as long as it has no entries.
        GSVModel rows(model.get());
        EXPECT_FALSE(rows.groupIndex(2).isValid());
    }
    content->addClass(L"BuildingPad", kvon::ClassType_BuildingPad);
    content->addFeature(L"BuildingPad", box(0, 0, 10, 10));
    content->addClass(L"LandArea", kvon::ClassType_LandArea);
    content->addFeature(L"LandArea", box(0, 0, 10, 10));
    GSVModel rows(model.get());
    // The class name is shown as it is because no display name was set. The standard layout sets
    // one, and there the row reads Sketched Land Area.
    EXPECT_EQ(rowTexts(rows, rows.groupIndex(2)), QStringList({"Sketched BuildingPad", "Sketched LandArea"}));
}

TEST_F(GSVModelTest, CheckBoxesSetVisibilityAndMarkTheModelDirtyOnlyOnChange)
{
    auto model = openLayeredModel();
    const kvon::ClassID landAreas = model->Db()->GetClassID(L"LandArea");
    // Stored before the rows are built, so that Land Area starts unchecked and the test can check
    // it as a real change.
    ASSERT_TRUE(model->Db()->GetModelSettings()->setExcludedSketchedAssetClassIdCollection({landAreas}));

    GSVModel rows(model.get());
    QSignalSpy dirty(&rows, &GSVModel::DirtyChanged);
    const QModelIndex imagery = rows.groupIndex(2);
    const QModelIndex landRow = rows.index(1, 0, imagery);
    ASSERT_EQ(landRow.data().toString(), "Sketched Land Area");
    EXPECT_FALSE(landRow.data(GSVModel::VisibleRole).toBool());
    EXPECT_EQ(rows.index(1, 1, imagery).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // Checking a box that is checked already changes nothing.
    rows.itemFromIndex(rows.index(0, 1, imagery))->setCheckState(Qt::Checked);
    EXPECT_FALSE(rows.isDirty());
    EXPECT_EQ(dirty.count(), 0);

    rows.itemFromIndex(rows.index(1, 1, imagery))->setCheckState(Qt::Checked);
    // The box in column 1 and VisibleRole in column 0 have to agree, so a click on the box is
    // carried over to the first item.
    EXPECT_TRUE(landRow.data(GSVModel::VisibleRole).toBool());
    EXPECT_TRUE(rows.isDirty());
    rows.itemFromIndex(rows.index(2, 1, imagery))->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(rows.index(2, 0, imagery).data(GSVModel::VisibleRole).toBool());
    ASSERT_EQ(dirty.count(), 1) << "announced once, when it became dirty";
    EXPECT_EQ(dirty.at(0).at(0).toBool(), true);

    rows.discardChanges();
    EXPECT_FALSE(rows.isDirty());
    // One signal for becoming dirty and one for becoming clean again. The two edits before did not
    // add a signal each.
    EXPECT_EQ(dirty.count(), 2);
    // Asks for the group again, because the indexes taken before the discard belong to rows that
    // have been replaced. Land Area is back to its stored, hidden state.
    EXPECT_FALSE(rows.index(1, 0, rows.groupIndex(2)).data(GSVModel::VisibleRole).toBool()) << "edits dropped";
}

TEST_F(GSVModelTest, CheckBoxToolTipsSayWhatAClickDoes)
{
    auto model = openLayeredModel();
    GSVModel rows(model.get());
    const QModelIndex imagery = rows.groupIndex(2);
    // Each row is set to both states in turn, so the tip has to follow the box and not just be
    // right after loading. Row 0 is sketched, row 2 a data source.
    const struct {
        int row;
        bool visible;
        const char* tip;
    } cases[] = {
        {0, true, "Hide sketched features"},
        {0, false, "Show sketched features"},
        {2, true, "Hide data source contents"},
        {2, false, "Show data source contents"},
    };
    for (const auto& c : cases) {
        rows.itemFromIndex(rows.index(c.row, 1, imagery))->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(rows.index(c.row, 1, imagery).data(Qt::ToolTipRole).toString(), c.tip) << c.row << c.visible;
    }
    EXPECT_FALSE(rows.index(0, 1).data(Qt::ToolTipRole).isValid()) << "a group's filler has none";
}

TEST_F(GSVModelTest, MovingARowKeepsItsItemsAndMarksDirtyUnlessItStays)
{
    auto model = openLayeredModel();
    GSVModel rows(model.get());
    const QModelIndex imagery = rows.groupIndex(2);
    // Kept as a pointer to prove below that a move carries the item itself along and does not
    // build a new one.
    QStandardItem* aerialC = rows.itemFromIndex(rows.index(4, 0, imagery));

    rows.moveChildRow(imagery, 4, 4);
    // An invalid parent means the top level. Groups have a fixed order, so this request is ignored
    // and leaves the model clean.
    rows.moveChildRow(QModelIndex(), 1, 0);
    EXPECT_FALSE(rows.isDirty());

    // The target is the row's final position: Aerial C goes from 4 to 2, and Aerial A and B shift
    // down to 3 and 4.
    rows.moveChildRow(imagery, 4, 2);
    EXPECT_TRUE(rows.isDirty());
    EXPECT_EQ(rowTexts(rows, imagery),
              QStringList({"Sketched Coverage", "Sketched Land Area", "Aerial C", "Aerial A", "Aerial B"}));
    EXPECT_EQ(rows.itemFromIndex(rows.index(2, 0, imagery)), aerialC);
    EXPECT_EQ(rows.index(2, 1, imagery).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

TEST_F(GSVModelTest, ADataSourceChangeOfTheModelReloadsTheRows)
{
    auto model = openLayeredModel();
    GSVModel rows(model.get());
    // Created after the constructor has loaded the rows, so it counts the reload alone.
    QSignalSpy loaded(&rows, &GSVModel::ModelDataInitialized);
    rows.itemFromIndex(rows.index(0, 1, rows.groupIndex(1)))->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(rows.isDirty());

    auto ground = model->getDataImportConfig(content->ids[L"Ground"]);
    ground->name = L"Bedrock";
    ASSERT_TRUE(ground->save(true)); // raises the data-source notification

    EXPECT_EQ(loaded.count(), 1);
    // The reload wins over the pending edit: the unchecked box is lost and Ground's row returns as
    // stored, checked and with its new name.
    EXPECT_FALSE(rows.isDirty());
    EXPECT_EQ(rowTexts(rows, rows.groupIndex(1)), QStringList({"Bedrock"}));
    EXPECT_EQ(rows.index(0, 1, rows.groupIndex(1)).data(Qt::CheckStateRole).toInt(), Qt::Checked);
}

} // namespace
