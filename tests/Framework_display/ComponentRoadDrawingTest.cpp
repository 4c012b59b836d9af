// A component road drawn in a live view with its assembly's cross section
// from the shipped library: across the frame it is as wide as the assembly,
// over three times a one-lane road beside it (CTest label "display"; run
// under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/ComponentRoadSections.h>
#include <Framework/FeatureStyleColors.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <common/FuzzLoop.h>
#include <common/TestSupport.h>
#include <common/TileMeshModel.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace componentroaddrawing {

using oriv::test::TileMeshModel;

using oriv::test::TileMeshModel;

class ComponentRoadDrawing : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override { showDrawnDocument(400, 300); }
};

// A line northwards at `x` metres east of the mesh model's origin, over
// the ground of the view's sample model.
kvon::GeometryBuffer componentRoadLine(double x)
{
    kvon::GeometryBuffer g(2, kvon::GeometryBuffer::Dim_XY, false);
    g.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + 50, 0.0);
    g.LineTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + 250, 0.0);
    return g;
}

} // namespace componentroaddrawing

using componentroaddrawing::ComponentRoadDrawing;
using componentroaddrawing::componentRoadLine;
using oriv::test::TileMeshModel;

TEST_F(ComponentRoadDrawing, TheRoadIsDrawnAsWideAsItsAssemblyAndWiderThanALane)
{
    // The features of a model of their own, drawn by the real tile mesh
    // generator with the shipped styles.
    TileMeshModel features;
    const kvon::ClassID design = features.addClass(L"ConstrainedDefinition", kvon::ClassType_ConstrainedDefinition,
                                                {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String}});
    const kvon::ClassID lanes = features.addClass(L"Road", kvon::ClassType_Road, {{L"Lanes", fdo::DataType_Int32}});
    ASSERT_TRUE(design >= 0 && lanes >= 0) << features.error.toStdString();
    features.add(design, componentRoadLine(100.0),
              [](kvon::CityObject& row) { row.set(kvon::CityFeature::_ManualStyle(), L"Component/Two Lane Urban"); });
    features.add(lanes, componentRoadLine(120.0), [](kvon::CityObject& row) { row.set(L"Lanes", 1); });

    const std::wstring styles = (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/").toStdWString();
    auto colors = std::make_shared<kvon::FeatureStyleColors>(styles);
    kvon::TileMeshGenerator generator(features.db.get());
    generator.setColorProvider(kvon::FeatureStyleColors::Provider(colors));
    generator.setRoadSectionProvider(
        kvon::ComponentRoadSections::Provider(std::make_shared<kvon::ComponentRoadSections>(styles, colors)));
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    ASSERT_TRUE(gc);
    int64_t layer = 100;
    TileMeshModel::forEachMesh(features.db.get(), generator,
                               [&](const kvon::TileSetInfo&, const kvon::TileCoords& tile, const kvon::SceneMesh& mesh) {
                                   gc->renderList()->setTile(layer++, tile, {std::make_shared<kvon::SceneMesh>(mesh)});
                               });

    // Straight down over the gap between the two roads.
    const kvon::Vec3d middle(TileMeshModel::X0 + 110.0, TileMeshModel::Y0 + 150.0, 0.0);
    view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, 60), middle, kvon::Vec3d(0, 1, 0)));
    // The view's own tiles for the new camera arrive in their own time: the
    // frame is taken once they are in, the same on a loaded machine.
    nextFrame();
    ASSERT_TRUE(oriv::test::waitFor([&] { return gc->pendingTileMeshes() == 0; }));
    const QImage frame = nextFrame();
    ASSERT_FALSE(frame.isNull());

    // Along the row through the middle, the runs of pixels unlike the
    // ground in the gap, measured in metres through the view's projection.
    const kvon::Vec3d screenMiddle = gc->world2Screen(middle);
    const int row = int(std::lround(screenMiddle.y));
    const QColor ground = frame.pixelColor(int(std::lround(screenMiddle.x)), row);
    const double pixelsPerMetre =
        (gc->world2Screen(middle + kvon::Vec3d(10, 0, 0)).x - gc->world2Screen(middle - kvon::Vec3d(10, 0, 0)).x) / 20.0;
    ASSERT_GT(pixelsPerMetre, 1.0);
    const auto unlikeGround = [&](int x) {
        const QColor c = frame.pixelColor(x, row);
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                   + std::abs(c.blue() - ground.blue())
               > 24;
    };
    std::vector<double> runs;
    for (int x = 0; x < frame.width();) {
        if (!unlikeGround(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < frame.width() && unlikeGround(x))
            ++x;
        runs.push_back((x - start) / pixelsPerMetre);
    }
    std::string widths;
    for (double run : runs)
        widths += " " + std::to_string(run);
    ASSERT_EQ(runs.size(), 2u) << "the component road and the lane; runs (m):" << widths;
    const double pixel = 1.0 / pixelsPerMetre;
    EXPECT_NEAR(runs[0], 11.8, 2 * pixel) << "two lanes, curbs and gutters and sidewalks";
    EXPECT_NEAR(runs[1], 3.5, 2 * pixel) << "one lane";
    EXPECT_GT(runs[0], 3.0 * runs[1]);
}
