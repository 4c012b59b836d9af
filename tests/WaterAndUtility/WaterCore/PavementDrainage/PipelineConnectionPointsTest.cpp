// New structures landing on existing pipelines: each noted pipeline is
// split at its point through the real pipeline feature and the model file.

#include <WaterAndUtility/WaterCore/PavementDrainage/PipelineConnectionPoints.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_ModelCore/CacheManager.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

class PipelineConnectionPointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = kvon::Database::Create(dir.filePath(QStringLiteral("Split.sqlite")).toStdWString(), L"EPSG:32633",
                                    &error);
        ASSERT_TRUE(db) << error.toStdString();
        for (const kvon::StandardClasses::Class& c : kvon::StandardClasses::List())
            if (c.type == kvon::ClassType_Pipeline || c.type == kvon::ClassType_DrainageEndStructure) {
                const kvon::ClassID cls = db->AddClass(c.name, c.type, c.columns, &error);
                ASSERT_GE(cls, 0) << error.toStdString();
                (c.type == kvon::ClassType_Pipeline ? pipes : ends) = cls;
            }
        ctx = kvon::ModelCore::CacheManager::GenerateContext(db.get());
        kvon::ModelCore::CacheManager::Instance()->registerSession(ctx, db.get());
        a = pipe(0.0);
        b = pipe(10.0);
    }
    void TearDown() override { kvon::ModelCore::CacheManager::Instance()->unregisterSession(ctx); }

    // A 40 m pipe along x at y, falling from 100.0 to 99.6.
    kvon::ClassFeatureID pipe(double y)
    {
        kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.MoveTo(500000.0, 5500000.0 + y, 100.0);
        line.LineTo(500040.0, 5500000.0 + y, 99.6);
        kvon::CityObject row(db.get(), pipes);
        row.setGeometryBuffer(line);
        row.set(L"Diameter", 0.45);
        row.set(kvon::CityObject::_ParentGuid(), std::wstring(L"{other-road}"));
        return kvon::ClassFeatureID(pipes, row.insert());
    }

    std::vector<kvon::Vec3d> line(const kvon::ClassFeatureID& id) const
    {
        kvon::CityObject row(db.get(), id.classID);
        kvon::GeometryBuffer g;
        std::vector<kvon::Vec3d> points;
        if (row.queryID(id.featureID) && row.getGeometryBuffer(g))
            for (size_t i = 0; i < g.point_count(); ++i)
                points.push_back(g.GetPoint(i) - kvon::Vec3d(500000.0, 5500000.0, 0.0));
        return points;
    }

    QTemporaryDir dir;
    std::unique_ptr<kvon::Database> db;
    kvon::ClassID pipes = -1, ends = -1;
    int64_t ctx = 0;
    kvon::ClassFeatureID a, b;
};

TEST_F(PipelineConnectionPointsTest, EachNotedPipelineIsSplitAtItsPointAndItsSecondPieceHandedBack)
{
    kvon::WaterModelAPI::PipelineConnectionPoints connections{db.get(), {}};
    const kvon::ClassFeatureID before(3, 7);
    std::vector<kvon::ClassFeatureID> ids{before};
    // Nothing noted: nothing added.
    EXPECT_TRUE(connections.lookupPipelineConnections(ids));
    EXPECT_EQ(ids.size(), 1u);

    const auto at = [](double x, double y) { return kvon::Vec3d(500000.0 + x, 5500000.0 + y, 101.0); };
    connections.points = {
        {at(10.0, 0.3), a},                        // on a, 0.3 off its line
        {at(5.0, 0.0), kvon::ClassFeatureID(pipes, 999)}, // a pipeline gone
        {at(0.005, 10.0), b},                      // at b's start: no split
        {at(20.0, 30.0), b},                       // far off b's line
        {at(30.0, 10.0), kvon::ClassFeatureID(ends, 1)}, // no pipeline
        {at(30.0, 10.0), b},
    };
    EXPECT_TRUE(connections.lookupPipelineConnections(ids));
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], before);

    // Each keeps its id up to the foot, at its own height there; the rest
    // is a new row with the pipe's values and a GUID of its own.
    const struct {
        kvon::ClassFeatureID kept;
        double splitAt, y;
    } splits[] = {{a, 10.0, 0.0}, {b, 30.0, 10.0}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const double z = 100.0 - 0.01 * splits[i].splitAt;
        const auto kept = line(splits[i].kept), rest = line(ids[i + 1]);
        ASSERT_EQ(kept.size(), 2u);
        ASSERT_EQ(rest.size(), 2u);
        EXPECT_NEAR((kept[1] - kvon::Vec3d(splits[i].splitAt, splits[i].y, z)).length(), 0.0, 1e-6);
        EXPECT_NEAR((rest[0] - kept[1]).length(), 0.0, 1e-9);
        EXPECT_NEAR((rest[1] - kvon::Vec3d(40.0, splits[i].y, 99.6)).length(), 0.0, 1e-6);
        kvon::CityObject original(db.get(), pipes), piece(db.get(), pipes);
        ASSERT_TRUE(original.queryID(splits[i].kept.featureID));
        ASSERT_TRUE(piece.queryID(ids[i + 1].featureID));
        EXPECT_EQ(piece.get(L"Diameter").AsReal(), 0.45);
        EXPECT_EQ(piece.getParentGuid(), L"{other-road}");
        EXPECT_NE(piece.get(kvon::CityObject::_Guid()).AsString(), original.get(kvon::CityObject::_Guid()).AsString());
    }
}

} // namespace
