// A design road drawn across a slope in a real document: its side gradings
// cut the high side and fill the low side, the terrain statistics over it
// give that earthwork, deleting the road gives the ground back and undoing
// the deletion brings the cut back.

#include "DocumentTestSupport.h"

#include <Framework/KvonDocument.h>
#include <Framework/SelectionSet.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Tessaly/TerrainAPI.h>

#include <common/TestSupport.h>

namespace doctest {

using kvon::Vec3d;

// Builds a sloping elevation grid and measures cut and fill over one fixed rectangle, so that the
// same measurement can be compared before the road, with it, after its deletion and after the
// undo. The slope has to be in the database before anything is measured, and the road is committed
// against that ground. Each phase of the test ends in an undo checkpoint, which keeps the final
// undo to the deletion alone.
class KvonDocumentEarthworkTest : public DocumentTest {
protected:
    // Plan offset of the grid, the road and the measured ring. All three have to use it, or they
    // would no longer lie over each other.
    static constexpr double X0 = 500000.0, Y0 = 5500000.0;

    // Rises 5 % northwards: 50 at Y0, a node every 10 m over 300 m.
    void addSlope()
    {
        QString error;
        // A negative class ID means failure, and the reason is then in the error string.
        const kvon::ClassID grid = db()->AddClass(L"Slope", kvon::TileMeshGenerator::ElevationGridType,
                                                  {{L"Elevation", fdo::DataType_Double}}, &error);
        ASSERT_GE(grid, 0) << error.toStdString();
        kvon::CityObject nodes(db(), grid);
        // Both loops include 30, which gives 31 by 31 nodes and covers the full 300 m in each
        // direction.
        for (int i = 0; i <= 30; ++i)
            for (int j = 0; j <= 30; ++j) {
                kvon::GeometryBuffer g(1, kvon::GeometryBuffer::Dim_XYZ, false);
                g.SetGeometryType(kvon::GeometryBuffer::GT_Point);
                // The point's own z stays 0. The height of the node is carried by the Elevation
                // attribute set below.
                g.MoveTo(X0 + 10.0 * i, Y0 + 10.0 * j, 0.0);
                nodes.setGeometryBuffer(g);
                // The height depends on j alone, so the ground is level from west to east. At j =
                // 10 (y = 100) it is 55, at j = 30 it is 65.
                nodes.set(L"Elevation", 50.0 + 0.5 * j);
                ASSERT_GT(nodes.insert(), 0);
                // One object serves for all nodes, so what is pending from this one is cleared
                // before the next is filled.
                nodes.clearPending();
            }
    }

    // Counts the terrain operations found for the road object, whatever their type. The terrain
    // interface is created anew for each call, so no count is carried over from before a deletion
    // or an undo.
    size_t gradings(const kvon::ClassFeatureID& road) const
    {
        const kvon::TerrainAPI terrain(db());
        return terrain
            .operationNames(kvon::TerrainAPI::OperationFilter(kvon::ObjectInfo(road), 0, std::wstring(),
                                                              kvon::BBox2d(), kvon::TerrainOperationType_Any))
            .size();
    }

    // Cut and fill over the road and its slopes.
    std::pair<double, double> earthwork() const
    {
        // The ring reaches 10 m past both ends of the road (x 50 to 250) and 20 m to each side of
        // its axis at y = 100. The ground at its edges is therefore 54 in the south and 56 in the
        // north.
        kvon::GeometryBuffer ring(4, 1, false);
        ring.AddPoint(true, Vec3d(X0 + 40, Y0 + 80, 0));
        ring.AddPoint(false, Vec3d(X0 + 260, Y0 + 80, 0));
        ring.AddPoint(false, Vec3d(X0 + 260, Y0 + 120, 0));
        ring.AddPoint(false, Vec3d(X0 + 40, Y0 + 120, 0));
        // Cut and fill start as NaN, so a computation that leaves them unset fails the comparisons
        // in the test instead of passing as zero earthwork.
        double net = 0, cut = NAN, fill = NAN, area = 0;
        // An ASSERT cannot be used here, because it returns without a value and this method has to
        // return the pair.
        EXPECT_TRUE(model->computeQTO(ring, net, cut, fill, area));
        return {cut, fill};
    }
};

TEST_F(KvonDocumentEarthworkTest, DeletingARoadGivesTheGroundBackAndUndoBringsTheCutBack)
{
    loadedApp();
    TestDocument& d = boundDocument();
    // A failed ASSERT in the helper only leaves the helper. This wrapper ends the test as well, so
    // nothing is measured on half a slope.
    ASSERT_NO_FATAL_FAILURE(addSlope());
    QString error;
    const kvon::ClassID roads =
        db()->AddClass(L"DesignedRoad", kvon::ClassType_Road,
                       {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                        {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                        {L"Width", fdo::DataType_Double}},
                       &error);
    ASSERT_GE(roads, 0) << error.toStdString();
    // Puts the slope and the road class into a step of their own, apart from the road that
    // follows.
    ASSERT_TRUE(d.UndoCheckpoint(QStringLiteral("Survey"), kvon::UndoType_Default));
    EXPECT_NEAR(earthwork().first, 0.0, 1e-3) << "the surveyed slope is its own plane";

    // Eastwards at y = 100 from x = 50 to 250, level at the ground there (55).
    kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db()));
    // The first vector is the start of the road in model coordinates. Points added later are
    // relative to it, so (200, 0, 0) ends the axis at x = 250.
    ASSERT_TRUE(controller.initialize({Vec3d(X0 + 50, Y0 + 100, 0), Vec3d()}, roads));
    ASSERT_TRUE(controller.addPoint(Vec3d(200, 0, 0)));
    // The profile has to be set before the commit. It holds the height at 55 from station 0 to
    // station 200, which leaves the ground above the road on the north side and below it on the
    // south.
    controller.featurizer()->designGeometry()->getConstraintManager()->vertical() =
        kvon::DesignGeom::VProfile({{0.0, 55.0, 0.0}, {200.0, 55.0, 0.0}});
    const kvon::ClassFeatureID road = controller.commitDesignGeometry();
    ASSERT_TRUE(road.isValid());
    ASSERT_TRUE(d.UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default));
    ASSERT_EQ(gradings(road), 2u);
    // Kept as the reference for the comparison after the undo.
    const auto [cut, fill] = earthwork();
    EXPECT_GT(cut, 1.0) << "the high (north) side is cut";
    EXPECT_GT(fill, 1.0) << "the low side is filled";
    EXPECT_GT(cut, fill) << "the crown falls to both sides: more cut than fill";

    // DeleteSelection works on the selection set, so the road has to be selected first.
    d.GetSelectionSet()->combineFeature(kvon::api::SelectionSet::Add, road.classID, road.featureID);
    // Connected before the deletion so that its signals are not missed.
    SignalLog log(&d);
    EXPECT_TRUE(d.DeleteSelection(true));
    // The change signal may arrive after DeleteSelection has returned, so the test waits for it
    // before it looks at the terrain again.
    ASSERT_TRUE(oriv::test::waitFor(
        [&] { return log.names.contains(QStringLiteral("FeaturesChanged(%1)").arg(road.classID)); }));
    EXPECT_EQ(gradings(road), 0u);
    const auto [cutAfter, fillAfter] = earthwork();
    EXPECT_NEAR(cutAfter, 0.0, 1e-3) << "the ground is back";
    EXPECT_NEAR(fillAfter, 0.0, 1e-3);

    // Takes back the latest step only. The road's own checkpoint lies before it and stays in
    // force.
    d.UndoSomething();
    EXPECT_EQ(gradings(road), 2u);
    const auto [cutBack, fillBack] = earthwork();
    // The tolerance is relative to the volume: a cut of 500 may differ by 0.0005.
    EXPECT_NEAR(cutBack, cut, 1e-6 * cut);
    EXPECT_NEAR(fillBack, fill, 1e-6 * fill);
}

} // namespace doctest
