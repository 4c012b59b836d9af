// The camera-navigation manager on a renderer that keeps its camera in
// memory: start-up and shut-down with the cube's settings, the home camera
// and the scene bounds, fly-to, key and button conversion, the cube's menu
// and properties dialog, and the rich tooltips.

#include "GyrantOriv/Core/NavigationTestRenderer.h"

#include <GyrantUI/GyrantOriv/Core/ViewManager.h>
#include <GyrantUI/GyrantOriv/Nadrix.h>
#include <GyrantUI/GyrantOriv/NadrixContextMenu.h>
#include <GyrantUI/GyrantOriv/NadrixPropertiesDialog.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Widgets/NavigationBar.h>
#include <GyrantUI/GyrantOriv/Widgets/Toolbar.h>
#include <GyrantUI/KvonCameraOperations.h>
#include <GyrantUI/KvonGyrantManager.h>
#include <GyrantUI/KvonNavigationBarMenuManager.h>
#include <GyrantUI/KvonNavigationBarObserver.h>
#include <GyrantUI/KvonTipFrame.h>
#include <GyrantUI/KvonToolTipContent.h>

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cmath>

using kvon::KvonCameraOperations;
using kvon::KvonGyrantManager;

namespace gyrantmanagertest {

// The application's side in memory: a camera and a world extent.
class MemoryRenderer : public NavigationTestRenderer {
public:
    explicit MemoryRenderer(kvon::BrivoGraphicsContext* device = nullptr) : NavigationTestRenderer(device) {}
    // Storing here what QueryCamera() hands back closes the loop: a flight moves this camera step
    // by step, and a test can place it or read it directly between frames.
    void ApplyCamera(const Gyrant::CameraParameters& c) override { camera = c; }
    void QueryCamera(Gyrant::CameraParameters& c) override { c = camera; }
    // An empty extent leaves the caller's box untouched, which is how an empty scene is reported.
    // The selection works the same way.
    void worldExtent(kvon::BBox<3, float>& box) override
    {
        if (!extent.isEmpty())
            box = extent;
    }
    void selectionExtent(kvon::BBox<3, float>& box) override
    {
        if (!selection.isEmpty())
            box = selection;
    }
    // Counts the requests for a new frame; nothing is drawn in answer, so a test has to call
    // beforeRenderWorld() itself.
    void postUpdate() override { ++updates; }
    // Keeps the flags in call order, so a test can see that a suspension came first and was lifted
    // last.
    void suspendAnimation(bool suspend) override { suspends.push_back(suspend); }

    Gyrant::CameraParameters camera;
    kvon::BBox<3, float> extent;
    kvon::BBox<3, float> selection;
    int updates = 0;
    std::vector<bool> suspends;
};

// Gives each test a fresh store, renderer, view and unstarted manager. The manager is declared
// after the objects it is handed, so it is destroyed before them; keep that order when adding
// members.
class ManagerFixture : public ::testing::Test {
protected:
    // The fixture holds a widget: the application must exist before it does.
    static void SetUpTestSuite() { oriv::test::app(); }
    void SetUp() override
    {
        oriv::test::app();
        ASSERT_TRUE(dir.isValid());
        settings = std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat);
        // The eye looks at the origin from 45 degrees above, about 1414.2 away, and the up vector
        // is perpendicular to that line of sight. The fly-to distances below are worked out from
        // these numbers.
        renderer.camera.eye = Gyrant::Vector3(0, -1000, 1000);
        renderer.camera.target = Gyrant::Vector3(0, 0, 0);
        renderer.camera.up = Gyrant::Vector3(0, 0.7071, 0.7071);
        renderer.camera.leftAngle = renderer.camera.rightAngle = 30;
        renderer.camera.topAngle = renderer.camera.bottomAngle = 22;
        // The same size goes to onResetTargets() in start(); the flipped y of the mouse test
        // depends on the 800.
        view.resize(1000, 800);
    }
    // The cast is unchecked, so it holds only as long as the manager's camera operations really
    // are of this class.
    KvonCameraOperations* operations() { return static_cast<KvonCameraOperations*>(manager.cameraOperations()); }
    // Kept apart from SetUp() so that a test can fill the store or the scene first, or call the
    // manager before it is started. It returns void because ASSERT_TRUE needs that.
    void start()
    {
        ASSERT_TRUE(manager.startUp(&renderer, true, settings.get()));
        manager.onResetTargets(1000, 800);
    }
    // Plays a running shot to its end in steps of 0.05. The limit of 200 steps, 10 time units,
    // keeps a shot that does not finish from hanging the test. The clock is a member and runs on
    // from call to call, so time does not jump back for the manager.
    void runShot()
    {
        for (int i = 0; i < 200 && operations()->IsShotActive(); ++i) {
            now += 0.05;
            manager.beforeRenderWorld(now);
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    MemoryRenderer renderer;
    QWidget view;
    KvonGyrantManager manager{&view, nullptr, nullptr};
    double now = 10.0;
};

} // namespace gyrantmanagertest

using gyrantmanagertest::ManagerFixture;

TEST_F(ManagerFixture, StartsOnceWithTheStoredCubeSettingsAndWritesThemBack)
{
    manager.shutDown(); // before start-up: nothing
    EXPECT_FALSE(manager.isStarted());
    // Has to be stored before start(), because the cube's settings are read during start-up.
    settings->setValue("Gyrant/Nadrix/screenLocation", 3);
    start();
    EXPECT_FALSE(manager.startUp(&renderer, true, settings.get())) << "already started";
    Gyrant::Nadrix* cube = manager.nadrix();
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->parameters.screenLocation, 3) << "bottom left, as stored";
    // Nothing is stored for the values from here on, so these are the defaults a new user's cube
    // gets.
    EXPECT_TRUE(cube->parameters.drawCompass);
    EXPECT_FALSE(cube->parameters.dragSnap);
    EXPECT_FALSE(cube->parameters.zoomToFitScene);
    EXPECT_FALSE(cube->parameters.drawFaceLabels);
    EXPECT_EQ(cube->parameters.size, 0);
    EXPECT_EQ(cube->GetAnchorX(), 0.0f);
    EXPECT_EQ(cube->GetAnchorY(), 0.0f);
    EXPECT_GT(cube->parameters.faceColor.r, 0.8f) << "light faces, for the dark names on them";
    EXPECT_EQ(manager.viewManager()->nadrix, cube);

    // Changed on the live cube after start-up, so finding 0.25 in the store shows that shutDown()
    // writes the current parameters and not the ones it once read.
    cube->parameters.minOpacity = 0.25f;
    manager.shutDown();
    EXPECT_FALSE(manager.nadrix());
    settings->sync();
    settings->beginGroup("Gyrant/Nadrix");
    const QStringList keys = settings->childKeys();
    settings->endGroup();
    // The complete list of what is kept for the cube: a parameter that is newly stored, or no
    // longer stored, has to be changed here too.
    const QStringList expected = {"compassAngle", "dragSnap", "drawCompass", "drawUCSMenu", "minOpacity",
                                  "orientToUCS", "preserveSceneUp", "screenLocation", "size",
                                  "transitionDuration", "visible", "zoomToFitScene"};
    // Compared as sets, so the order in which QSettings lists its keys does not matter.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), QSet<QString>(expected.begin(), expected.end()));
    // 0.25 is exact in both float and double, so the value survives the widening and the trip
    // through the store unchanged.
    EXPECT_DOUBLE_EQ(settings->value("Gyrant/Nadrix/minOpacity").toDouble(), 0.25);
    EXPECT_EQ(settings->value("Gyrant/Nadrix/screenLocation").toInt(), 3);
}

TEST_F(ManagerFixture, MovingTheCubeAsideAsksForAFrameOnlyWhenItMoves)
{
    manager.adjustScreenOffsets(-300, 0); // not started: nothing to move
    EXPECT_EQ(renderer.updates, 0);
    start();
    // Start-up may ask for frames of its own, so the checks below count from here and not from
    // zero.
    const int before = renderer.updates;
    manager.adjustScreenOffsets(-300, 0);
    EXPECT_EQ(manager.nadrix()->parameters.screenOffsetX, -300);
    EXPECT_EQ(renderer.updates, before + 1) << "nothing else would draw the cube at its new place";
    // Offsets are absolute and do not add up: a second -300 leaves the cube at -300, and 0 brings
    // it back to its corner.
    manager.adjustScreenOffsets(-300, 0);
    EXPECT_EQ(renderer.updates, before + 1) << "the same place: no frame";
    manager.adjustScreenOffsets(0, 0);
    EXPECT_EQ(manager.nadrix()->parameters.screenOffsetX, 0);
    EXPECT_EQ(renderer.updates, before + 2);
}

TEST_F(ManagerFixture, TheHomeIsAnOverviewOfTheSceneUntilTheUserSetsOne)
{
    start();
    KvonCameraOperations* ops = operations();
    // With no world extent the home is a fixed camera, independent of where the renderer's camera
    // stands.
    const Gyrant::CameraParameters empty = ops->GetHomeCamera();
    EXPECT_EQ(empty.eye.x, 500);
    EXPECT_EQ(empty.eye.y, 500);
    EXPECT_EQ(empty.eye.z, 1000);
    EXPECT_EQ(empty.target.z, 0);
    EXPECT_EQ(empty.up.y, 1);

    renderer.extent = kvon::BBox<3, float>(kvon::Vec<3, float>(0, 0, 0), kvon::Vec<3, float>(200, 100, 10));
    // The extent was changed after start-up and no recalculation was asked for, so GetHomeCamera()
    // has to look at the scene when it is called. The centre of 0..200 by 0..100 is (100, 50).
    const Gyrant::CameraParameters overview = ops->GetHomeCamera();
    EXPECT_NEAR(overview.target.x, 100, 1e-9);
    EXPECT_NEAR(overview.target.y, 50, 1e-9);
    EXPECT_GT(overview.eye.z, 10.0) << "above the scene";

    // A bounds override wins over the world extent.
    const float lo[3] = {1000, 1000, 0}, hi[3] = {1010, 1010, 0};
    // The override's centre is (1000 + 1010) / 2 = 1005, far from the world's 100, so the result
    // shows which box was used.
    manager.setGlobalBoundsOverride(lo, hi);
    EXPECT_NEAR(ops->GetHomeCamera().target.x, 1005, 1e-9);
    // The override stays in force until it is cleared; the steps below need the world extent
    // again.
    manager.clearGlobalBoundsOverride();

    // The set home is exactly the camera of that moment, whatever the scene does.
    ops->SetCurrentAsHome();
    // Moves the scene after the home was set, so a home that still followed the extent would show
    // up in the eye position.
    renderer.extent = kvon::BBox<3, float>(kvon::Vec<3, float>(-5, -5, 0), kvon::Vec<3, float>(5, 5, 1));
    const Gyrant::CameraParameters home = ops->GetHomeCamera();
    EXPECT_EQ(home.eye.y, -1000);
    EXPECT_EQ(home.eye.z, 1000);
    EXPECT_TRUE(ops->IsHomeSet());

    // Resetting forgets it: the scene's overview is the home again.
    ops->ResetHome();
    EXPECT_NEAR(ops->GetHomeCamera().target.x, 0, 1e-9);
    EXPECT_FALSE(ops->IsHomeSet());
}

TEST_F(ManagerFixture, TheSelectionBoundsAreWhatTheApplicationHasSelected)
{
    start();
    KvonCameraOperations* ops = operations();
    // Selection bounds are not live: after each change of the selection they have to be
    // recalculated before they are read.
    ops->RecalculateSelectionBounds();
    EXPECT_FALSE(ops->HasSelectionBounds()) << "nothing selected";
    renderer.selection = kvon::BBox<3, float>(kvon::Vec<3, float>(10, 20, 0), kvon::Vec<3, float>(30, 40, 6));
    ops->RecalculateSelectionBounds();
    ASSERT_TRUE(ops->HasSelectionBounds());
    // For the box (10, 20, 0) to (30, 40, 6) the centre is (20, 30, 3), and the half extents are
    // half of each side, which makes 3 in z.
    const Gyrant::ApplicationParameters& ap = ops->GetApplicationParameters();
    EXPECT_EQ(ap.selectionCentre.x, 20);
    EXPECT_EQ(ap.selectionCentre.y, 30);
    EXPECT_EQ(ap.selectionBox.halfExtents.z, 3);
    // A default box is empty, so the renderer writes nothing and the recalculation has to drop the
    // earlier bounds by itself.
    renderer.selection = kvon::BBox<3, float>();
    ops->RecalculateSelectionBounds();
    EXPECT_FALSE(ops->HasSelectionBounds()) << "a cleared selection leaves no bounds";
}

TEST_F(ManagerFixture, TheSameSceneKeepsThePivotWhereTheUserPutIt)
{
    // Set before start(), so the first bounds the manager works out are already those of this
    // scene and the pivot lands on its centre, 10.
    renderer.extent = kvon::BBox<3, float>(kvon::Vec<3, float>(0, 0, 0), kvon::Vec<3, float>(20, 20, 2));
    start();
    KvonCameraOperations* ops = operations();
    EXPECT_NEAR(ops->pivot().x, 10, 1e-9) << "a new scene: its centre";
    Gyrant::CameraParameters moved = renderer.camera;
    moved.pivot = Gyrant::Vector3(3, 4, 0);
    ops->ApplyCameraParameters(moved);
    // The bounds are the same as before, so the recalculation must not put the pivot back to the
    // centre and lose the one at (3, 4, 0).
    ops->RecalculateGlobalBounds();
    EXPECT_NEAR(ops->pivot().x, 3, 1e-9);
    // Growing the box to 0..40 makes it a different scene: the pivot goes to the new centre, 20,
    // and the user's pivot is given up.
    renderer.extent.extend(kvon::Vec<3, float>(40, 40, 2));
    ops->RecalculateGlobalBounds();
    EXPECT_NEAR(ops->pivot().x, 20, 1e-9);
}

// The hint supplies just a heading in the ground plane, while the elevation comes from the present
// eye. From (0, -1000, 1000) the origin is 1414.2 away, so the flight ends 141.42 from it.
TEST_F(ManagerFixture, FlyToLooksAtThePointFromATenthOfItsDistance)
{
    start();
    struct Case {
        const char* what;
        Gyrant::Vector3 point, hint;
        bool moves;
        Gyrant::Vector3 eye; // where the eye ends
    };
    // The horizontal part of 141.42 at 45 degrees, which is 100. A hint of (3, 0, -1) points along
    // x, so the eye ends at (100, 0, 100) and the hint's own z has no effect. The last case's
    // point is sqrt(25 + 25) = 7.07 from the eye, under the limit of 10.
    const double r = std::sqrt(0.5) * 141.4213562373095;
    const Case cases[] = {
        {"no hint: from where the eye is", {0, 0, 0}, {0, 0, 0}, true, {0, -100, 100}},
        {"the hint's heading, the eye's elevation", {0, 0, 0}, {3, 0, -1}, true, {r, 0, 100}},
        {"a hint without heading keeps the eye's side", {0, 0, 0}, {0, 0, 0.5}, true, {0, -100, 100}},
        {"a point closer than 10 stays", {0, -995, 995}, {0, 0, 0}, false, {0, -1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case has flown the camera away, and each expected eye is worked out from
        // this starting position.
        renderer.camera.eye = Gyrant::Vector3(0, -1000, 1000);
        renderer.camera.target = Gyrant::Vector3(0, 0, 0);
        const double point[3] = {c.point.x, c.point.y, c.point.z};
        const double hint[3] = {c.hint.x, c.hint.y, c.hint.z};
        manager.flyTo(point, hint);
        EXPECT_FALSE(operations()->IsShotActive()) << "after the current event";
        // flyTo() only queues the flight; delivering the pending events is what starts the shot.
        QCoreApplication::processEvents();
        EXPECT_EQ(operations()->IsShotActive(), c.moves);
        // Returns at once when no shot is active, so the case that stays put is checked against
        // the unmoved eye.
        runShot();
        EXPECT_NEAR(renderer.camera.eye.x, c.eye.x, 1e-6);
        EXPECT_NEAR(renderer.camera.eye.y, c.eye.y, 1e-6);
        EXPECT_NEAR(renderer.camera.eye.z, c.eye.z, 1e-6);
    }
    // The application's animation rests while a shot runs.
    ASSERT_GE(renderer.suspends.size(), 2u);
    EXPECT_TRUE(renderer.suspends.front());
    EXPECT_FALSE(renderer.suspends.back());
}

TEST_F(ManagerFixture, KeysAndButtonsReachTheCoreInItsTerms)
{
    Gyrant::ViewManager* vm = nullptr;
    QKeyEvent before(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_FALSE(manager.keyPressEvent(&before)) << "not started";
    start();
    vm = manager.viewManager();
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    manager.keyPressEvent(&shift);
    EXPECT_TRUE(vm->shiftDown);
    // The last argument marks the event as an auto-repeat. A held key sends such releases again
    // and again, and passing them on would make Shift seem to be let go while it is still down.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString(), true);
    EXPECT_FALSE(manager.keyReleaseEvent(&repeat));
    EXPECT_TRUE(vm->shiftDown) << "an auto-repeated release is not passed on";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    manager.keyReleaseEvent(&release);
    EXPECT_FALSE(vm->shiftDown);

    // A press whose button is already up is followed at once by its release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(500, 400), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The event is handed over directly and not sent through Qt's dispatch, so the application's
    // own button state stays up although the event says that the left button is down.
    manager.mousePressEvent(&press);
    EXPECT_FALSE(vm->leftDown);
    // Qt counts rows from the top, so row 400 of 800 becomes 399, and the bottom row, 799, would
    // become 0.
    EXPECT_EQ(vm->pressY, 800 - 400 - 1) << "the core counts from the bottom";
    // A button the core has no use for is reported as not handled, which leaves the event to
    // others.
    QMouseEvent other(QEvent::MouseButtonPress, QPointF(10, 10), Qt::BackButton, Qt::BackButton, Qt::NoModifier);
    EXPECT_FALSE(manager.mousePressEvent(&other));
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    EXPECT_FALSE(manager.mouseDoubleClickEvent(&doubleClick));
}

TEST_F(ManagerFixture, TheCubeMenuReadsItsFourEntriesAndSetsTheHome)
{
    start();
    EXPECT_FALSE(manager.showContextMenu(Gyrant::CubeMenu)) << "a hidden view gets no menu that would wait";
    view.show();
    EXPECT_FALSE(manager.showContextMenu(Gyrant::MenuID(3))) << "only the cube's menu";
    QStringList seen;
    // Showing the menu blocks until it is closed, so this has to be queued beforehand: it runs
    // inside the menu's own event loop, reads the entries and closes it. Without the close the
    // test would hang.
    QTimer::singleShot(0, [&seen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                seen << (action->isSeparator() ? QStringLiteral("|") : action->text());
            menu->close();
        }
    });
    EXPECT_TRUE(manager.showContextMenu(Gyrant::CubeMenu));
    EXPECT_EQ(seen, QStringList({"Home", "Set Current View as Home", "Reset Home", "|", "Properties..."}));

    std::vector<Gyrant::CameraParameters> homes;
    int resets = 0;
    // Both lambdas run directly during the emit, so the results can be checked right after the
    // call without processing events.
    QObject::connect(&manager, &KvonGyrantManager::setCurrentViewAsHome,
                     [&homes](const Gyrant::CameraParameters& c) { homes.push_back(c); });
    QObject::connect(&manager, &KvonGyrantManager::resetHome, [&resets] { ++resets; });
    // The menu object is not shown; its actions are called directly, as a click on the entry would
    // do.
    Gyrant::NadrixContextMenu menu(manager.viewManager());
    menu.setCurrentViewAsHome();
    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0].eye.z, 1000);
    EXPECT_TRUE(operations()->IsHomeSet());
    menu.resetHome();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(operations()->IsHomeSet()) << "the home is the scene's again";
}

TEST_F(ManagerFixture, TheBarComesOnlyWhenTheStoreEnablesItAndItsItemsAct)
{
    start();
    EXPECT_EQ(manager.navigationBarWidget(), nullptr) << "disabled unless the store says otherwise";
    EXPECT_EQ(manager.tillora(), nullptr) << "the wheel is shown from the bar only";
    EXPECT_EQ(manager.viewManager()->GetRewindHistory(), nullptr);
    EXPECT_FALSE(manager.isNavigationBarVisible());
    // The navigation tools are registered under the bar's ids all the same.
    std::vector<int> ids;
    // The ids are compared in the order of iteration, which therefore has to be ascending.
    for (const auto& entry : manager.viewManager()->tools)
        ids.push_back(entry.first);
    EXPECT_EQ(ids, (std::vector<int>{13, 14, 15, 18, 20, 36, 37}));
    // Two ids must not share one tool object.
    EXPECT_NE(manager.viewManager()->tools[14], manager.viewManager()->tools[15]);
    EXPECT_EQ(manager.viewManager()->GetActiveToolId(), 0);
    manager.navigationBar(); // nothing to toggle
    manager.shutDown();

    // Written after shutDown(), because that call writes to the same store. The second manager
    // below reads these values at its start-up.
    settings->setValue("Gyrant/NavigationBar/disable", false);
    settings->setValue("Gyrant/NavigationBar/visible", true);
    settings->setValue("Gyrant/NavigationBar/excludedItems", QStringList{"Orbit"});
    // The bar's toolbar needs a renderer with a device.
    kvon::BrivoGraphicsContext device;
    gyrantmanagertest::MemoryRenderer drawn(&device);
    drawn.camera = renderer.camera;
    // A separate manager on the same view, because the fixture's one was started with a renderer
    // without a device. The helpers operations() and runShot() still refer to the fixture's
    // manager, so this part uses its own.
    KvonGyrantManager barManager(&view, nullptr, nullptr);
    ASSERT_TRUE(barManager.startUp(&drawn, true, settings.get()));
    barManager.onResetTargets(1000, 800);
    barManager.beforeRenderWorld(now); // a frame: the core knows the camera
    Gyrant::NavigationBar* bar = barManager.navigationBarWidget();
    Gyrant::Tillora* wheel = barManager.tillora();
    kvon::KvonNavigationBarObserver* observer = barManager.navigationBarObserver();
    ASSERT_TRUE(bar && wheel && observer);
    Gyrant::ViewManager* vm = barManager.viewManager();
    auto* barOperations = static_cast<KvonCameraOperations*>(barManager.cameraOperations());
    EXPECT_EQ(vm->navigationBar, bar);
    EXPECT_EQ(vm->tillora, wheel);
    EXPECT_EQ(wheel->GetFirstContactMenu(), nullptr) << "beside the bar the chooser balloon never appears";
    ASSERT_NE(bar->GetToolbar(), nullptr) << "created with the view manager";
    EXPECT_TRUE(bar->IsItemHidden(14)) << "hidden items come back from the store";
    EXPECT_EQ(vm->GetRewindHistory(), wheel->GetRewindHistory());
    EXPECT_TRUE(barManager.isNavigationBarVisible());
    barManager.navigationBar();
    EXPECT_FALSE(barManager.isNavigationBarVisible());
    barManager.navigationBar();
    EXPECT_TRUE(barManager.isNavigationBarVisible());

    // The bar's modal menus open only over a shown view: none would wait here.
    int flyout = 20;
    // With the view hidden each of these has to return at once with false or 0; a modal menu
    // opened here would block the test.
    EXPECT_FALSE(observer->OnFlyoutMenu(flyout, 10, 10));
    EXPECT_FALSE(observer->OnCustomizeMenu(10, 10));
    EXPECT_EQ(observer->OnMoreMenu(10, 10), 0);
    EXPECT_FALSE(observer->OnItemContextMenu(18, 10, 10));

    // The cube item shows a hidden cube.
    vm->SetNadrixVisible(false);
    observer->OnItemClicked(Gyrant::NavigationBar::NadrixItem);
    EXPECT_TRUE(vm->IsNadrixVisible());

    // Wheel items open their wheel, close it when it is open, switch otherwise.
    struct WheelClick {
        int item, type;
    };
    // The order matters, since each click acts on the wheel the one before it left: 6 opens, 6
    // closes, 6 opens again, 12 and 7 switch to another wheel, and the second 7 closes it. No
    // wheel is open when the tool clicks begin.
    for (const WheelClick& c : {WheelClick{6, Gyrant::FullNavigationWheel}, WheelClick{6, Gyrant::NoWheel},
                                WheelClick{6, Gyrant::FullNavigationWheel}, WheelClick{12, Gyrant::TwoDWheel},
                                WheelClick{7, Gyrant::MiniFullNavigationWheel}, WheelClick{7, Gyrant::NoWheel}}) {
        observer->OnItemClicked(c.item);
        EXPECT_EQ(wheel->GetCurrentType(), c.type) << "item " << c.item;
    }

    // A tool item starts and ends its tool; a tool and a wheel do not run together.
    observer->OnItemClicked(18);
    EXPECT_EQ(vm->GetActiveToolId(), 18);
    observer->OnItemClicked(6);
    EXPECT_EQ(wheel->GetCurrentType(), Gyrant::FullNavigationWheel);
    EXPECT_EQ(vm->GetActiveToolId(), 0) << "the shown wheel ended the tool";
    // The reverse direction: the full wheel is open from the click on 6, and starting the tool
    // must close it.
    observer->OnItemClicked(18);
    EXPECT_EQ(vm->GetActiveToolId(), 18);
    EXPECT_EQ(wheel->GetCurrentType(), Gyrant::NoWheel) << "the tool closed the wheel";
    observer->OnItemClicked(18);
    EXPECT_EQ(vm->GetActiveToolId(), 0);

    // The customise and more menus' corner codes move the cube.
    using Menu = kvon::KvonNavigationBarMenuManager;
    struct Corner {
        int code, location;
    };
    // The locations are 0 top right, 1 bottom right, 2 top left and 3 bottom left. Top right comes
    // last on purpose of the next check, which expects the linked bar to be docked on the cube's
    // side.
    for (const Corner& c : {Corner{Menu::CubeTopLeft, 2}, Corner{Menu::CubeBottomRight, 1},
                            Corner{Menu::CubeBottomLeft, 3}, Corner{Menu::CubeTopRight, 0}}) {
        EXPECT_TRUE(observer->applyMenuResult(c.code, 0));
        EXPECT_EQ(barManager.nadrix()->parameters.screenLocation, c.location) << "code " << c.code;
    }
    EXPECT_TRUE(vm->IsNavigationBarLinked());
    EXPECT_EQ(bar->GetToolbar()->GetDockSide(), Gyrant::Toolbar::TopRight) << "beside the cube";
    // Leaves the bar unlinked for the rest of the test; the stored location checked at the end
    // depends on it.
    EXPECT_TRUE(observer->applyMenuResult(Menu::ToggleLink, 0));
    EXPECT_FALSE(vm->IsNavigationBarLinked());

    // Zoom (Selected) frames what is selected; with nothing selected nothing moves.
    observer->OnItemClicked(34);
    EXPECT_FALSE(barOperations->IsShotActive());
    drawn.selection = kvon::BBox<3, float>(kvon::Vec<3, float>(400, 250, 0), kvon::Vec<3, float>(600, 350, 20));
    // No recalculation is called for here: the click itself has to fetch the new selection from
    // the renderer.
    observer->OnItemClicked(34);
    EXPECT_TRUE(barOperations->IsShotActive());
    // The same stepping as runShot(), with the same limit of 200 frames, but on this test's own
    // manager.
    for (int i = 0; i < 200 && barOperations->IsShotActive(); ++i) {
        now += 0.05;
        barManager.beforeRenderWorld(now);
    }
    // The camera looks into the selection, from nearer than the overview.
    EXPECT_NEAR(drawn.camera.target.x, 500, 1.0);
    EXPECT_GT(drawn.camera.target.y, 250);
    EXPECT_LT(drawn.camera.target.y, 350);
    // The starting eye (0, -1000, 1000) is about 1709 from the selection's centre (500, 300, 10),
    // so a distance below 1000 shows that the camera has come closer.
    EXPECT_LT((drawn.camera.eye - Gyrant::Vector3(500, 300, 10)).Length(), 1000.0);

    // Shut-down keeps the bar's keys in the manager's store.
    observer->applyMenuResult(Menu::ToggleItem, 18);
    barManager.shutDown();
    // The accessor gives null after shut-down, so bar, wheel, observer and vm, fetched earlier,
    // are not to be used from here on.
    EXPECT_EQ(barManager.navigationBarWidget(), nullptr);
    // The order counts in this comparison: Pan is written before Orbit although it was hidden
    // later.
    EXPECT_EQ(settings->value("Gyrant/NavigationBar/excludedItems").toStringList(), QStringList({"Pan", "Orbit"}));
    EXPECT_TRUE(settings->value("Gyrant/NavigationBar/visible").toBool());
    EXPECT_NE(settings->value("Gyrant/NavigationBar/location").toInt(), 0) << "unlinked";
}

TEST_F(ManagerFixture, ThePropertiesDialogEditsTheCubeInPlace)
{
    start();
    // A reference to the live parameters: values set here are what the next dialog reads, and what
    // accept() writes shows up here at once.
    Gyrant::NadrixParameters& p = manager.nadrix()->parameters;
    struct Case {
        float opacity;
        int location;
        int opacityIndex, locationIndex;
        float writtenOpacity;
        int writtenLocation;
    };
    // Top right and bottom right are offered; any other location shows, and
    // is written back, as top right.
    const Case cases[] = {{0.3f, 2, 2, 0, 0.5f, 0}, {0.05f, 1, 1, 1, 0.25f, 1}, {0.0f, 3, 0, 0, 0.0f, 0},
                          {1.0f, 7, 4, 0, 1.0f, 0}, {0.75f, 0, 3, 0, 0.75f, 0}};
    for (const Case& c : cases) {
        p.minOpacity = c.opacity;
        p.screenLocation = c.location;
        p.preserveSceneUp = false;
        // Built anew for each case, because the lists take their selection from the parameters
        // when the dialog is created.
        Gyrant::NadrixPropertiesDialog dialog(manager.viewManager(), &view);
        EXPECT_EQ(dialog.position->count(), 2);
        EXPECT_EQ(dialog.opacity->currentIndex(), c.opacityIndex);
        EXPECT_EQ(dialog.position->currentIndex(), c.locationIndex);
        dialog.accept();
        EXPECT_FLOAT_EQ(p.minOpacity, c.writtenOpacity);
        EXPECT_EQ(p.screenLocation, c.writtenLocation);
        EXPECT_TRUE(p.preserveSceneUp) << "OK always sets it";
    }
    // Restore Defaults shows the defaults; Cancel keeps the cube as it was.
    p.drawCompass = false;
    // Both values differ from the defaults, and the last case left the opacity at 0.75, index 3.
    // The checks below can therefore not pass just because the dialog shows the cube's present
    // state.
    p.transitionDuration = 0.0f;
    Gyrant::NadrixPropertiesDialog dialog(manager.viewManager(), &view);
    dialog.restoreDefaults();
    EXPECT_TRUE(dialog.showCompass->isChecked());
    EXPECT_FALSE(dialog.snap->isChecked());
    EXPECT_FALSE(dialog.fit->isChecked());
    EXPECT_TRUE(dialog.animate->isChecked());
    EXPECT_EQ(dialog.opacity->currentIndex(), 2);
    EXPECT_EQ(dialog.size->currentIndex(), 0);
    // restoreDefaults() touches the dialog's controls and not the cube, so after reject() the
    // compass is still off.
    dialog.reject();
    EXPECT_FALSE(p.drawCompass);
}

TEST_F(ManagerFixture, RichTooltipsComeFromTheTooltipTexts)
{
    start();
    // The leading # marks a key to look up. A name without it counts as literal text and yields no
    // content, as the last check shows.
    kvon::KvonToolTipContent* content = manager.loadToolTipContent("#NADRIX");
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->html(0).startsWith("<b>Nadrix</b><p>Indicates the current viewing direction."))
        << content->html(0).toStdString();
    EXPECT_EQ(content->pageCount(), 2) << "with the expanded text";
    // The expansion shows the cube's picture.
    EXPECT_TRUE(content->html(1).endsWith("<center><img src=\"res://LgTooltips_Nadrix.png\"></center>"))
        << content->html(1).toStdString();
    // The page refers to the picture by URL only, so the content itself must be able to supply the
    // image under exactly that name.
    EXPECT_FALSE(content->image(QUrl("res://LgTooltips_Nadrix.png")).isNull());
    // Every wheel's tooltip has its picture.
    for (const char* key : {"#FULLNAVWHEEL", "#MINIFULLNAVWHEEL", "#MINIVIEWOBJECT", "#MINITOURBUILDING",
                            "#VIEWOBJECT", "#TOURBUILDING", "#2DWHEEL"}) {
        kvon::KvonToolTipContent* wheel = manager.loadToolTipContent(key);
        ASSERT_TRUE(wheel) << key;
        EXPECT_TRUE(wheel->html(1).contains("<img src=\"res://LgTooltips_")) << key;
    }
    content = manager.loadToolTipContent("#NADRIX");
    // Compares the pointers, not the texts: callers share one content object per key.
    EXPECT_EQ(manager.loadToolTipContent("#NADRIX"), content) << "the same key is cached";
    EXPECT_EQ(manager.loadToolTipContent("NADRIX"), nullptr) << "a plain text";
}

TEST(KvonTipFrame, PagesExpandAndOneFrameAtATime)
{
    oriv::test::app();
    kvon::KvonToolTipContent content;
    EXPECT_TRUE(content.setPage(0, "<p>one"));
    // Pages are filled without gaps: with one page present the next free index is 1, so 2 is
    // refused and nothing is added.
    EXPECT_FALSE(content.setPage(2, "<p>three")) << "beyond the end";
    EXPECT_TRUE(content.setPage(1, "<p>two"));
    content.setHead("<b>H</b>");
    content.setTail("<i>T</i>");
    EXPECT_EQ(content.html(0), "<b>H</b><p>one<i>T</i>");
    // html(n) joins the pages from 0 up to n between one head and one tail, so the expanded page
    // repeats the short text and goes on from it.
    EXPECT_EQ(content.html(1), "<b>H</b><p>one<p>two<i>T</i>");

    QWidget widget;
    kvon::showTipFrame(QPoint(100, 100), &content, &widget);
    kvon::KvonTipFrame* first = kvon::KvonTipFrame::current();
    ASSERT_TRUE(first);
    EXPECT_TRUE(kvon::isTipFrameVisible());
    EXPECT_EQ(first->page(), 0);
    // The position differs by a pixel while content and widget are the same, so a small mouse
    // movement does not rebuild the tooltip.
    kvon::showTipFrame(QPoint(101, 101), &content, &widget);
    EXPECT_EQ(kvon::KvonTipFrame::current(), first) << "the same tooltip stays";
    // Goes to the next page without waiting for a delay to pass.
    first->expandNow();
    EXPECT_EQ(first->page(), 1);
    // A QPointer turns null when its object is deleted, so the check needs no access to the old
    // frame; the plain pointer first dangles after the next line.
    QPointer<kvon::KvonTipFrame> old = first;
    // The constructor makes the new frame the current one and deletes the old one right away, not
    // through the event loop. The result needs no variable, as current() finds it for the delete
    // below.
    new kvon::KvonTipFrame(&content, &widget);
    EXPECT_TRUE(old.isNull()) << "a second frame replaces the first";
    delete kvon::KvonTipFrame::current();
    EXPECT_FALSE(kvon::isTipFrameVisible());
}
