// The studio's docks over the home screen, and the log view and script
// console docks that the window's commands open, on the real main window.

#include "StudioDocumentFixture.h"

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Platform/Log.h>
#include <Studio/LogView.h>
#include <Studio/ScriptingWidget.h>
#include <Studio/StudioDockWidget.h>
#include <UIPlatform/API/Command.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QList>

#include <algorithm>
#include <thread>

namespace {

// The studio application (the script console needs its script operations)
// with its main window.
class StudioDockWidgetTest : public studiodoctest::StudioDocumentFixture {
protected:
    // An initialised window on the screen, on the model page.
    void SetUp() override
    {
        // A fatal assertion in the base SetUp() returns only from that function, so the failure is
        // checked before the window is used.
        StudioDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        window->Initialize();
        // Leaving the home screen goes back to the active view.
        window->SetActiveView(initialised(new StudioView));
        window->show();
        ASSERT_FALSE(window->HomeScreenActive());
    }

    // Makes a dock that may sit at the right or bottom. The type goes into the object name too, so
    // type 1 gives "PanelDock1". The tests use type 1 for a dock that stays off the home screen
    // and type 3 for one that may open over it.
    kvon::StudioDockWidget* dock(int type, StudioMainWindow* owner)
    {
        auto* made = new kvon::StudioDockWidget(QStringLiteral("Panel"), QStringLiteral("PanelDock%1").arg(type),
                                                Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea,
                                                Qt::RightDockWidgetArea, true, owner, app->UserSettings(), type);
        // The dock was constructed without a window, which is the case under test; the parent set
        // afterwards only makes the main window delete it.
        if (!owner)
            made->setParent(window);
        return made;
    }

    // Searches all descendants of the window, hidden ones included, so a closed dock still counts.
    QList<kvon::StudioDockWidget*> docksNamed(const QString& name) const
    {
        QList<kvon::StudioDockWidget*> found;
        for (kvon::StudioDockWidget* each : window->findChildren<kvon::StudioDockWidget*>())
            if (each->objectName() == name)
                found.append(each);
        return found;
    }

    // Null when no action of the window has that object name.
    QAction* action(const char* name) const { return window->findChild<QAction*>(QString::fromLatin1(name)); }

    // Counts how often the id was recorded since the last ClearRecorded().
    static int usages(int id)
    {
        const std::vector<int> recorded = kvon::Analytics::RecordedUsage();
        return static_cast<int>(std::count(recorded.begin(), recorded.end(), id));
    }
};

TEST_F(StudioDockWidgetTest, DocksHideOverTheHomeScreenAndComeBackAsTheyWere)
{
    kvon::StudioDockWidget* open = dock(1, window);
    kvon::StudioDockWidget* closed = dock(1, window);
    // Both docks were made with type 1 and would otherwise share the name "PanelDock1".
    closed->setObjectName(QStringLiteral("ClosedDock"));
    open->showDock(true);
    closed->showDock(false);
    EXPECT_EQ(open->dockType(), 1);

    window->ShowHomeScreen(true);
    EXPECT_FALSE(open->isVisible());
    window->ShowHomeScreen(false);
    // Only the dock that was open when the home screen came returns; the one closed before stays
    // closed.
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(closed->isVisible());

    // A document closed while the home screen shows, or an explicit unset,
    // keeps the dock hidden on the way back.
    window->ShowHomeScreen(true);
    Q_EMIT app->DocumentClosing(nullptr);
    window->ShowHomeScreen(false);
    EXPECT_FALSE(open->isVisible());

    // Opened again on the model page, so that the next round starts from a visible dock and only
    // unsetRestoreFlag() can keep it hidden.
    open->showDock(true);
    window->ShowHomeScreen(true);
    open->unsetRestoreFlag();
    window->ShowHomeScreen(false);
    EXPECT_FALSE(open->isVisible());
}

TEST_F(StudioDockWidgetTest, OnlyAHomeScreenTypeOpensOverTheHomeScreenAndFloatsUntilItIsLeft)
{
    kvon::StudioDockWidget* modelOnly = dock(1, window);
    kvon::StudioDockWidget* anywhere = dock(3, window);
    anywhere->showDock(false);
    // Read before the home screen shows, because opening the dock there replaces the areas with
    // NoDockWidgetArea.
    const Qt::DockWidgetAreas areas = anywhere->allowedAreas();

    window->ShowHomeScreen(true);
    // A request to open a type 1 dock over the home screen has no effect.
    modelOnly->showDock(true);
    EXPECT_FALSE(modelOnly->isVisible());
    anywhere->showDock(true);
    EXPECT_TRUE(anywhere->isVisible());
    EXPECT_TRUE(anywhere->isFloating());
    EXPECT_EQ(anywhere->allowedAreas(), Qt::NoDockWidgetArea);
    anywhere->showDock(true); // again: the saved areas stay those of the model page
    EXPECT_EQ(anywhere->allowedAreas(), Qt::NoDockWidgetArea);

    // Leaving: hidden (it was not open when the home screen came), dockable again.
    window->ShowHomeScreen(false);
    EXPECT_FALSE(anywhere->isVisible());
    // Had the second showDock(true) saved the areas again, it would have saved NoDockWidgetArea
    // and the dock would come back undockable.
    EXPECT_EQ(anywhere->allowedAreas(), areas);
    // Leaving restores the allowed areas but does not dock the widget again.
    EXPECT_TRUE(anywhere->isFloating());

    // A later round of the home screen leaves the areas alone.
    window->ShowHomeScreen(true);
    // The dock was not opened during this round, so there is nothing to put back: the bottom area
    // set here must survive instead of turning into right and bottom again.
    anywhere->setAllowedAreas(Qt::BottomDockWidgetArea);
    window->ShowHomeScreen(false);
    EXPECT_EQ(anywhere->allowedAreas(), Qt::BottomDockWidgetArea);
}

TEST_F(StudioDockWidgetTest, ADockWithoutWindowIgnoresTheHomeScreen)
{
    // Type 3 would float over the home screen if the dock had a window to follow. Without one it
    // stays visible and docked, and keeps the areas given to its constructor.
    kvon::StudioDockWidget* loose = dock(3, nullptr);
    loose->showDock(true);
    window->ShowHomeScreen(true);
    EXPECT_TRUE(loose->isVisible());
    EXPECT_FALSE(loose->isFloating());
    loose->showDock(false);
    EXPECT_FALSE(loose->isVisible());
    loose->showDock(true);
    EXPECT_EQ(loose->allowedAreas(), Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
}

TEST_F(StudioDockWidgetTest, WindowCommandsOpenTheLogViewAndTheScriptConsoleDocks)
{
    // One row for each command: its action, the dock it opens, the usage id it records, and
    // whether the content is the log view or the script console.
    const struct {
        const char* action;
        const char* dockName;
        const char* title;
        Qt::DockWidgetAreas areas;
        int usageId;
        bool log;
    } cases[] = {
        {"action_Window_Log", "LogViewDock", "Log View",
         Qt::RightDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea, 18, true},
        {"action_Window_Scripting", "ScriptingDock", "Scripting", Qt::AllDockWidgetAreas, 20, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.action);
        QAction* toggle = action(row.action);
        ASSERT_NE(toggle, nullptr);
        // The action and its command each hold a checked state, and the steps below expect the two
        // to agree.
        const auto command = window->GetCommand(toggle);
        ASSERT_TRUE(command);
        EXPECT_TRUE(docksNamed(row.dockName).isEmpty()); // made on first use
        // Cleared for each row, so the counts below start from zero.
        kvon::Analytics::ClearRecorded();

        toggle->trigger();
        QList<kvon::StudioDockWidget*> docks = docksNamed(row.dockName);
        ASSERT_EQ(docks.size(), 1);
        kvon::StudioDockWidget* dock = docks.first();
        EXPECT_TRUE(dock->isVisible());
        EXPECT_FALSE(dock->isFloating());
        // The bottom is where the dock first appears, although both rows allow other areas as
        // well.
        EXPECT_EQ(window->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
        EXPECT_EQ(dock->windowTitle(), QString::fromLatin1(row.title));
        EXPECT_EQ(dock->allowedAreas(), row.areas);
        EXPECT_EQ(dock->dockType(), 3);
        if (row.log)
            EXPECT_NE(qobject_cast<kvon::LogView*>(dock->widgetInScrollArea()), nullptr);
        else
            EXPECT_NE(qobject_cast<kvon::ScriptingWidget*>(dock->widgetInScrollArea()), nullptr);
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_TRUE(command->isToggled());
        EXPECT_EQ(usages(row.usageId), 1);

        // The dock's close button unchecks the command and its action.
        dock->close();
        EXPECT_FALSE(command->isToggled());
        EXPECT_FALSE(toggle->isChecked());
        // This trigger shows the dock only because closing it unchecked the action; with the
        // action still checked it would hide it instead.
        toggle->trigger();
        EXPECT_TRUE(dock->isVisible());
        toggle->trigger();
        EXPECT_FALSE(dock->isVisible());
        // Three triggers and one close give two uses: the first and second trigger open the dock,
        // the third hides it.
        EXPECT_EQ(usages(row.usageId), 2); // hiding is no use
        // Opening again reuses the hidden dock instead of making another.
        EXPECT_EQ(docksNamed(row.dockName).size(), 1);
    }
}

TEST_F(StudioDockWidgetTest, TheHomeScreenHasItsOwnLogViewAndScriptConsoleDocks)
{
    // Runs the same steps through a pointer to each show method. Each pass ends on the model page,
    // where the next one has to begin.
    for (auto show : {&StudioMainWindow::ShowLogViewDock, &StudioMainWindow::ShowScriptingDock}) {
        const QString name = show == &StudioMainWindow::ShowLogViewDock ? QStringLiteral("LogViewDock")
                                                                         : QStringLiteral("ScriptingDock");
        SCOPED_TRACE(name.toStdString());
        ((*window).*show)(true);
        ASSERT_EQ(docksNamed(name).size(), 1);
        kvon::StudioDockWidget* modelDock = docksNamed(name).first();

        window->ShowHomeScreen(true);
        EXPECT_FALSE(modelDock->isVisible());
        ((*window).*show)(false); // nothing to hide on the home screen yet
        ((*window).*show)(true);
        QList<kvon::StudioDockWidget*> docks = docksNamed(name);
        // The home screen's dock is a second object with the same name, so from here on a lookup
        // by name finds two.
        ASSERT_EQ(docks.size(), 2);
        // The order of the search result is not relied on: whichever dock is not the model's
        // belongs to the home screen.
        kvon::StudioDockWidget* homeDock = docks.first() == modelDock ? docks.last() : docks.first();
        EXPECT_TRUE(homeDock->isVisible());
        EXPECT_TRUE(homeDock->isFloating());
        EXPECT_EQ(homeDock->allowedAreas(), Qt::NoDockWidgetArea);
        ((*window).*show)(false);
        EXPECT_FALSE(homeDock->isVisible());
        ((*window).*show)(true);

        // Back on the model page: the model's dock as it was, the home
        // screen's dock gone and dockable again.
        window->ShowHomeScreen(false);
        EXPECT_TRUE(modelDock->isVisible());
        EXPECT_FALSE(homeDock->isVisible());
        EXPECT_NE(homeDock->allowedAreas(), Qt::NoDockWidgetArea);
        // The home screen's dock is only hidden and remains a child of the window, so two are
        // still found.
        EXPECT_EQ(docksNamed(name).size(), 2);
        ((*window).*show)(false);
        // On the model page the show method acts on the model's dock again.
        EXPECT_FALSE(modelDock->isVisible());
    }
}

TEST_F(StudioDockWidgetTest, ASevereLogRecordOpensTheLogViewFromAnyThread)
{
    // On the main thread the dock is there as soon as the record is logged; no events are
    // processed in between.
    KVON_LOG(kvon::Log::Fatal, "dock test: severe on the main thread");
    ASSERT_EQ(docksNamed(QStringLiteral("LogViewDock")).size(), 1);
    kvon::StudioDockWidget* dock = docksNamed(QStringLiteral("LogViewDock")).first();
    EXPECT_TRUE(dock->isVisible());

    // Hidden first, so that its return can only come from the worker's record.
    dock->showDock(false);
    std::thread worker([] { KVON_LOG(kvon::Log::Fatal, "dock test: severe on a worker"); });
    // Once the worker has ended its record has been logged, so the check below sees a request that
    // is waiting, not one still to be made.
    worker.join();
    EXPECT_FALSE(dock->isVisible()); // posted to the main thread
    // Delivers the waiting request by hand, since the test runs no event loop.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(docksNamed(QStringLiteral("LogViewDock")).size(), 1);
}

} // namespace
