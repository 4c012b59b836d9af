// The bubble over a search result: its position mode by class type, the
// wait for a feature's graphics, a polygon's centre on the terrain, and its
// size on the screen.

#include "SearchTestSupport.h"

#include <Studio/Search/SearchBubbleGizmo.h>

#include <Framework/Utils/CRSHelper.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <common/LogCapture.h>

namespace {

using kvon::ClassFeatureID;
using kvon::SearchBubbleGizmo;
using kvon::Vec3d;
using kvon::Vec3f;
using searchtest::SearchCanvas;
using searchtest::SearchFixture;
using searchtest::SearchView;

class SearchBubbleGizmoTest : public SearchFixture {
protected:
    // The sample model with one feature in classes of further types.
    SearchView* showWithMoreClasses()
    {
        return showModel([](kvon::Database& db) {
            const std::pair<const wchar_t*, int> classes[] = {
                {L"Tree", 203}, {L"Junction", 214}, {L"Hidden217", 217}, {L"Hidden2002", 2002}};
            for (const auto& [name, type] : classes) {
                ASSERT_GE(db.AddClass(name, type, {{L"Name", fdo::DataType_String}}), 0);
                kvon::CityObject row(&db, name);
                row.set(L"Name", std::wstring(L"One"));
                row.setExtent(kvon::BBox2d(kvon::Vec2d(500100.0, 5500100.0), kvon::Vec2d(500110.0, 5500110.0)));
                ASSERT_GE(row.insert(), 0);
            }
        });
    }

    // The local frame at a model point (the bubbles' frame is made the same way).
    static std::shared_ptr<kvon::LocalCS> frameAt(double x, double y)
    {
        Vec3d world;
        EXPECT_TRUE(kvon::CRSHelper().TransformDB2World(Vec3d(x, y, 0.0), world));
        auto frame = std::make_shared<kvon::LocalCS>();
        frame->initialize(world);
        return frame;
    }
};

TEST_F(SearchBubbleGizmoTest, ThePositionModeFollowsTheClassType)
{
    SearchView* view = showWithMoreClasses();
    auto frame = frameAt(500100.0, 5500100.0);
    const struct {
        const wchar_t* className;
        const wchar_t* name;
        int mode;
        bool logged;
    } cases[] = {
        {L"Tree", L"One", SearchBubbleGizmo::ModeBoundingBox, false},
        {L"Building", L"Library", SearchBubbleGizmo::ModeBoundingBox, false},
        {L"Junction", L"One", SearchBubbleGizmo::ModeFeature, false},
        {L"Road", L"Mill Lane", SearchBubbleGizmo::ModeGeometry, false},
        {L"Hidden217", L"One", SearchBubbleGizmo::ModeNone, true},
        {L"Hidden2002", L"One", SearchBubbleGizmo::ModeNone, true},
    };
    for (const auto& c : cases) {
        oriv::test::LogCapture log(kvon::Log::Warning);
        const ClassFeatureID id = feature(view, c.className, c.name);
        SearchBubbleGizmo bubble(view->GetGC(), id, view->Db(), frame.get(), nullptr, 1.0f);
        EXPECT_EQ(bubble.positionMode(), c.mode) << QString::fromWCharArray(c.className).toStdString();
        // Nothing drawn, no stored geometry, no feature points: the origin.
        EXPECT_EQ(bubble.Position(), Vec3f(0.0f, 0.0f, 0.0f));
        const std::wstring entry = L"Can't calculate position for search result with ClassFeatureID: ["
                                   + std::to_wstring(id.classID) + L"," + std::to_wstring(id.featureID) + L"]";
        EXPECT_EQ(log.contains(entry), c.logged) << QString::fromWCharArray(c.className).toStdString();
    }
}

TEST_F(SearchBubbleGizmoTest, ABoxBubbleWaitsForTheFeaturesGraphics)
{
    SearchView* view = showModel();
    SearchCanvas* canvas = view->searchCanvas();
    const ClassFeatureID library = feature(view, L"Building", L"Library");
    auto frame = frameAt(500092.5, 5500032.5); // the library's centre

    SearchBubbleGizmo bubble(canvas, library, view->Db(), frame.get(), nullptr, 1.0f);
    ASSERT_EQ(bubble.positionMode(), SearchBubbleGizmo::ModeBoundingBox);
    EXPECT_FALSE(bubble.box().isValid());
    EXPECT_EQ(canvas->editedObjects, std::vector<kvon::ObjectInfo>{kvon::ObjectInfo(library)});
    EXPECT_EQ(canvas->ends, canvas->edits);

    // Not in the scene: no retry, no new size, until the scene changes.
    bubble.SetSize(7.0f, 7.0f, 7.0f);
    const int edits = canvas->edits;
    canvas->drawn = kvon::BBox<3, float>(Vec3f(-100.0f, -100.0f, 0.0f), Vec3f(100.0f, 100.0f, 20.0f));
    EXPECT_TRUE(bubble.onGizmoUpdate(0.0f, 0.0f, 0.0));
    EXPECT_EQ(canvas->edits, edits);
    EXPECT_EQ(bubble.Size(), Vec3f(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(bubble.Position(), Vec3f(0.0f, 0.0f, 0.0f));

    // The graphics arrived: on top of the drawn box, which holds the extent.
    canvas->transaction = 1;
    EXPECT_TRUE(bubble.onGizmoUpdate(0.0f, 0.0f, 0.0));
    EXPECT_EQ(canvas->edits, edits + 1);
    EXPECT_TRUE(bubble.box().isValid());
    EXPECT_EQ(bubble.Position(), Vec3f(0.0f, 0.0f, 20.0f));
    EXPECT_NE(bubble.Size(), Vec3f(7.0f, 7.0f, 7.0f));

    // The place is kept.
    canvas->drawn = kvon::BBox<3, float>();
    canvas->transaction = 2;
    EXPECT_TRUE(bubble.onGizmoUpdate(0.0f, 0.0f, 0.0));
    EXPECT_EQ(canvas->edits, edits + 1);
    EXPECT_EQ(bubble.Position(), Vec3f(0.0f, 0.0f, 20.0f));

    bubble.SetDone();
    EXPECT_FALSE(bubble.onGizmoUpdate(0.0f, 0.0f, 0.0));
}

TEST_F(SearchBubbleGizmoTest, APolygonBubbleStandsOnItsCentreOnTheTerrain)
{
    // An L-shaped polygon: its centre of area is not its box centre.
    kvon::GeometryBuffer polygon(8, kvon::GeometryBuffer::Dim_XY, false);
    polygon.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
    polygon.MoveTo(500000.0, 5500000.0);
    const std::pair<double, double> corners[] = {
        {500030.0, 5500000.0}, {500030.0, 5500010.0}, {500010.0, 5500010.0}, {500010.0, 5500030.0}, {500000.0, 5500030.0}};
    for (const auto& [x, y] : corners)
        polygon.LineTo(x, y);
    polygon.Close();
    const kvon::Vec2d centre = polygon.Centroid(2);

    // The road's stored shape is that polygon: the bubble reads it from the model.
    SearchView* view = showModel([&polygon](kvon::Database& db) {
        kvon::CityObject road(&db, L"Road");
        int64_t id = -1;
        if (road.querySequential())
            while (id < 0 && road.readNext())
                if (road.get(L"Name").AsString() == L"Mill Lane")
                    id = road.getID();
        road.endQuery();
        ASSERT_GE(id, 0);
        ASSERT_TRUE(road.queryID(id));
        road.setGeometryBuffer(polygon);
        ASSERT_TRUE(road.update());
        road.endQuery();
    });
    SearchCanvas* canvas = view->searchCanvas();
    canvas->setGeocentric(true); // the terrain of this canvas is earth-centred
    auto frame = frameAt(500000.0, 5500000.0);

    Vec3d world;
    ASSERT_TRUE(kvon::CRSHelper().TransformDB2World(Vec3d(centre.x, centre.y, 0.0), world));
    canvas->findElevationECEF(world);
    const Vec3d expected = frame->world2LocalPoint(world);

    SearchBubbleGizmo bubble(canvas, feature(view, L"Road", L"Mill Lane"), view->Db(), frame.get(), nullptr, 1.0f);
    ASSERT_EQ(bubble.positionMode(), SearchBubbleGizmo::ModeGeometry);
    const Vec3f position = bubble.Position();
    EXPECT_NEAR(position.x, expected.x, 1e-3);
    EXPECT_NEAR(position.y, expected.y, 1e-3);
    EXPECT_NEAR(position.z, 10.0, 0.1); // on the terrain, 10 m up

    // Each update drapes it on the terrain again; the terrain holds it there.
    EXPECT_TRUE(bubble.onGizmoUpdate(0.0f, 0.0f, 0.0));
    EXPECT_NEAR(bubble.Position().z, position.z, 1e-3);
    EXPECT_NEAR(bubble.Position().x, position.x, 1e-3);
}

TEST_F(SearchBubbleGizmoTest, ABubbleFarOffTheViewHasNoSize)
{
    SearchCanvas canvas;
    canvas.setSize(800, 600);
    // Looking straight down from 100 units up, the right being +x.
    canvas.setViewPoint(kvon::ViewPoint(Vec3d(0.0, 0.0, 100.0), Vec3d(0.0, 0.0, 0.0), Vec3d(0.0, 1.0, 0.0)));
    kvon::LocalCS frame(kvon::LocalCS::Axes::World);
    frame.initialize(Vec3d(0.0, 0.0, 0.0));
    const double unitPixels = canvas.world2Screen(Vec3d(1.0, 0.0, 0.0)).x - canvas.world2Screen(Vec3d()).x;
    ASSERT_GT(unitPixels, 0.0);

    const struct {
        double pixelsLeftOfTheView;
        float size;
    } cases[] = {
        {250.0, 0.0f},
        {150.0, static_cast<float>(200.0 / unitPixels)},
    };
    for (const auto& c : cases) {
        const float x = static_cast<float>((-c.pixelsLeftOfTheView - 400.0) / unitPixels);
        SearchBubbleGizmo bubble(&canvas, &frame, Vec3f(x, 0.0f, 0.0f), L"", 1.0f);
        EXPECT_NEAR(canvas.world2Screen(Vec3d(x, 0.0, 0.0)).x, -c.pixelsLeftOfTheView, 1e-3);
        EXPECT_NEAR(bubble.Size().x, c.size, 1e-4) << c.pixelsLeftOfTheView;
        EXPECT_EQ(bubble.Size().x, bubble.Size().z);
    }
}

} // namespace
