// The studio view: its default navigation tool, going back to it, editing
// on and off through the tool stack, and binding a document.

#include "StudioDocumentFixture.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/RectSelectionManipulator.h>
#include <Framework/Tools/SpatialSelectionManipulator.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Flarex/FlarexMovieRegistry.h>

#include <Studio/CanvasUI/HUDGizmo.h>
#include <Studio/CanvasUI/ItemSavePanel.h>
#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/Command.h>

#include <QAction>

#include <common/LogCapture.h>

namespace {

using studiodoctest::StudioDocumentFixture;

class StudioViewTest : public StudioDocumentFixture {
protected:
    StudioView* view() { return initialised(new StudioView); }

    // Outlive the views (deleted in TearDown), whose tool managers reference them.
    kvon::NavToolBase other;
    kvon::EditTool edit;
};

TEST_F(StudioViewTest, InitialisationMakesANavigationToolTheDefaultTool)
{
    StudioView fresh;
    EXPECT_EQ(fresh.GetToolManager()->CurrentTool(), nullptr); // nothing before initialisation

    StudioView* v = view();
    kvon::ToolManager* tools = v->GetToolManager();
    ASSERT_NE(tools->DefaultTool(), nullptr);
    EXPECT_NE(qobject_cast<kvon::NavToolBase*>(tools->DefaultTool()), nullptr);
    EXPECT_TRUE(tools->DefaultToolActive());
    EXPECT_EQ(v->defaultInteractionMode(), 1);
}

// Each Select command starts its tool (the spatial ones with their shape and
// selection changes on) and shows as toggled while it is active; the view's
// end takes the commands off.
TEST_F(StudioViewTest, TheSelectCommandsStartTheirSelectionTools)
{
    StudioView* v = view();
    kvon::ToolManager* tools = v->GetToolManager();
    struct Row {
        const char* action;
        int shape; // 0: the rectangle dragged on screen
    };
    const Row rows[] = {{"action_Tools_Select_Window", 0},
                        {"action_Tools_Select_SpatialRectangle", 2},
                        {"action_Tools_Select_SpatialPolygon", 1},
                        {"action_Tools_Select_SpatialDistance", 4}};
    std::vector<QAction*> actions;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        QAction* action = window->findChild<QAction*>(QLatin1String(row.action));
        ASSERT_TRUE(action);
        actions.push_back(action);
        const auto command = window->GetCommand(action);
        ASSERT_TRUE(command);
        command->setEnabled(true); // as the selection tools' check leaves it with an editable model
        command->trigger();
        kvon::Tool* current = tools->CurrentTool();
        if (row.shape == 0) {
            EXPECT_TRUE(dynamic_cast<kvon::RectSelectionManipulator*>(current));
        } else {
            auto* spatial = dynamic_cast<kvon::SpatialSelectionManipulator*>(current);
            ASSERT_TRUE(spatial);
            EXPECT_EQ(spatial->Shape(), row.shape);
            EXPECT_TRUE(spatial->AllowSelectionSetChange());
        }
        EXPECT_TRUE(command->isToggled());
        command->trigger(); // again: the same tool stays
        EXPECT_EQ(tools->CurrentTool(), current);
        v->activateDefaultTool();
        EXPECT_FALSE(command->isToggled());
    }
    v->UnInitialize();
    for (QAction* action : actions)
        EXPECT_FALSE(window->GetCommand(action)) << action->objectName().toStdString();
}

// Each Measure command starts its measuring tool; the command of the active
// tool is the one toggled, and pressing it again goes back to the default tool.
TEST_F(StudioViewTest, TheMeasureCommandsStartTheirToolsAndToggleBack)
{
    StudioView* v = view();
    kvon::ToolManager* tools = v->GetToolManager();
    v->setDefaultInteractionMode(0); // editing stays off: the default tool comes back
    const std::pair<const char*, const char*> rows[] = {{"action_Tools_Measure_Point2Point", "P2PDistTool"},
                                                        {"action_Tools_Measure_Polyline", "PathTool"},
                                                        {"action_Tools_Measure_RangeFinder", "RangeFinderTool"},
                                                        {"action_Tools_Measure_Polygon", "PolygonTool"}};
    std::vector<QAction*> actions;
    for (const auto& [name, tool] : rows) {
        SCOPED_TRACE(name);
        QAction* action = window->findChild<QAction*>(QLatin1String(name));
        ASSERT_TRUE(action);
        actions.push_back(action);
        const auto command = window->GetCommand(action);
        ASSERT_TRUE(command);
        command->setEnabled(true);
        command->trigger();
        ASSERT_TRUE(tools->CurrentTool());
        EXPECT_EQ(tools->CurrentTool()->objectName(), QLatin1String(tool));
        EXPECT_TRUE(command->isToggled());
        for (QAction* other : actions) {
            if (other != action) {
                EXPECT_FALSE(window->GetCommand(other)->isToggled());
            }
        }
        command->setEnabled(true); // the fixture's document check leaves it disabled
        command->trigger();
        EXPECT_TRUE(tools->DefaultToolActive());
        EXPECT_FALSE(command->isToggled());
    }
    v->UnInitialize();
    for (QAction* action : actions)
        EXPECT_FALSE(window->GetCommand(action)) << action->objectName().toStdString();
}

TEST_F(StudioViewTest, DefaultToolAndEditingFollowTheToolStack)
{
    StudioView* v = view();
    kvon::ToolManager* tools = v->GetToolManager();
    kvon::Tool* navigation = tools->DefaultTool();

    tools->PushTool(&other, false);
    tools->PushTool(&edit, false);
    ASSERT_EQ(tools->CurrentTool(), &edit);

    // Already in the requested state: nothing happens.
    EXPECT_FALSE(v->enableEditing(true));
    EXPECT_EQ(tools->CurrentTool(), &edit);
    // Off pops the edit tool.
    EXPECT_TRUE(v->enableEditing(false));
    EXPECT_EQ(tools->CurrentTool(), &other);
    EXPECT_FALSE(v->enableEditing(false));
    // No edit tool can be started yet: on is refused and logged, not claimed.
    {
        oriv::test::LogCapture log(kvon::Log::Warning);
        EXPECT_FALSE(v->enableEditing(true));
        EXPECT_EQ(tools->CurrentTool(), &other);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"Editing was not switched on"), 1u);
    }

    tools->PushTool(&edit, false);
    v->activateDefaultTool();
    EXPECT_EQ(tools->CurrentTool(), navigation);
    EXPECT_TRUE(tools->DefaultToolActive());
    v->activateDefaultTool(); // again: stays
    EXPECT_EQ(tools->CurrentTool(), navigation);
}

TEST_F(StudioViewTest, SetDocumentBindsTheDocumentOnceTheWindowExists)
{
    StudioDoc* doc = keep(new StudioDoc);
    ASSERT_TRUE(doc->SetModel(openModel(), false, journal));

    // Without a native window the base refuses the document.
    StudioView* early = new StudioView;
    views.push_back(early);
    early->SetDocument(doc);
    EXPECT_EQ(early->Document(), nullptr);

    StudioView* v = view();
    v->SetDocument(nullptr); // nothing bound: nothing happens
    EXPECT_EQ(v->Document(), nullptr);
    v->SetDocument(doc);
    EXPECT_EQ(v->Document(), doc);
    EXPECT_EQ(v->Model(), doc->Model());
    EXPECT_TRUE(v->GetToolManager()->DefaultToolActive());

    v->SetDocument(nullptr);
    EXPECT_EQ(v->Document(), nullptr);
}

TEST_F(StudioViewTest, InteractionModeDecidesWhetherEditingFollowsTheDefaultTool)
{
    StudioView* v = view();
    kvon::ToolManager* tools = v->GetToolManager();
    kvon::Tool* navigation = tools->DefaultTool();

    // 0 turns editing off: the edit tool on top goes.
    tools->PushTool(&edit, false);
    v->setDefaultInteractionMode(0);
    EXPECT_EQ(v->defaultInteractionMode(), 0);
    EXPECT_EQ(tools->CurrentTool(), navigation);
    // Without an edit tool the mode still switches; editing cannot be
    // started on the way (it would be switched off again at once).
    v->setDefaultInteractionMode(0);
    EXPECT_EQ(tools->CurrentTool(), navigation);

    // 1 asks for editing while the default tool is active: refused and
    // logged, since no edit tool can be started yet; other values are kept only.
    const struct {
        int mode;
        size_t refusals;
    } cases[] = {{1, 1}, {7, 0}};
    for (const auto& row : cases) {
        oriv::test::LogCapture log(kvon::Log::Warning);
        v->setDefaultInteractionMode(row.mode);
        EXPECT_EQ(v->defaultInteractionMode(), row.mode);
        EXPECT_EQ(tools->CurrentTool(), navigation);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"Editing was not switched on"), row.refusals) << row.mode;
    }

    // With another tool on top, 1 leaves it alone.
    tools->PushTool(&other, false);
    v->setDefaultInteractionMode(1);
    EXPECT_EQ(tools->CurrentTool(), &other);
}

TEST_F(StudioViewTest, ShowLogViewOpensAndClosesTheWindowsLogViewDock)
{
    StudioView* v = view();
    auto logDock = [this]() -> kvon::StudioDockWidget* {
        return window->findChild<kvon::StudioDockWidget*>(QStringLiteral("LogViewDock"));
    };
    EXPECT_EQ(logDock(), nullptr);
    EXPECT_TRUE(v->ShowLogView(false)); // nothing made to hide
    EXPECT_EQ(logDock(), nullptr);

    EXPECT_TRUE(v->ShowLogView(true));
    ASSERT_NE(logDock(), nullptr);
    EXPECT_FALSE(logDock()->isHidden());
    EXPECT_TRUE(v->ShowLogView(false));
    EXPECT_TRUE(logDock()->isHidden());

}

TEST_F(StudioViewTest, WithoutTheHUDMovieTheViewHasNoHUDAndItsPanelsDoNothing)
{
    StudioDoc* doc = keep(new StudioDoc);
    ASSERT_TRUE(doc->SetModel(openModel(), false, journal));
    StudioView* v = view();
    // The view registers the built-in movie; without it and without the file there is none.
    ASSERT_TRUE(kvon::FlarexMovieRegistry::unregisterMovie("HUD.swf"));
    v->SetDocument(doc);
    EXPECT_EQ(v->HUD(), nullptr);

    v->ShowPanelContentBrowser(true);
    v->ShowPanelSearch(true);
    v->ShowPanelStoryboardPlayer(true);
    v->ResetContentBrowserFilter();
    v->ResetContentBrowserTitle();
    v->SetContentBrowserCloseBtnTooltip("Close");
    v->ReloadFlash();
    EXPECT_EQ(v->HUD(), nullptr);

    v->UnInitialize();
    EXPECT_EQ(v->GetToolManager()->CurrentTool(), nullptr);
    EXPECT_EQ(v->HUD(), nullptr);
}

// Reload UI makes a new HUD: the add-to-library panel asked for next lives
// in it, not in the HUD that went.
TEST_F(StudioViewTest, AfterReloadingTheHUDTheSavePanelIsInTheNewOne)
{
    StudioDoc* doc = keep(new StudioDoc);
    ASSERT_TRUE(doc->SetModel(openModel(), false, journal));
    StudioView* v = view();
    v->SetDocument(doc);
    ASSERT_NE(v->HUD(), nullptr);
    ASSERT_TRUE(window->AddDocumentView(v));
    window->SetActiveView(v);
    Q_EMIT app->DocumentActivated(v);
    auto* panel = dynamic_cast<kvon::ItemSavePanel*>(v->GetISavePanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->hud(), dynamic_cast<kvon::HUDGizmo*>(v->HUD()));

    v->ReloadFlash();
    ASSERT_NE(v->HUD(), nullptr);
    panel = dynamic_cast<kvon::ItemSavePanel*>(v->GetISavePanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->hud(), dynamic_cast<kvon::HUDGizmo*>(v->HUD()));
}

} // namespace
