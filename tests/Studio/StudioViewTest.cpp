// The studio view: its default navigation tool, going back to it, editing
// on and off through the tool stack, and binding a document.

#include "StudioDocumentFixture.h"

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/NavToolBase.h>
#include <Framework/Tools/ToolManager.h>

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

} // namespace
