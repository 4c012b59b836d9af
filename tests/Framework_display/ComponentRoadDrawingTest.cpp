// A component road drawn in a live view with its assembly's cross section
// from the shipped library: across the frame it is as wide as the assembly,
// over three times a one-lane road beside it; one that keeps its own
// components narrows along a lane's taper and shows a component's own
// material; plain roads of other lane counts blend over their transition
// lengths (CTest label "display"; run under xvfb-run).

#include "Framework/Views/ViewTestSupport.h"

#include <Framework/ComponentRoadSections.h>
#include <Framework/FeatureStyleColors.h>

#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/RenderList.h>

#include <common/FuzzLoop.h>
#include <common/TestSupport.h>
#include <common/TileMeshModel.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace componentroaddrawing {

using oriv::test::TileMeshModel;

class ComponentRoadDrawing : public viewtest::DrawnDocumentViewFixture {
protected:
    void SetUp() override { showDrawnDocument(400, 300); }

    // The features meshed by the real tile generator with the shipped
    // styles, then the frame seen straight down on `middle` from `height`.
    QImage drawFrom(TileMeshModel& features, const kvon::Vec3d& middle, double height)
    {
        const std::wstring styles =
            (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/").toStdWString();
        auto colors = std::make_shared<kvon::FeatureStyleColors>(styles);
        sections = std::make_shared<kvon::ComponentRoadSections>(styles, colors);
        kvon::TileMeshGenerator generator(features.db.get());
        generator.setColorProvider(kvon::FeatureStyleColors::Provider(colors));
        generator.setRoadSectionProvider(kvon::ComponentRoadSections::Provider(sections));
        generator.setRoadStretchProvider(kvon::ComponentRoadSections::StretchProvider(sections));
        generator.setRoadTransitionProvider(kvon::ComponentRoadSections::TransitionProvider(sections));
        kvon::BrivoGraphicsContext* gc = view->GetGC();
        EXPECT_TRUE(gc);
        if (!gc)
            return QImage();
        int64_t layer = 100;
        TileMeshModel::forEachMesh(
            features.db.get(), generator,
            [&](const kvon::TileSetInfo&, const kvon::TileCoords& tile, const kvon::SceneMesh& mesh) {
                gc->renderList()->setTile(layer++, tile, {std::make_shared<kvon::SceneMesh>(mesh)});
            });
        view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, height), middle, kvon::Vec3d(0, 1, 0)));
        // The view's own tiles for the new camera arrive in their own time: the
        // frame is taken once they are in, the same on a loaded machine.
        nextFrame();
        EXPECT_TRUE(oriv::test::waitFor([&] { return gc->pendingTileMeshes() == 0; }));
        return nextFrame();
    }

    // The frame's pixels a metre across, at `middle`.
    double pixelsPerMetreAt(const kvon::Vec3d& middle) const
    {
        kvon::BrivoGraphicsContext* gc = view->GetGC();
        return (gc->world2Screen(middle + kvon::Vec3d(10, 0, 0)).x - gc->world2Screen(middle - kvon::Vec3d(10, 0, 0)).x)
               / 20.0;
    }

    std::shared_ptr<kvon::ComponentRoadSections> sections;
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

// The runs of pixels along a frame's row that `counts`, as (start, length)
// in pixels.
std::vector<std::pair<int, int>> pixelRuns(const QImage& frame, int row, const std::function<bool(const QColor&)>& counts)
{
    const auto differs = [&](int x) { return counts(frame.pixelColor(x, row)); };
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < frame.width();) {
        if (!differs(x)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < frame.width() && differs(x))
            ++x;
        runs.emplace_back(start, x - start);
    }
    return runs;
}

// More than a shade away from `ground`.
std::function<bool(const QColor&)> unlike(const QColor& ground)
{
    return [ground](const QColor& c) {
        return std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                   + std::abs(c.blue() - ground.blue())
               > 24;
    };
}

// The width in metres of the run unlike `ground` through the pixel of a
// point on the ground across the frame's row; -1 on the ground.
double drawnWidthThrough(const QImage& frame, kvon::BrivoGraphicsContext& gc, const kvon::Vec3d& point,
                         const QColor& ground, double pixelsPerMetre)
{
    const kvon::Vec3d on = gc.world2Screen(point);
    const int centre = int(std::lround(on.x));
    for (const auto& run : pixelRuns(frame, int(std::lround(on.y)), unlike(ground)))
        if (run.first <= centre && centre < run.first + run.second)
            return run.second / pixelsPerMetre;
    return -1.0;
}

} // namespace componentroaddrawing

using componentroaddrawing::ComponentRoadDrawing;
using componentroaddrawing::pixelRuns;
using componentroaddrawing::unlike;
using componentroaddrawing::componentRoadLine;
using componentroaddrawing::drawnWidthThrough;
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

    // Straight down over the gap between the two roads.
    const kvon::Vec3d middle(TileMeshModel::X0 + 110.0, TileMeshModel::Y0 + 150.0, 0.0);
    const QImage frame = drawFrom(features, middle, 60.0);
    ASSERT_FALSE(frame.isNull());
    kvon::BrivoGraphicsContext* gc = view->GetGC();

    // Along the row through the middle, the runs of pixels unlike the
    // ground in the gap, measured in metres through the view's projection.
    const kvon::Vec3d screenMiddle = gc->world2Screen(middle);
    const int row = int(std::lround(screenMiddle.y));
    const QColor ground = frame.pixelColor(int(std::lround(screenMiddle.x)), row);
    const double pixelsPerMetre = pixelsPerMetreAt(middle);
    ASSERT_GT(pixelsPerMetre, 1.0);
    std::vector<double> runs;
    for (const auto& run : pixelRuns(frame, row, unlike(ground)))
        runs.push_back(run.second / pixelsPerMetre);
    std::string widths;
    for (double run : runs)
        widths += " " + std::to_string(run);
    ASSERT_EQ(runs.size(), 2u) << "the component road and the lane; runs (m):" << widths;
    const double pixel = 1.0 / pixelsPerMetre;
    EXPECT_NEAR(runs[0], 11.8, 2 * pixel) << "two lanes, curbs and gutters and sidewalks";
    EXPECT_NEAR(runs[1], 3.5, 2 * pixel) << "one lane";
    EXPECT_GT(runs[0], 3.0 * runs[1]);
}

TEST_F(ComponentRoadDrawing, ATaperNarrowsTheDrawnRoadAndAComponentShowsItsOwnMaterial)
{
    // A component road keeping its own components: the right lane grows
    // from nothing over the first 100 m, the right sidewalk is red.
    TileMeshModel features;
    const kvon::ClassID design = features.addClass(
        L"ConstrainedDefinition", kvon::ClassType_ConstrainedDefinition,
        {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
         {kvon::DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::DataType_String}});
    ASSERT_GE(design, 0) << features.error.toStdString();
    const std::wstring styles = (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/").toStdWString();
    QFile file(QString::fromStdWString(styles) + QStringLiteral("Component/Two Lane Urban.PraxItem"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const kvon::Dom assembly = kvon::Dom::FromJson(file.readAll().toStdString());
    kvon::ComponentModel::ComponentRoadModel components;
    ASSERT_TRUE(components.initialize(assembly["EmbeddedData"]["references"], 0.0, 200.0));
    const kvon::Dom section = components.sectionAt(0.0);
    ASSERT_EQ(section.size(), 6u);
    ASSERT_TRUE(components.setComponentTransition(section[3]["id"].asInt(), true, 100.0));
    ASSERT_TRUE(components.setComponentMaterial(section[5]["id"].asInt(), "xFF0000FF"));
    features.add(design, componentRoadLine(100.0), [&](kvon::CityObject& row) {
        row.set(kvon::CityFeature::_ManualStyle(), L"Component/Two Lane Urban");
        kvon::Dom stored = kvon::Dom::Object();
        stored[kvon::ComponentModel::ComponentRoadModel::STORED_MEMBER] = components.toDom();
        row.set(kvon::DesignGeometryFeaturizerBase::_DesignGeometry(), fdo::Value(stored.ToJson()));
    });

    // Straight down over the road from station 30 to 130.
    const kvon::Vec3d middle(TileMeshModel::X0 + 100.0, TileMeshModel::Y0 + 130.0, 0.0);
    const QImage frame = drawFrom(features, middle, 120.0);
    ASSERT_FALSE(frame.isNull());
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    const double pixelsPerMetre = pixelsPerMetreAt(middle);
    ASSERT_GT(pixelsPerMetre, 1.0);
    const double pixel = 1.0 / pixelsPerMetre;
    const QColor ground = frame.pixelColor(int(std::lround(gc->world2Screen(middle + kvon::Vec3d(30, 0, 0)).x)),
                                           int(std::lround(gc->world2Screen(middle).y)));

    // The drawn width at a station: the run unlike the ground across the
    // centreline (the view's own model has features further east).
    const int centre = int(std::lround(gc->world2Screen(middle).x));
    const auto rowAt = [&](double station) {
        return int(std::lround(gc->world2Screen(kvon::Vec3d(middle.x, TileMeshModel::Y0 + 50.0 + station, 0)).y));
    };
    const auto widthAt = [&](double station) {
        return drawnWidthThrough(frame, *gc, kvon::Vec3d(middle.x, TileMeshModel::Y0 + 50.0 + station, 0), ground,
                                 pixelsPerMetre);
    };
    const double whole = widthAt(120.0);
    EXPECT_NEAR(whole, 11.8, 2 * pixel) << "past the taper, the assembly's whole width";
    kvon::TileMeshGenerator::RoadSection full;
    ASSERT_TRUE(sections->sectionOf(L"Component/Two Lane Urban", full));
    double laneLow = INFINITY, laneHigh = -INFINITY;
    for (const kvon::Vec2d& p : full.parts[3].outline) {
        laneLow = std::min(laneLow, p.x);
        laneHigh = std::max(laneHigh, p.x);
    }
    const double lane = laneHigh - laneLow;
    for (double station : {40.0, 60.0, 90.0}) {
        SCOPED_TRACE(testing::Message() << "station " << station);
        EXPECT_NEAR(widthAt(station), whole - lane * (1.0 - station / 100.0), 2 * pixel);
    }

    // Red only right of the centreline, as wide as the sidewalk.
    // Lit from above, red keeps its hue if not its full strength.
    const auto reds = pixelRuns(frame, rowAt(120.0),
                                [](const QColor& c) { return c.red() > 120 && c.green() < 60 && c.blue() < 60; });
    ASSERT_EQ(reds.size(), 1u) << "one red run: the right sidewalk";
    EXPECT_GT(reds.front().first, centre);
    double walkLow = INFINITY, walkHigh = -INFINITY;
    for (const kvon::Vec2d& p : full.parts[5].outline) {
        walkLow = std::min(walkLow, p.x);
        walkHigh = std::max(walkHigh, p.x);
    }
    EXPECT_NEAR(reds.front().second / pixelsPerMetre, walkHigh - walkLow, 2 * pixel);
}

TEST_F(ComponentRoadDrawing, PlainRoadsBlendOverTheirTransitionLengthsWhereTheirClassKeepsThem)
{
    // One lane (3.5 m) to station 100, then four (14 m), each with 40 m of
    // transition at the joint: the joint is half way, 8.75 m. Beside it the
    // same two roads in a class of an older model, without transition
    // lengths: a step at the joint, as before.
    using TB = kvon::TransportationBase;
    TileMeshModel features;
    const kvon::ClassID blended =
        features.addClass(L"Road", kvon::ClassType_Road,
                          {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                           {TB::_Lanes(), fdo::DataType_Int32},
                           {TB::_TransitionLengthStart(), fdo::DataType_Double},
                           {TB::_TransitionLengthEnd(), fdo::DataType_Double}});
    const kvon::ClassID older = features.addClass(L"OldRoad", kvon::ClassType_Road,
                                                  {{kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                                                   {TB::_Lanes(), fdo::DataType_Int32}});
    ASSERT_TRUE(blended >= 0 && older >= 0) << features.error.toStdString();
    const auto road = [&](kvon::ClassID cls, double x, double y0, double y1, int lanes) {
        kvon::GeometryBuffer g(2, kvon::GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + y0, 0.0);
        g.LineTo(TileMeshModel::X0 + x, TileMeshModel::Y0 + y1, 0.0);
        features.add(cls, g, [&](kvon::CityObject& row) {
            row.set(TB::_Lanes(), fdo::Value(lanes));
            if (cls == blended)
                row.set(y0 < 150.0 ? TB::_TransitionLengthEnd() : TB::_TransitionLengthStart(), fdo::Value(40.0));
        });
    };
    road(blended, 100.0, 50.0, 150.0, 1);
    road(blended, 100.0, 150.0, 250.0, 4);
    road(older, 130.0, 50.0, 150.0, 1);
    road(older, 130.0, 150.0, 250.0, 4);

    const kvon::Vec3d middle(TileMeshModel::X0 + 115.0, TileMeshModel::Y0 + 150.0, 0.0);
    const QImage frame = drawFrom(features, middle, 160.0);
    ASSERT_FALSE(frame.isNull());
    kvon::BrivoGraphicsContext* gc = view->GetGC();
    const double pixelsPerMetre = pixelsPerMetreAt(middle);
    ASSERT_GT(pixelsPerMetre, 1.0);
    const double pixel = 1.0 / pixelsPerMetre;
    const QColor ground = frame.pixelColor(int(std::lround(gc->world2Screen(middle).x)),
                                           int(std::lround(gc->world2Screen(middle).y)));
    // The drawn width of the road along x at y (offsets from the origin).
    const auto widthAt = [&](double x, double y) {
        return drawnWidthThrough(frame, *gc, kvon::Vec3d(TileMeshModel::X0 + x, TileMeshModel::Y0 + y, 0), ground,
                                 pixelsPerMetre);
    };
    const struct {
        double y, blended, older;
    } rows[] = {
        {105.0, 3.5, 3.5},  {120.0, 3.5 + 5.25 * 0.25, 3.5}, {140.0, 3.5 + 5.25 * 0.75, 3.5},
        {160.0, 8.75 + 5.25 * 0.25, 14.0}, {180.0, 8.75 + 5.25 * 0.75, 14.0}, {195.0, 14.0, 14.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "at y " << r.y);
        EXPECT_NEAR(widthAt(100.0, r.y), r.blended, 2 * pixel) << "blended over the transitions";
        EXPECT_NEAR(widthAt(130.0, r.y), r.older, 2 * pixel) << "kept as it was drawn";
    }
}
