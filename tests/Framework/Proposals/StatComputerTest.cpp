// Change statistics of a proposal over a real model: the store's difference
// since the merge base with the master, measured per class type.

#include "Framework/Proposals/ProposalGeometry.h"

#include <Framework/Proposals/FeatureSelector.h>
#include <Framework/Proposals/StatComputer.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Git/DbVersions.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_Data/ModelBoundary.h>
#include <Oriv_Platform/Geo/MetricFrame.h>
#include <Oriv_Platform/Geo/UTMSelector.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;
using proposaltest::squareBuffer;

namespace {

GeometryBuffer statLine(double length)
{
    GeometryBuffer g(8, GeometryBuffer::Dim_XY, true);
    g.SetGeometryType(GeometryBuffer::GT_LineString);
    g.MoveTo(0, 0);
    g.LineTo(length, 0);
    return g;
}

// A model with buildings, roads and trees on master, and a proposal "B".
struct StatModel {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    int64_t house = -1, shed = -1, road = -1, tree = -1;

    StatModel()
    {
        QString error;
        db = Database::Create(dir.filePath("S.sqlite").toStdWString(), L"EPSG:32633", &error);
        EXPECT_TRUE(db) << error.toStdString();
        EXPECT_GE(db->AddClass(L"Building", ClassType_Building, {{L"RoofHeight", fdo::DataType_Double}}), 0);
        EXPECT_GE(db->AddClass(L"Road", ClassType_Road,
                               {{L"ManualStyle", fdo::DataType_String}, {L"RuleStyle", fdo::DataType_String}}),
                  0);
        EXPECT_GE(db->AddClass(L"Tree", ClassType_Tree, {}), 0);
        house = addBuilding(squareBuffer(0, 10), 7.0);
        shed = addBuilding(squareBuffer(100, 2), fdo::Value::Null());
        DatabaseTable roads(db.get(), L"Road");
        roads.setGeometryBuffer(statLine(100));
        roads.set(L"RuleStyle", fdo::Value(L"Avenue"));
        road = roads.insert();
        DatabaseTable trees(db.get(), L"Tree");
        trees.setExtent(BBox2d(Vec2d(0, 0), Vec2d(1, 1)));
        tree = trees.insert();
        EXPECT_TRUE(db->CommitChanges("Seed", 0));
        EXPECT_TRUE(db->CreateProposal(L"B"));
    }

    int64_t addBuilding(const GeometryBuffer& g, const fdo::Value& roof)
    {
        DatabaseTable t(db.get(), L"Building");
        t.setGeometryBuffer(g);
        t.set(L"RoofHeight", roof);
        return t.insert();
    }
};

} // namespace

TEST(StatComputer, MeasuresWhatTheProposalChangedPerClassType)
{
    StatModel m;
    // On B: the house grows to 20 x 20, the shed goes, a new house comes,
    // the road is touched without changing its measures, a tree is added.
    DatabaseTable b(m.db.get(), L"Building");
    ASSERT_TRUE(b.queryID(m.house));
    b.setGeometryBuffer(squareBuffer(0, 20));
    ASSERT_TRUE(b.update());
    ASSERT_TRUE(b.removeID(m.shed));
    const int64_t added = m.addBuilding(squareBuffer(50, 5), 3.5);
    DatabaseTable r(m.db.get(), L"Road");
    ASSERT_TRUE(r.queryID(m.road));
    r.set(L"ManualStyle", fdo::Value(L"Avenue"));
    ASSERT_TRUE(r.update());
    DatabaseTable t(m.db.get(), L"Tree");
    t.setExtent(BBox2d(Vec2d(5, 5), Vec2d(6, 6)));
    const int64_t tree = t.insert();
    ASSERT_TRUE(m.db->CommitChanges("Edits", 0));

    DbVersions store(m.db.get());
    StatComputer stats(&store, nullptr);
    int asked = 0;
    stats.setStyleDimensions([&](const std::wstring& style, double& w, double& h) {
        ++asked;
        w = style == L"Avenue" ? 12.0 : 0.0;
        h = 0.0;
        return true;
    });
    stats.Compute();

    const ClassChangeTotals& bt = stats.classTotals.at("Building");
    EXPECT_EQ(bt.added, 1);
    EXPECT_EQ(bt.modified, 1);
    EXPECT_EQ(bt.removed, 1);
    EXPECT_DOUBLE_EQ(bt.addedArea, 300.0 + 25.0);
    EXPECT_DOUBLE_EQ(bt.removedArea, 4.0);
    // Floor space = area x roof height / 3.5; the shed has no roof height.
    EXPECT_NEAR(bt.addedFloorSpace, 400 * 2.0 - 100 * 2.0 + 25.0, 1e-9);
    EXPECT_DOUBLE_EQ(bt.removedFloorSpace, 0.0);
    ASSERT_EQ(stats.buildingChanges.at("Building").size(), 3u);
    const BuildingChangeRecord& grown = stats.buildingChanges.at("Building")[0];
    EXPECT_EQ(grown.featureId, m.house);
    EXPECT_EQ(grown.kind, ChangeType::Modified);
    EXPECT_DOUBLE_EQ(grown.planArea, 300.0);
    EXPECT_EQ(stats.buildingChanges.at("Building")[1].featureId, added);
    const BuildingChangeRecord& gone = stats.buildingChanges.at("Building")[2];
    EXPECT_EQ(gone.featureId, m.shed);
    EXPECT_DOUBLE_EQ(gone.planArea, -4.0);

    // The road: same length and style width, so its record is all zeros.
    const ClassChangeTotals& rt = stats.classTotals.at("Road");
    EXPECT_EQ(rt.modified, 1);
    EXPECT_DOUBLE_EQ(rt.addedLength, 0.0);
    EXPECT_DOUBLE_EQ(rt.addedArea, 0.0);
    ASSERT_EQ(stats.transportationChanges.at("Road").size(), 1u);
    EXPECT_DOUBLE_EQ(stats.transportationChanges.at("Road")[0].area, 0.0);
    EXPECT_FALSE(stats.transportationChanges.at("Road")[0].tunnel);
    EXPECT_EQ(asked, 1) << "a style's dimensions are asked once";
    EXPECT_EQ(stats.styleDimensions.at(L"Avenue").first, 12.0);

    // Trees: ids and kinds only, counted all the same.
    EXPECT_EQ(stats.classTotals.at("Tree").added, 1);
    ASSERT_EQ(stats.baseChanges.at("Tree").size(), 1u);
    EXPECT_EQ(stats.baseChanges.at("Tree")[0].featureId, tree);
    EXPECT_EQ(stats.baseChanges.at("Tree")[0].kind, ChangeType::Added);
}

TEST(StatComputer, RoadVolumeFollowsTheStyleHeightAndMasterHasNoChanges)
{
    StatModel m;
    DatabaseTable r(m.db.get(), L"Road");
    r.setGeometryBuffer(statLine(50));
    r.set(L"ManualStyle", fdo::Value(L"Underpass"));
    const int64_t tunnel = r.insert();
    ASSERT_TRUE(m.db->CommitChanges("Tunnel", 0));

    DbVersions store(m.db.get());
    StatComputer stats(&store, nullptr);
    stats.setStyleDimensions([](const std::wstring&, double& w, double& h) {
        w = 8.0;
        h = 4.0;
        return true;
    });
    stats.Compute();
    ASSERT_EQ(stats.transportationChanges.at("Road").size(), 1u);
    const LinearChangeRecord& rec = stats.transportationChanges.at("Road")[0];
    EXPECT_EQ(rec.featureId, tunnel);
    EXPECT_DOUBLE_EQ(rec.length, 50.0);
    EXPECT_DOUBLE_EQ(rec.area, 400.0);
    EXPECT_DOUBLE_EQ(rec.volume, 1600.0);
    EXPECT_TRUE(rec.tunnel);

    // On master, head is its own merge base: nothing to count.
    DiffStat diff;
    ASSERT_TRUE(m.db->SwitchToProposal(L"master", diff));
    StatComputer onMaster(&store, nullptr);
    onMaster.Compute();
    EXPECT_TRUE(onMaster.classTotals.empty());
}

// Areas and lengths: the handlers that measure one number per feature, and
// the tunnel mark that only tunnels set.
TEST(StatComputer, AreaAndLengthClassesRecordTheirMeasure)
{
    QTemporaryDir dir;
    QString error;
    auto db = Database::Create(dir.filePath("L.sqlite").toStdWString(), L"EPSG:32633", &error);
    ASSERT_TRUE(db) << error.toStdString();
    const struct {
        const wchar_t* name;
        ClassType type;
    } classes[] = {{L"Park", ClassType_Water},
                   {L"Pipe", ClassType_Pipeline},
                   {L"Culvert", ClassType_Culvert},
                   {L"Bridge", ClassType_Bridge},
                   {L"Tunnel", ClassType_Tunnel}};
    for (const auto& c : classes)
        ASSERT_GE(db->AddClass(c.name, c.type, {}), 0);
    const auto insert = [&](const wchar_t* table, const GeometryBuffer& g) {
        DatabaseTable t(db.get(), table);
        t.setGeometryBuffer(g);
        return t.insert();
    };
    const int64_t pipe = insert(L"Pipe", statLine(10));
    const int64_t culvert = insert(L"Culvert", statLine(6));
    const int64_t park = insert(L"Park", squareBuffer(0, 10));
    ASSERT_TRUE(db->CommitChanges("Seed", 0));
    ASSERT_TRUE(db->CreateProposal(L"B"));

    // On B: the pipe grows to 30, the culvert and the park go, a bridge, a
    // tunnel and a smaller park come.
    DatabaseTable pipes(db.get(), L"Pipe");
    ASSERT_TRUE(pipes.queryID(pipe));
    pipes.setGeometryBuffer(statLine(30));
    ASSERT_TRUE(pipes.update());
    DatabaseTable culverts(db.get(), L"Culvert");
    ASSERT_TRUE(culverts.removeID(culvert));
    DatabaseTable parks(db.get(), L"Park");
    ASSERT_TRUE(parks.removeID(park));
    const int64_t bridge = insert(L"Bridge", statLine(40));
    const int64_t tunnel = insert(L"Tunnel", statLine(50));
    const int64_t newPark = insert(L"Park", squareBuffer(0, 5));
    ASSERT_TRUE(db->CommitChanges("Edits", 0));

    DbVersions store(db.get());
    StatComputer stats(&store, nullptr);
    stats.Compute();

    const struct {
        const char* className;
        const std::map<std::string, std::vector<LinearChangeRecord>>& records;
        int64_t featureId;
        ChangeType kind;
        double length;
        bool tunnel;
    } linear[] = {
        {"Pipe", stats.pipeChanges, pipe, ChangeType::Modified, 20.0, false},
        {"Culvert", stats.pipeChanges, culvert, ChangeType::Removed, -6.0, false},
        {"Bridge", stats.transportationChanges, bridge, ChangeType::Added, 40.0, false},
        {"Tunnel", stats.transportationChanges, tunnel, ChangeType::Added, 50.0, true},
    };
    for (const auto& c : linear) {
        SCOPED_TRACE(c.className);
        ASSERT_EQ(c.records.count(c.className), 1u);
        ASSERT_EQ(c.records.at(c.className).size(), 1u);
        const LinearChangeRecord& rec = c.records.at(c.className)[0];
        EXPECT_EQ(rec.featureId, c.featureId);
        EXPECT_EQ(rec.kind, c.kind);
        EXPECT_DOUBLE_EQ(rec.length, c.length);
        EXPECT_EQ(rec.tunnel, c.tunnel);
        EXPECT_DOUBLE_EQ(rec.area, 0.0);
    }
    EXPECT_DOUBLE_EQ(stats.classTotals.at("Pipe").addedLength, 20.0);
    EXPECT_DOUBLE_EQ(stats.classTotals.at("Culvert").removedLength, 6.0);
    EXPECT_DOUBLE_EQ(stats.classTotals.at("Tunnel").addedLength, 50.0);

    const ClassChangeTotals& pt = stats.classTotals.at("Park");
    EXPECT_DOUBLE_EQ(pt.addedArea, 25.0);
    EXPECT_DOUBLE_EQ(pt.removedArea, 100.0);
    ASSERT_EQ(stats.areaChanges.at("Park").size(), 2u);
    for (const AreaChangeRecord& rec : stats.areaChanges.at("Park"))
        EXPECT_DOUBLE_EQ(rec.area, rec.featureId == newPark ? 25.0 : -100.0) << rec.featureId;
}

// A model in longitude and latitude is measured in the metres of its frame,
// and through the UTM selector in the zone's metres.
TEST(StatComputer, UTMSelectorMeasuresGeographicModelsInMetres)
{
    QTemporaryDir dir;
    QString error;
    auto db = Database::Create(dir.filePath("G.sqlite").toStdWString(), L"LL84", &error);
    ASSERT_TRUE(db) << error.toStdString();
    // The frame centred on zone 33's central meridian, at the equator.
    const GeometryBuffer boundary(BBox2d(Vec2d(14.99, -0.01), Vec2d(15.01, 0.01)));
    ASSERT_TRUE(db->SetMetaValue(ModelBoundary::MetaKey, ModelBoundary::MetaValue(db.get(), boundary, true)));
    ASSERT_GE(db->AddClass(L"Park", ClassType_Water, {}), 0);
    ASSERT_TRUE(db->CommitChanges("Seed", 0));
    ASSERT_TRUE(db->CreateProposal(L"B"));
    ASSERT_TRUE(db->GetMetricFrame());
    ASSERT_NEAR(db->GetMetricFrame()->Origin().x, 15.0, 1e-9);
    DatabaseTable parks(db.get(), L"Park");
    parks.setGeometryBuffer(squareBuffer(0.0, 100.0));
    ASSERT_GT(parks.insert(), 0);
    ASSERT_TRUE(db->CommitChanges("Park", 0));

    DbVersions store(db.get());
    UTMSelector selector(db->GetCoordinateSystem());
    StatComputer metres(&store, &selector);
    metres.Compute();
    // The zone scales by 0.9996 on its central meridian.
    EXPECT_NEAR(metres.classTotals.at("Park").addedArea, 1e4 * 0.9996 * 0.9996, 0.5);

    StatComputer frame(&store, nullptr);
    frame.Compute();
    EXPECT_NEAR(frame.classTotals.at("Park").addedArea, 1e4, 1e-3);
}
