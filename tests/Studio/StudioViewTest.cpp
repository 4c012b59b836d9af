// The studio view: its default navigation tool, going back to it, editing
// on and off through the tool stack, and binding a document.

#include "StudioDocumentFixture.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_Flarex/FlarexMovieRegistry.h>

#include <Studio/StudioDockWidget.h>
#include <Studio/StudioMainWindow.h>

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

} // namespace
