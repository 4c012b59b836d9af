// The document view's camera over a real model file: the first view (the
// stored home or the bird's-eye view of the model), the home that survives
// reopening the model, fitting to extents and to the selection, panning, the
// coordinate under the cursor, the sky of the model, and the highlight
// updates that feature changes from a pool thread deliver.

#include "Framework/Views/SceneCanvas.h"
#include "Framework/Views/ViewTestSupport.h"

#include "common/DdsCubeFile.h"
#include "common/LogCapture.h"
#include "common/ProcIoCount.h"

#include <Framework/DynamicSky/SunShadow.h>
#include <Framework/HomeViewController.h>
#include <Framework/SelectionSet.h>
#include <Framework/SpaceMouseDevice/SpaceMouseDevice.h>
#include <Framework/TimelineViewAdapter.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Geo/MetricFrame.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>
#include <Oriv_Platform/Units/UnitsManager.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ICamera.h>

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>

#include <cmath>
#include <limits>
#include <thread>

using kvon::BBox3d;
using kvon::Vec3d;
using kvon::ViewPoint;
using viewtest::DocumentViewBase;
using viewtest::DocumentViewFixture;
using viewtest::TestDoc;
using viewtest::TestView;

namespace kvonviewcameratest {

// Every corner of the box is seen by the view's camera.
::testing::AssertionResult cornersInView(const kvon::ICamera& camera, const BBox3d& box)
{
    for (int i = 0; i < 8; ++i) {
        const Vec3d corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                           i & 4 ? box.max.z : box.min.z);
        if (!camera.isInView(corner))
            return ::testing::AssertionFailure()
                   << "corner " << corner.x << ", " << corner.y << ", " << corner.z << " is out of view";
    }
    return ::testing::AssertionSuccess();
}

// A model point (UTM 33N) as longitude, latitude and height.
Vec3d toLL(kvon::Database& db, const Vec3d& point)
{
    const auto t = kvon::SRSTransform::Create(db.GetCoordinateSystem(), kvon::SRSCoordSys::LL84());
    Vec3d ll = point;
    EXPECT_TRUE(t && t->Transform(ll));
    return ll;
}

// A hidden widget gets its resize event only when shown: the canvas is
// told the size directly.
void sizeView(kvon::KvonView& view, const QSize& size)
{
    view.resize(size);
    view.GetGC()->setSize(size.width(), size.height());
}

Vec3d direction(const ViewPoint& v)
{
    return (v.target - v.eye).normalized();
}

// The view's camera move, frame by frame on a clock of the test's, to its
// end.
void finishCameraMove(kvon::KvonView& view)
{
    double now = 0.0;
    view.setClock([&now] { return now; });
    view.frameAnimate(now);
    for (int frame = 0; frame < 100 && view.cameraMoveRunning(); ++frame) {
        now += 1.0 / 60.0;
        view.frameAnimate(now);
    }
    EXPECT_FALSE(view.cameraMoveRunning());
    view.setClock(nullptr);
}

// A view whose canvas hits what the test puts in it.
class PickView : public TestView {
public:
    std::unique_ptr<kvon::BrivoGraphicsContext> createGraphicsContext() override
    {
        auto canvas = std::make_unique<viewtest::SceneCanvas>();
        scene = canvas.get();
        return canvas;
    }
    viewtest::SceneCanvas* scene = nullptr;
};

} // namespace kvonviewcameratest

using namespace kvonviewcameratest;

TEST_F(DocumentViewFixture, WithoutAStoredHomeTheViewStartsAtTheBirdsEyeViewOfTheModel)
{
    sizeView(*view, QSize(800, 400)); // wide: the vertical angle is the narrower one
    kvon::ModelSettings* settings = model->Db()->GetModelSettings();
    ASSERT_TRUE(settings->getHomeCameraViewPoint().isNull());
    ASSERT_FALSE(view->homeViewController()->isHomeViewPointValid());

    view->setInitialView();
    const ViewPoint camera = view->getCurrentView();
    const BBox3d terrain = view->getCityTerrainExtents();
    ASSERT_TRUE(terrain.isValid());
    EXPECT_EQ(terrain.min.z, 0.0) << "no terrain: 0 to 5";
    EXPECT_EQ(terrain.max.z, 5.0);
    EXPECT_EQ(camera, view->getBirdsEyeView());
    EXPECT_EQ(camera.target, terrain.center());
    EXPECT_GT(camera.eye.z, camera.target.z) << "from above";
    EXPECT_GT(std::abs(direction(camera).z), 0.1);
    EXPECT_GT(std::hypot(direction(camera).x, direction(camera).y), 0.1) << "at an angle, not straight down";
    EXPECT_TRUE(cornersInView(*view->GetGC()->getCamera(), terrain));

    // Saving keeps no home: the model has none of its own.
    ASSERT_TRUE(settings->setHomeCameraViewPoint(ViewPoint(Vec3d(1, 2, 3), Vec3d(1, 2, 0), Vec3d(0, 1, 0)).toDom()));
    view->saveState();
    EXPECT_TRUE(settings->getHomeCameraViewPoint().isNull());
}

TEST_F(DocumentViewFixture, ResetHomeGoesToTheBirdsEyeViewAndForgetsTheStoredHome)
{
    kvon::ModelSettings* settings = model->Db()->GetModelSettings();
    const ViewPoint home(Vec3d(500010, 5500020, 400), Vec3d(500010, 5500020, 0), Vec3d(0, 1, 0));
    view->homeViewController()->onSetCurrentViewAsHome(home);
    view->saveState();
    ViewPoint stored;
    ASSERT_TRUE(ViewPoint::fromDom(settings->getHomeCameraViewPoint(), stored));
    EXPECT_EQ(stored, home);

    view->homeViewController()->onResetHome();
    EXPECT_EQ(view->getCurrentView(), view->getBirdsEyeView());
    view->saveState();
    EXPECT_TRUE(settings->getHomeCameraViewPoint().isNull());
}

TEST_F(DocumentViewFixture, AStoredHomeComesBackAfterTheModelIsOpenedAgain)
{
    const ViewPoint home(Vec3d(500050, 5499900, 300), Vec3d(500060, 5500040, 2), Vec3d(0, 0, 1));
    view->homeViewController()->onSetCurrentViewAsHome(home);
    window->SetActiveView(nullptr); // closing saves the UI state
    ASSERT_FALSE(view);
    doc->DeleteSelf();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete doc.data();
    model.reset();

    auto reopened = std::make_shared<kvon::KvonModel>();
    ASSERT_TRUE(reopened->open(dbPath(), L"", L"", journal, L""));
    QPointer<TestDoc> secondDoc = new TestDoc;
    ASSERT_TRUE(secondDoc->SetModel(reopened, false, journal));
    {
        TestView second;
        second.winId();
        ASSERT_TRUE(second.Initialize(L"/resources/", true, true));
        sizeView(second, QSize(640, 480));
        second.activateDefaultTool();
        second.SetDocument(secondDoc);
        ASSERT_TRUE(second.homeViewController()->isHomeViewPointValid());
        second.setInitialView();
        const ViewPoint camera = second.getCurrentView();
        EXPECT_NEAR((camera.eye - home.eye).length(), 0.0, 1e-6);
        EXPECT_NEAR((camera.target - home.target).length(), 0.0, 1e-6);
        reopened->UnregisterTileCache(second.GetGC());
        second.SetDocument(nullptr);
    }
    secondDoc->DeleteSelf();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete secondDoc.data();
}

// A stored home that is no usable camera is refused with a warning and the
// view keeps the default home; from the legacy VisOptions.json such a home
// is not taken into the model at all.
TEST_F(DocumentViewFixture, AGarbageStoredHomeIsRefusedWithAWarningAndTheDefaultHomeKept)
{
    kvon::ModelSettings* settings = model->Db()->GetModelSettings();
    const char* const garbage[] = {
        R"("home")",
        R"({"eye": [1, 2, 3], "target": [1, 2, 3], "up": [0, 0, 1]})",
        R"({"eye": [1, 2, 30], "target": [1, 2, 0], "up": [0, 0, 0]})",
        R"({"eye": [1, 2, 30], "target": [1, 2, 0], "up": [0, 0, 1]})",
        R"({"eye": [1e308, 2, 30], "target": [1, 2, 0], "up": [0, 1, 0]})",
        R"({"eye": [1, 2, 30], "target": [1, 2, 0]})",
        R"({"eye": [1, 2], "target": [1, 2, 0], "up": [0, 1, 0]})",
        R"({"eye": ["1", 2, 30], "target": [1, 2, 0], "up": [0, 1, 0]})",
    };
    for (const char* text : garbage) {
        bool ok = false;
        const kvon::Dom stored = kvon::Dom::FromJson(text, &ok);
        ASSERT_TRUE(ok) << text;
        ASSERT_TRUE(settings->setHomeCameraViewPoint(stored));
        oriv::test::LogCapture log(kvon::Log::Warning);
        view->homeViewController()->loadHomeViewPoint();
        EXPECT_FALSE(view->homeViewController()->isHomeViewPointValid()) << text;
        EXPECT_TRUE(log.contains(L"HomeCameraViewPoint")) << text;
    }
    // A sound one still reads, without a word.
    const ViewPoint home(Vec3d(500010, 5500020, 400), Vec3d(500010, 5500030, 0), Vec3d(0, 0, 1));
    ASSERT_TRUE(settings->setHomeCameraViewPoint(home.toDom()));
    {
        oriv::test::LogCapture log(kvon::Log::Warning);
        view->homeViewController()->loadHomeViewPoint();
        EXPECT_EQ(view->homeViewController()->homeViewPoint(), home);
        EXPECT_EQ(log.count(), 0u);
    }

    // The legacy file's garbage home leaves the model's home as it is.
    const QString visOptions = QString::fromStdWString(doc->GetUnverPath()) + QStringLiteral("VisOptions.json");
    QFile file(visOptions);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"VisOptions": {"HomeCameraViewPoint": {"eye": [1e308, 0, 0], "target": [0, 0, 0], "up": [0, 0, 1]}}})");
    file.close();
    oriv::test::LogCapture log(kvon::Log::Warning);
    view->homeViewController()->loadVisOptions();
    EXPECT_TRUE(log.contains(L"VisOptions.json"));
    ViewPoint stored;
    ASSERT_TRUE(ViewPoint::fromDom(settings->getHomeCameraViewPoint(), stored));
    EXPECT_EQ(stored, home);
}

// A model with a terrain surface that keeps its height range.
class TerrainViewFixture : public DocumentViewBase {
protected:
    void SetUp() override
    {
        openView([this] { return view = new TestView; });
    }
    void prepareDatabase(kvon::Database& db) override
    {
        QString why;
        const kvon::ClassID cls = db.AddClass(
            L"TerrainSurface", 102, {{L"MinZ", fdo::DataType_Double}, {L"MaxZ", fdo::DataType_Double}}, &why);
        ASSERT_GE(cls, 0) << why.toStdString();
        const double ranges[][2] = {{-40.0, -12.5}, {-30.0, -20.0}};
        for (const auto& r : ranges) {
            kvon::DatabaseTable t(&db, cls);
            t.set(L"MinZ", r[0]);
            t.set(L"MaxZ", r[1]);
            ASSERT_GT(t.insert(), 0);
        }
    }
    QPointer<TestView> view;
};

TEST_F(TerrainViewFixture, TerrainExtentsTakeTheSurfacesHeights)
{
    const BBox3d terrain = view->getCityTerrainExtents();
    EXPECT_EQ(terrain.min.z, -40.0);
    EXPECT_EQ(terrain.max.z, -12.5) << "a negative maximum stays";
    BBox3d flat;
    view->cityExtentECEF(flat);
    EXPECT_EQ(terrain.min.x, flat.min.x);
    EXPECT_EQ(terrain.max.y, flat.max.y);
}

TEST_F(DocumentViewFixture, ZoomToExtentFitsTheWholeBoxKeepingTheDirection)
{
    struct Case {
        const char* name;
        QSize size;
        Vec3d min, max; // model coordinates
    } cases[] = {
        {"flat block, wide view", {900, 300}, {500000, 5500000, 0}, {500100, 5500060, 0}},
        {"tower, tall view", {300, 900}, {500020, 5500020, 0}, {500030, 5500030, 120}},
        {"whole town, square view", {500, 500}, {499800, 5499700, -10}, {500500, 5500400, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sizeView(*view, c.size);
        view->setInitialView();
        const Vec3d before = direction(view->getCurrentView());

        BBox3d ll;
        ll.extend(toLL(*model->Db(), c.min));
        ll.extend(toLL(*model->Db(), c.max));
        const ViewPoint from = view->getCurrentView();
        view->ZoomToExtent(ll);
        EXPECT_EQ(view->getCurrentView(), from) << "the camera moves there over the next frames";
        finishCameraMove(*view);

        const ViewPoint after = view->getCurrentView();
        EXPECT_NEAR((direction(after) - before).length(), 0.0, 1e-9);
        EXPECT_TRUE(cornersInView(*view->GetGC()->getCamera(), BBox3d(c.min, c.max)));
    }

    const ViewPoint camera = view->getCurrentView();
    view->ZoomToExtent(BBox3d());
    EXPECT_EQ(view->getCurrentView(), camera) << "an empty box moves nothing";
}

TEST_F(DocumentViewFixture, TheDocumentsStoryboardsPlayInTheViewWhileItHoldsTheDocument)
{
    kvon::TimelineViewAdapter* adapter = doc->GetTimelineViewAdapter();
    ASSERT_NE(adapter, nullptr);
    EXPECT_TRUE(view->hasRenderCallback(adapter)) << "called around every frame";
    view->SetDocument(nullptr);
    EXPECT_FALSE(view->hasRenderCallback(adapter));
}

TEST_F(DocumentViewFixture, PanToPointKeepsDirectionAndDistance)
{
    view->setInitialView();
    const ViewPoint before = view->getCurrentView();
    const Vec3d point(500123.0, 5500456.0, 7.0);
    view->PanToPoint(point);
    const ViewPoint after = view->getCurrentView();
    EXPECT_EQ(after.target, point);
    EXPECT_NEAR(((after.eye - after.target) - (before.eye - before.target)).length(), 0.0, 1e-6);
}

TEST_F(DocumentViewFixture, TheSunStandsOverTheCameraTargetInTheModelsCoordinates)
{
    // The view's world is the model's own system (UTM 33N here), not
    // geocentric: the sun's place is the target's longitude and latitude.
    const Vec3d point(500123.0, 5500456.0, 7.0);
    view->PanToPoint(point);
    kvon::SunShadow sun(view.data());
    sun.setActive(true);
    const Vec3d ll = kvonviewcameratest::toLL(*view->Db(), point);
    EXPECT_NEAR(sun.position()[0], ll.x, 1e-6);
    EXPECT_NEAR(sun.position()[1], ll.y, 1e-6);
}

TEST_F(DocumentViewFixture, ZoomToSelectionFitsTheSelectedFeatures)
{
    sizeView(*view, QSize(800, 600));
    view->setInitialView();
    const ViewPoint start = view->getCurrentView();
    view->ZoomToSelection();
    EXPECT_EQ(view->getCurrentView(), start) << "nothing selected: the camera stays";

    const kvon::ClassID buildings = model->Db()->GetClassID(L"Building");
    kvon::DatabaseTable table(model->Db(), buildings);
    const std::vector<int64_t> ids = table.queryIDs();
    ASSERT_EQ(ids.size(), 3u);
    ASSERT_TRUE(table.queryID(ids[2])); // the kiosk: 5 m x 4 m
    const kvon::BBox2d kiosk = table.getExtent();
    doc->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace, {kvon::ClassFeatureID(buildings, ids[2])});

    view->ZoomToSelection();
    finishCameraMove(*view);
    const ViewPoint after = view->getCurrentView();
    EXPECT_NEAR(after.target.x, (kiosk.min.x + kiosk.max.x) / 2, 0.01);
    EXPECT_NEAR(after.target.y, (kiosk.min.y + kiosk.max.y) / 2, 0.01);
    const BBox3d kioskBox(Vec3d(kiosk.min.x, kiosk.min.y, 0), Vec3d(kiosk.max.x, kiosk.max.y, 5));
    EXPECT_TRUE(cornersInView(*view->GetGC()->getCamera(), kioskBox));
    EXPECT_LT((after.eye - after.target).length(), (start.eye - start.target).length() / 5) << "close to it";

    // A feature that belongs to the selected one is fitted with it.
    ASSERT_TRUE(table.queryID(ids[0]));
    const kvon::BBox2d part = table.getExtent();
    const BBox3d partBox(Vec3d(part.min.x, part.min.y, 0), Vec3d(part.max.x, part.max.y, 0));
    ASSERT_FALSE(cornersInView(*view->GetGC()->getCamera(), partBox)) << "away from the kiosk";
    ASSERT_TRUE(table.queryID(ids[2]));
    const std::wstring kiosksGuid = table.getGuid();
    ASSERT_TRUE(table.queryID(ids[0]));
    table.set(L"ParentGuid", kiosksGuid);
    ASSERT_TRUE(table.update());
    view->ZoomToSelection();
    finishCameraMove(*view);
    EXPECT_TRUE(cornersInView(*view->GetGC()->getCamera(), kioskBox));
    EXPECT_TRUE(cornersInView(*view->GetGC()->getCamera(), partBox));
}

TEST_F(DocumentViewBase, TheCoordinateUnderTheCursorIsInLongitudeLatitudeAndHeight)
{
    PickView* pick = nullptr;
    openView([&pick] { return pick = new PickView; });
    ASSERT_TRUE(pick && pick->scene);
    Vec3d out(-1, -1, -1);
    EXPECT_FALSE(pick->lastCursorCoordinate(out)) << "the cursor was never in the view";

    pick->scene->hits = true;
    pick->scene->hitPoint = Vec3d(500010.00049, 5500020.0004, 3.25);
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pick, &move);
    ASSERT_TRUE(pick->lastCursorCoordinate(out));
    EXPECT_EQ(pick->scene->askedPixel, kvon::Vec2i(40, 30));
    EXPECT_EQ(pick->scene->askedFilter, 1);
    const Vec3d ll = toLL(*model->Db(), Vec3d(500010.0, 5500020.0, 3.25));
    EXPECT_NEAR(out.x, ll.x, 1e-9);
    EXPECT_NEAR(out.y, ll.y, 1e-9);
    EXPECT_NEAR(out.z, 3.25, 1e-9) << "metres: the default display unit";
    // The status line marks longitude and latitude as degrees, to the eight
    // decimals of a centimetre, the height to the length unit's decimals.
    const int heightDecimals = kvon::UnitsManager::getPrecision(kvon::UT_Length);
    ASSERT_LT(heightDecimals, 6);
    const QString degrees = QString::fromStdString(pick->StatusLine());
    EXPECT_TRUE(degrees.startsWith(QStringLiteral("X: %1\u00b0 Y: %2\u00b0 Z: %3 ")
                                       .arg(ll.x, 0, 'f', 8)
                                       .arg(ll.y, 0, 'f', 8)
                                       .arg(3.25, 0, 'f', heightDecimals)))
        << degrees.toStdString();

    // Over a roof 24 m up the height is the roof's, over the ground the
    // ground's.
    pick->scene->hasGround = true;
    pick->scene->ground = 0.5;
    const struct {
        double hit;
        double read;
        const char* what;
    } heights[] = {{24.0, 24.0, "a roof"}, {0.4, 0.5, "the ground under a drape"}};
    for (const auto& h : heights) {
        pick->scene->hitPoint = Vec3d(500010.0, 5500020.0 + h.hit, h.hit);
        QMouseEvent over(QEvent::MouseMove, QPointF(42, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pick, &over);
        ASSERT_TRUE(pick->lastCursorCoordinate(out));
        EXPECT_NEAR(out.z, h.read, 1e-9) << h.what;
    }
    pick->scene->hasGround = false;

    // With the model's own system as the user's, the read-out is in the
    // model's coordinates.
    model->setUserCS(kvon::SRSCoordSys::Create(L"EPSG:32633"));
    pick->onUserCsHasChanged();
    pick->scene->hitPoint = Vec3d(500011.0, 5500021.0, 3.25);
    QMouseEvent again(QEvent::MouseMove, QPointF(41, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pick, &again);
    ASSERT_TRUE(pick->lastCursorCoordinate(out));
    EXPECT_NEAR(out.x, 500011.0, 1e-6);
    EXPECT_NEAR(out.y, 5500021.0, 1e-6);
    const QString projected = QString::fromStdString(pick->StatusLine());
    EXPECT_TRUE(projected.startsWith(
        QStringLiteral("X: 500011.00 Y: 5500021.00 Z: %1 ").arg(3.25, 0, 'f', heightDecimals)))
        << projected.toStdString();
    EXPECT_FALSE(projected.contains(QChar(0x00b0)));

    pick->scene->hits = false;
    EXPECT_FALSE(pick->lastCursorCoordinate(out)) << "over nothing";
    pick->scene->hits = true;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(pick, &leave);
    EXPECT_FALSE(pick->lastCursorCoordinate(out)) << "the cursor left the view";
}

// A model in longitude and latitude: its scene is in metres of its frame
// (here around longitude and latitude 0, the model keeping no boundary).
class DegreesViewFixture : public DocumentViewBase {
protected:
    void prepareDatabase(kvon::Database& db) override
    {
        ASSERT_TRUE(db.SetMetaValue("CoordinateSystem", L"LL84"));
        db.RemoveMetaValue("Boundary");
    }
};

TEST_F(DegreesViewFixture, TheCursorReadsOutOnlyPlacesOnEarth)
{
    PickView* pick = nullptr;
    openView([&pick] { return pick = new PickView; });
    ASSERT_TRUE(pick && pick->scene);
    const kvon::MetricFrame* frame = model->Db()->GetMetricFrame();
    ASSERT_TRUE(frame);
    pick->scene->hits = true;
    // Places in degrees (drawn where the frame has them), and scene points
    // in metres that lie on no place of the earth.
    const struct {
        Vec3d hit;
        bool degrees;
        bool readOut;
    } cases[] = {
        {Vec3d(10.5, 45.25, 3.0), true, true},
        {Vec3d(-45.0, -80.0, 0.0), true, true},
        {Vec3d(0.0, 0.0, 0.0), true, true},
        {Vec3d(1e9, 1e9, 0.0), false, false},
        {Vec3d(10.5, 45.25, 3.0), true, true}, // again after a point that was none
    };
    int x = 10;
    for (const auto& c : cases) {
        Vec3d scene = c.hit;
        if (c.degrees) {
            ASSERT_TRUE(frame->ToFrame(scene));
        }
        pick->scene->hitPoint = scene;
        QMouseEvent move(QEvent::MouseMove, QPointF(++x, 30), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pick, &move);
        Vec3d out(-1, -1, -1);
        const bool shown = pick->lastCursorCoordinate(out);
        EXPECT_EQ(shown, c.readOut) << c.hit.x << ", " << c.hit.y;
        const QString line = QString::fromStdString(pick->StatusLine());
        if (c.readOut) {
            EXPECT_NEAR(out.x, c.hit.x, 1e-8);
            EXPECT_NEAR(out.y, c.hit.y, 1e-8);
            EXPECT_NEAR(out.z, c.hit.z, 1e-6);
            const QRegularExpressionMatch read =
                QRegularExpression(QStringLiteral("^X: (-?[0-9.]+)\u00b0 Y: (-?[0-9.]+)\u00b0 ")).match(line);
            ASSERT_TRUE(read.hasMatch()) << line.toStdString();
            EXPECT_NEAR(read.captured(1).toDouble(), c.hit.x, 1e-7) << line.toStdString();
            EXPECT_NEAR(read.captured(2).toDouble(), c.hit.y, 1e-7) << line.toStdString();
        } else {
            EXPECT_FALSE(line.contains(QLatin1String("Y:"))) << line.toStdString();
        }
    }
}

TEST_F(DocumentViewFixture, TheSkyFollowsTheModelAndItsFiles)
{
    oriv::test::LogCapture log;
    const QString userSkies = model->GetSkiesDataFolder();
    ASSERT_TRUE(QDir().mkpath(userSkies));
    QImage evening(8, 4, QImage::Format_RGB32);
    evening.fill(qRgb(200, 90, 30));
    ASSERT_TRUE(evening.save(userSkies + "/evening.png"));

    view->SetSky("evening.png", true, false);
    EXPECT_EQ(model->GetSkyTex(), ":/User/evening.png");
    EXPECT_EQ(model->getSkyType(), kvon::api::SkyType_Texture);
    EXPECT_EQ(view->getAbsoluteSkyPath(), QFileInfo(userSkies + "/evening.png").absoluteFilePath());
    EXPECT_EQ(view->skyType(), kvon::api::SkyType_Texture);
    EXPECT_EQ(view->skyTexturePath(), view->getAbsoluteSkyPath());
    ASSERT_FALSE(view->skyImage().isNull()) << "the picture drawn behind the scene";
    EXPECT_EQ(view->skyImage().pixel(view->skyImage().width() / 2, 0), qRgb(200, 90, 30));

    view->activateDynamicSky(false); // a texture sky is switched off
    EXPECT_EQ(view->skyType(), kvon::api::SkyType_None);
    view->SetSky(QString(), false, true);
    EXPECT_TRUE(view->dynamicSkyActive());
    EXPECT_EQ(model->getSkyType(), kvon::api::SkyType_Dynamic);
    EXPECT_TRUE(model->GetSkyTex().isEmpty());

    // Names that are missing or lead out of the folder clear the sky.
    for (const QString& name : {QString("gone.png"), QString("../evening.png")}) {
        SCOPED_TRACE(name.toStdString());
        view->SetSky("evening.png", true, false);
        log.clear();
        view->SetSky(name, true, false);
        EXPECT_EQ(model->getSkyType(), kvon::api::SkyType_None);
        EXPECT_TRUE(model->GetSkyTex().isEmpty());
        EXPECT_EQ(view->skyType(), kvon::api::SkyType_None);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"Sky is not available. Sky will be disabled. File: "), 1u);
    }

    // A stored texture whose file went is removed when the sky is shown.
    view->SetSky("evening.png", true, false);
    ASSERT_TRUE(QFile::remove(userSkies + "/evening.png"));
    log.clear();
    view->OnSkyHasChanged();
    EXPECT_EQ(log.count(kvon::Log::Warning, L"Texture file for sky doesn't exist. The sky will be removed"), 1u);
    EXPECT_EQ(model->getSkyType(), kvon::api::SkyType_None);
    EXPECT_EQ(view->skyType(), kvon::api::SkyType_None);
}

TEST_F(DocumentViewFixture, ADamagedSkyFileOrSkyTypeGivesAWarningAndTheDefaultSky)
{
    oriv::test::LogCapture log;
    const QString userSkies = model->GetSkiesDataFolder();
    ASSERT_TRUE(QDir().mkpath(userSkies));
    const std::string cube = oriv::test::ddsCubeFile(oriv::test::DdsPixels::BC1, 8, oriv::test::ddsTestFaces());
    const struct {
        const char* name;
        std::string bytes;
        int storedType;
    } cases[] = {
        {"cut.dds", cube.substr(0, cube.size() - 10), kvon::api::SkyType_CubeMap},
        {"broken.png", "\x89PNG\r\n\x1a\n but nothing more", kvon::api::SkyType_Texture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(userSkies + "/" + c.name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes.data(), qint64(c.bytes.size()));
        file.close();
        log.clear();
        view->SetSky(c.name, true, false);
        const std::wstring path = QFileInfo(file).absoluteFilePath().toStdWString();
        ASSERT_EQ(log.count(kvon::Log::Warning, L"The sky cannot be shown, the default sky is used: "), 1u);
        EXPECT_TRUE(log.contains(L"File: " + path));
        EXPECT_EQ(view->skyType(), kvon::api::SkyType_None);
        EXPECT_TRUE(view->skyImage().isNull());
        EXPECT_EQ(model->getSkyType(), c.storedType) << "the model keeps its choice for a mended file";
    }

    // A sky type the model cannot have.
    model->Db()->SetMetaValue("SkyType", L"7");
    log.clear();
    view->OnSkyHasChanged();
    EXPECT_EQ(log.count(kvon::Log::Warning, L"CoreModel: the model's sky type 7 is not known"), 1u);
    EXPECT_EQ(view->skyType(), kvon::api::SkyType_None);
}

TEST_F(DocumentViewFixture, ChoosingACubeMapSkyReadsItsFileOnce)
{
    // Telling a cube map from a flat picture takes the header only; the
    // picture itself is read once, when it is loaded.
    const QString userSkies = model->GetSkiesDataFolder();
    ASSERT_TRUE(QDir().mkpath(userSkies));
    const std::string cube = oriv::test::ddsCubeFile(oriv::test::DdsPixels::BC1, 1024, oriv::test::ddsTestFaces());
    QFile file(userSkies + "/large.dds");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(cube.data(), qint64(cube.size())), qint64(cube.size()));
    file.close();

    const long long before = oriv::test::procIoCount("rchar", oriv::test::IoOf::ThisThread);
    if (before < 0)
        GTEST_SKIP() << "no per-thread read count here";
    view->SetSky("large.dds", true, false);
    const long long read = oriv::test::procIoCount("rchar", oriv::test::IoOf::ThisThread) - before;
    EXPECT_EQ(view->skyType(), kvon::api::SkyType_CubeMap);
    EXPECT_GE(read, (long long)cube.size());
    EXPECT_LT(read, (long long)cube.size() * 3 / 2) << "the sky's file was read more than once";
}

TEST_F(DocumentViewFixture, SetCurrentViewAsHomeThenGoHomeAndTheHomeButtonsReturnThere)
{
    sizeView(*view, QSize(640, 480));
    view->setInitialView();
    const ViewPoint home(Vec3d(500050, 5499900, 300), Vec3d(500060, 5500040, 2), Vec3d(0, 0, 1));
    const ViewPoint away(Vec3d(499000, 5499000, 900), Vec3d(499100, 5499100, 0), Vec3d(0, 0, 1));
    view->setViewPoint(home);
    view->homeViewController()->setCurrentViewAsHome();
    EXPECT_EQ(view->navigationHome(), home);

    const auto key = [this](int code, bool repeat) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(view, &press);
    };
    kvon::SpaceMouseDevice spaceMouse(view, view);
    const struct {
        const char* how;
        std::function<void()> goHome;
    } ways[] = {
        {"goHome", [this] { view->goHome(); }},
        {"Home key", [&] { key(Qt::Key_Home, false); }},
        {"F4 key", [&] { key(Qt::Key_F4, false); }},
        {"3-D mouse fit button", [&] { spaceMouse.onKeyDown(2); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        view->setViewPoint(away);
        way.goHome();
        EXPECT_TRUE(view->cameraMoveRunning()) << "a camera move, not a jump";
        finishCameraMove(*view);
        EXPECT_NEAR((view->getCurrentView().eye - home.eye).length(), 0.0, 1e-6);
        EXPECT_NEAR((view->getCurrentView().target - home.target).length(), 0.0, 1e-6);
    }
    view->setViewPoint(away);
    key(Qt::Key_Home, true);
    EXPECT_FALSE(view->cameraMoveRunning()) << "a held key does not go home again and again";

    view->saveState();
    ViewPoint stored;
    ASSERT_TRUE(ViewPoint::fromDom(model->Db()->GetModelSettings()->getHomeCameraViewPoint(), stored));
    EXPECT_EQ(stored, home);
}

TEST_F(DocumentViewFixture, FeatureChangesFromAPoolThreadReachTheViewOnItsThread)
{
    const auto highlighting = view->getHighlightingManager();
    const uint64_t start = highlighting->changeCount();
    Q_EMIT doc->FeatureChanged(3, 7); // on the view's thread: inside the call
    EXPECT_EQ(highlighting->changeCount(), start + 1);

    std::thread pool([this] {
        Q_EMIT doc->FeaturesChanged(3);
        Q_EMIT doc->FeatureChanged(3, 8);
    });
    pool.join();
    EXPECT_EQ(highlighting->changeCount(), start + 1) << "nothing ran on the pool thread";
    QCoreApplication::sendPostedEvents(view, QEvent::MetaCall);
    EXPECT_EQ(highlighting->changeCount(), start + 3);
}

TEST_F(DocumentViewFixture, SelectionChangesRedrawTheFeaturesInvolved)
{
    const auto highlighting = view->getHighlightingManager();
    const kvon::ClassID buildings = model->Db()->GetClassID(L"Building");
    const std::vector<int64_t> ids = kvon::DatabaseTable(model->Db(), buildings).queryIDs();
    ASSERT_EQ(ids.size(), 3u);
    const auto selection = doc->GetSelectionSet();
    selection->combineFeatures(kvon::api::SelectionSet::Replace, {kvon::ClassFeatureID(buildings, ids[0])});

    const uint64_t start = highlighting->changeCount();
    selection->combineFeatures(kvon::api::SelectionSet::Replace,
                               {kvon::ClassFeatureID(buildings, ids[1]), kvon::ClassFeatureID(buildings, ids[2])});
    EXPECT_EQ(highlighting->changeCount(), start + 3) << "the one before and the two after";
}
