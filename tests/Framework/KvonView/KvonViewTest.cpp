/*
 * Exercises a document view against a real model: binding and detaching a document, camera and
 * home viewpoint handling, selection after undo, stored settings and timed rendering. All but the
 * last test start from a fixture that supplies a view already bound to a document and its model;
 * the last builds a bare view with a clock it controls. Several tests change state that outlives
 * them, such as the message handler, unit culture, user settings and generator detail, and put it
 * back before they end. Expected values are read back through the model settings or graphics
 * context rather than from the object that was changed.
 */
#include "Framework/Views/ViewTestSupport.h"

#include "common/LogCapture.h"

#include <Framework/HomeViewController.h>
#include <Framework/SelectionSet.h>
#include <Framework/TimelineViewAdapter.h>

#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Flarex/ICanvasCallback.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Generator/GeneratorSettings.h>
#include <Framework/KvonApplication.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ContourLinesConfig.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QPointer>
#include <QSettings>
#include <QtGlobal>

using kvon::Vec3d;
using kvon::ViewPoint;
using viewtest::DocumentViewFixture;
using viewtest::TestDoc;
using viewtest::TestView;

namespace kvonviewtest {

QtMessageHandler s_previousHandler = nullptr;
QStringList s_debugMessages;

// Debug messages are collected and go no further, while other types pass to the handler that was
// installed before, so warnings raised during a capture still appear.
void recordDebug(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg)
        s_debugMessages << text;
    else if (s_previousHandler)
        s_previousHandler(type, context, text);
}

} // namespace kvonviewtest

TEST_F(DocumentViewFixture, BindingGivesTheHighlightingManagerTheDocumentsSelection)
{
    const auto highlighting = view->getHighlightingManager();
    ASSERT_TRUE(highlighting);
    EXPECT_EQ(highlighting->getSelectionColor(0), doc->HighlightingColor4B(kvon::KvonDocument::HighlightSelectionPrimary));
    EXPECT_EQ(highlighting->getSelectionColor(1),
              doc->HighlightingColor4B(kvon::KvonDocument::HighlightSelectionSecondary));
    EXPECT_EQ(highlighting->getSelectionSet().get(), doc->GetSelectionSet().get());
    EXPECT_EQ(highlighting->getDatabase(), model->Db());
    EXPECT_EQ(highlighting->getCanvas(), view->canvas());
    EXPECT_EQ(view->Model(), model.get());
    EXPECT_EQ(view->Db(), model->Db());
}

TEST_F(DocumentViewFixture, ADocumentIsBoundOnceAndDetachedWithNull)
{
    // The list is a global, so messages left by an earlier capture would break the exact
    // comparison below.
    kvonviewtest::s_debugMessages.clear();
    kvonviewtest::s_previousHandler = qInstallMessageHandler(kvonviewtest::recordDebug);
    TestDoc other;
    view->SetDocument(&other);
    view->SetDocument(doc); // the same again: nothing
    // The handler is restored before the checks, so the capture covers just the two SetDocument
    // calls. One message is expected from two calls: the different document is refused with an
    // error, the same one passes silently.
    qInstallMessageHandler(kvonviewtest::s_previousHandler);
    EXPECT_EQ(view->Document(), doc);
    EXPECT_EQ(kvonviewtest::s_debugMessages,
              QStringList{"Error: Document being set on a view that already has a document."});

    // Stops here on a null adapter, because the check after detaching dereferences it.
    ASSERT_NE(doc->GetTimelineViewAdapter(), nullptr);
    view->SetDocument(nullptr);
    EXPECT_EQ(view->Document(), nullptr);
    EXPECT_EQ(doc->GetTimelineViewAdapter()->getModel(), nullptr) << "the document was detached";
    // Detaching leaves the tile caches registered; closing a view undoes that.
    model->UnregisterTileCache(view->GetGC());
}

TEST_F(DocumentViewFixture, ContourLinesFollowTheUnitCulture)
{
    kvon::ContourLinesConfig config;
    ASSERT_TRUE(view->GetGC()->getRenderingEffectConfig(config));
    EXPECT_EQ(config.unitCulture(), kvon::UC_Metric);

    kvon::KvonApplication* application = kvon::KvonApplication::Instance();
    ASSERT_NE(application, nullptr);
    application->SetUnitCulture(kvon::UC_Imperial);
    ASSERT_TRUE(view->GetGC()->getRenderingEffectConfig(config));
    // Metric goes back before the checks, as the culture belongs to the application and not to
    // this test. config still holds the imperial values fetched one line earlier, and the next
    // fetch shows the change back.
    application->SetUnitCulture(kvon::UC_Metric);
    EXPECT_EQ(config.unitCulture(), kvon::UC_Imperial);
    EXPECT_NEAR(config.intervalsAt(1.0).x, 0.3048, 1e-12) << "a 1-unit interval is a foot";

    ASSERT_TRUE(view->GetGC()->getRenderingEffectConfig(config));
    EXPECT_EQ(config.unitCulture(), kvon::UC_Metric) << "and back";
}

TEST_F(DocumentViewFixture, ADocumentNeedsTheViewsWindow)
{
    // Unlike the other views made in these tests, this one never gets a winId() call, so it has no
    // native window when the document arrives.
    TestView hidden;
    oriv::test::LogCapture log;
    hidden.SetDocument(doc);
    EXPECT_EQ(hidden.Document(), nullptr);
    kvon::Log::Entry entry;
    ASSERT_TRUE(log.find(L"View window must be created before initializing document.", &entry));
    EXPECT_EQ(entry.level, kvon::Log::Error);
}

TEST_F(DocumentViewFixture, ResetViewPointShowsTheWholeModelThroughTheNavigationTool)
{
    kvon::BBox3d extent;
    view->cityExtentECEF(extent);
    ASSERT_TRUE(extent.isValid());

    // Setting an invalid viewpoint first means a valid camera afterwards can only come from
    // ResetViewPoint.
    view->GetGC()->setViewPoint(ViewPoint());
    view->ResetViewPoint();
    const ViewPoint camera = view->getCurrentView();
    ASSERT_TRUE(camera.isValid());
    EXPECT_EQ(camera.target, extent.center());
    // Half the box diagonal is the radius of the sphere around the model. An extent of 20 x 40 x
    // 40 has a diagonal of 60, so the eye must be more than 30 from the centre.
    EXPECT_GT((camera.eye - camera.target).length(), extent.size().length() / 2) << "outside the model";

    // With another tool on top of the navigation tool nothing moves.
    kvon::Tool other;
    view->GetToolManager()->PushTool(&other, false);
    view->GetGC()->setViewPoint(ViewPoint());
    view->ResetViewPoint();
    EXPECT_FALSE(view->getCurrentView().isValid());
    // The pushed tool is a local, so it has to leave the manager's stack before the test returns.
    view->GetToolManager()->PopTool();
}

TEST_F(DocumentViewFixture, HomeViewPointChangesFromTheModelSettingsWithoutMovingTheCamera)
{
    kvon::ModelSettings* settings = model->Db()->GetModelSettings();
    const ViewPoint home(Vec3d(10, 20, 500), Vec3d(10, 20, 0), Vec3d(0, 1, 0));
    ASSERT_TRUE(settings->setHomeCameraViewPoint(home.toDom()));
    const ViewPoint camera = view->getCurrentView();

    // This refreshes the controller's home from the settings and leaves the camera alone;
    // setInitialView below is what moves the camera there.
    view->updateHomeCameraViewPoint();
    EXPECT_EQ(view->homeViewController()->homeViewPoint(), home);
    EXPECT_EQ(view->getCurrentView(), camera);

    view->setInitialView();
    EXPECT_EQ(view->getCurrentView(), home);

    // Saving a home that is not valid removes it from the model.
    view->homeViewController()->setHomeViewPoint(ViewPoint());
    view->saveState();
    EXPECT_TRUE(settings->getHomeCameraViewPoint().isNull());
}

TEST_F(DocumentViewFixture, LegacyVisOptionsHomeIsImportedWhenADocumentIsBound)
{
    const ViewPoint home(Vec3d(1, 2, 300), Vec3d(1, 2, 0), Vec3d(0, 1, 0));
    kvon::Dom legacy;
    legacy["VisOptions"]["HomeCameraViewPoint"] = home.toDom();
    QFile file(QString::fromStdWString(doc->GetUnverPath()) + "VisOptions.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(legacy.ToJson()));
    // Closing flushes the text to disk before the controller's constructor looks for it.
    file.close();

    // A second controller on the same view repeats the import, which happens during construction
    // and also writes the home into the model settings.
    kvon::HomeViewController controller(view);
    EXPECT_EQ(controller.homeViewPoint(), home);
    ViewPoint stored;
    EXPECT_TRUE(ViewPoint::fromDom(model->Db()->GetModelSettings()->getHomeCameraViewPoint(), stored));
    EXPECT_EQ(stored, home);
}

TEST_F(DocumentViewFixture, UndoDropsSelectedFeaturesThatNoLongerExist)
{
    const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet();
    const kvon::ClassID buildings = model->Db()->GetClassID(L"Building");
    kvon::DatabaseTable table(model->Db(), buildings);
    const std::vector<int64_t> ids = table.queryIDs();
    ASSERT_GE(ids.size(), 2u);
    selection->combineFeatures(kvon::api::SelectionSet::Replace,
                               {kvon::ClassFeatureID(buildings, ids[0]), kvon::ClassFeatureID(buildings, ids[1])});
    ASSERT_TRUE(table.removeID(ids[0]));

    // The signal is emitted by hand in place of a real undo; the row is already gone from the
    // table, so the handler finds one selected id missing and keeps the other.
    Q_EMIT doc->UndoCompleted();
    EXPECT_FALSE(selection->queryContains(kvon::ClassFeatureID(buildings, ids[0])));
    EXPECT_TRUE(selection->queryContains(kvon::ClassFeatureID(buildings, ids[1])));
}

TEST_F(DocumentViewFixture, ClosingTheActiveViewSavesItsHome)
{
    const ViewPoint home(Vec3d(5, 6, 700), Vec3d(5, 6, 0), Vec3d(0, 1, 0));
    view->homeViewController()->setHomeViewPoint(home);
    // Clearing the active view destroys it, so view turns null and the saved home has to be read
    // from the model.
    window->SetActiveView(nullptr);
    EXPECT_FALSE(view);
    ViewPoint stored;
    ASSERT_TRUE(ViewPoint::fromDom(model->Db()->GetModelSettings()->getHomeCameraViewPoint(), stored));
    EXPECT_EQ(stored, home);
}

// The user's stored choices reach a new view: its visualisation settings
// when it is made, the facade detail when its model's tiles are loaded.
TEST_F(DocumentViewFixture, ANewViewTakesTheStoredViewSettingsAndTheGeneratorDetail)
{
    // An application folder of its own, so that the application has user settings.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // True only if the file opened and every byte was written. The QFile closes when the lambda
    // returns, so the text is on disk before LoadSettings runs.
    const auto write = [&folder](const char* name, const QByteArray& text) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    ASSERT_TRUE(write("identity.ini", "ProductRegistryRootKey=Software\\KvonViewTest\\Views\n"));
    QDir(folder.path()).mkpath(QStringLiteral("Resources"));
    ASSERT_TRUE(write("settings.ini", "[General]\nAppResourcePath=Resources\n"));
    app->setApplicationFolder(folder.path());
    // Its folders are the fixture's, not this one's: only the settings matter here.
    app->LoadSettings();
    QSettings* settings = app->UserSettings();
    ASSERT_TRUE(settings);
    settings->setValue(QStringLiteral("View/ShowBackFaces"), true);
    settings->setValue(QStringLiteral("Generator/LOD"), 3);
    const kvon::FacadeLOD before = kvon::GeneratorSettings::GetGeneratorLOD();

    QPointer<TestView> later = new TestView;
    // Asking for the window id makes Qt create the native window, which comes before Initialize
    // here.
    later->winId();
    ASSERT_TRUE(later->Initialize(L"/resources/", true, true));
    EXPECT_TRUE(later->GetGC()->getVisOptions().showBackFaces);
    later->activateDefaultTool();
    // Starting from Low proves that High comes from the stored value 3, applied while the
    // fixture's view loads its tiles.
    kvon::GeneratorSettings::SetGeneratorLOD(kvon::FacadeLOD_Low);
    view->LoadCityGraphics();
    EXPECT_EQ(kvon::GeneratorSettings::GetGeneratorLOD(), kvon::FacadeLOD_High);

    // User settings persist beyond the test, so the keys are removed, and the process-wide detail
    // is restored from the value saved earlier.
    settings->remove(QStringLiteral("View/ShowBackFaces"));
    settings->remove(QStringLiteral("Generator/LOD"));
    kvon::GeneratorSettings::SetGeneratorLOD(before);
    // QPointer only tracks the widget and does not own it, so the view is deleted explicitly.
    delete later.data();
}

namespace kvonviewtest {

// Counts the frames drawn; the view's clock runs a quarter second a frame.
struct FrameCounter : kvon::ICanvasCallback {
    int frames = 0;
    void BeforeRenderWorld(double, bool) override { ++frames; }
};

} // namespace kvonviewtest

TEST(KvonViewTimedFrames, FramesAreDrawnInARowAndTimedAgainstTheLimit)
{
    oriv::test::app();
    viewtest::TestView view;
    view.winId();
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    kvonviewtest::FrameCounter counter;
    view.addRenderCallback(&counter);
    // Time advances only when a frame is drawn, which makes the results exact and independent of
    // the machine's speed.
    view.setClock([&counter] { return 0.25 * counter.frames; });

    struct Case {
        int count;
        double limit;
        double seconds;
        int frames;
    };
    // At 0.25 s a frame, four frames take 1.0 s, within the limit of 10. With a limit of 0.6, two
    // frames reach 0.5 and the third 0.75, so drawing stops at three and the result is -1. A limit
    // of 0 still draws one frame, and a count of 0 draws none and returns 0.
    for (const Case& c : {Case{0, 10.0, 0.0, 0}, Case{4, 10.0, 1.0, 4}, Case{10, 0.6, -1.0, 3}, Case{10, 0.0, -1.0, 1}}) {
        // Resetting the count also sets the clock back to zero, since the clock is computed from
        // it.
        counter.frames = 0;
        EXPECT_DOUBLE_EQ(view.getTimeToRenderFrames(c.count, c.limit), c.seconds) << c.count << " in " << c.limit;
        EXPECT_EQ(counter.frames, c.frames) << "frames drawn of " << c.count << " in " << c.limit;
    }
    // The counter is destroyed before the view, being declared after it, so both the callback and
    // the clock that refers to it are taken off first.
    view.removeRenderCallback(&counter);
    view.setClock(nullptr);
}
