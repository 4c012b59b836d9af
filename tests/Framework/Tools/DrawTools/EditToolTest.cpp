// The edit tool on a real document view over a sample model: the gizmos it
// builds for the selection, the commit forms with their undo steps and the
// order of the change signals, vertex handles driven with mouse events,
// moving features and the entry bits of its context menu.

#include "Framework/Tools/DrawTools/EditToolTestSupport.h"
#include "Framework/Views/ViewTestSupport.h"
#include "Framework/Views/LevelGround.h"

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/FeaturePropertySystem/Annotation/AnnotationUiHandler.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonPrompt.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/CFEditGizmoBase.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>
#include <Framework/Tools/DrawTools/ElevationGizmo.h>
#include <Framework/Tools/DrawTools/FeatureEditGizmo.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Framework/Services/SiteDesignFrameworkServiceImpl.h>
#include <Framework/Tools/DrawTools/MarkupInfo.h>
#include <Framework/Tools/DrawTools/PolylineGizmo.h>
#include <Framework/Tools/DrawTools/TerrainOverlayScaleGizmo.h>
#include <Framework/Tools/DrawTools/SlopeVertexHandleGizmo.h>
#include <Framework/Tools/DrawTools/VertexHandleGizmo.h>

#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_ModelCore/FeatureType.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Data/Road.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ITopologyUpdater.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_TransportationModel/RoadTopology.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_VisAPI/AxisGizmo.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/BrivoCamera.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/GizmoLayer.h>
#include <Oriv_Visualization/RenderList.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <Oriv_Visualization/TerrainOverlayConfig.h>

#include <common/LogCapture.h>

#include <Oriv_Data/WatershedColumns.h>
#include <Oriv_ModelCore/ModelStorage/IStorageDesignServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <gtest/gtest.h>

#include <limits>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <chrono>
#include <thread>

using kvon::Vec3d;

TEST(EditTool, UpdateGizmosDisablerSuspendsGizmoUpdatesForItsScope)
{
    oriv::test::app();
    viewtest::TestDoc doc;
    std::vector<QString> order;
    QObject::connect(&doc, &kvon::KvonDocument::DisableUpdateGizmos, [&] { order.push_back("disable"); });
    QObject::connect(&doc, &kvon::KvonDocument::UpdateGizmos, [&] { order.push_back("update"); });
    {
        // The suspension lasts exactly as long as this object, so the inner braces matter.
        // Construction disables the updates and signals it, and the closing brace enables them
        // again. Declared in the outer scope instead, the object would leave "disable" as the sole
        // recorded signal when the checks after the block run.
        kvon::EditTool::UpdateGizmosDisabler disabler(&doc);
        EXPECT_TRUE(doc.IsUpdateGizmosDisabled());
        EXPECT_EQ(order, std::vector<QString>{"disable"});
    }
    EXPECT_FALSE(doc.IsUpdateGizmosDisabled());
    EXPECT_EQ(order, (std::vector<QString>{"disable", "update"}));

    // A null document has to be accepted twice, by the constructor here and by the destructor when
    // the test ends, since this object lives to the last line.
    kvon::EditTool::UpdateGizmosDisabler none(nullptr); // nothing to suspend
    kvon::EditTool tool;
    // The cast to the base class first makes this a real question at run time. Cast straight from
    // EditTool, the compiler would settle it as an ordinary conversion to a base and the test
    // would check nothing.
    EXPECT_NE(dynamic_cast<kvon::DrawToolBase*>(static_cast<kvon::Tool*>(&tool)), nullptr);
    EXPECT_EQ(tool.objectName(), QStringLiteral("DrawTool"));
}

TEST(EditCommitQueue, CommitsOfADocumentRunInOrderAndWaitForThemReturnsAfterTheLast)
{
    // The address is made up and no document lies behind it. The queue can use the pointer as a
    // key that tells one document's commits from another's, but reading through it would crash.
    // Keep it that way, because the closing test further down also asks about a document that is
    // already destroyed.
    const auto* document = reinterpret_cast<const kvon::KvonDocument*>(0x1234);
    std::atomic<int> step{0};
    std::vector<int> seen;
    // The steps may run on another thread than the test's, so the vector they write is guarded.
    // The test itself reads it without the lock, which is sound because WaitFor has returned and
    // no step is left to write.
    std::mutex mutex;
    // The first is slow: the second must still run after it.
    kvon::EditCommitQueue::Run(const_cast<kvon::KvonDocument*>(document), L"first", [&] {
        // The sleep gives a queue that ran the two steps side by side time to show it. The second
        // step would then count first and note 1 * 10, the first would follow with 2, and the
        // vector would read {10, 2} instead of {1, 20}.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(++step);
    });
    kvon::EditCommitQueue::Run(const_cast<kvon::KvonDocument*>(document), L"second", [&] {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(++step * 10);
    });
    // The first step still sleeps at this point, so the document must count as pending. Shortening
    // the sleep a great deal would turn this check into a race.
    EXPECT_TRUE(kvon::EditCommitQueue::Pending(document));
    kvon::EditCommitQueue::WaitFor(document);
    EXPECT_FALSE(kvon::EditCommitQueue::Pending(document));
    // The first step notes the counter as it stands, 1. The second raises it to 2 and notes ten
    // times that, so the 20 shows both that it ran second and that each step ran once.
    EXPECT_EQ(seen, (std::vector<int>{1, 20}));
    kvon::EditCommitQueue::WaitFor(document); // nothing left: returns at once
}

TEST(EditCommitQueue, ADeferredStepRunsOnceOnTheNextPassOrInWaitForIfThatComesFirst)
{
    oriv::test::app();
    // The document is held by a pointer so that the test can destroy it halfway through and look
    // at what becomes of a step still waiting for it.
    auto doc = std::make_unique<viewtest::TestDoc>();
    std::vector<std::string> ran;
    // Makes a step that notes its name when it runs. The vector is captured by reference and
    // outlives the document, so a step run after the close would be seen as a fourth entry. The
    // name is a string literal, so keeping just its pointer is enough.
    const auto step = [&ran](const char* name) { return [&ran, name] { ran.emplace_back(name); }; };
    kvon::EditCommitQueue::Defer(doc.get(), step("next pass"));
    EXPECT_TRUE(ran.empty()) << "never inside the caller";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<std::string>{"next pass"});

    // An undo waits for the document's commits: the steps still deferred
    // run then, in order, and not again on the next pass.
    kvon::EditCommitQueue::Defer(doc.get(), step("first"));
    kvon::EditCommitQueue::Defer(doc.get(), step("second"));
    // No events are processed between the two Defer calls and this one, so the steps can have run
    // nowhere but inside WaitFor. The pass over the event loop that follows then shows that they
    // were taken off the queue, since the count stays at 3.
    kvon::EditCommitQueue::WaitFor(doc.get());
    EXPECT_EQ(ran, (std::vector<std::string>{"next pass", "first", "second"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 3u);

    // A closing document drops what it still holds.
    kvon::EditCommitQueue::Defer(doc.get(), step("after the close"));
    // Destroying the document has to withdraw the step along with it. Were the step still queued,
    // the next pass would run it on behalf of a document that no longer exists, and the count
    // would go from 3 to 4.
    doc.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.size(), 3u);
}

namespace edittooltest {

// The centre of the scene in world coordinates. Shapes and pixels in the tests are given as
// offsets from it in metres and the helpers add it, while stored geometry holds world values,
// hence the kX and kY in the comparisons.
constexpr double kX = 500250.0, kY = 5500250.0;
// The size the canvas is set up with. pixel() projects with the same two numbers, so changing the
// size anywhere else would make the mouse events miss the handles.
constexpr int kWidth = 800, kHeight = 600;

// A prompt that notes what the user was told.
class NotingPrompt : public kvon::KvonPrompt {
public:
    // Answers at once with the button the caller passed in, so no dialog opens and the test cannot
    // hang on one. What the user would have read is kept as "title: text", the form in which the
    // tests compare it.
    Button show(Icon, Over, const QString& title, const QString& text, int, Button answer) override
    {
        told.push_back(title + ": " + text);
        return answer;
    }
    void notify(Icon, const QString&, const QString&) override { }
    std::vector<QString> told;
};

// Puts an edit tool on a real view of a fresh document and gives the tests their vocabulary: draw
// or insert a feature, select it, drive the tool with mouse events, settle, then compare the
// stored rows, the recorded undo steps and the gizmos. Helpers that change the selection settle by
// themselves, while drag() and click() leave that to the caller.
class EditToolTest : public viewtest::DocumentViewFixture {
protected:
    void SetUp() override
    {
        DocumentViewFixture::SetUp();
        // A failed ASSERT inside the base SetUp returns from that function and no further. Without
        // this check the code below would go on with a view that was never made.
        if (HasFatalFailure())
            return;
        // The eye is 150 m up and looks almost straight down. It stands one metre south of the
        // target because the up vector is vertical: looking exactly along it would leave the turn
        // of the picture undefined. With it, north is up on screen and east is to the right.
        gc = viewtest::showLevelGround(*view, kX, kY, kvon::ViewPoint({kX, kY - 1, 150}, {kX, kY, 0}, {0, 0, 1}),
                                       kWidth, kHeight);
        ASSERT_NE(gc, nullptr);

        // One settings file for each class that the tests edit through handles. A class without
        // settings, such as Tracks, gets none here, and tests that need something special, like
        // snapping or editing in 3-D, add their own before selecting a feature.
        addSettings(
            "Buildings", R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Building"}}})");
        addSettings(
            "Rails", R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Railway"}}})");
        addSettings("Covers", R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "Coverage"}}})");
        addSettings(
            "Parking", R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "ParkingArea"}}})");
        addSettings(
            "Streets", R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"}}})");
        addSettings(
            "Basins", R"({"Tool": {"GeometryType": "Polygon", "MarkupStyle": {"BaseAssetType": "DrainageBasin"}}})");
        // The fixture keeps its own reference, so a test can read what was told while the
        // application uses the same object.
        prompt = std::make_shared<NotingPrompt>();
        kvon::KvonApplication::Instance()->SetPrompt(prompt);
        // The tool is given the address of the map, not a copy. Settings that a test adds or
        // erases after SetUp therefore take effect, on the condition that the map outlives the
        // tool.
        tool = std::make_unique<kvon::EditTool>(&settings);
        view->GetToolManager()->PushTool(tool.get(), false);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.get());
    }
    void TearDown() override
    {
        // The tool goes first, while the view and the document it works on still exist. The base
        // TearDown comes after it and takes those away.
        edittoolsupport::dropTool(doc, view, tool);
        // The application object is shared by the tests of the process, so the noting prompt is
        // taken off it again. Some tests may end without an application, hence the check for null.
        if (kvon::KvonApplication* a = kvon::KvonApplication::Instance())
            a->SetPrompt(nullptr);
        DocumentViewFixture::TearDown();
    }
    // This holds because prepareDatabase does the same work whichever test is running. A class or
    // row that just one test needs belongs in that test, not in prepareDatabase.
    bool preparesTheSameSampleForEachTest() const override { return true; }
    void prepareDatabase(kvon::Database& db) override
    {
        // The classes have to exist before a settings file or a test names them, so they are added
        // while the sample is prepared. AddClass returns a class number, and a negative one means
        // that the class was not made.
        ASSERT_TRUE(kvon::StandardClasses::AddMissing(db));
        // The sample's buildings keep no roof height: a class of buildings that
        // does.
        ASSERT_GE(db.AddClass(L"Shed", kvon::ClassType_Building,
                      {{kvon::CityObject::_ParentTable(), fdo::DataType_String},
                          {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                          {kvon::Building::_RoofHeight(), fdo::DataType_Double}}),
            0);
        // Roads made from their designs.
        ASSERT_GE(db.AddClass(L"DesignRoad", kvon::ClassType_Road,
                      {{kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                          {kvon::CityObject::_ParentTable(), fdo::DataType_String},
                          {kvon::CityFeature::_ManualStyle(), fdo::DataType_String},
                          {kvon::Road::_Function(), fdo::DataType_String}}),
            0);
        // Parking areas, a site-design class of older models' making.
        ASSERT_GE(kvon::StandardClasses::EnsureClassOfType(db, kvon::ClassType_ParkingArea), 0);
        // Placed models that keep their own offset, turn and scale.
        ASSERT_GE(db.AddClass(L"PlacedTrees", kvon::ClassType_Tree,
                      {{kvon::CityObject::_ParentTable(), fdo::DataType_String},
                          {L"ModelTranslateX", fdo::DataType_Double}, {L"ModelTranslateY", fdo::DataType_Double},
                          {L"ModelRotateX", fdo::DataType_Double}, {L"ModelRotateY", fdo::DataType_Double},
                          {L"ModelRotateZ", fdo::DataType_Double}, {L"ModelScaleX", fdo::DataType_Double},
                          {L"ModelScaleY", fdo::DataType_Double}, {L"ModelScaleZ", fdo::DataType_Double}}),
            0);
        // Tracks that may form transportation units.
        ASSERT_GE(db.AddClass(L"Tracks", kvon::ClassType_Railway,
                      {{kvon::CityObject::_ParentTable(), fdo::DataType_String},
                          {kvon::CityObject::_ParentGuid(), fdo::DataType_String},
                          {kvon::TransportationUnitSupport::_TransportationUnitName(), fdo::DataType_String},
                          {kvon::TransportationUnitSupport::_TransportationUnitIndex(), fdo::DataType_Int64}}),
            0);
    }

    // Writes the JSON to a file in the model's folder, reads it back as draw-tool settings and
    // files them under the class they name. Settings are appended, so a second call for a class
    // adds a choice and does not replace the first. A test that wants its own settings to be the
    // ones used erases the class's entry beforehand.
    void addSettings(const char* name, const QByteArray& json)
    {
        const QString path = modelDir.filePath(QString::fromLatin1(name) + ".json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        bool skip = false;
        std::shared_ptr<kvon::DrawToolSettings> loaded(
            kvon::DrawToolSettings::LoadFromFile(model->Db(), path.toStdWString().c_str(), skip));
        // A failure here ends this helper and not the calling test, which then runs on without the
        // settings. The first message in the output is the one to look at.
        ASSERT_TRUE(loaded);
        settings[uint16_t(loaded->classID())].push_back(loaded);
    }

    // A feature of the class drawn from a markup, as the draw tool makes it
    // (offsets from the scene's centre).
    int64_t drawFeature(const wchar_t* className, std::vector<std::pair<double, double>> points, bool closed)
    {
        kvon::Database* db = model->Db();
        kvon::GeometryBuffer shape(8, kvon::GeometryBuffer::Dim_XYZ, false);
        for (size_t i = 0; i < points.size(); ++i)
            shape.AddPoint(i == 0, kX + points[i].first, kY + points[i].second, 0.0);
        shape.SetGeometryType(closed ? kvon::GeometryBuffer::GT_Polygon : kvon::GeometryBuffer::GT_LineString);
        // Closing repeats the first corner at the end, so a square drawn from four points is
        // stored as five and a triangle as four. Corner numbers in the tests still match the order
        // of the points given, with the copy at the last index.
        if (closed)
            shape.Close();
        kvon::MarkupFeaturizer featurizer(db, nullptr, L"");
        std::vector<kvon::MarkupFeaturizer::SavedMarkup> saved;
        const kvon::ClassID classID = db->GetClassID(className);
        // Two stages: the shape is first saved as a row of the Markup table, then the features are
        // made from that row. The edit tool later loads the markup and changes it together with
        // the feature, which is why several tests compare both tables.
        EXPECT_TRUE(featurizer.GenerateAndSaveMarkup(shape, L"", classID, saved));
        std::vector<int64_t> made;
        EXPECT_TRUE(featurizer.FeaturizeMarkup(saved.front().first, shape.geom_type(), L"", kvon::Dom(), made));
        // The drawing gets an undo step of its own. Tests therefore count the steps after drawing,
        // and an undo of their edit takes back the edit and leaves the feature in place.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
        return made.empty() ? -1 : made.front();
    }
    // A 2-D square of 20 m about the scene's centre, as the sample stores
    // features (no markup).
    int64_t insertFlatSquare(const wchar_t* className)
    {
        // Dim_XY makes the stored shape flat, whatever is passed as z, and no Markup row is
        // written to go with it. The tool has to work from the feature's own geometry and take
        // heights from the ground below it.
        kvon::GeometryBuffer flat(5, kvon::GeometryBuffer::Dim_XY, false);
        flat.SetGeometryType(kvon::GeometryBuffer::GT_Polygon);
        flat.MoveTo(kX - 10, kY - 10, 0);
        flat.LineTo(kX + 10, kY - 10, 0);
        flat.LineTo(kX + 10, kY + 10, 0);
        flat.LineTo(kX - 10, kY + 10, 0);
        flat.Close();
        kvon::CityObject row(model->Db(), model->Db()->GetClassID(className));
        row.setGeometryBuffer(flat);
        const int64_t id = row.insert();
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
        return id;
    }
    void select(const wchar_t* className, std::vector<int64_t> ids)
    {
        std::vector<kvon::ClassFeatureID> features;
        for (int64_t id : ids)
            features.emplace_back(model->Db()->GetClassID(className), id);
        // Replace with an empty list leaves nothing selected, so select() with no ids serves to
        // clear the selection.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, features);
        settle();
    }
    // Commits and gizmo rebuilds are finished later, from the event loop. Steps, stored rows and
    // gizmos are worth reading once this has returned, and a gizmo pointer fetched before it may
    // be stale afterwards.
    void settle() { edittoolsupport::settle(doc, *tool); }
    // Two roads crossing at the origin with their junction, in one undo
    // step; the topology engine stays registered until the test ends.
    void crossingRoads(int64_t& first, int64_t& second)
    {
        // Registered before the roads are drawn and used by the edits that follow. The two tests
        // that call this helper unregister the topology as their last line.
        kvon::RoadTopology::Register();
        kvon::Database* db = model->Db();
        first = drawFeature(L"Road", {{-100, 0}, {100, 0}}, false);
        second = drawFeature(L"Road", {{0, -100}, {0, 100}}, false);
        const auto updater = kvon::ITopologyUpdater::Create(db, kvon::BBox2d());
        ASSERT_TRUE(updater);
        // Just the second road is handed to the updater, and the crossing with the first is found
        // from it. Both roads must have been saved before this point for that to work.
        updater->addFeature(kvon::ClassFeatureID(db->GetClassID(L"Road"), second));
        updater->update();
        // The junction is closed off as a step before the test begins its edit. Undoing that edit
        // then brings the junction back to the origin and does not remove it.
        doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    }
    // The x of the first junction's centre from the model's origin.
    double junctionCentreX() const
    {
        kvon::Database* db = model->Db();
        const std::vector<kvon::ClassID> classes = db->GetClassIDs(kvon::ClassType_Intersection);
        // With no intersection class the table is opened for class -1, and the next condition
        // catches that before the table is queried. The result is then NAN, as it is when there is
        // no junction row. Every comparison with NAN is false, so an EXPECT_NEAR on it fails and
        // cannot pass by accident.
        kvon::DatabaseTable table(db, classes.empty() ? -1 : classes.front());
        if (classes.empty() || !table.querySequential() || !table.readNext())
            return NAN;
        // The centre lies in a JSON record kept as text in one column. Its first number is the
        // world x, from which the scene's centre is taken off, so 12 means 12 m east of the
        // middle.
        const QJsonObject record = QJsonDocument::fromJson(
            QString::fromStdWString(table.get(L"JunctionData").AsString()).toUtf8()).object();
        return record.value("centre").toArray().at(0).toDouble() - kX;
    }
    // Null when there is no edit gizmo or when it is of another kind. Fetch it again after each
    // settle(), because a rebuild makes a new gizmo object even where the handles are carried
    // over.
    kvon::FeatureEditGizmo* editGizmo() { return dynamic_cast<kvon::FeatureEditGizmo*>(tool->FindEditGizmo()); }

    // Reads the geometry afresh from the database in world coordinates. The result is empty when
    // the row or its geometry is not there, so the tests assert the size before they index into
    // it.
    std::vector<Vec3d> stored(const wchar_t* className, int64_t id) const
    {
        kvon::DatabaseTable table(model->Db(), className);
        kvon::GeometryBuffer geometry;
        std::vector<Vec3d> points;
        if (table.queryID(id) && table.getGeometryBuffer(geometry))
            for (size_t i = 0; i < geometry.point_count(); ++i)
                points.push_back(geometry.GetPoint(i));
        return points;
    }
    // Where a point of the scene appears on the canvas, by the same camera that the tool picks
    // with. The height counts: a handle drawn on raised ground is found at the pixel of that
    // height, not at the one for z = 0.
    QPointF pixel(double x, double y, double z = 0.0) const
    {
        const Vec3d screen = gc->camera()->world2Screen(Vec3d(kX + x, kY + y, z), kWidth, kHeight);
        return QPointF(screen.x, screen.y);
    }
    void mouse(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The events carry what Qt itself would report. A move names no button as its cause but
        // lists the left one as held, and a release names the left button and no longer lists it
        // as held. The tool's handlers are called directly, so the view's own event handling is
        // not involved.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, at, button, type == QEvent::MouseMove ? held : held, modifiers);
        if (type == QEvent::MouseButtonPress)
            tool->OnMouseButtonDown(&event);
        else if (type == QEvent::MouseButtonRelease)
            tool->OnMouseButtonUp(&event);
        else
            tool->OnMousePosition(&event);
    }
    // A press, a move to the halfway point, a move to the end and, if wanted, the release. With
    // release set to false the drag stays open, so a test can look at the labels or press Escape
    // in the middle. It must then send the release itself, or the next gesture starts with the
    // button still down.
    void drag(const QPointF& from, const QPointF& to, bool release = true)
    {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        if (release)
            mouse(QEvent::MouseButtonRelease, to);
    }
    void click(const QPointF& at, Qt::KeyboardModifiers modifiers)
    {
        mouse(QEvent::MouseButtonPress, at, modifiers);
        mouse(QEvent::MouseButtonRelease, at, modifiers);
    }
    size_t checkpoints(const char* text) const
    {
        size_t n = 0;
        for (const auto& checkpoint : doc->checkpoints)
            n += checkpoint.text == QLatin1String(text);
        return n;
    }
    // The document may have nothing to undo and return null, which reads as an empty text here.
    QString undoText() const { return QString::fromUtf8(doc->UndoMessage() ? doc->UndoMessage() : ""); }
    // A right click (the release opens the tool's menu) and the entry of that
    // object name chosen; false when the menu did not offer it.
    bool chooseFromMenu(const char* objectName)
    {
        bool chosen = false;
        // The timer is set before the click because the menu runs its own event loop inside
        // OnMouseButtonUp, which does not return until the menu has closed. The lambda fires in
        // that inner loop, finds the open popup and works it. Set after the click, it would come
        // too late.
        QTimer::singleShot(0, [&chosen, objectName] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    if (action->objectName() == QLatin1String(objectName) && action->isEnabled()) {
                        chosen = true;
                        // The menu is closed before the entry is triggered, and the lambda returns
                        // right after. Whatever the entry sets off does not run under an open
                        // popup, and the loop does not go on over the menu's actions afterwards.
                        menu->close();
                        action->trigger();
                        return;
                    }
                // Reached when the entry is not there or is disabled. The menu must be closed all
                // the same, or OnMouseButtonUp would not return and the test would hang.
                menu->close();
            }
        });
        // The click is near the corner of the view, away from the features around its middle. The
        // menu that opens belongs to the selection and not to something under the cursor.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        tool->OnMouseButtonDown(&press);
        tool->OnMouseButtonUp(&release);
        settle();
        return chosen;
    }

    // Borrowed from the view, which owns it. It is set in SetUp and not to be used once the view
    // has gone.
    kvon::BrivoGraphicsContext* gc = nullptr;
    // Declared before the tool on purpose. Members are destroyed in reverse order, so the map is
    // still there when the tool that holds its address goes.
    kvon::EditTool::SettingsByClass settings;
    std::unique_ptr<kvon::EditTool> tool;
    std::shared_ptr<NotingPrompt> prompt;
};

} // namespace edittooltest

using edittooltest::EditToolTest;
using edittooltest::kX;
using edittooltest::kY;

TEST_F(EditToolTest, TheSelectedFeatureGetsHandlesOnItsVerticesFromThePlainHandler)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    const int64_t rail = drawFeature(L"Railway", {{-40, 30}, {-20, 30}, {0, 30}, {20, 30}, {40, 30}}, false);

    struct Case {
        const wchar_t* className;
        int64_t id;
        size_t handles;
    } cases[] = {{L"Building", building, 4u}, {L"Railway", rail, 5u}}; // a ring's closing copy has none
    // A polygon of four corners gives four handles and a line of five points gives five. Were the
    // closing copy given a handle as well, the building would show five, two of them on the same
    // corner.
    for (const Case& c : cases) {
        select(c.className, {c.id});
        kvon::FeatureEditGizmo* gizmo = editGizmo();
        ASSERT_NE(gizmo, nullptr) << QString::fromWCharArray(c.className).toStdString();
        EXPECT_EQ(gizmo->vertexHandles().size(), c.handles);
        EXPECT_EQ(tool->GetEditGizmoFeatureID(), c.id);
        EXPECT_NE(gizmo->polylineGizmo(), nullptr);
    }
    // Classes without a creator share the plain handler.
    const kvon::ClassType buildingType = model->Db()->GetClassType(model->Db()->GetClassID(L"Building"));
    const kvon::ClassType railType = model->Db()->GetClassType(model->Db()->GetClassID(L"Railway"));
    // The two types differ, yet both lookups must return the same handler object. This compares
    // addresses, so two equal handlers made separately would fail.
    EXPECT_EQ(tool->getEditToolHandler(buildingType), tool->getEditToolHandler(railType));
    EXPECT_FALSE(tool->getEditToolHandler(buildingType)
                     ->skipBboxGizmo(const_cast<std::vector<kvon::ClassFeatureID>&>(tool->selectedIds())));
    const auto& featurizer = tool->getEditToolHandler(buildingType)->getFeaturizer();
    // Asking twice must give the same featurizer, which shows that the handler makes it once and
    // keeps it.
    EXPECT_EQ(featurizer.get(), tool->getEditToolHandler(buildingType)->getFeaturizer().get());

    // Two features: no per-feature gizmo.
    doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Add, model->Db()->GetClassID(L"Building"), building);
    // The railway was left selected by the loop above, and the building has been added to it, so
    // two features are selected now. The tool keeps both ids but offers no vertex handles, as
    // these belong to a single feature.
    settle();
    EXPECT_EQ(tool->FindEditGizmo(), nullptr);
    EXPECT_EQ(tool->selectedIds().size(), 2u);

    // With updates disabled a selection change leaves the gizmos; the
    // document's UpdateGizmos builds them again.
    select(L"Building", {building});
    ASSERT_NE(editGizmo(), nullptr);
    doc->SignalDisableUpdateGizmos();
    select(L"Railway", {rail});
    ASSERT_NE(editGizmo(), nullptr);
    // The selection is already the railway, but the gizmo still belongs to the building. This is
    // the state that listeners see while updates are suspended, so code running then must not
    // assume that gizmo and selection agree.
    EXPECT_EQ(tool->GetEditGizmoFeatureID(), building);
    doc->SignalUpdateGizmos();
    settle();
    EXPECT_EQ(tool->GetEditGizmoFeatureID(), rail);

    // An empty selection leaves no gizmo.
    doc->GetSelectionSet()->clear();
    settle();
    EXPECT_TRUE(tool->AllGizmos().empty());
}

TEST_F(EditToolTest, EveryCommitFormMakesOneNamedStepAndSignalsOnTheMainThreadOnce)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    select(L"Building", {building});
    const short classID = short(model->Db()->GetClassID(L"Building"));
    std::vector<QString> heard;
    bool offMain = false;
    const auto note = [&](const QString& what) {
        // The handlers are connected without a receiver object, so Qt runs them directly on
        // whichever thread emits the signal. That makes the current thread here the emitting one.
        // The flag stays raised once it is set, so a single signal from a worker is enough to fail
        // the check at the end.
        offMain = offMain || QThread::currentThread() != QCoreApplication::instance()->thread();
        heard.push_back(what);
    };
    QObject::connect(doc, &kvon::KvonDocument::DisableUpdateGizmos, [&] { note("disable"); });
    QObject::connect(
        doc, &kvon::KvonDocument::FeaturesChanged, [&](int id) { note("features " + QString::number(id)); });
    QObject::connect(
        doc, &kvon::KvonDocument::FeatureChanged, [&](int, int64_t id) { note("feature " + QString::number(id)); });
    QObject::connect(doc, &kvon::KvonDocument::UpdateGizmos, [&] { note("update"); });
    QSignalSpy rebuilt(doc->GetInteractionContext(), &kvon::AppLayer::InteractionContext::gizmosUpdated);

    // The box is given around zero, while the region map below is in world coordinates around kX
    // and kY. The forms take one or the other, so the two are not interchangeable.
    const kvon::BBox2d box(kvon::Vec2d(-5, -5), kvon::Vec2d(5, 5));
    kvon::EditTool::RegionMap regions;
    regions[classID].push_back(kvon::BBox2d(kvon::Vec2d(kX - 5, kY - 5), kvon::Vec2d(kX + 5, kY + 5)));
    const QString byClass = "features " + QString::number(classID);
    const QString byFeature = "feature " + QString::number(building);
    // The five overloads under one set of expectations. Forms A to C name whole classes and must
    // be heard as FeaturesChanged with the class, while D and E name one feature and must be heard
    // as FeatureChanged with its id. An overload added to the tool belongs in this table.
    struct Form {
        const char* name;
        std::function<void(const QString&)> commit;
        QString signal;
    } forms[] = {
        {"A", [&](const QString& n) { tool->CommitAndRegen(n, regions, false, false, kvon::ClassFeatureID()); },
            byClass},
        {"B", [&](const QString& n) { tool->CommitAndRegen(n, std::set<short>{classID}, box, kvon::ClassFeatureID()); },
            byClass},
        {"C",
            [&](const QString& n) {
                tool->CommitAndRegen(n, std::set<short>{classID}, regions, true, kvon::ClassFeatureID());
            },
            byClass},
        {"D", [&](const QString& n) { tool->CommitAndRegen(n, classID, building, box); }, byFeature},
        {"E", [&](const QString& n) { tool->CommitAndRegen(n, classID, building, regions, false); }, byFeature},
    };
    int changes = 0;
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // A change for the step to hold.
        kvon::Building row(model->Db(), classID);
        ASSERT_TRUE(row.queryID(building));
        kvon::GeometryBuffer shape;
        ASSERT_TRUE(row.getGeometryBuffer(shape));
        // The shift grows with each form and adds to the last one, so the corner goes from x 10 to
        // 11, 13, 16, 20 and 25. Each commit thus has a real change to hold and is not dropped as
        // empty.
        shape.SetPoint(2, shape.GetPoint(2) + Vec3d(++changes, 0, 0));
        row.setGeometryBuffer(shape);
        ASSERT_TRUE(row.update());
        // Cleared after the row has been changed and just before the commit, so what is counted
        // below comes from the commit alone.
        heard.clear();
        rebuilt.clear();
        const size_t before = doc->checkpoints.size();
        const QString name = QStringLiteral("Edit density ") + form.name;
        form.commit(name);
        if (std::string(form.name) != "C") { // the synchronous form has built them again already
            EXPECT_TRUE(tool->FindEditGizmo() == nullptr) << "the gizmos are retired at once";
        }
        settle();
        ASSERT_EQ(doc->checkpoints.size(), before + 1);
        EXPECT_EQ(doc->checkpoints.back().text, name);
        EXPECT_EQ(undoText(), name);
        // The order is the point. Gizmos are suspended before the listeners hear of the change, so
        // the change itself does not rebuild them, and the closing update then rebuilds them once.
        // With the first two swapped, the change signal would find updates still enabled.
        EXPECT_EQ(heard, (std::vector<QString>{"disable", form.signal, "update"}));
        EXPECT_EQ(rebuilt.count(), 1) << "the gizmos are built once per commit";
        EXPECT_NE(editGizmo(), nullptr);
    }
    EXPECT_FALSE(offMain) << "the change signals reach listeners on the main thread";

    // A leader is selected after the commit, from the event loop, once the
    // commit's tiles are taken: the redrawn feature shows before its gizmo.
    const int64_t other = drawFeature(L"Building", {{30, 30}, {40, 30}, {40, 40}}, true);
    tool->CommitAndRegen(
        QStringLiteral("New feature"), std::set<short>{classID}, box, kvon::ClassFeatureID(classID, other));
    QElapsedTimer waited;
    waited.start();
    // The leader waits for the tiles to arrive, and how many passes of the event loop that takes
    // is not fixed. The loop therefore settles again and again until the selection shows up, and
    // gives up after five seconds so that a failure ends the test.
    while (!doc->GetSelectionSet()->queryContainsOnly(classID, other) && waited.elapsed() < 5000)
        settle();
    EXPECT_TRUE(doc->GetSelectionSet()->queryContainsOnly(classID, other));
    EXPECT_EQ(gc->pendingTileMeshes(), 0) << "selected once the commit's tiles are in";
    settle();
    EXPECT_NE(editGizmo(), nullptr);

    // A press in the view before then selects it at once, ahead of the press.
    select(L"Building", {building});
    tool->CommitAndRegen(
        QStringLiteral("Edit density"), std::set<short>{classID}, box, kvon::ClassFeatureID(classID, other));
    // No settle() comes between the commit and this press. The selection seen on the next line can
    // therefore come from the press alone, which must complete the waiting selection before it
    // deals with the click.
    mouse(QEvent::MouseButtonPress, QPointF(5, 5));
    EXPECT_TRUE(doc->GetSelectionSet()->queryContainsOnly(classID, other));
    mouse(QEvent::MouseButtonRelease, QPointF(5, 5));
    settle();
}

TEST_F(EditToolTest, DraggingAHandleWritesTheVertexWithOneStepAndSmallOrCancelledDragsWriteNothing)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    select(L"Building", {building});
    ASSERT_NE(editGizmo(), nullptr);
    const size_t steps = doc->checkpoints.size();
    const std::vector<Vec3d> original = stored(L"Building", building);
    ASSERT_EQ(original.size(), 5u);

    // 3 pixels count as a click, not a drag.
    drag(pixel(-10, -10), pixel(-10, -10) + QPointF(2, 1));
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps);
    EXPECT_EQ(stored(L"Building", building), original);

    // Escape during a drag: nothing is written, the handles show the model again.
    drag(pixel(-10, -10), pixel(-20, -20), false);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Escape must be taken by the tool while the drag is on. The release that follows still
    // arrives, as it would from a real mouse, and must not write the vertex after all.
    EXPECT_TRUE(tool->OnKeyDown(&escape));
    mouse(QEvent::MouseButtonRelease, pixel(-20, -20));
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps);
    EXPECT_EQ(stored(L"Building", building), original);
    ASSERT_NE(editGizmo(), nullptr);
    // The gizmo keeps its geometry in the tool's local frame. Adding the world position of that
    // frame's origin to a local x gives the world x, which works because the frame is shifted and
    // not turned against the world.
    EXPECT_NEAR(
        editGizmo()->geometry()->GetPoint(0).x + tool->localEditCS()->local2WorldPoint(Vec3d()).x, kX - 10, 1e-6);

    // The first vertex of the ring moves its closing copy too.
    drag(pixel(-10, -10), pixel(-20, -15));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit feature"));
    const std::vector<Vec3d> moved = stored(L"Building", building);
    ASSERT_EQ(moved.size(), 5u);
    // The tolerances differ for a reason. A dragged corner lands where the mouse's pixel falls on
    // the ground, so half a metre is allowed. The closing copy must equal the first corner to 1e-9
    // because it is written from the same value, and the untouched corner must be exactly as
    // before.
    EXPECT_NEAR(moved[0].x, kX - 20, 0.5);
    EXPECT_NEAR(moved[0].y, kY - 15, 0.5);
    EXPECT_NEAR(moved[4].x, moved[0].x, 1e-9);
    EXPECT_NEAR(moved[4].y, moved[0].y, 1e-9);
    EXPECT_EQ(moved[2], original[2]);
    // The markup holds the same shape, and undo takes the step back.
    ASSERT_NE(editGizmo(), nullptr) << "the commit built the gizmos again";
    // A single undo must bring back the whole ring, both the dragged corner and its closing copy.
    doc->UndoSomething();
    EXPECT_EQ(stored(L"Building", building), original);
}

// A dragged vertex is caught by the class's snap rules on other features,
// not on the stored shape of the feature it belongs to; Control drags free.
TEST_F(EditToolTest, ADraggedVertexSnapsToAnotherRoadButNotToItsOwnShapeUnlessControlIsHeld)
{
    const kvon::ClassID roads = model->Db()->GetClassID(L"Road");
    // SetUp has already loaded settings for roads, and addSettings would put the new ones after
    // them. Erasing the entry leaves the snapping settings as the single choice, which the size
    // check below confirms.
    settings.erase(uint16_t(roads));
    addSettings("SnappingStreets", R"({"Tool": {"GeometryType": "LineString",
        "MarkupStyle": {"BaseAssetType": "Road"},
        "Snaps": [{"TargetClass": "Road", "Distance": 5.0, "Type": 6}]}})");
    ASSERT_EQ(settings[uint16_t(roads)].size(), 1u);
    drawFeature(L"Road", {{0, -40}, {0, 40}}, false);
    const int64_t street = drawFeature(L"Road", {{10, -20}, {30, -20}}, false);
    // Like drag(), but with the modifier held in all four events. The street is selected again
    // each time, so that the handle pressed belongs to the gizmo of the street as it is stored
    // now.
    const auto dragVertex = [&](const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers) {
        select(L"Road", {street});
        ASSERT_NE(editGizmo(), nullptr);
        mouse(QEvent::MouseButtonPress, from, modifiers);
        mouse(QEvent::MouseMove, (from + to) / 2, modifiers);
        mouse(QEvent::MouseMove, to, modifiers);
        mouse(QEvent::MouseButtonRelease, to, modifiers);
        settle();
    };

    struct Case {
        const char* name;
        int vertex;
        std::pair<double, double> to;
        Qt::KeyboardModifiers modifiers;
        std::pair<double, double> stored; // where the vertex ends, within 0.3 m
    };
    // Each case starts from what the last one stored. (2, 5) is 2 m from the road at x = 0, within
    // the 5 m of the rule, and lands at (0, 5). (-2, 12) is as near but stays, as Control is held.
    // By then the street runs from (-2, 12) to (30, -20), and (25, -18) lies about 2.1 m from that
    // line. It is within reach as well, and staying put shows that the own shape is left out.
    for (const Case& c : {Case{"onto the other road's edge", 0, {2, 5}, Qt::NoModifier, {0, 5}},
                          Case{"Control drags free", 0, {-2, 12}, Qt::ControlModifier, {-2, 12}},
                          Case{"its own old line does not catch it", 1, {25, -18}, Qt::NoModifier, {25, -18}}}) {
        SCOPED_TRACE(c.name);
        // Read from the model and not written out in the table, because the case before has moved
        // the first vertex and the press must hit the handle where it is now.
        const Vec3d from = stored(L"Road", street)[size_t(c.vertex)];
        dragVertex(pixel(from.x - kX, from.y - kY), pixel(c.to.first, c.to.second), c.modifiers);
        const std::vector<Vec3d> now = stored(L"Road", street);
        ASSERT_EQ(now.size(), 2u);
        EXPECT_NEAR(now[size_t(c.vertex)].x, kX + c.stored.first, 0.3);
        EXPECT_NEAR(now[size_t(c.vertex)].y, kY + c.stored.second, 0.3);
    }
}

// While a vertex is dragged the segments meeting there and the turn at it
// are labelled, read from the shipped section switches and label styles;
// with labels off, nothing is labelled.
TEST_F(EditToolTest, DraggingAVertexLabelsItsSegmentsAndTurnWhileLabelsAreShown)
{
    kvon::KvonApplication* app = kvon::KvonApplication::Instance();
    // The resource folder and the navigation flags belong to the application, which outlives this
    // test. Both are kept here and put back on the last lines, so tests that run later see what
    // they expect.
    const QString resources = app->GetResourceDataPath();
    ASSERT_TRUE(app->SetResourceDataPath(QStringLiteral(ORIV_SHIPPED_RESOURCES)));
    const int flags = app->NavigationFlags();
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);

    // Collects the texts drawn at the moment, by way of the gizmo, its property manager, the
    // annotation handler and that handler's drawing interface. A link that is absent anywhere
    // gives an empty list, the same as no labels. The manager is therefore asserted separately
    // below, so that an empty list means what it should.
    const auto labels = [&]() {
        std::vector<std::wstring> texts;
        kvon::FeatureEditGizmo* gizmo = editGizmo();
        auto* manager = gizmo ? gizmo->propertyUiManager() : nullptr;
        const auto handler = manager ? std::dynamic_pointer_cast<kvon::DesignGeometry::AnnotationUiHandler>(
                                           manager->handler(kvon::DesignGeometry::HT_Annotation))
                                     : nullptr;
        if (kvon::AnnoAPI* api = handler ? handler->annoApi() : nullptr)
            texts = api->shownContents();
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    // The number behind the nth text that begins with the prefix, so L=22.36 gives 22.36. The
    // count goes down on matching texts alone, because the comparison before it stops the
    // evaluation for the others. With too few matches the result is -1, which is far from the
    // lengths and turns expected.
    const auto value = [](const std::vector<std::wstring>& texts, const std::wstring& prefix, size_t nth) {
        for (const std::wstring& t : texts)
            if (t.rfind(prefix, 0) == 0 && nth-- == 0)
                return std::stod(t.substr(prefix.size()));
        return -1.0;
    };

    // The first case, traced: the corner goes to (-20, -10), between (-10, 10) and (10, -10). The
    // segments measure sqrt(10² + 20²) = 22.36 and 30. The way in points along (-10, -20) and the
    // way out along (30, 0), which are 116.57 degrees apart. That is the turn from one direction
    // to the next, not the angle inside the ring.
    struct Case {
        const char* name;
        bool shown;
        bool commit; // released (written), else taken back with Escape
        std::pair<double, double> from, to;
        std::vector<double> lengths; // sorted
        double turn;
    };
    // The ring's first vertex joins its first and last segments; a middle
    // vertex the two around it. (The first case writes nothing, so the
    // second starts from the drawn square.)
    const Case cases[] = {
        {"first vertex of the ring", true, false, {-10, -10}, {-20, -10}, {22.36, 30.0}, 116.57},
        {"second vertex", true, true, {10, -10}, {15, -15}, {25.50, 25.50}, 112.62},
        {"labels off", false, false, {10, 10}, {20, 20}, {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->SetNavigationFlags(c.shown ? (flags | kvon::KvonApplication::NavShowStatisticsInEditMode)
                                        : (flags & ~kvon::KvonApplication::NavShowStatisticsInEditMode));
        select(L"Building", {building});
        ASSERT_NE(editGizmo(), nullptr);
        ASSERT_NE(editGizmo()->propertyUiManager(), nullptr);
        EXPECT_TRUE(labels().empty()) << "nothing is labelled before a drag";
        drag(pixel(c.from.first, c.from.second), pixel(c.to.first, c.to.second), false);
        // A frame is run by hand, so that the labels are brought up to the last mouse move before
        // they are read.
        tool->animate(0.0);
        const std::vector<std::wstring> shown = labels();
        if (!c.shown) {
            EXPECT_TRUE(shown.empty());
        } else {
            // Three labels: the lengths of the two segments that meet at the vertex, and the turn
            // there. The texts are sorted, so the shorter length comes first, as both have two
            // digits before the point.
            ASSERT_EQ(shown.size(), 3u);
            for (size_t i = 0; i < c.lengths.size(); ++i)
                EXPECT_NEAR(value(shown, L"L=", i), c.lengths[i], 0.6) << i;
            EXPECT_NEAR(value(shown, L"A=", 0), c.turn, 1.5);
        }
        if (!c.commit) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            EXPECT_TRUE(tool->OnKeyDown(&escape));
        }
        // Sent in both cases. It commits the drag when Escape was not pressed, and otherwise just
        // lets go of the button, so the next case starts with a clean gesture.
        mouse(QEvent::MouseButtonRelease, pixel(c.to.first, c.to.second));
        settle();
        EXPECT_TRUE(labels().empty()) << "the labels go with the drag";
    }
    app->SetNavigationFlags(flags);
    app->SetResourceDataPath(resources);
}

TEST_F(EditToolTest, TheHandlesAndOutlineOfAFlatBuildingSitOnTheTerrainItIsDrawnOn)
{
    // Raised ground, and a 2-D building as the sample stores them (no markup).
    constexpr double ground = 37.0;
    // Two triangles that form a level square of 400 m at height 37. The height differs clearly
    // from zero, so a handle left at the stored height or on the fixture's own level ground would
    // be noticed.
    auto mesh = std::make_shared<kvon::SceneMesh>();
    mesh->addFeature(kvon::ObjectInfo(1, 1),
        {{kX - 200, kY - 200, ground}, {kX + 200, kY - 200, ground}, {kX + 200, kY + 200, ground},
            {kX - 200, kY + 200, ground}},
        {0, 1, 2, 0, 2, 3}, kvon::Color(90, 140, 60));
    gc->renderList()->setTile(1, kvon::TileCoords(0, 0, 0), {mesh}, true);
    const int64_t building = insertFlatSquare(L"Building");
    ASSERT_GT(building, 0);

    // Run after the selection and again after the drag, with the gizmo fetched inside, since the
    // commit has replaced it by then. Handles and outline are checked apart because each has its
    // own geometry, and one could be lifted to the ground without the other.
    const auto onGround = [&](const char* when) {
        SCOPED_TRACE(when);
        kvon::FeatureEditGizmo* gizmo = editGizmo();
        ASSERT_NE(gizmo, nullptr);
        ASSERT_EQ(gizmo->vertexHandles().size(), 4u);
        for (const auto& handle : gizmo->vertexHandles()) {
            ASSERT_TRUE(handle->valid());
            // Handle positions are local and in single precision. They are taken to world
            // coordinates before the height is compared, and the tolerance of a millimetre leaves
            // room for the rounding.
            EXPECT_NEAR(tool->localEdit2World_D(Vec3d(handle->Position())).z, ground, 1e-3);
        }
        ASSERT_NE(gizmo->polylineGizmo(), nullptr);
        const kvon::GeometryBuffer& outline = gizmo->polylineGizmo()->geometry();
        ASSERT_EQ(outline.point_count(), 5u);
        for (size_t i = 0; i < outline.point_count(); ++i)
            EXPECT_NEAR(tool->localEdit2World_D(outline.GetPoint(i)).z, ground, 1e-3) << i;
    };
    select(L"Building", {building});
    onGround("selected");

    // A drag from the handle as drawn moves that corner; the building stays 2-D.
    const size_t steps = doc->checkpoints.size();
    // Both ends carry the height of the ground, because the handle is drawn there. The pixel for
    // height 0 would be that of another point, and the press would miss.
    drag(pixel(10, 10, ground), pixel(15, 12, ground));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    const std::vector<Vec3d> moved = stored(L"Building", building);
    ASSERT_EQ(moved.size(), 5u);
    EXPECT_NEAR(moved[2].x, kX + 15, 0.5);
    EXPECT_NEAR(moved[2].y, kY + 12, 0.5);
    onGround("after the drag");
}

TEST_F(EditToolTest, TheConeOfAFlatFeaturesHandleDragsItsVertexUpAndDown)
{
    // A view from the side, and a 2-D shed of a class edited in 3-D: the
    // press on a cone lifts the geometry, and the drag stays on the cone.
    gc->setViewPoint(kvon::ViewPoint({kX, kY - 100, 60}, {kX, kY, 0}, {0, 0, 1}));
    addSettings("Sheds", R"({"Tool": {"GeometryType": "Polygon", "AllowEdit3d": true,
        "MarkupStyle": {"BaseAssetType": "Shed"}}})");
    const int64_t shed = insertFlatSquare(L"Shed");
    ASSERT_GT(shed, 0);
    select(L"Shed", {shed});
    kvon::FeatureEditGizmo* gizmo = editGizmo();
    ASSERT_NE(gizmo, nullptr);
    ASSERT_EQ(gizmo->vertexHandles().size(), 4u);
    // The reference reaches into the gizmo and is used just to find the place of the press. The
    // commit after the drag builds the gizmos anew, so it is not touched after that.
    const kvon::VertexHandleGizmo& handle = *gizmo->vertexHandles().front();
    ASSERT_TRUE(handle.withCone());
    ASSERT_TRUE(handle.valid());
    const kvon::Vec3f p = handle.Position();
    // A point inside the cone above the handle: up from the vertex by the offset at which the cone
    // starts, and then by 1.3 times the handle's own height. Taking both from the handle keeps the
    // press on the cone if the sizes change.
    const Vec3d cone = handle.local2Screen(kvon::Vec3f(p.x, p.y, p.z + handle.OffsetZ() + 1.3f * handle.Size().z));
    const QPointF from(cone.x, cone.y);

    const size_t steps = doc->checkpoints.size();
    // Screen y grows downwards, so taking 40 from it drags upwards.
    drag(from, from - QPointF(0, 40));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    const std::vector<Vec3d> moved = stored(L"Shed", shed);
    ASSERT_EQ(moved.size(), 5u);
    // The cone moves its vertex along the vertical alone. The place is held to a millimetre
    // although the mouse was moved by whole pixels, while for the height it is enough that it
    // clearly rises.
    EXPECT_NEAR(moved[0].x, kX - 10, 1e-3) << "the vertex keeps its place";
    EXPECT_NEAR(moved[0].y, kY - 10, 1e-3);
    EXPECT_GT(moved[0].z, 2.0) << "and goes up";
    EXPECT_NEAR(moved[2].z, 0.0, 1e-3) << "the other corners stay on the ground";
}

// The handles of a drainage pipeline show its slope, read from the model's
// pipeline (20 m falling from 100.0 to 99.8: 1 %).
TEST_F(EditToolTest, APipelinesEndHandlesShowItsSlope)
{
    const kvon::ClassID pipes = model->Db()->GetClassID(L"Pipeline");
    ASSERT_GE(pipes, 0);
    ASSERT_EQ(model->Db()->GetClassType(pipes), kvon::ClassType_Pipeline);
    kvon::GeometryBuffer line(2, kvon::GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.MoveTo(kX - 10, kY, 100.0);
    line.LineTo(kX + 10, kY, 99.8);
    kvon::CityObject row(model->Db(), pipes);
    row.setGeometryBuffer(line);
    const int64_t pipe = row.insert();
    ASSERT_GT(pipe, 0);
    ASSERT_TRUE(model->Db()->FlushUndoStack());

    addSettings("Pipes", R"({"Tool": {"GeometryType": "LineString", "AllowEdit3d": true,
        "MarkupStyle": {"BaseAssetType": "Pipeline"}}})");
    select(L"Pipeline", {pipe});
    kvon::FeatureEditGizmo* gizmo = editGizmo();
    ASSERT_NE(gizmo, nullptr);
    ASSERT_EQ(gizmo->vertexHandles().size(), 2u);
    auto* handle = dynamic_cast<kvon::SlopeVertexHandleGizmo*>(gizmo->vertexHandles().back().get());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->featureId(), pipe);
    // The slope field is looked for after the handle is selected, since it is the selected handle
    // that shows it.
    handle->SetSelected(true);
    ASSERT_NE(handle->slopeEdit(), nullptr);
    // The value is a fraction and not a percentage: a fall of 0.2 m over 20 m is 0.01.
    EXPECT_NEAR(handle->slopeEdit()->getValue(), 0.01, 1e-9) << "the pipeline's own slope";
    handle->SetSelected(false);
}

TEST_F(EditToolTest, TwoQuickGesturesMakeTwoStepsInTheirOrder)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    select(L"Building", {building});
    const size_t steps = doc->checkpoints.size();
    // Two edits back to back, the second before the first's commit could finish.
    for (double shift : {3.0, 6.0}) {
        kvon::MarkupInfo markup;
        kvon::ObjectInfo feature(model->Db()->GetClassID(L"Building"), building);
        // No settle() comes between the rounds. The second round must already load the shape that
        // the first one wrote, although that commit may still be under way. The corner thus goes
        // from 10 to 13 and on to 19. Had the second read the old shape, it would end at 16.
        ASSERT_TRUE(tool->InitializeMarkup(markup, feature));
        Vec3d p = markup.geometry->GetPoint(2);
        p.x += shift;
        markup.geometry->SetPoint(2, p);
        kvon::BBox2d out;
        std::set<short> classes;
        tool->UpdateMarkup(markup, feature, nullptr, kvon::BBox2d(), out, classes);
    }
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 2);
    EXPECT_EQ(checkpoints("Edit feature"), 2u);
    EXPECT_NEAR(stored(L"Building", building)[2].x, kX + 19, 1e-6);
    // The first undo takes off the 6 m of the second gesture and the next one the 3 m of the
    // first. Were the two merged into one step, the first undo would already land at 10.
    doc->UndoSomething();
    EXPECT_NEAR(stored(L"Building", building)[2].x, kX + 13, 1e-6) << "each gesture is its own step";
    doc->UndoSomething();
    EXPECT_NEAR(stored(L"Building", building)[2].x, kX + 10, 1e-6);
}

namespace {
// The storage design, noting which basins' markups it was asked to follow.
class NotingStorageDesign : public kvon::ModelCore::ModelStorage::IStorageDesignServices {
public:
    // One entry for each call: the id of the markup and whether the basin is to be treated as
    // bioretention. Both overrides return no features, so the test looks at what the service is
    // asked and not at what it makes.
    std::vector<std::pair<int64_t, bool>> updated;
    std::vector<int64_t> featurizeMarkup(kvon::Database*, int64_t, bool) override { return {}; }
    std::vector<int64_t> updateMarkupFeatures(kvon::Database*, int64_t markupID, bool bioretention) override
    {
        updated.emplace_back(markupID, bioretention);
        return {};
    }
};
} // namespace

TEST_F(EditToolTest, AReshapedBasinIsRewrittenByTheStorageDesignInOneStep)
{
    const auto storage = std::make_shared<NotingStorageDesign>();
    kvon::DynamicServiceManager::instance().registerService(
        storage, typeid(kvon::ModelCore::ModelStorage::IStorageDesignServices));
    const int64_t basin = drawFeature(L"DrainageBasin", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    for (const int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        kvon::CityObject row(model->Db(), model->Db()->GetClassID(L"DrainageBasin"));
        ASSERT_TRUE(row.queryID(basin));
        // The kind is what the tool passes on as the bioretention flag: 0 must arrive as false and
        // 1 as true. The row is changed in the database before the markup is loaded, so the edit
        // sees the new value.
        row.set(kvon::WatershedColumns::_BasinKind(), int64_t(kind));
        ASSERT_TRUE(row.update());
        kvon::MarkupInfo markup;
        kvon::ObjectInfo feature(model->Db()->GetClassID(L"DrainageBasin"), basin);
        ASSERT_TRUE(tool->InitializeMarkup(markup, feature));
        markup.geometry->SetPoint(2, markup.geometry->GetPoint(2) + Vec3d(4, 0, 0));
        const size_t steps = doc->checkpoints.size();
        kvon::BBox2d out;
        std::set<short> classes;
        tool->UpdateMarkup(markup, feature, nullptr, kvon::BBox2d(), out, classes);
        settle();
        EXPECT_EQ(doc->checkpoints.size(), steps + 1);
        // One call for each round, so one entry after the first and two after the second. A tool
        // that told the service twice about one edit would fail here.
        ASSERT_EQ(storage->updated.size(), size_t(kind + 1));
        EXPECT_EQ(storage->updated.back(), std::make_pair(markup.classFeatureID.featureID, kind == 1));
        // Each round loads the shape left by the last and moves the corner another 4 m, so x is 14
        // after the first and 18 after the second.
        EXPECT_NEAR(stored(L"Markup", markup.classFeatureID.featureID)[2].x, kX + 10 + 4 * (kind + 1), 1e-6);
    }
    // The service manager belongs to the whole process, so the noting service is taken out again
    // and later tests do not reach it.
    kvon::DynamicServiceManager::instance().unRegisterService(
        typeid(kvon::ModelCore::ModelStorage::IStorageDesignServices));
}

TEST_F(EditToolTest, AnEditOfAFeatureDeletedMeanwhileWritesNothing)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    kvon::MarkupInfo markup;
    kvon::ObjectInfo feature(model->Db()->GetClassID(L"Building"), building);
    // The markup is loaded while the building still exists and written back after it has been
    // deleted. This is how an edit looks that was begun before somebody removed the feature.
    ASSERT_TRUE(tool->InitializeMarkup(markup, feature));
    ASSERT_TRUE(kvon::DatabaseTable(model->Db(), L"Building").removeID(building));
    doc->UndoCheckpoint(QStringLiteral("Delete features"), kvon::UndoType_Default);
    const std::vector<Vec3d> markupBefore = stored(L"Markup", markup.classFeatureID.featureID);
    // Counted after the delete has been closed off as its own step. An extra step found later can
    // therefore come from the edit alone.
    const size_t steps = doc->checkpoints.size();

    markup.geometry->SetPoint(0, markup.geometry->GetPoint(0) + Vec3d(5, 0, 0));
    kvon::BBox2d out;
    std::set<short> classes;
    const oriv::test::LogCapture log;
    tool->UpdateMarkup(markup, feature, nullptr, kvon::BBox2d(), out, classes);
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps);
    // The markup outlives the feature, so its row must be compared too. An edit that wrote the
    // markup first and looked for the feature afterwards would leave it changed here without an
    // undo step.
    EXPECT_EQ(stored(L"Markup", markup.classFeatureID.featureID), markupBefore);
    EXPECT_TRUE(log.contains(L"no longer exists"));
}

TEST_F(EditToolTest, ModifierClicksAddAndRemoveVertices)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    const int64_t triangle = drawFeature(L"Building", {{30, -10}, {50, -10}, {40, 10}}, true);
    select(L"Building", {building});
    const size_t steps = doc->checkpoints.size();

    // Alt on the outline, between two corners: a new vertex there.
    click(pixel(0, -10), Qt::AltModifier);
    settle();
    // Five corners and the closing copy, one more than before. The handles count the corners
    // without the copy, hence the 5 further down.
    EXPECT_EQ(stored(L"Building", building).size(), 6u);
    EXPECT_EQ(doc->checkpoints.size(), steps + 1);
    ASSERT_NE(editGizmo(), nullptr);
    EXPECT_EQ(editGizmo()->vertexHandles().size(), 5u);

    // Shift on a corner of the square takes it away again...
    click(pixel(-10, 10), Qt::ShiftModifier);
    settle();
    EXPECT_EQ(stored(L"Building", building).size(), 5u);
    // ...but a triangle keeps its three corners, and the user is told.
    select(L"Building", {triangle});
    const size_t before = doc->checkpoints.size();
    click(pixel(40, 10), Qt::ShiftModifier);
    settle();
    // Three corners and the closing copy, as before. The refused removal must also leave no undo
    // step behind, because an empty one would cost the user an undo that does nothing.
    EXPECT_EQ(stored(L"Building", triangle).size(), 4u);
    EXPECT_EQ(doc->checkpoints.size(), before);
    ASSERT_FALSE(prompt->told.empty());
    EXPECT_EQ(prompt->told.back(), QStringLiteral("Remove Vertex: You cannot remove a vertex from here."));

    // Control on a line splits it in two features, one step "Split feature".
    const int64_t rail = drawFeature(L"Railway", {{-40, 30}, {-20, 30}, {0, 30}, {20, 30}, {40, 30}}, false);
    kvon::Markup markups(model->Db());
    // The railway was drawn last, so the last id is that of its markup. This relies on new rows
    // getting higher ids and on the list being in ascending order, as do the other uses of back()
    // below.
    const int64_t railMarkup = markups.queryIDs().back();
    ASSERT_TRUE(markups.queryID(railMarkup));
    // Spacing and smoothing are written to the markup before the railway is selected. They differ
    // from plain values so that a second half made with defaults instead of copies would be
    // noticed.
    markups.setSpacing(7.0); // both halves keep it, and the rounding of its corners
    ASSERT_TRUE(markups.setSmoothing(1, 3.0));
    ASSERT_TRUE(markups.update());
    {
        // The edit's outline rounds the corners as the markup keeps them.
        kvon::MarkupInfo info;
        ASSERT_TRUE(tool->InitializeMarkup(info, kvon::ObjectInfo(model->Db()->GetClassID(L"Railway"), rail)));
        EXPECT_EQ(int(info.style.smoothType), 1);
        EXPECT_DOUBLE_EQ(info.style.smoothParam, 3.0);
    }
    {
        kvon::CityObject row(model->Db(), model->Db()->GetClassID(L"Railway"));
        ASSERT_TRUE(row.queryID(rail));
        row.set(kvon::CityObject::_Name(), fdo::Value(std::wstring(L"Mill Line")));
        ASSERT_TRUE(row.update());
    }
    select(L"Railway", {rail});
    const int64_t rails = kvon::DatabaseTable(model->Db(), L"Railway").queryCount();
    // The click falls at x = 10, in the middle of the segment from 0 to 20, so the split has to
    // make a new end point for both halves and cannot use an existing vertex.
    click(pixel(10, 30), Qt::ControlModifier);
    settle();
    EXPECT_EQ(kvon::DatabaseTable(model->Db(), L"Railway").queryCount(), rails + 1);
    EXPECT_EQ(checkpoints("Split feature"), 1u);
    const std::vector<Vec3d> kept = stored(L"Railway", rail);
    ASSERT_FALSE(kept.empty());
    // The part up to the split ends near x = 10. The bound of 20 is the next old vertex, so it is
    // enough to show that the rest of the line was cut off.
    EXPECT_LT(kept.back().x, kX + 20) << "the edited rail keeps the part up to the split";
    const std::vector<int64_t> halves = markups.queryIDs();
    ASSERT_GT(halves.back(), railMarkup) << "the second half has a markup of its own";
    // The old markup and the new one are put to the same checks, so neither half may lose the
    // values: the first by being rewritten, the second by being created afresh.
    for (const int64_t id : {railMarkup, halves.back()}) {
        ASSERT_TRUE(markups.queryID(id));
        EXPECT_DOUBLE_EQ(markups.getSpacing(), 7.0) << id;
        EXPECT_EQ(markups.getSmoothType(), 1) << id;
        EXPECT_DOUBLE_EQ(markups.getSmoothParam(), 3.0) << id;
    }
    // Both halves are the same railway, each the child of its own markup.
    const std::vector<int64_t> railIDs = kvon::DatabaseTable(model->Db(), L"Railway").queryIDs();
    for (const int64_t id : {rail, railIDs.back()}) {
        kvon::CityObject half(model->Db(), model->Db()->GetClassID(L"Railway"));
        ASSERT_TRUE(half.queryID(id));
        EXPECT_EQ(half.get(kvon::CityObject::_Name()).AsString(), L"Mill Line") << id;
        // Each railway is paired with its own markup, the old with the old and the new with the
        // new. A second half that kept the copied parent GUID would point at the first half's
        // markup and be redrawn from it.
        ASSERT_TRUE(markups.queryID(id == rail ? railMarkup : halves.back()));
        EXPECT_EQ(half.get(kvon::CityObject::_ParentGuid()).AsString(), markups.getGuid()) << id;
    }
}

// An imported railway stored without markup, split with Control: the second
// half is the same railway (its name and attributes), neither half is the
// source's row any more, and each has a GUID of its own.
TEST_F(EditToolTest, BothHalvesOfASplitKeepTheFeaturesValues)
{
    kvon::Database* db = model->Db();
    kvon::GeometryBuffer line(5, kvon::GeometryBuffer::Dim_XY, false);
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    // Five points from -40 to 40 in steps of 20. The first one begins the line and the others
    // continue it, and the click at x = 10 falls between the fourth and the third.
    for (int i = 0; i < 5; ++i)
        line.AddPoint(i == 0, kX - 40 + 20 * i, kY + 30, 0);
    const kvon::ClassID rails = db->GetClassID(L"Railway");
    kvon::CityObject row(db, rails);
    row.setGeometryBuffer(line);
    row.set(kvon::CityObject::_Name(), fdo::Value(std::wstring(L"Mill Line")));
    row.set(kvon::CityObject::_DataSourceID(), fdo::Value(std::wstring(L"source-1")));
    row.set(kvon::CityObject::_ExternalID(), fdo::Value(std::wstring(L"42")));
    const int64_t rail = row.insert();
    ASSERT_NE(rail, -1);
    // The row is read back after the insert because its GUID is given by the database and is not
    // known before.
    ASSERT_TRUE(row.queryID(rail));
    const std::wstring guid = row.getGuid();
    doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);

    select(L"Railway", {rail});
    const std::vector<int64_t> before = kvon::DatabaseTable(db, L"Railway").queryIDs();
    click(pixel(10, 30), Qt::ControlModifier);
    settle();
    const std::vector<int64_t> after = kvon::DatabaseTable(db, L"Railway").queryIDs();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(checkpoints("Split feature"), 1u);
    std::vector<std::wstring> guids;
    for (const int64_t id : {rail, after.back()}) {
        SCOPED_TRACE(id);
        kvon::CityObject half(db, rails);
        ASSERT_TRUE(half.queryID(id));
        EXPECT_EQ(half.get(kvon::CityObject::_Name()).AsString(), L"Mill Line");
        EXPECT_TRUE(half.get(kvon::CityObject::_DataSourceID()).IsNull());
        EXPECT_TRUE(half.get(kvon::CityObject::_ExternalID()).IsNull());
        guids.push_back(half.getGuid());
    }
    // The GUIDs are compared three ways. Two halves that differ from each other are not enough, as
    // one of them could still carry the GUID that the source knows.
    EXPECT_NE(guids[0], guid) << "the split row is no longer the source's";
    EXPECT_NE(guids[1], guid);
    EXPECT_NE(guids[0], guids[1]);
}

TEST_F(EditToolTest, MovingAndScalingFeaturesCommitsOnce)
{
    const int64_t building = drawFeature(L"Shed", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    select(L"Shed", {building});
    const kvon::ClassID classID = model->Db()->GetClassID(L"Shed");
    const std::vector<Vec3d> original = stored(L"Shed", building);
    const size_t steps = doc->checkpoints.size();
    // The arguments are, in order, the shift, the turn about each axis in radians, the point that
    // turn and scale are taken about, the scale factors, a roof height for buildings that have
    // none, and a last pointer that these tests leave null. The zero vectors and ones stand for no
    // change.
    tool->TransformFeatures({kvon::ObjectInfo(classID, building)}, kvon::Vec<3, float>(5, -2, 0), kvon::Vec<3, float>(),
        kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit feature"));
    const std::vector<Vec3d> moved = stored(L"Shed", building);
    ASSERT_EQ(moved.size(), original.size());
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_NEAR(moved[i].x, original[i].x + 5, 1e-6);
        EXPECT_NEAR(moved[i].y, original[i].y - 2, 1e-6);
    }

    // Roof heights: a missing one takes the fallback, a stored one scales.
    const float fallback = 12.0f;
    // Traced: a stored height of 10 with factor 1.5 becomes 15. A stored 0 counts as no height and
    // takes the fallback of 12 as it is, not 12 * 1.5 = 18. With an infinite factor, 10 stays 10
    // and 0 still becomes 12.
    struct Case {
        double stored;
        double expected;
        float factor;
    } cases[] = {{0.0, 12.0, 1.5f}, {10.0, 15.0, 1.5f},
                 // Raised from no height (no factor): only a missing height is set.
                 {0.0, 12.0, std::numeric_limits<float>::infinity()},
                 {10.0, 10.0, std::numeric_limits<float>::infinity()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        kvon::Building row(model->Db(), classID);
        ASSERT_TRUE(row.queryID(building));
        row.set(kvon::Building::_RoofHeight(), fdo::Value(c.stored));
        ASSERT_TRUE(row.update());
        const std::vector<Vec3d> before = stored(L"Shed", building);
        // Infinity is passed for the vertical factor alone, and the two plan factors are then set
        // to 1. The pointer to the fallback is needed in every round, since without it there would
        // be no height for the rows that have none.
        tool->TransformFeatures({kvon::ObjectInfo(classID, building)}, kvon::Vec<3, float>(), kvon::Vec<3, float>(),
            kvon::Vec<3, float>(), kvon::Vec<3, float>(std::isinf(c.factor) ? 1.0f : c.factor,
            std::isinf(c.factor) ? 1.0f : c.factor, c.factor), &fallback, nullptr);
        settle();
        ASSERT_TRUE(row.queryID(building));
        EXPECT_NEAR(row.get(kvon::Building::_RoofHeight()).AsReal(), c.expected, 1e-6);
        // The ground points lie at z = 0, and zero times infinity is not a number. If the infinite
        // factor reached the geometry, the lengths compared here would be NaN and the check would
        // fail.
        if (std::isinf(c.factor)) {
            const std::vector<Vec3d> after = stored(L"Shed", building);
            ASSERT_EQ(after.size(), before.size());
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_NEAR((after[i] - before[i]).length(), 0.0, 1e-6) << "the footprint stays";
        }
    }
    // Nothing to move: no step.
    const size_t now = doc->checkpoints.size();
    // No feature has this id, so there is nothing to transform and the call must not leave an
    // empty undo step.
    tool->TransformFeatures({kvon::ObjectInfo(classID, 999999)}, kvon::Vec<3, float>(1, 0, 0), kvon::Vec<3, float>(),
        kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    settle();
    EXPECT_EQ(doc->checkpoints.size(), now);
}

// A design road is made from its design: moved by its road alone, the
// design moves (its reference point) and the road is made again from it,
// in one step; moving the road's row alone would be undone by the next
// edit of the design.
TEST_F(EditToolTest, AMovedDesignRoadMovesByItsDesignInOneStep)
{
    kvon::Database* db = model->Db();
    const kvon::ClassID roads = db->GetClassID(L"DesignRoad");
    kvon::DesignGeometry::DrawToolController controller(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db));
    // The design starts from a reference point 60 m west of the centre, and the points added next
    // are offsets from it. (60, 0) is thus the centre of the scene and (60, 60) lies 60 m north of
    // it, so the road has a bend between two legs.
    ASSERT_TRUE(controller.initialize({Vec3d(kX - 60, kY, 0), Vec3d()}, roads));
    ASSERT_TRUE(controller.addPoint(Vec3d(60, 0, 0)));
    ASSERT_TRUE(controller.addPoint(Vec3d(60, 60, 0)));
    const kvon::ClassFeatureID road = controller.commitDesignGeometry();
    const kvon::ClassFeatureID definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road);
    ASSERT_TRUE(definition.isValid());
    const std::vector<Vec3d> original = stored(L"DesignRoad", road.featureID);
    ASSERT_GE(original.size(), 3u);

    const size_t steps = doc->checkpoints.size();
    tool->TransformFeatures({kvon::ObjectInfo(road.classID, road.featureID)}, kvon::Vec<3, float>(30, 0, 0),
        kvon::Vec<3, float>(), kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(checkpoints("Edit feature"), 1u);
    // The road is looked up from its design and not by the old id, because making it again may
    // give it another row. What stays the same across the move is the definition.
    const kvon::ClassFeatureID made = kvon::DesignGeometryFeaturizerBase::GetDefaultAssetForConstrainedDefinition(db, definition);
    ASSERT_TRUE(made.isValid()) << "the design keeps its road";
    const std::vector<Vec3d> moved = stored(L"DesignRoad", made.featureID);
    ASSERT_EQ(moved.size(), original.size());
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_NEAR(moved[i].x, original[i].x + 30, 1e-3) << i;
        EXPECT_NEAR(moved[i].y, original[i].y, 1e-3) << i;
    }
    // A second controller loads the design from the database. The first still holds the state from
    // before the move and could not show that the stored reference point has changed.
    kvon::DesignGeometry::DrawToolController reopened(std::make_unique<kvon::DesignGeometryFeaturizerBase>(db));
    ASSERT_TRUE(reopened.initialize(made));
    ASSERT_TRUE(reopened.designGeometry());
    EXPECT_NEAR(reopened.designGeometry()->getReferencePoint().x, kX - 60 + 30, 1e-3) << "the design itself moved";

    // A turn does not reach it.
    tool->TransformFeatures({kvon::ObjectInfo(made.classID, made.featureID)}, kvon::Vec<3, float>(),
        kvon::Vec<3, float>(0, 0, 0.5f), kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    settle();
    // Compared exactly: a design road that is asked to turn must be left as it was, and not be
    // rewritten with slightly different numbers.
    EXPECT_EQ(stored(L"DesignRoad", made.featureID), moved);
}

// A road moved across another takes its junction along in the same step,
// and the undo of that step puts the junction back.
TEST_F(EditToolTest, MovingARoadMovesItsJunctionInTheSameStep)
{
    kvon::Database* db = model->Db();
    const kvon::ClassID roads = db->GetClassID(L"Road");
    int64_t first = 0, second = 0;
    crossingRoads(first, second);
    const auto centreX = [this] { return junctionCentreX(); };
    ASSERT_NEAR(centreX(), 0.0, 1e-6);

    const size_t steps = doc->checkpoints.size();
    // Just the second road is moved, 12 m to the east. It still crosses the first one, which runs
    // from -100 to 100 along y = 0, so the junction must follow to x = 12.
    tool->TransformFeatures({kvon::ObjectInfo(roads, second)}, kvon::Vec<3, float>(12, 0, 0), kvon::Vec<3, float>(),
        kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_NEAR(centreX(), 12.0, 1e-3);
    // The road it crosses is cut back at the new place.
    kvon::DatabaseTable crossed(db, roads);
    ASSERT_TRUE(crossed.queryID(first));
    const auto cut = kvon::JunctionCutBacks::ForRoad(db, kvon::ClassFeatureID(roads, first), crossed.getExtent());
    ASSERT_EQ(cut.size(), 1u);
    // The cut is a pair of distances along the first road, before and after the junction. That
    // road starts at x = -100, so a junction at x = 12 lies 112 m along it, halfway between the
    // two.
    EXPECT_NEAR((cut[0].first + cut[0].second) / 2.0, 112.0, 1e-3);

    doc->UndoSomething();
    settle();
    EXPECT_NEAR(centreX(), 0.0, 1e-6);
    // The topology was registered by crossingRoads() for the whole process, so it is taken out
    // here and later tests run without it.
    kvon::RoadTopology::Unregister();
}

TEST_F(EditToolTest, ContextMenuBitsFollowTheSelection)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    const int64_t second = drawFeature(L"Building", {{30, -10}, {50, -10}, {40, 10}}, true);
    const int64_t cover = drawFeature(L"Coverage", {{-10, 30}, {10, 30}, {0, 50}}, true);
    const int64_t rail = drawFeature(L"Railway", {{-40, 70}, {40, 70}}, false);
    const int64_t road = drawFeature(L"Road", {{-40, 130}, {40, 130}}, false);
    // Two tracks of one unit, a third without a unit.
    int64_t tracks[3];
    // The tracks lie 5 m apart at y 90, 95 and 100. The first two share a unit name. The third has
    // an empty name, which must count as being in no unit.
    for (int i = 0; i < 3; ++i) {
        tracks[i] = drawFeature(L"Tracks", {{-40, 90.0 + 5 * i}, {40, 90.0 + 5 * i}}, false);
        kvon::CityObject row(model->Db(), model->Db()->GetClassID(L"Tracks"));
        ASSERT_TRUE(row.queryID(tracks[i]));
        row.set(kvon::TransportationUnitSupport::_TransportationUnitName(),
            fdo::Value(std::wstring(i < 2 ? L"Up line" : L"")));
        row.set(kvon::TransportationUnitSupport::_TransportationUnitIndex(), fdo::Value(int64_t(i)));
        ASSERT_TRUE(row.update());
    }
    // The flags are compared in full, so an entry offered too often fails as well as one left out.
    // A new menu bit has to be added to each row it applies to. The rows whose single feature has
    // an edit gizmo share the bits 0x7, and the rows with two features or with tracks go without
    // them.
    struct Case {
        const char* name;
        std::vector<std::pair<const wchar_t*, int64_t>> selection;
        unsigned flags;
    } cases[] = {
        {"building with its edit gizmo", {{L"Building", building}}, 0x8u | 0x7u},
        {"coverage", {{L"Coverage", cover}}, 0x28u | 0x7u},
        {"railway", {{L"Railway", rail}}, 0x8u | 0x7u},
        // A road not made from a design converts to a component road and drapes.
        {"road with its edit gizmo", {{L"Road", road}}, 0x8u | 0x7u | 0x80u | 0x200u},
        {"two buildings", {{L"Building", building}, {L"Building", second}}, 0x8u | 0x2000u},
        {"a building and a railway", {{L"Building", building}, {L"Railway", rail}}, 0x8u | 0x2000u},
        // The box holds the whole unit, two of one class, which names no
        // class; the one selected track can be separated from its unit.
        {"a track of a unit", {{L"Tracks", tracks[0]}}, 0x8u | 0x4000u},
        {"a track without a unit", {{L"Tracks", tracks[2]}}, 0x8u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kvon::ClassFeatureID> ids;
        for (const auto& [className, id] : c.selection)
            ids.emplace_back(model->Db()->GetClassID(className), id);
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, ids);
        settle();
        const unsigned flags = tool->ContextMenuFlags();
        EXPECT_EQ(flags, c.flags);
        // None of the rows lists either bit, so the comparison above already covers this. It is
        // kept apart so that a row added later with one of them fails with a clear message.
        EXPECT_EQ(flags & (0x400u | 0x800u), 0u);
    }
}

TEST_F(EditToolTest, CombineFeaturesInTheMenuMakesAUnitOfTheSelectedTracks)
{
    using Units = kvon::TransportationUnitSupport;
    // The railways of a new model: two drawn west to east 12 m apart.
    const kvon::ClassID railways = model->Db()->GetClassID(L"Railway");
    ASSERT_TRUE(Units::ClassSupportsTransportationUnit(model->Db(), railways));
    // Both railways run from west to east, so the left of the direction of travel is north. The
    // one at y 102 must therefore come before the one at y 90 in the list of members, although it
    // was drawn and selected second.
    const int64_t south = drawFeature(L"Railway", {{-40, 90}, {40, 90}}, false);
    const int64_t north = drawFeature(L"Railway", {{-40, 102}, {40, 102}}, false);
    select(L"Railway", {south, north});
    ASSERT_TRUE(tool->ContextMenuFlags() & 0x2000u);

    ASSERT_TRUE(chooseFromMenu("kCombineFeatures"));
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Combine features to a unit."));
    const std::wstring unit = Units::GetTransportationUnitName(model->Db(), {railways, south});
    EXPECT_FALSE(unit.empty());
    EXPECT_EQ(Units::GetTransportationUnitName(model->Db(), {railways, north}), unit);
    // Across the direction of travel, left to right.
    EXPECT_EQ(Units::FindTransportationUnitMembers(model->Db(), railways, unit),
              (std::vector<kvon::ClassFeatureID>{{railways, north}, {railways, south}}));
}

TEST_F(EditToolTest, AUnitMembersPartIsMadeItsLeaderFromTheMenuInOneUndoStep)
{
    using Units = kvon::TransportationUnitSupport;
    const kvon::ClassID tracks = model->Db()->GetClassID(L"Tracks");
    // Two tracks of one unit (the one at index 0 leads), a third in none.
    kvon::ClassFeatureID track[3];
    for (int i = 0; i < 3; ++i) {
        track[i] = kvon::ClassFeatureID(tracks, drawFeature(L"Tracks", {{-40, 90.0 + 5 * i}, {40, 90.0 + 5 * i}}, false));
        kvon::CityObject row(model->Db(), tracks);
        ASSERT_TRUE(row.queryID(track[i].featureID));
        row.set(Units::_TransportationUnitName(), i < 2 ? fdo::Value(L"Up line") : fdo::Value::Null());
        // The indexes run from -1, so the first track gets -1 and the second gets 0, which makes
        // the second the leader. The third gets null for both values, the other way besides an
        // empty name to be in no unit.
        row.set(Units::_TransportationUnitIndex(), i < 2 ? fdo::Value(int64_t(i - 1)) : fdo::Value::Null());
        ASSERT_TRUE(row.update());
    }
    doc->UndoCheckpoint(QStringLiteral("Unit"), kvon::UndoType_Default);
    ASSERT_TRUE(Units::IsLeader(model->Db(), track[1]));

    // Selects one part of a track and not the whole feature. The part's id is derived from the
    // feature's, so the tool can tell from the selection alone which member of the unit is meant.
    const auto selectPart = [&](const kvon::ClassFeatureID& id) {
        doc->GetSelectionSet()->selectFeaturePart(id.classID, id.featureID,
                                                  kvon::encodeTransportationUnitPartID(id.featureID));
        settle();
    };
    // A part selected on its own gets no edit gizmo of its feature; the
    // member that does not lead is offered Make Leader, the leader not.
    struct Case {
        const char* name;
        int track;
        bool part;
        bool offered;
    } cases[] = {
        {"the whole track", 0, false, false},
        {"a part of the track that does not lead", 0, true, true},
        {"a part of the leader", 1, true, false},
        {"a part of a track in no unit", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.part) {
            selectPart(track[c.track]);
            EXPECT_EQ(editGizmo(), nullptr);
        } else {
            select(L"Tracks", {track[c.track].featureID});
        }
        // The table walks both conditions for the entry: a part has to be selected, and its track
        // has to be a member that does not lead. Failing either one withdraws the offer.
        EXPECT_EQ((tool->ContextMenuFlags() & 0x8000u) != 0, c.offered);
    }
    // Outside any unit nothing is made leader and no step is made.
    const size_t before = doc->checkpoints.size();
    // The last case of the table has left the part of the track without a unit selected, and that
    // is what this call works on.
    tool->makeLeader();
    settle();
    EXPECT_EQ(doc->checkpoints.size(), before);

    // Escape gives the part back to its whole feature first.
    selectPart(track[0]);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    tool->OnKeyDown(&escape);
    EXPECT_EQ(doc->GetSelectionSet()->getOnlySelectedObject(), kvon::ObjectInfo(track[0]));

    // Chosen from the menu of the right click.
    selectPart(track[0]);
    ASSERT_TRUE(chooseFromMenu("kMakeLeader"));
    ASSERT_EQ(doc->checkpoints.size(), before + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Make new leader feature."));
    EXPECT_TRUE(Units::IsLeader(model->Db(), track[0]));
    EXPECT_FALSE(Units::IsLeader(model->Db(), track[1]));
    // The unit stays as it was indexed.
    kvon::CityObject row(model->Db(), tracks);
    ASSERT_TRUE(row.queryID(track[0].featureID));
    // Making a track the leader must not renumber it. The leader is thus recorded apart from the
    // index, and code that takes index 0 for the leader would be wrong after this step.
    EXPECT_EQ(row.get(Units::_TransportationUnitIndex()).AsInt64(), -1);

    doc->UndoSomething();
    settle();
    EXPECT_TRUE(Units::IsLeader(model->Db(), track[1]));
}

TEST_F(EditToolTest, ShapingTheTerrainOfACoverageGivesItsElevationGripWhoseDragIsOneStep)
{
    // From the south at 45 degrees, where the grip's arrow shows.
    gc->setViewPoint(kvon::ViewPoint({kX, kY - 80, 80}, {kX, kY, 0}, {0, 0, 1}));
    const int64_t cover = drawFeature(L"Coverage", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    select(L"Coverage", {cover});
    EXPECT_EQ(tool->FindElevationGizmo(), nullptr) << "editing vertices: no grip";
    ASSERT_NE(editGizmo(), nullptr);
    const std::vector<Vec3d> original = stored(L"Coverage", cover);

    kvon::AppLayer::InteractionContext* context = doc->GetInteractionContext();
    // In this mode the tool puts up the elevation grip in place of the vertex handles. Switching
    // back at the end of the test must undo the exchange, so the two gizmos are not there
    // together.
    context->setEditMode(kvon::AppLayer::InteractionContext::eEditRoadsideGrading);
    settle();
    const kvon::ElevationGizmo* grip = tool->FindElevationGizmo();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(tool->FindEditGizmo(), nullptr);
    EXPECT_EQ(grip->feature().classFeatureID(), kvon::ClassFeatureID(model->Db()->GetClassID(L"Coverage"), cover));
    EXPECT_EQ(tool->ContextMenuFlags() & 0x28u, 0x28u);
    ASSERT_NE(grip->axis(), nullptr);

    // Up the arrow by 40 pixels through the tool.
    tool->animate(0.0);
    // The matrix is read after a frame has been run, as it is then that the grip is sized for the
    // view. Its first element is the scale, so 0.4 of it above the anchor is a point on the arrow
    // at whatever size it is drawn.
    const kvon::Mat4f& m = grip->axis()->transformation();
    const Vec3d arrow = gc->world2Screen(tool->localEdit2World_D(grip->anchor() + Vec3d(0, 0, 0.4 * double(m(0, 0)))));
    const size_t steps = doc->checkpoints.size();
    // Straight up the screen by 40 pixels. The view looks down at 45 degrees from the south, so
    // the vertical arrow points up on screen and the drag follows it.
    drag(QPointF(arrow.x, arrow.y), QPointF(arrow.x, arrow.y - 40));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit feature"));
    const std::vector<Vec3d> raised = stored(L"Coverage", cover);
    ASSERT_EQ(raised.size(), original.size());
    EXPECT_GT(raised.front().z, 1.0);
    for (size_t i = 0; i < raised.size(); ++i) {
        // The points are compared with each other, since the exact height depends on the pixels
        // dragged. The grip sets one elevation for the whole area, and the plan position of each
        // point has to stay.
        EXPECT_NEAR(raised[i].z, raised.front().z, 1e-6) << "one elevation for every point";
        EXPECT_NEAR(raised[i].x, original[i].x, 1e-6);
    }
    EXPECT_NE(tool->FindElevationGizmo(), nullptr) << "built again after the commit";
    doc->UndoSomething();
    EXPECT_EQ(stored(L"Coverage", cover), original);

    context->setEditMode(kvon::AppLayer::InteractionContext::eEditGeometry);
    settle();
    EXPECT_EQ(tool->FindElevationGizmo(), nullptr);
    EXPECT_NE(editGizmo(), nullptr);
}

TEST_F(EditToolTest, RescalingATerrainOverlayStoresItsPlacementInOneStep)
{
    kvon::Database* db = model->Db();
    const kvon::ClassFeatureID overlay(kvon::TerrainOverlaySupport::GetOverlayClassID(db), 1);
    kvon::TerrainOverlayConfig config;
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, db, config));
    // The two diagonal elements carry the overlay's extent in x and y, so doubling both makes it
    // twice as large without turning it.
    config.matrix(0, 0) *= 2.0f;
    config.matrix(1, 1) *= 2.0f;
    const size_t steps = doc->checkpoints.size();
    ASSERT_TRUE(tool->ApplyTerrainOverlayScale(overlay, config));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Rescale Terrain Overlay"));
    kvon::TerrainOverlayConfig stored;
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, db, stored));
    EXPECT_NEAR(stored.matrix(0, 0), config.matrix(0, 0), 1e-3);
    EXPECT_NEAR(stored.matrix(1, 1), config.matrix(1, 1), 1e-3);

    // A row that is not there: a warning, nothing stored, no step.
    oriv::test::LogCapture log;
    // The class is right but the row does not exist. The call must report the failure to its
    // caller as well as log it, and an undo step for a change that never happened would mislead
    // the user.
    EXPECT_FALSE(tool->ApplyTerrainOverlayScale(kvon::ClassFeatureID(overlay.classID, 999999), config));
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_TRUE(log.contains(L"terrain overlay's new placement could not be stored"));
}

// The selected overlay's grip on the middle of its far side: dragged from
// 20 m to 30 m out from the first corner, the image is half as large again
// about that corner, stored as one "Rescale Terrain Overlay" step that undo
// takes back.
TEST_F(EditToolTest, DraggingAnOverlaysScalingGripRescalesItInOneStep)
{
    kvon::Database* db = model->Db();
    const kvon::ClassFeatureID overlay(kvon::TerrainOverlaySupport::GetOverlayClassID(db), 1);
    kvon::TerrainOverlayConfig placed;
    placed.position = Vec3d(kX, kY, 0);
    placed.matrix(0, 0) = 20.0f;
    placed.matrix(1, 1) = 20.0f;
    ASSERT_TRUE(kvon::TerrainOverlaySupport::UpdatePlacement(overlay, placed, db));
    // The 20 by 20 placement is closed off as a step of its own, so the undo at the end returns to
    // it and not to whatever the sample came with.
    doc->UndoCheckpoint(QStringLiteral("placed"), kvon::UndoType_Default);

    const auto scaleGrips = [&] {
        std::vector<kvon::TerrainOverlayScaleGizmo*> grips;
        for (kvon::Gizmo* gizmo : tool->AllGizmos())
            if (auto* grip = dynamic_cast<kvon::TerrainOverlayScaleGizmo*>(gizmo))
                grips.push_back(grip);
        return grips;
    };
    // The selection is emptied first, which shows that the grip comes from selecting the overlay
    // and is not left over from before.
    select(L"Building", {});
    EXPECT_TRUE(scaleGrips().empty());
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {overlay});
    settle();
    ASSERT_EQ(scaleGrips().size(), 1u) << "one grip, the earlier one replaced";
    EXPECT_EQ(scaleGrips().front()->overlay(), overlay);

    const size_t steps = doc->checkpoints.size();
    // The grip is at the middle of the far side, (20, 10) from the first corner. (30, 15) lies on
    // the same ray, 1.5 times as far out, so the overlay goes from 20 to 30 in both directions.
    drag(pixel(20, 10), pixel(30, 15));
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Rescale Terrain Overlay"));
    kvon::TerrainOverlayConfig stored;
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, db, stored));
    // The stored position is not itself the corner. The matrix gives the corner's offset from it,
    // and the sum of the two must stay at the centre of the scene while size and position both
    // change.
    const kvon::Vec2d first = kvon::TerrainOverlayConfig::planOffset(stored.matrix, 0, 0);
    EXPECT_NEAR(stored.position.x + first.x, kX, 1e-3) << "the first corner stays";
    EXPECT_NEAR(stored.position.y + first.y, kY, 1e-3);
    EXPECT_NEAR(stored.matrix(0, 0), 30.0f, 0.5f);
    EXPECT_NEAR(stored.matrix(1, 1), 30.0f, 0.5f);
    EXPECT_NEAR(stored.matrix(0, 1), 0.0f, 1e-3f) << "no turn";
    doc->UndoSomething();
    ASSERT_TRUE(kvon::TerrainOverlaySupport::ReadPlacement(overlay, db, stored));
    EXPECT_NEAR(stored.matrix(0, 0), 20.0f, 1e-3f);
}

// A point cloud's extent moves as any feature's and its points follow
// through its placement; each move is one step and undo restores both.
TEST_F(EditToolTest, MovingOrTurningAPointCloudPlacesItsPointsInOneStep)
{
    const int64_t cloud = insertFlatSquare(L"PointCloud");
    const kvon::ClassID classID = model->Db()->GetClassID(L"PointCloud");
    // Reads the row again on each call, so it shows what is stored after the latest commit or undo
    // and not an earlier copy.
    const auto placement = [&] {
        kvon::PointCloud row(model->Db(), classID);
        EXPECT_TRUE(row.queryID(cloud));
        return row.getBaseXForm();
    };
    const std::vector<Vec3d> original = stored(L"PointCloud", cloud);
    const size_t steps = doc->checkpoints.size();
    tool->TransformFeatures({kvon::ObjectInfo(classID, cloud)}, kvon::Vec<3, float>(5, -2, 0), kvon::Vec<3, float>(),
        kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit feature"));
    // A point of the cloud taken through its placement: (3, 4) from the centre plus the shift of
    // (5, -2) gives (8, 2), and its height stays at 7.
    const Vec3d moved = placement().transformPoint(Vec3d(kX + 3, kY + 4, 7));
    EXPECT_NEAR(moved.x, kX + 8, 1e-6);
    EXPECT_NEAR(moved.y, kY + 2, 1e-6);
    EXPECT_NEAR(moved.z, 7, 1e-6);
    EXPECT_NEAR(stored(L"PointCloud", cloud).front().x, original.front().x + 5, 1e-6);

    // A quarter turn about the extent's centre (now kX + 5, kY - 2), on top
    // of the move: (kX + 3, kY + 4) went to (kX + 8, kY + 2), 3 east and 4
    // north of the centre, and turns to 4 west and 3 north of it.
    const Vec3d centre = tool->localEditCS()->world2LocalPoint(Vec3d(kX + 5, kY - 2, 0));
    // The centre is handed over in the tool's local frame because the vectors hold
    // single-precision floats. At a world y of about 5.5 million, neighbouring floats are half a
    // metre apart, which would spoil the result. The move made before stays in force, so the turn
    // must be combined with it and not replace it.
    tool->TransformFeatures({kvon::ObjectInfo(classID, cloud)}, kvon::Vec<3, float>(),
        kvon::Vec<3, float>(0, 0, float(std::acos(-1.0) / 2)),
        kvon::Vec<3, float>(float(centre.x), float(centre.y), float(centre.z)), kvon::Vec<3, float>(1, 1, 1), nullptr,
        nullptr);
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 2);
    const Vec3d turned = placement().transformPoint(Vec3d(kX + 3, kY + 4, 7));
    EXPECT_NEAR(turned.x, kX + 5 - 4, 1e-3);
    EXPECT_NEAR(turned.y, kY - 2 + 3, 1e-3);
    EXPECT_NEAR(turned.z, 7, 1e-3);

    doc->UndoSomething();
    doc->UndoSomething();
    // After two undos the placement must be the identity again, compared exactly, because an undo
    // restores the stored value and does not compute the inverse of the moves.
    EXPECT_EQ(placement(), kvon::Mat4d::identity());
    EXPECT_EQ(stored(L"PointCloud", cloud), original);
}

// An imported cloud's row names its file and keeps only an extent, no
// geometry: moving it still places its points, and the box moves along.
TEST_F(EditToolTest, APointCloudRowWithOnlyAnExtentMovesAsImported)
{
    const kvon::ClassID classID = model->Db()->GetClassID(L"PointCloud");
    kvon::PointCloud row(model->Db(), classID);
    row.set(kvon::CityObject::_Name(), std::wstring(L"Scan"));
    // The row is given an extent and no geometry. The transform has to move the box by itself
    // here, as there are no points from which it could be worked out.
    row.setExtent(kvon::BBox2d(kvon::Vec2d(kX, kY), kvon::Vec2d(kX + 10, kY + 10)));
    const int64_t cloud = row.insert();
    ASSERT_GE(cloud, 0);
    ASSERT_TRUE(model->Db()->CommitChanges("cloud", 0));
    const size_t steps = doc->checkpoints.size();
    tool->TransformFeatures({kvon::ObjectInfo(classID, cloud)}, kvon::Vec<3, float>(5, -2, 0), kvon::Vec<3, float>(),
        kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    kvon::PointCloud moved(model->Db(), classID);
    ASSERT_TRUE(moved.queryID(cloud));
    const Vec3d point = moved.getBaseXForm().transformPoint(Vec3d(kX + 3, kY + 4, 7));
    EXPECT_NEAR(point.x, kX + 8, 1e-6);
    EXPECT_NEAR(point.y, kY + 2, 1e-6);
    // The corner of the box goes the same way as the points, by 5 east and 2 south. If one moved
    // without the other, the cloud would be found in a place where it is not drawn.
    EXPECT_NEAR(moved.getExtent().min.x, kX + 5, 1e-6);
    EXPECT_NEAR(moved.getExtent().min.y, kY - 2, 1e-6);
}

// A placed model turns and scales its own model, not only its point: the
// drawing reads the instance's columns.
TEST_F(EditToolTest, TurningAndScalingAPlacedModelTurnsAndScalesItsInstance)
{
    kvon::Database* db = model->Db();
    const kvon::ClassID classID = db->GetClassID(L"PlacedTrees");
    kvon::GeometryBuffer point(1, kvon::GeometryBuffer::Dim_XYZ, false);
    point.SetGeometryType(kvon::GeometryBuffer::GT_Point);
    point.AddPoint(true, kX + 5, kY, 0.0);
    kvon::CityFeature row(db, classID);
    row.setGeometryBuffer(point);
    row.set(L"ModelTranslateX", fdo::Value(2.0));
    row.set(L"ModelRotateX", fdo::Value(10.0));
    row.set(L"ModelRotateZ", fdo::Value(30.0));
    // The columns for the y offset, the y turn and the y scale are left unset in this row. Turning
    // and scaling must cope with that, taking no offset, no turn and a scale of 1.
    row.set(L"ModelScaleX", fdo::Value(0.0)); // counts as 1
    row.set(L"ModelScaleZ", fdo::Value(2.0));
    const int64_t tree = row.insert();
    ASSERT_GE(tree, 0);
    doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);

    const float quarter = float(M_PI / 2);
    tool->TransformFeatures({kvon::ObjectInfo(classID, tree)}, kvon::Vec<3, float>(),
        kvon::Vec<3, float>(0, 0, quarter), kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1), nullptr, nullptr);
    settle();
    kvon::CityFeature turned(db, classID);
    ASSERT_TRUE(turned.queryID(tree));
    // The model's own offset of (2, 0) turns with it: a quarter turn anticlockwise makes it (0,
    // 2).
    EXPECT_NEAR(turned.get(L"ModelTranslateX").AsReal(), 0.0, 1e-6);
    EXPECT_NEAR(turned.get(L"ModelTranslateY").AsReal(), 2.0, 1e-6);
    // Rz(90) Rx(10) Rz(30) is not Rx(10) Rz(120): the angles are found
    // from the combined matrix.
    const double d = M_PI / 180.0;
    const kvon::Mat4d expected = kvon::Mat4d::rotation(Vec3d(0, 0, 1), M_PI / 2)
        * kvon::Mat4d::rotation(Vec3d(1, 0, 0), 10 * d) * kvon::Mat4d::rotation(Vec3d(0, 0, 1), 30 * d);
    // The stored angles are in degrees and are applied in the order X, Y, Z, as written here. The
    // drawing has to use the same order, or the angles would describe another attitude.
    const kvon::Mat4d found = kvon::Mat4d::rotation(Vec3d(1, 0, 0), turned.get(L"ModelRotateX").AsReal() * d)
        * kvon::Mat4d::rotation(Vec3d(0, 1, 0), turned.get(L"ModelRotateY").AsReal() * d)
        * kvon::Mat4d::rotation(Vec3d(0, 0, 1), turned.get(L"ModelRotateZ").AsReal() * d);
    // The matrices are compared and not the angles, because different sets of three angles can
    // stand for the same turn.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(found(r, c), expected(r, c), 1e-6) << r << "," << c;

    tool->TransformFeatures({kvon::ObjectInfo(classID, tree)}, kvon::Vec<3, float>(), kvon::Vec<3, float>(),
        kvon::Vec<3, float>(), kvon::Vec<3, float>(1, 1, 1.5f), nullptr, nullptr);
    settle();
    kvon::CityFeature scaled(db, classID);
    ASSERT_TRUE(scaled.queryID(tree));
    // The vertical factor of 1.5 applies to all three axes of the model. X was stored as 0, which
    // counts as 1, and becomes 1.5. Y was never set and becomes 1.5 as well, and Z goes from 2 to
    // 3.
    EXPECT_NEAR(scaled.get(L"ModelScaleX").AsReal(), 1.5, 1e-6);
    EXPECT_NEAR(scaled.get(L"ModelScaleY").AsReal(), 1.5, 1e-6);
    EXPECT_NEAR(scaled.get(L"ModelScaleZ").AsReal(), 3.0, 1e-6);
}

TEST_F(EditToolTest, ADocumentClosedDuringACommitWaitsForIt)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    select(L"Building", {building});
    const short classID = short(model->Db()->GetClassID(L"Building"));
    kvon::Building row(model->Db(), classID);
    ASSERT_TRUE(row.queryID(building));
    kvon::GeometryBuffer shape;
    ASSERT_TRUE(row.getGeometryBuffer(shape));
    shape.SetPoint(2, shape.GetPoint(2) + Vec3d(1, 0, 0));
    row.setGeometryBuffer(shape);
    ASSERT_TRUE(row.update());
    // There is no settle() after this call. The commit is left running on purpose, so that closing
    // the document has to deal with it.
    tool->CommitAndRegen(
        QStringLiteral("Edit feature"), std::set<short>{classID}, kvon::BBox2d(), kvon::ClassFeatureID());
    // The view goes, then the document, while the commit may still run.
    const kvon::KvonDocument* closed = doc;
    window->SetActiveView(nullptr);
    doc->DeleteSelf();
    // Objects given to deleteLater() are not destroyed by a plain processEvents() called from the
    // same level, so the deferred deletes are sent explicitly. Without this the document would
    // still be there on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(doc.isNull());
    // The pointer is stale by now and serves as a key alone. That nothing is pending shows that
    // the commit ended before the document went, and did not run on against a destroyed one.
    EXPECT_FALSE(kvon::EditCommitQueue::Pending(closed));
    QCoreApplication::processEvents(); // the queued signals of a gone document are dropped
}

// Run by hand (docs/benchmarks.md): rebuilding the edit tool's gizmos (edit
// gizmo with a handle per vertex, edge labels' frame, the selection's box)
// for one feature of 10,000 vertices.
TEST_F(EditToolTest, TheHandlesOfAFeatureAreFewMeshesAndADragMakesOneAgain)
{
    // A ring of n vertices and one of 4n: the work counted is the meshes
    // the edit gizmo and its outline hand to the gizmo layer (each with its
    // picking tree).
    struct Seen {
        size_t handles = 0, meshes = 0, published = 0, idle = 0, drag = 0;
    };
    // Counts since the gizmo was made: the meshes of the handles plus those of the outline. The
    // tests take differences of it, so what one frame or one move cost can be told from what came
    // before.
    const auto published = [](const kvon::FeatureEditGizmo& gizmo) {
        const kvon::PolylineGizmo* outline = gizmo.polylineGizmo();
        return gizmo.publishedMeshes() + (outline ? outline->publishedMeshes() : 0);
    };
    // Builds a ring of n vertices with a radius of 50 m and notes the cost of selecting it, of a
    // frame in which nothing happens and of one move of a drag. Vertex 0 lies at (50, 0) whatever
    // n is, so the same press hits a handle in both sizes.
    const auto measure = [&](int n) {
        Seen seen;
        std::vector<std::pair<double, double>> ring;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * M_PI * i / n;
            ring.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a));
        }
        const int64_t building = drawFeature(L"Building", ring, true);
        settle();
        select(L"Building", {building});
        kvon::FeatureEditGizmo* gizmo = editGizmo();
        EXPECT_NE(gizmo, nullptr);
        if (!gizmo)
            return seen;
        seen.handles = gizmo->vertexHandles().size();
        seen.meshes = gizmo->handleMeshCount();
        // The first frame may draw the outline again over the new handles;
        // from then on a frame without changes makes nothing.
        tool->animate(0.0);
        seen.published = size_t(published(*gizmo));
        uint64_t mark = published(*gizmo);
        tool->animate(0.0);
        seen.idle = size_t(published(*gizmo) - mark);
        mouse(QEvent::MouseButtonPress, pixel(50, 0));
        // The first move, by 6 pixels, turns the press into a drag. The count is taken after it,
        // so the next move is measured alone and not together with the work of starting the drag.
        mouse(QEvent::MouseMove, pixel(50, 0) + QPointF(6, 0));
        mark = published(*gizmo);
        mouse(QEvent::MouseMove, pixel(50, 0) + QPointF(12, 0));
        seen.drag = size_t(published(*gizmo) - mark);
        EXPECT_NE(gizmo->activeHandle(), nullptr) << "a handle is dragged";
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The drag is given up, so the ring is not written and the cost of a commit does not enter
        // the run that follows.
        tool->OnKeyDown(&escape);
        mouse(QEvent::MouseButtonRelease, pixel(50, 0) + QPointF(12, 0));
        settle();
        return seen;
    };
    const Seen small = measure(600), large = measure(2400);
    EXPECT_EQ(small.handles, 600u);
    EXPECT_EQ(large.handles, 2400u);
    EXPECT_LE(large.meshes, 10u) << "a mesh for many handles, not one each";
    EXPECT_GT(small.published, 0u);
    // The second ring has four times as many vertices, so up to four times as many meshes are
    // allowed, with 4 more for the fixed ones. Work that grew with the square of the count would
    // come to about sixteen times as many.
    EXPECT_LE(large.published, 4 * small.published + 4) << "the rebuild grows with the handles, no faster";
    // For 2400 handles the limit is 120 meshes. One mesh for each handle would exceed it twenty
    // times over.
    EXPECT_LT(large.published, large.handles / 20);
    EXPECT_EQ(small.idle, 0u) << "a frame without changes makes nothing again";
    EXPECT_EQ(large.idle, 0u);
    EXPECT_GT(large.drag, 0u);
    EXPECT_EQ(large.drag, small.drag) << "a drag makes its handle's mesh and the outline again, whatever the size";
}

TEST_F(EditToolTest, ARebuildKeepsTheHandlesOfAnUnchangedVertexCountAndDrawsTheOutlineOnce)
{
    constexpr size_t n = 40;
    std::vector<std::pair<double, double>> ring;
    for (size_t i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * double(i) / double(n);
        ring.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a));
    }
    const int64_t building = drawFeature(L"Building", ring, true);
    select(L"Building", {building});
    kvon::FeatureEditGizmo* first = editGizmo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->handlesCreated(), n);
    // Plain addresses, kept to see whether later gizmos hold the very same handle objects. They
    // are compared and not followed, so it would do no harm if a handle had gone.
    std::vector<const kvon::VertexHandleGizmo*> handles;
    for (const auto& handle : first->vertexHandles())
        handles.push_back(handle.get());
    const kvon::PolylineGizmo* outline = first->polylineGizmo();

    // What a rebuild and the frame after it make; the handles sit on their
    // vertices and name themselves in the new gizmo's picks.
    const auto rebuilt = [&](const char* when, size_t created, uint64_t drawings = 1) {
        SCOPED_TRACE(when);
        kvon::FeatureEditGizmo* gizmo = editGizmo();
        EXPECT_NE(gizmo, nullptr);
        if (!gizmo)
            return gizmo;
        tool->animate(0.0);
        // Two counts that must be told apart. Handles created are those this gizmo had to make,
        // while those set up include the ones taken over from the gizmo before. A rebuild that
        // reuses its handles shows 0 of the first and one for each vertex of the second.
        EXPECT_EQ(gizmo->handlesCreated(), created);
        EXPECT_EQ(gizmo->handlesSetUp(), gizmo->vertexHandles().size());
        const kvon::PolylineGizmo* shown = gizmo->polylineGizmo();
        EXPECT_NE(shown, nullptr);
        EXPECT_EQ(shown ? shown->publishedMeshes() : 0u, drawings) << "the outline is made once";
        EXPECT_TRUE(shown && shown->geometry() == *gizmo->geometry()) << "it shows the feature as it is now";
        const kvon::GeometryBuffer& geometry = *gizmo->geometry();
        for (const auto& handle : gizmo->vertexHandles()) {
            const Vec3d p = geometry.GetPoint(size_t(handle->vertexIndex()));
            EXPECT_NEAR(handle->Position().x, p.x, 1e-3) << handle->vertexIndex();
            EXPECT_NEAR(handle->Position().y, p.y, 1e-3) << handle->vertexIndex();
            // A handle that is carried over must not bring along the state of the last gesture, or
            // the new gizmo would begin with a vertex selected or in the middle of a drag.
            EXPECT_FALSE(handle->IsSelected());
            EXPECT_FALSE(handle->dragging());
        }
        return gizmo;
    };

    tool->UpdateGizmos(false);
    kvon::FeatureEditGizmo* second = rebuilt("the same feature", 0);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_EQ(second->vertexHandles().size(), n);
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(second->vertexHandles()[i].get(), handles[i]) << i;
    EXPECT_EQ(second->polylineGizmo(), outline) << "the same outline, not made again";

    // A drag of a kept handle writes its vertex; the commit's rebuild keeps
    // the handles and puts the moved one on the new corner.
    const size_t steps = doc->checkpoints.size();
    // Vertex 0 of the ring is at (50, 0). The number of vertices does not change by the drag,
    // which is the condition for the handles to be kept.
    drag(pixel(50, 0), pixel(60, 6));
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps + 1);
    const std::vector<Vec3d> moved = stored(L"Building", building);
    // Forty corners and the closing copy.
    ASSERT_EQ(moved.size(), n + 1);
    EXPECT_NEAR(moved[0].x, kX + 60, 0.5);
    EXPECT_NEAR(moved[0].y, kY + 6, 0.5);
    kvon::FeatureEditGizmo* third = rebuilt("after a drag", 0);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->vertexHandles().front().get(), handles.front());

    // A vertex more: the gizmo that inserted it made its handles again, and
    // the commit's rebuild keeps those.
    const auto corner = [&](size_t i) {
        const double a = 2.0 * M_PI * double(i) / double(n);
        return QPointF(50.0 * std::cos(a), 50.0 * std::sin(a));
    };
    // The middle of the edge between corners 20 and 21, on the far side of the ring from the
    // vertex moved before. It lies on the outline and away from both handles, so the click inserts
    // a vertex.
    const QPointF middle = (corner(n / 2) + corner(n / 2 + 1)) / 2;
    click(pixel(middle.x(), middle.y()), Qt::AltModifier);
    EXPECT_EQ(third->handlesCreated(), n + 1); // it goes at the next frame
    settle();
    // Forty-one corners and the closing copy.
    ASSERT_EQ(stored(L"Building", building).size(), n + 2);
    kvon::FeatureEditGizmo* fourth = rebuilt("after an inserted vertex", 0);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(fourth->vertexHandles().size(), n + 1);

    // Undo changes the feature under the gizmo: its outline is drawn again.
    const kvon::PolylineGizmo* before = fourth->polylineGizmo();
    doc->UndoSomething();
    settle();
    ASSERT_EQ(stored(L"Building", building).size(), n + 1);
    // The undo takes the count from 41 back to 40, and this time no gizmo has prepared the handles
    // beforehand, so all 40 are made again. The outline is kept as an object but drawn twice,
    // hence the 2.
    kvon::FeatureEditGizmo* fifth = rebuilt("after an undo", n, 2);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->polylineGizmo(), before);
}

TEST_F(EditToolTest, DISABLED_GizmoRebuildFor10000Vertices)
{
    std::vector<std::pair<double, double>> ring;
    for (int i = 0; i < 10000; ++i) {
        const double a = 2.0 * M_PI * i / 10000;
        ring.emplace_back(50.0 * std::cos(a), 50.0 * std::sin(a));
    }
    const int64_t building = drawFeature(L"Building", ring, true);
    select(L"Building", {building});
    ASSERT_NE(editGizmo(), nullptr);
    // This thread's processor time too: the wall time follows the machine's load.
    const auto threadMs = [] {
        // The clock counts the processor time of the calling thread, so work that the rebuild
        // hands to other threads is not in it. Seconds and nanoseconds are brought together as
        // milliseconds.
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    std::vector<double> ms, cpu;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadMs();
        // One round is the rebuild and the frame after it, because part of the work is put off
        // until that frame. Timing the call alone would make it look cheaper than it is.
        tool->UpdateGizmos(false);
        tool->animate(0.0); // the replaced gizmos go, the new ones are sized
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(threadMs() - cpuStart);
    }
    ASSERT_NE(editGizmo(), nullptr);
    EXPECT_GE(editGizmo()->vertexHandles().size(), 10000u);
    // Sorted so that the middle element is the median and the last is the slowest. The median is
    // the number to compare, since a single slow round does not move it.
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("gizmo rebuild for a feature of 10000 vertices: median %.1f ms, slowest %.1f ms (20 rebuilds; "
                "cpu median %.1f ms on this thread)\n",
                ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2]);
}

// Site design offered, as a preview build with its switch on answers.
class SiteDesignOffered : public kvon::SiteDesignFrameworkServiceImpl {
public:
    // Just this answer is changed. Everything else comes from the implementation that the
    // application ships, so the test runs the real site-design code.
    bool isSiteDesignEnabled(kvon::Database*) const override { return true; }
};

TEST_F(EditToolTest, DrapeFeatureLaysARoadOnTheGroundInOneStep)
{
    addSettings("Roads", R"({"Tool": {"GeometryType": "LineString", "MarkupStyle": {"BaseAssetType": "Road"}}})");
    const int64_t road = drawFeature(L"Road", {{-40, 0}, {40, 0}}, false);
    select(L"Road", {road});
    settle();
    ASSERT_NE(editGizmo(), nullptr);
    EXPECT_TRUE(tool->ContextMenuFlags() & 0x200u);
    const size_t steps = doc->checkpoints.size();
    bool chosen = false;
    // Picks the entry from inside the menu's own event loop, as chooseFromMenu() does. The flag is
    // captured by reference and can be read as soon as OnMouseButtonUp has returned, before
    // anything settles.
    QTimer::singleShot(0, [&chosen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            for (QAction* action : menu->actions())
                if (action->objectName() == QLatin1String("kDrape")) {
                    chosen = true;
                    menu->close();
                    action->trigger();
                    return;
                }
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    tool->OnMouseButtonDown(&press);
    tool->OnMouseButtonUp(&release);
    ASSERT_TRUE(chosen) << "a 3-D road is offered Drape Feature";
    settle();
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    kvon::DatabaseTable row(model->Db(), L"Road");
    kvon::GeometryBuffer stored;
    ASSERT_TRUE(row.queryID(road) && row.getGeometryBuffer(stored));
    EXPECT_FALSE(stored.Is3D()) << "draped: it follows the ground";
}

TEST_F(EditToolTest, SiteDesignFeaturesAreEditedAndSitesExtractedOnlyWhileSiteDesignIsOffered)
{
    auto& services = kvon::DynamicServiceManager::instance();
    const auto shipped = services.getService(typeid(kvon::ModelCore::ISiteDesignFrameworkService));
    ASSERT_TRUE(shipped) << "registered by the application";
    const int64_t parking = drawFeature(L"ParkingArea", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    const int64_t cover = drawFeature(L"Coverage", {{-10, 30}, {10, 30}, {10, 50}, {-10, 50}}, true);

    // This build is no preview build: a parking area gets no edit gizmo.
    select(L"ParkingArea", {parking});
    settle();
    EXPECT_EQ(editGizmo(), nullptr);

    services.registerService(std::make_shared<SiteDesignOffered>(), typeid(kvon::ModelCore::ISiteDesignFrameworkService));
    // The gizmos are retired and the selection emptied before the parking area is selected anew.
    // The changed answer of the service signals nothing by itself, so the tool has to be made to
    // ask again.
    tool->MarkGizmosDone();
    select(L"ParkingArea", {});
    settle();
    select(L"ParkingArea", {parking});
    settle();
    kvon::FeatureEditGizmo* gizmo = editGizmo();
    EXPECT_NE(gizmo, nullptr) << "its vertices are edited as any area's";

    // A coverage's menu offers Extract Site boundary; chosen, it makes a
    // project site of the coverage's area in one step.
    select(L"Coverage", {cover});
    settle();
    EXPECT_TRUE(tool->ContextMenuFlags() & 0x1000u);
    const size_t steps = doc->checkpoints.size();
    const int64_t sitesBefore = kvon::DatabaseTable(model->Db(), L"ProjectSite").queryCount();
    const bool chosen = chooseFromMenu("kExtractSiteBoundary");
    // The shipped service goes back before the result is asserted. A failed ASSERT leaves the test
    // at once, and the replaced service would otherwise stay in place for the tests that follow.
    services.registerService(shipped, typeid(kvon::ModelCore::ISiteDesignFrameworkService));
    ASSERT_TRUE(chosen);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Extract Sites"));
    kvon::DatabaseTable sites(model->Db(), L"ProjectSite");
    ASSERT_EQ(sites.queryCount(), sitesBefore + 1);
    const std::vector<int64_t> ids = sites.queryIDs();
    ASSERT_TRUE(sites.queryID(ids.back()));
    kvon::GeometryBuffer site;
    ASSERT_TRUE(sites.getGeometryBuffer(site));
    // The coverage measures 20 by 20 m, so the site must have 400 square metres. The point 40 m
    // north of the centre is the middle of the coverage and shows that the site lies there too.
    EXPECT_NEAR(site.PolygonArea(0), 400.0, 1e-6);
    EXPECT_TRUE(site.PointInPolygon(kX, kY + 40));
}

TEST_F(EditToolTest, ABridgeOrTunnelPartsMenuKeepsTheEditEntriesAndAddsThePlugInsOwn)
{
    // The plug-in's answerer, as it installs itself: it adds one entry to the
    // menu being filled.
    auto request = doc->bridgeReactors()->installNewReactor(kvon::BridgeFrameworkReactors::BR_BRIDGECOMP_OPENMENU,
                                                             kvon::Dom());
    request->setAlwaysNotify(true);
    std::vector<kvon::ClassFeatureID> asked;
    int tag = 0;
    // The address of the local serves as the name of this listener, and the same address is used
    // to unbind it. The handler adds to the menu that the tool is filling at that moment, which is
    // why it has to be called while the menu is being built and not after it has opened.
    request->bindChanged(&tag, [&](const kvon::Platform::Properties::Property*, const kvon::Dom& value) {
        kvon::ClassFeatureID part;
        kvon::ModelCore::FeatureType type = kvon::ModelCore::FeatureType_None;
        int x = -1, y = -1;
        if (!kvon::BridgeFrameworkReactors::getContentAssetMousePointRequest(value, part, type, x, y))
            return;
        asked.push_back(part);
        if (QMenu* menu = tool->contextMenuBeingFilled())
            menu->addAction(QStringLiteral("Volumes"))->setObjectName(QStringLiteral("partEntry"));
    });
    kvon::CityObject row(model->Db(), model->Db()->GetClassID(L"Pier"));
    const int64_t pier = row.insert();
    ASSERT_GT(pier, 0);
    const kvon::ClassFeatureID pierId(model->Db()->GetClassID(L"Pier"), pier);
    const int64_t building = insertFlatSquare(L"Building");

    // What the menu held when it showed, read as it opens and then closed.
    auto openMenu = [&] {
        QStringList names;
        // Notes the object names of the entries while the menu is open and closes it without
        // choosing one. Separators and entries without a name are left out. As in
        // chooseFromMenu(), the timer must be set before the click.
        QTimer::singleShot(0, [&names] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* action : menu->actions())
                    if (!action->objectName().isEmpty())
                        names << action->objectName();
                menu->close();
            }
        });
        // A right click where nothing is: the release opens the menu.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        tool->OnMouseButtonDown(&press);
        tool->OnMouseButtonUp(&release);
        return names;
    };
    select(L"Pier", {pier});
    const QStringList pierMenu = openMenu();
    // Exactly one request, for the part that is selected. The listener adds an entry each time, so
    // a second request would put the entry into the menu twice.
    EXPECT_EQ(asked, std::vector<kvon::ClassFeatureID>{pierId});
    EXPECT_TRUE(pierMenu.contains(QStringLiteral("kCopy"))) << pierMenu.join(',').toStdString();
    EXPECT_TRUE(pierMenu.contains(QStringLiteral("kShowProperties"))) << pierMenu.join(',').toStdString();
    ASSERT_TRUE(pierMenu.contains(QStringLiteral("partEntry")));
    EXPECT_GT(pierMenu.indexOf(QStringLiteral("partEntry")), pierMenu.indexOf(QStringLiteral("kCopy")));
    // The tool gives out the menu just while it fills it. Afterwards the pointer must be null, or
    // a late answer would write into a menu that is gone.
    EXPECT_EQ(tool->contextMenuBeingFilled(), nullptr);

    // Another class's menu is not asked for and gets no part entries.
    asked.clear();
    select(L"Building", {building});
    const QStringList buildingMenu = openMenu();
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(buildingMenu.contains(QStringLiteral("kCopy")));
    EXPECT_FALSE(buildingMenu.contains(QStringLiteral("partEntry")));

    // A tunnel's segment asks its own request, with the tunnel's feature type.
    auto tunnelRequest = doc->bridgeReactors()->installNewReactor(
        kvon::BridgeFrameworkReactors::BR_TUNNELCOMP_OPENMENU, kvon::Dom());
    tunnelRequest->setAlwaysNotify(true);
    std::vector<kvon::ModelCore::FeatureType> tunnelAsked;
    tunnelRequest->bindChanged(&tag, [&](const kvon::Platform::Properties::Property*, const kvon::Dom& value) {
        kvon::ClassFeatureID part;
        kvon::ModelCore::FeatureType type = kvon::ModelCore::FeatureType_None;
        int x = -1, y = -1;
        if (!kvon::BridgeFrameworkReactors::getContentAssetMousePointRequest(value, part, type, x, y))
            return;
        tunnelAsked.push_back(type);
        if (QMenu* menu = tool->contextMenuBeingFilled())
            menu->addAction(QStringLiteral("Add Slice Here"))->setObjectName(QStringLiteral("segmentEntry"));
    });
    kvon::CityObject segmentRow(model->Db(), model->Db()->GetClassID(L"TunnelSegment"));
    const int64_t segment = segmentRow.insert();
    ASSERT_GT(segment, 0);
    asked.clear();
    select(L"TunnelSegment", {segment});
    const QStringList segmentMenu = openMenu();
    EXPECT_TRUE(asked.empty()) << "not the bridge's request";
    EXPECT_EQ(tunnelAsked, std::vector<kvon::ModelCore::FeatureType>{kvon::ModelCore::FeatureType_Tunnel});
    EXPECT_TRUE(segmentMenu.contains(QStringLiteral("kCopy")));
    EXPECT_TRUE(segmentMenu.contains(QStringLiteral("segmentEntry"))) << segmentMenu.join(',').toStdString();
    // Both listeners capture locals of this test by reference, so they are unbound before those
    // locals go. A request sent later, while the document closes, would otherwise reach them.
    tunnelRequest->unbind(&tag);
    request->unbind(&tag);
}

TEST_F(EditToolTest, ABridgePartsGizmosAreAskedForOncePerRebuildBurst)
{
    // The plug-in's answerer, as it installs itself: each request counts.
    auto request = doc->bridgeReactors()->installNewReactor(kvon::BridgeFrameworkReactors::BR_BRIDGECOMP_PUSHGIZMO,
                                                             kvon::Dom());
    request->setAlwaysNotify(true);
    std::vector<kvon::ClassFeatureID> asked;
    int tag = 0;
    request->bindChanged(&tag, [&asked](const kvon::Platform::Properties::Property*, const kvon::Dom& value) {
        kvon::ClassFeatureID part;
        kvon::ClassType type = kvon::ClassType_Unknown;
        if (kvon::BridgeFrameworkReactors::getContentAssetRequest(value, part, type))
            asked.push_back(part);
    });
    kvon::CityObject row(model->Db(), model->Db()->GetClassID(L"Pier"));
    const int64_t pier = row.insert();
    ASSERT_GT(pier, 0);
    const int64_t building = insertFlatSquare(L"Building");
    const kvon::ClassFeatureID pierId(model->Db()->GetClassID(L"Pier"), pier);

    select(L"Pier", {pier});
    EXPECT_EQ(asked, std::vector<kvon::ClassFeatureID>{pierId});

    // A commit signals each class it changed, then reselects the part.
    asked.clear();
    // Six change signals and a new selection follow one another without the event loop running in
    // between. Each alone would lead to a rebuild, so together they must be gathered into a single
    // request, sent from settle().
    for (const wchar_t* table : {L"Bridge", L"Deck", L"Girder", L"Pier", L"Bearing", L"Road"})
        doc->SignalFeaturesChanged(model->Db()->GetClassID(table));
    doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, pierId.classID, pier);
    settle();
    EXPECT_EQ(asked, std::vector<kvon::ClassFeatureID>{pierId});

    // Another feature selected before the request went: it is not sent.
    asked.clear();
    doc->SignalFeaturesChanged(pierId.classID);
    doc->GetSelectionSet()->combineFeature(kvon::SelectionSet::Replace, model->Db()->GetClassID(L"Building"), building);
    settle();
    // What counts is the selection when the request would go out, not the one when it was put off.
    // The pier was still selected as the signal came, but by the time the loop runs the building
    // has taken its place.
    EXPECT_TRUE(asked.empty());
    // The listener writes to a local vector, so it is unbound before the test ends.
    request->unbind(&tag);
}

namespace edittooltest {

// A zone gizmo that names the point it is asked about.
class NamingZoneGizmo : public kvon::CFEditGizmoBase {
public:
    using CFEditGizmoBase::CFEditGizmoBase;
    bool GetStatusLine(const Vec3d&, const kvon::Unit&, std::string& text) override
    {
        text = "Zone 3";
        return true;
    }
};

} // namespace edittooltest

TEST_F(EditToolTest, TheStatusLineSaysWhatTheEditGizmoTellsOfThePointUnderTheCursor)
{
    const auto moveTo = [this](const QPointF& at) {
        // Sent to the view and not to the tool, because it is the view that makes up the status
        // line and asks the tool's gizmo about the point. No button is held, so this is a cursor
        // passing over and not a drag.
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
    };
    moveTo(pixel(2, 3));
    const std::string plain = view->StatusLine();
    EXPECT_EQ(plain.rfind("X: ", 0), 0u) << plain << ": the cursor's coordinates alone";

    // Handed over to the tool, so the test does not delete it. The MarkGizmosDone() at the end
    // retires it.
    auto* zone = new edittooltest::NamingZoneGizmo(tool.get());
    tool->AddGizmo(zone, false);
    ASSERT_EQ(tool->FindEditGizmo(), static_cast<kvon::EditGizmoBase*>(zone));
    moveTo(pixel(4, 5));
    const std::string told = view->StatusLine();
    // The gizmo's text comes first, on a line of its own, and the coordinates follow on the next.
    // The search is tied to position 0, so text in front of it would fail too.
    EXPECT_EQ(told.rfind("Zone 3\nX: ", 0), 0u) << told;
    // Its coordinates read as the plain line's, not to six decimals.
    const auto decimalsOfX = [](const std::string& line) {
        // Counts the digits between the point and the blank that ends the number, so "X: 12.34 "
        // gives 9 - 6 = 2 or the like. If the first point comes after that blank, the number has
        // no decimals and the result is 0.
        const size_t x = line.find("X: "), dot = line.find('.', x), end = line.find(' ', x + 3);
        return dot < end ? end - dot - 1 : 0;
    };
    EXPECT_EQ(decimalsOfX(told), decimalsOfX(plain)) << told << " against " << plain;
    tool->MarkGizmosDone();
}

// A road reshaped by its vertices meets the road it crosses elsewhere: its
// junction is rebuilt in the same step.
TEST_F(EditToolTest, ReshapingARoadRebuildsItsJunctionInTheSameStep)
{
    const kvon::ClassID roads = model->Db()->GetClassID(L"Road");
    int64_t first = 0, second = 0;
    crossingRoads(first, second);
    const auto centreX = [this] { return junctionCentreX(); };
    ASSERT_NEAR(centreX(), 0.0, 1e-6);

    kvon::MarkupInfo markup;
    const kvon::ObjectInfo feature(roads, second);
    ASSERT_TRUE(tool->InitializeMarkup(markup, feature));
    // Both ends of the road are shifted by the same 12 m, so the result equals a move, but it is
    // reached through the editing of vertices. That path has to rebuild the junction by itself.
    for (size_t i = 0; i < markup.geometry->point_count(); ++i)
        markup.geometry->SetPoint(i, markup.geometry->GetPoint(i) + Vec3d(12, 0, 0));
    const size_t steps = doc->checkpoints.size();
    kvon::BBox2d out;
    std::set<short> classes;
    tool->UpdateMarkup(markup, feature, nullptr, kvon::BBox2d(), out, classes);
    settle();
    EXPECT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(checkpoints("Edit feature"), 1u);
    EXPECT_NEAR(centreX(), 12.0, 1e-3);
    doc->UndoSomething();
    settle();
    EXPECT_NEAR(centreX(), 0.0, 1e-6);
    kvon::RoadTopology::Unregister();
}

namespace edittooltest {

// A road gizmo of the design-geometry kind: the menu is its own.
class MenuCountingRoadGizmo : public kvon::DesignGeometryEditGizmoBase {
public:
    using DesignGeometryEditGizmoBase::DesignGeometryEditGizmoBase;
    bool ShowContextMenu(QMouseEvent*) override
    {
        ++menus;
        // True tells the tool that the menu has been dealt with, so it does not open its own. An
        // edit-tool menu would also block the test here, as nothing is set up to close it.
        return true;
    }
    int menus = 0;
};

} // namespace edittooltest

TEST_F(EditToolTest, ARoadGizmoOfTheDesignGeometryKindOpensItsOwnMenu)
{
    // The tool takes the gizmo over and the test keeps the pointer just to read the counter. It
    // stays usable until MarkGizmosDone(), so the count is checked before that.
    auto* gizmo = new edittooltest::MenuCountingRoadGizmo(tool.get(), nullptr, kvon::ObjectInfo());
    tool->AddGizmo(gizmo, false);
    ASSERT_EQ(tool->FindEditGizmo(), static_cast<kvon::EditGizmoBase*>(gizmo));
    const QPointF at = pixel(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    tool->OnMouseButtonDown(&press);
    tool->OnMouseButtonUp(&release);
    EXPECT_EQ(gizmo->menus, 1) << "the gizmo's menu, not the edit tool's";
    tool->MarkGizmosDone();
}

// A track reshaped by its vertices brings its transportation unit back in
// order: its members are indexed anew across it.
TEST_F(EditToolTest, ReshapingATrackOfAUnitIndexesTheUnitAnew)
{
    kvon::Database* db = model->Db();
    const kvon::ClassID tracks = db->GetClassID(L"Tracks");
    int64_t ids[2];
    for (int i = 0; i < 2; ++i) {
        ids[i] = drawFeature(L"Tracks", {{-40, 90.0 + 5 * i}, {40, 90.0 + 5 * i}}, false);
        kvon::CityObject row(db, tracks);
        ASSERT_TRUE(row.queryID(ids[i]));
        row.set(kvon::TransportationUnitSupport::_TransportationUnitName(), fdo::Value(std::wstring(L"Up line")));
        // The indexes start as 5 and 9, with a gap and away from the values expected at the end. A
        // unit that was not indexed anew would keep them and be noticed.
        row.set(kvon::TransportationUnitSupport::_TransportationUnitIndex(), fdo::Value(int64_t(5 + 4 * i)));
        ASSERT_TRUE(row.update());
    }
    kvon::MarkupInfo markup;
    const kvon::ObjectInfo feature(tracks, ids[1]);
    ASSERT_TRUE(tool->InitializeMarkup(markup, feature));
    // The far end of the second track goes 3 m further north, from y 95 to 98. The tracks do not
    // change places, so the new numbers keep the order and close the gap: -1 for the first and 0
    // for the second.
    markup.geometry->SetPoint(1, markup.geometry->GetPoint(1) + Vec3d(0, 3, 0));
    kvon::BBox2d out;
    std::set<short> classes;
    tool->UpdateMarkup(markup, feature, nullptr, kvon::BBox2d(), out, classes);
    settle();
    std::vector<int64_t> indexes;
    for (const int64_t id : ids) {
        kvon::CityObject row(db, tracks);
        ASSERT_TRUE(row.queryID(id));
        indexes.push_back(row.get(kvon::TransportationUnitSupport::_TransportationUnitIndex()).AsInt64());
    }
    EXPECT_EQ(indexes, (std::vector<int64_t>{-1, 0}));
}

// The rebuild of the gizmos for a new selection is timed under its number.
TEST_F(EditToolTest, ASelectionChangeTimesTheGizmoRebuild)
{
    const int64_t building = drawFeature(L"Building", {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}, true);
    // The measurements are kept for the whole process and may hold counts from other tests. So the
    // test compares with the count from before and does not expect a fixed number.
    const uint64_t before = kvon::TimingTool::getMeasurement(9).count;
    select(L"Building", {building});
    EXPECT_GT(kvon::TimingTool::getMeasurement(9).count, before);
}

// A part of a structure is edited with the draw settings of its structure.
TEST_F(EditToolTest, APartTakesTheDrawSettingsOfItsStructure)
{
    kvon::Database* db = model->Db();
    const kvon::ClassID piers = db->GetClassID(L"Pier");
    kvon::CityObject row(db, piers);
    const int64_t alone = row.insert();
    ASSERT_GT(alone, 0);
    kvon::CityObject part(db, piers);
    // The part names the table of its structure and nothing more. That is enough to find the
    // settings, as these belong to a class and not to a single structure.
    part.set(kvon::CityObject::_ParentTable(), fdo::Value(std::wstring(L"Building")));
    const int64_t pier = part.insert();
    ASSERT_GT(pier, 0);
    const kvon::DrawToolSettings* structure = tool->GetDrawSettings(short(db->GetClassID(L"Building")), 0);
    ASSERT_NE(structure, nullptr);
    // The addresses are compared, so the part must get the very settings of the building class and
    // not a copy of them.
    EXPECT_EQ(tool->GetDrawSettings(short(piers), pier), structure);
    EXPECT_EQ(tool->GetDrawSettings(short(piers), alone), nullptr) << "no structure, no settings of its own";
}

// A handle dragged to the view's edge pans the view toward it, frame by
// frame; a cursor away from the edge does not.
TEST_F(EditToolTest, AHandleDraggedToTheViewsEdgePansTheView)
{
    using edittooltest::kHeight;
    using edittooltest::kWidth;
    const int64_t building = insertFlatSquare(L"Building");
    ASSERT_GT(building, 0);
    select(L"Building", {building});
    mouse(QEvent::MouseButtonPress, pixel(10, 10));
    // A place near the middle of the view, well away from its edges. The handle is being dragged
    // already, so the unmoved eye on the next lines shows that dragging alone does not pan.
    mouse(QEvent::MouseMove, QPointF(kWidth / 2 + 20, kHeight / 2));
    const Vec3d still = gc->viewPoint().eye;
    // The panning is done frame by frame and not by the mouse events, so a frame of 0.1 is run by
    // hand. While the cursor rests at the edge, the view would go on moving with each further
    // frame.
    tool->animate(0.1);
    EXPECT_EQ(gc->viewPoint().eye, still) << "away from the edge";
    mouse(QEvent::MouseMove, QPointF(kWidth - 2, kHeight / 2));
    tool->animate(0.1);
    // The picture has north at the top, so panning to the right means that the eye goes east, to a
    // larger x. How far depends on the speed, and the test asks for more than 0.1 m.
    EXPECT_GT(gc->viewPoint().eye.x, still.x + 0.1) << "toward the right edge";
    // The drag is ended and its commit settled, so the fixture does not take the tool away in the
    // middle of a gesture.
    mouse(QEvent::MouseButtonRelease, QPointF(kWidth - 2, kHeight / 2));
    settle();
}
