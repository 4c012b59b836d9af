/*
 * Checks the life of a main window from construction to deletion: when it may close, what closing
 * waits for and saves, which widgets stay usable in exclusive mode, and how drags, full screen and
 * settings behave. An accepted close raises AboutToClose, waits for tasks and root progress,
 * writes the settings and leaves the window to a deferred delete; flushDeletes then carries that
 * out, so window state can still be read in between. The fixture's window pointer turns null when
 * the window is deleted, and many tests rely on this. Settings are stored only after
 * loadUserSettings has supplied a store.
 */
#include "MainWindowTestApp.h"

#include "../DragDropEventHandlers/RecordingDragDropHandler.h"

#include <Framework/ActionManager.h>
#include <Framework/CommandGroup.h>
#include <Framework/ProgressDialogEx.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Services/Progress.h>
#include <Oriv_Platform/Tasks.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>
#include <QToolBar>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using kvon::Log;
using oriv::test::MainWindowFixture;

const std::wstring kMainWindowRefusedClose = L"Application can't be closed now, closing aborted";
const std::wstring kMainWindowCloseRequest = L"Request closing of the application";

// Finds the dialog by its type among the application's top-level widgets, hidden ones included;
// null means that none exists at the moment.
kvon::ProgressDialogEx* mainWindowWaitDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<kvon::ProgressDialogEx*>(widget))
            return dialog;
    return nullptr;
}

// Checks the wiring a new window has before any test touches it. Each Idle signal of the
// application must reach the window once.
TEST_F(MainWindowFixture, ConstructionWiresDropsIdleAndDeleteOnClose)
{
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(window->acceptDrops());
    EXPECT_EQ(window->dragDropEventHandlers().parentWidget(), window.data());
    EXPECT_EQ(window->MainMenu()->id, "main");
    EXPECT_EQ(app->MainWindow(), window.data());

    Q_EMIT app->Idle();
    Q_EMIT app->Idle();
    EXPECT_EQ(window->idleCalls, 2);

    QSignalSpy shown(window.data(), &kvon::KvonMainWindow::Shown);
    window->show();
    EXPECT_EQ(shown.count(), 1);
}

// One action is added through the window, the other registered directly with the manager. Deleting
// the window must unregister both, although it never saw the second.
TEST_F(MainWindowFixture, DestructionUnregistersEveryActionOfTheApplication)
{
    // Both actions live on the stack without a parent and so outlive the window deleted below.
    QAction own(QStringLiteral("Own"), nullptr);
    own.setObjectName(QStringLiteral("cmd_Own"));
    QAction foreign(QStringLiteral("Foreign"), nullptr);
    window->AddCommand(&own, [](QAction*) {}, {}, kvon::CommandAppearanceFlags(1), true);
    app->GetActionManager().RegisterAction(&foreign, [](QAction*) {}, {});
    ASSERT_TRUE(app->GetActionManager().IsRegistered(&own));

    delete window.data();
    EXPECT_FALSE(app->GetActionManager().IsRegistered(&own));
    EXPECT_FALSE(app->GetActionManager().IsRegistered(&foreign));
}

// --- Close rule ---

enum class MainWindowCloseBlocker { StartingUp, DocumentPending, WidgetExclusive };

// Runs the same refusal check for each reason that can block a close.
class MainWindowRefusedClose : public MainWindowFixture, public ::testing::WithParamInterface<MainWindowCloseBlocker> {};

TEST_P(MainWindowRefusedClose, IsLoggedAndChangesNothing)
{
    if (GetParam() == MainWindowCloseBlocker::StartingUp) {
        // A second application object: the fixture's is past start-up.
        delete window.data();
        // Reset on its own line: assigning directly would build the second application while the
        // first still existed.
        app.reset();
        app = std::make_unique<oriv::test::MainWindowTestApp>();
        window = static_cast<oriv::test::MainWindowTestWindow*>(app->CreateMainWindow());
        // postInitialize has not been called for this one, which keeps it in start-up.
        ASSERT_TRUE(app->isStartingUp());
    }
    auto* central = new QWidget;
    auto* picker = new QWidget(central);
    window->setCentralWidget(central);
    window->show();
    if (GetParam() == MainWindowCloseBlocker::DocumentPending)
        app->setDocumentPending(true);
    if (GetParam() == MainWindowCloseBlocker::WidgetExclusive)
        window->SetWidgetExclusive(picker, true);

    int aboutToClose = 0;
    window->AboutToClose.connect([&] { ++aboutToClose; });
    oriv::test::LogCapture log;
    EXPECT_FALSE(window->close());
    // Runs a deletion the close might have scheduled. Without this the window could look kept
    // while it was already waiting to be deleted.
    flushDeletes();

    ASSERT_TRUE(window) << "a refused close keeps the window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(aboutToClose, 0);
    EXPECT_EQ(window->writeSettingsCalls, 0);
    EXPECT_EQ(countLog(log, Log::Info, kMainWindowCloseRequest), 1u);
    EXPECT_EQ(countLog(log, Log::Warning, kMainWindowRefusedClose), 1u);

    // Once the reason is gone the same window closes.
    app->postInitialize();
    // All three reasons are lifted whatever the parameter was, so the rest is the same for every
    // case.
    app->setDocumentPending(false);
    window->SetWidgetExclusive(picker, false);
    EXPECT_TRUE(window->close());
    flushDeletes();
    EXPECT_FALSE(window);
}

// The generator turns the parameter into a readable test name. The return after the switch covers
// values outside the enumeration.
INSTANTIATE_TEST_SUITE_P(Blockers, MainWindowRefusedClose,
                         ::testing::Values(MainWindowCloseBlocker::StartingUp, MainWindowCloseBlocker::DocumentPending,
                                           MainWindowCloseBlocker::WidgetExclusive),
                         [](const ::testing::TestParamInfo<MainWindowCloseBlocker>& info) -> std::string {
                             switch (info.param) {
                             case MainWindowCloseBlocker::StartingUp:
                                 return "StartingUp";
                             case MainWindowCloseBlocker::DocumentPending:
                                 return "DocumentPending";
                             case MainWindowCloseBlocker::WidgetExclusive:
                                 return "WidgetExclusive";
                             }
                             return "Unknown";
                         });

// Takes one undisturbed close from the signal to the deletion and compares the stored geometry and
// state with the window's own.
TEST_F(MainWindowFixture, AcceptedCloseRaisesAboutToCloseSavesAndDeletesTheWindow)
{
    QSettings* settings = loadUserSettings();
    ASSERT_TRUE(settings);
    // QMainWindow stores and restores a toolbar by its object name, so it needs one to be part of
    // the saved state.
    window->addToolBar(QStringLiteral("Tools"))->setObjectName(QStringLiteral("Tools"));
    window->show();
    // Taken before the close, with version 1. The version is part of the saved bytes, so the
    // window has to use the same one for the comparison to hold.
    const QByteArray state = window->saveState(1);
    int aboutToClose = 0;
    window->AboutToClose.connect([&] { ++aboutToClose; });
    oriv::test::LogCapture log;

    EXPECT_TRUE(window->close());
    EXPECT_EQ(aboutToClose, 1);
    EXPECT_EQ(window->writeSettingsCalls, 1);
    // The window is closed but not yet deleted, so its geometry can still be asked for.
    EXPECT_EQ(settings->value(QStringLiteral("MainWindow/geometry")).toByteArray(), window->saveGeometry());
    EXPECT_FALSE(settings->value(QStringLiteral("MainWindow/geometry")).toByteArray().isEmpty());
    EXPECT_EQ(settings->value(QStringLiteral("MainWindow/state")).toByteArray(), state);
    EXPECT_EQ(countLog(log, Log::Warning, kMainWindowRefusedClose), 0u);
    EXPECT_EQ(mainWindowWaitDialog(), nullptr) << "no task ran, so no wait dialog";

    flushDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(app->MainWindow(), nullptr);
}

// Blocks the close with two tasks and a root progress, then ends them one after the other from a
// timer. The dialog must go with the tasks, while the settings must wait for the progress as well.
TEST_F(MainWindowFixture, CloseWaitsForRunningTasksAndRootProgressUnderOneDialog)
{
    window->show();

    std::atomic<bool> release{false};
    auto blocker = [&release] {
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    // Whatever happens below, the tasks end with the test.
    struct ReleaseOnExit {
        std::atomic<bool>& flag;
        ~ReleaseOnExit() { flag = true; }
    } releaseOnExit{release};
    std::future<void> alpha = kvon::Tasks::Run(L"Alpha", blocker);
    std::future<void> beta = kvon::Tasks::Run(L"Beta", blocker);
    // Both tasks have to be running before the close starts, or it would find nothing to wait for.
    ASSERT_TRUE(oriv::test::waitFor([] { return kvon::Tasks::GetRunningTaskNames().size() >= 2; }));

    auto progress = std::make_unique<kvon::Progress>(L"Saving", 0);

    // Starts as true, so the later check also fails if AboutToClose is never raised.
    bool dialogAtAboutToClose = true;
    window->AboutToClose.connect([&] { dialogAtAboutToClose = mainWindowWaitDialog() != nullptr; });

    // Looks at the wait from inside the close handler's event processing. The
    // timers die with the test should the close not serve them.
    QObject timerContext;
    QString dialogTitle;
    bool dialogVisible = false;
    // Stays at -1 if the timer below never gets to its end, which tells that apart from "no
    // settings written yet".
    int settingsWrittenBeforeProgressEnded = -1;
    bool dialogGoneBeforeProgressEnded = false;
    // The test thread is inside window->close() when this fires, so it can run only if the close
    // processes events. It looks at the dialog first, then releases the tasks, then watches for
    // the dialog to go.
    QTimer::singleShot(100, &timerContext, [&] {
        if (kvon::ProgressDialogEx* dialog = mainWindowWaitDialog()) {
            dialogTitle = dialog->progressTitle();
            dialogVisible = dialog->isVisible();
        }
        release = true;
        // Once the tasks have seen the release (however long a loaded
        // machine takes), the dialog must go while the root progress runs on.
        auto* poll = new QTimer(&timerContext);
        QElapsedTimer released;
        released.start();
        // The timer pointer and the start time are captured by value because both locals are gone
        // when the timer fires. The references point to variables of the test, which outlive the
        // close.
        QObject::connect(poll, &QTimer::timeout, &timerContext, [&, poll, released] {
            const bool gone = mainWindowWaitDialog() == nullptr;
            // After the time limit it goes on with `gone` false. The progress then still ends, and
            // the test fails instead of hanging in the close.
            if (!gone && released.elapsed() < oriv::test::hangTimeout.count())
                return;
            poll->stop();
            dialogGoneBeforeProgressEnded = gone;
            settingsWrittenBeforeProgressEnded = window->writeSettingsCalls;
            // Lets the close finish. The settings count was read just before, so 0 there and 1
            // after the close show the order.
            progress.reset();
        });
        poll->start(10);
    });

    oriv::test::LogCapture log;
    EXPECT_TRUE(window->close());

    EXPECT_FALSE(dialogAtAboutToClose) << "AboutToClose comes before the wait";
    EXPECT_EQ(dialogTitle, "Application is shutting down...");
    EXPECT_TRUE(dialogVisible);
    EXPECT_EQ(countLog(log, Log::Info, L"Waiting for task [Alpha] to finish..."), 1u);
    EXPECT_EQ(countLog(log, Log::Info, L"Waiting for task [Beta] to finish..."), 1u);
    EXPECT_TRUE(dialogGoneBeforeProgressEnded) << "the dialog goes when the tasks are done";
    EXPECT_EQ(settingsWrittenBeforeProgressEnded, 0) << "the close waits for the root progress too";
    EXPECT_FALSE(progress);
    EXPECT_EQ(window->writeSettingsCalls, 1);
    EXPECT_EQ(mainWindowWaitDialog(), nullptr);
    // Releases the tasks even if the timer did not run; otherwise the two get() calls would block.
    release = true;
    alpha.get();
    beta.get();
}

// --- Exclusive widgets ---

TEST_F(MainWindowFixture, ExclusiveWidgetDisablesEverythingBesideItsPath)
{
    // The picker's path is picker, panel, central widget, window. Widgets beside that path are
    // disabled at each level; the picker's own child is inside it and stays enabled.
    auto* central = new QWidget;
    auto* left = new QPushButton(central);
    auto* panel = new QWidget(central);
    auto* picker = new QLabel(panel);
    auto* pickerSibling = new QPushButton(panel);
    auto* pickerChild = new QPushButton(picker);
    window->setCentralWidget(central);
    auto* dock = new QWidget(window);

    window->SetWidgetExclusive(picker, true);
    EXPECT_TRUE(picker->isEnabled());
    EXPECT_TRUE(pickerChild->isEnabled());
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_TRUE(central->isEnabled());
    EXPECT_FALSE(pickerSibling->isEnabled());
    EXPECT_FALSE(left->isEnabled());
    EXPECT_FALSE(dock->isEnabled());

    // Ending the exclusive mode enables the siblings again at every level, not just next to the
    // picker.
    window->SetWidgetExclusive(picker, false);
    for (QWidget* w : std::initializer_list<QWidget*>{left, panel, picker, pickerSibling, dock})
        EXPECT_TRUE(w->isEnabled());
}

// --- Drag and drop ---

TEST_F(MainWindowFixture, ForwardsDragsToItsChain)
{
    using oriv::test::RecordingDragDropHandler;
    // The refusing handler stands first in the chain, so the enter must be passed on to the second
    // one.
    auto refuses = std::make_shared<RecordingDragDropHandler>(false);
    auto takes = std::make_shared<RecordingDragDropHandler>(true);
    window->dragDropEventHandlers().append(refuses);
    window->dragDropEventHandlers().append(takes);
    window->resize(200, 200);
    window->show();

    QMimeData mime;
    mime.setText(QStringLiteral("file:///tmp/x"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.data(), &enter);
    EXPECT_TRUE(enter.isAccepted());

    // Qt routes the rest of a drag to the widget that accepted its enter.
    QDragMoveEvent move(QPoint(12, 12), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.data(), &move);
    QDropEvent drop(QPointF(12, 12), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.data(), &drop);

    // Only the handler that accepted the enter gets the rest of the drag; the other is not asked
    // again.
    EXPECT_EQ(refuses->calls, QStringList({"enter"}));
    EXPECT_EQ(takes->calls, QStringList({"enter", "move", "drop"}));
    EXPECT_EQ(takes->lastWidget, window.data());

    // The wait dialog keeps drops off the window while it exists.
    takes->calls.clear();
    {
        // The dialog is not shown here: its existence is enough to refuse the drag. The end of the
        // block destroys it and lifts the block.
        kvon::ProgressDialogEx dialog(QStringLiteral("Busy"), nullptr, false);
        QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.data(), &refused);
        EXPECT_FALSE(refused.isAccepted());
    }
    EXPECT_TRUE(takes->calls.isEmpty());
    EXPECT_FALSE(window->dragDropEventHandlers().isDragDropDisabled());
}

// --- Full screen and settings ---

TEST_F(MainWindowFixture, ShowFullScreenFlipsOnlyTheFullScreenBit)
{
    window->show();
    // Maximized is set first as a second state bit, which has to survive both switches.
    window->setWindowState(Qt::WindowMaximized);
    window->ShowFullScreen(true);
    EXPECT_TRUE(window->IsFullScreen());
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowMaximized));
    // Asking again for full screen must not toggle it off.
    window->ShowFullScreen(true);
    EXPECT_TRUE(window->IsFullScreen());
    window->ShowFullScreen(false);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_EQ(window->windowState(), Qt::WindowMaximized);
}

// The settings file's identity and state: the store writes a new file and
// renames it over the old.
kvon::File::Stamp mainWindowSettingsFile(const QSettings& settings)
{
    kvon::File::Stamp stamp;
    // ASSERT macros work only in void functions, so a failed read is reported and a default stamp
    // returned. The caller's inode check then stops the test.
    EXPECT_TRUE(kvon::File::GetStamp(settings.fileName().toStdWString(), stamp)) << settings.fileName().toStdString();
    return stamp;
}

// Saves twice from the same place and once after a move. The last step proves that the stamp does
// change when something is written.
TEST_F(MainWindowFixture, AWindowClosedWhereItWasLeavesTheSettingsFileAlone)
{
    QSettings* settings = loadUserSettings();
    ASSERT_TRUE(settings);
    window->show();
    window->setGeometry(120, 90, 640, 480);
    window->WriteSettings();
    // Brings the values to disk now, so that the stamp describes the finished file.
    settings->sync();
    const kvon::File::Stamp written = mainWindowSettingsFile(*settings);
    ASSERT_NE(written.inode, 0u);

    // Nothing moved: no value changes, so the store has nothing to write.
    window->WriteSettings();
    // QSettings may put its writing off to the event loop; a delayed write would have to show up
    // before the stamp is compared.
    QCoreApplication::processEvents();
    settings->sync();
    EXPECT_EQ(mainWindowSettingsFile(*settings), written);

    // Only the left edge moves, from 120 to 150; the size stays the same.
    window->setGeometry(150, 90, 640, 480);
    window->WriteSettings();
    QCoreApplication::processEvents();
    settings->sync();
    EXPECT_NE(mainWindowSettingsFile(*settings), written);
    EXPECT_EQ(settings->value(QStringLiteral("MainWindow/geometry")).toByteArray(), window->saveGeometry());
}

// Covers a window without a store first, then saves from full screen and lets a second window
// restore the result.
TEST_F(MainWindowFixture, SettingsKeepTheNormalGeometryOfAFullScreenWindow)
{
    // Without a settings store nothing is read or written, full screen stays.
    window->show();
    window->ShowFullScreen(true);
    window->WriteSettings();
    window->ReadSettings();
    EXPECT_TRUE(window->IsFullScreen());
    window->ShowFullScreen(false);

    QSettings* settings = loadUserSettings();
    ASSERT_TRUE(settings);
    // Set before going to full screen: this is the geometry the second window has to come back
    // with.
    window->setGeometry(120, 90, 640, 480);
    window->ShowFullScreen(true);
    window->WriteSettings();
    EXPECT_TRUE(window->IsFullScreen()) << "the window goes back to full screen after saving";
    // A settings group left open would put its prefix before every key used afterwards.
    EXPECT_TRUE(settings->group().isEmpty());

    auto* restored = new oriv::test::MainWindowTestWindow;
    restored->ReadSettings();
    restored->show();
    EXPECT_FALSE(restored->IsFullScreen());
    EXPECT_EQ(restored->size(), QSize(640, 480));
    // This window is not closed, so delete-on-close does not apply, and the fixture does not own
    // it.
    delete restored;
}

} // namespace
