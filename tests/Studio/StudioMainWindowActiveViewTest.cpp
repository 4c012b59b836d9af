// How the main window follows the application once initialised: the active
// view's hooks and panels from the settings, the delete command under the
// clipboard placement tool, proposals that clear the selection, the home
// screen on start-up, the shortcuts to the active objects and the stored
// window placement.

#include "StudioDocumentFixture.h"

#include <Framework/KvonDocument.h>
#include <Framework/Proposals/ProposalHandler.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/Tool.h>
#include <Framework/Tools/ToolManager.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Studio/Features/Home/Impl/HomeContext.h>
#include <Studio/Features/Home/Impl/HomeFeature.h>
#include <Studio/StudioMainWindow.h>
#include <UIPlatform/API/toolbar/ToolbarItem.h>

#include <QAction>
#include <QSettings>
#include <QStackedWidget>

namespace {

using studiodoctest::StudioDocumentFixture;

class StudioMainWindowActiveViewTest : public StudioDocumentFixture {
protected:
    void SetUp() override
    {
        StudioDocumentFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        window->Initialize();
        // A view needs a native window to show a document in.
        window->show();
    }

    void TearDown() override
    {
        if (app)
            app->CloseDocument();
        StudioDocumentFixture::TearDown();
    }

    QAction* action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }

    // Opens a new sample model through the application, as the Open command does.
    kvon::KvonDocument* open(const QString& name)
    {
        auto dir = std::make_unique<oriv::test::SampleModelDir>(name);
        EXPECT_TRUE(dir->created) << dir->error.toStdString();
        kvon::KvonDocument* doc =
            app->OpenDocument(QString::fromStdWString(dir->dbPath), false, false, false, nullptr);
        modelDirs.push_back(std::move(dir));
        return doc;
    }

    // Selects one feature of the first class that has any.
    static bool selectSomething(kvon::KvonDocument* doc)
    {
        const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet();
        if (!selection)
            return false;
        selection->combineFilter(kvon::api::SelectionSet::Replace, -1, {});
        std::vector<kvon::ClassFeatureID> all;
        if (selection->queryClassFeatureIDs(-1, all, 1) == 0)
            return false;
        selection->combineFeatures(kvon::api::SelectionSet::Replace, all);
        return !selection->queryIsEmpty();
    }
};

TEST_F(StudioMainWindowActiveViewTest, TheActiveViewTakesTheEditShortcutsAndPanelsFromTheSettings)
{
    app->UserSettings()->setValue(QStringLiteral("View/SBPlayerVisible"), true);
    app->UserSettings()->setValue(QStringLiteral("Edit/Search"), false);
    action("action_Edit_Search")->setChecked(true);

    kvon::KvonDocument* city = open(QStringLiteral("City"));
    ASSERT_TRUE(city);
    kvon::KvonView* view = app->ActiveDocumentView();
    ASSERT_TRUE(view);
    EXPECT_EQ(window->GetMainStackWidget()->currentWidget(), view);
    for (const char* name : {"action_Edit_Cut", "action_Edit_Delete", "action_Undo", "action_Redo"})
        EXPECT_TRUE(view->actions().contains(action(name))) << name;
    EXPECT_TRUE(action("action_Present_StoryboardPlayer")->isChecked());
    EXPECT_FALSE(action("action_Edit_Search")->isChecked());

    EXPECT_EQ(StudioMainWindow::GetApp(), app.get());
    EXPECT_EQ(StudioMainWindow::GetDoc(), city);
    EXPECT_EQ(StudioMainWindow::GetView(), view);
    EXPECT_EQ(StudioMainWindow::GetModel(), city->Model());
    EXPECT_EQ(StudioMainWindow::GetCanvas(), view->canvas());

    // Closing leaves the product name alone as the title and no shortcuts.
    app->CloseDocument();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Terrovan"));
    EXPECT_EQ(StudioMainWindow::GetDoc(), nullptr);
    EXPECT_EQ(StudioMainWindow::GetView(), nullptr);
    EXPECT_EQ(StudioMainWindow::GetModel(), nullptr);
    EXPECT_EQ(StudioMainWindow::GetCanvas(), nullptr);
}

TEST_F(StudioMainWindowActiveViewTest, DeleteFollowsTheSelectionExceptUnderTheClipboardPlacementTool)
{
    kvon::KvonDocument* doc = open(QStringLiteral("City"));
    ASSERT_TRUE(doc);
    kvon::KvonView* view = app->ActiveDocumentView();
    kvon::ToolManager* tools = view->GetToolManager();
    ASSERT_TRUE(tools && tools->CurrentTool());
    kvon::Tool* tool = tools->CurrentTool();
    QAction* remove = action("action_Edit_Delete");
    ASSERT_TRUE(selectSomething(doc));

    struct Case {
        const char* toolName;
        bool selected;
        bool enabled;
    };
    const Case cases[] = {
        {"SelectTool", true, true},
        {"ClipboardPlacementTool", true, false},
        {"SelectTool", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolName);
        if (!c.selected)
            doc->GetSelectionSet()->clear();
        tool->setObjectName(QLatin1String(c.toolName));
        remove->setEnabled(!c.enabled);
        Q_EMIT tools->ActiveToolHasChanged(tool);
        EXPECT_EQ(remove->isEnabled(), c.enabled);
    }

    // A second model's view drives the command; the first view's tools no longer do.
    QPointer<kvon::ToolManager> oldTools(tools);
    ASSERT_TRUE(open(QStringLiteral("Road")));
    if (oldTools) {
        remove->setEnabled(true);
        Q_EMIT oldTools->ActiveToolHasChanged(tool);
        EXPECT_TRUE(remove->isEnabled());
    }
    kvon::ToolManager* newTools = app->ActiveDocumentView()->GetToolManager();
    remove->setEnabled(true);
    Q_EMIT newTools->ActiveToolHasChanged(newTools->CurrentTool());
    EXPECT_FALSE(remove->isEnabled()); // nothing selected in the new model
}

TEST_F(StudioMainWindowActiveViewTest, ProposalEventsOfTheActiveDocumentClearItsSelection)
{
    kvon::KvonDocument* doc = open(QStringLiteral("City"));
    ASSERT_TRUE(doc);
    kvon::ProposalHandler* proposals = doc->GetProposalHandler();
    ASSERT_TRUE(proposals);
    for (const bool merged : {false, true}) {
        SCOPED_TRACE(merged ? "merged" : "changed");
        ASSERT_TRUE(selectSomething(doc));
        if (merged)
            Q_EMIT proposals->ProposalMerged(QStringLiteral("Variant"));
        else
            Q_EMIT proposals->ProposalChanged(QStringLiteral("Variant"));
        EXPECT_TRUE(doc->GetSelectionSet()->queryIsEmpty());
    }
    // Adding a proposal leaves the selection alone.
    ASSERT_TRUE(selectSomething(doc));
    Q_EMIT proposals->ProposalAdded(QStringLiteral("Variant"));
    EXPECT_FALSE(doc->GetSelectionSet()->queryIsEmpty());
}

TEST_F(StudioMainWindowActiveViewTest, TheApplicationsInitializedShowsTheHomeScreenOnceEventsRun)
{
    ASSERT_FALSE(window->HomeScreenActive());
    Q_EMIT app->Initialized();
    EXPECT_FALSE(window->HomeScreenActive()); // queued
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->HomeScreenActive());
}

TEST_F(StudioMainWindowActiveViewTest, TheBackToModelButtonShowsAndTriggersTheHideHomeAction)
{
    const auto home = kvon::uiplatform::studio::HomeFeature::Get();
    ASSERT_TRUE(home);
    const std::shared_ptr<kvon::uiplatform::toolbar::ToolbarItem> button = home->getContext().getBackToModelButton();
    QAction* hideHome = action("ID_Hide_Home");
    ASSERT_TRUE(button && hideHome);

    hideHome->setToolTip(QStringLiteral("Back to the model"));
    EXPECT_EQ(button->getToolTip(), "Back to the model");

    int triggered = 0;
    QObject::connect(hideHome, &QAction::triggered, [&triggered] { ++triggered; });
    hideHome->setEnabled(true);
    button->clicked.emit(true);
    EXPECT_EQ(triggered, 1);
    // QAction::trigger would run it anyway: the button does not.
    hideHome->setEnabled(false);
    button->clicked.emit(true);
    EXPECT_EQ(triggered, 1) << "a disabled action is not triggered";
}

TEST_F(StudioMainWindowActiveViewTest, ThePlacementIsStoredAsShowStateAndNormalRectangle)
{
    QSettings stored(folder.filePath("placement.ini"), QSettings::IniFormat);
    struct Case {
        int showCmd;
        bool maximised;
    };
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.showCmd);
        window->setWindowState(Qt::WindowNoState);
        stored.clear();
        stored.setValue("geom.showCmd", c.showCmd);
        stored.setValue("geom.left", 40);
        stored.setValue("geom.top", 50);
        stored.setValue("geom.right", 1640);
        stored.setValue("geom.bottom", 1050);
        window->ReadGeometrySettings(&stored);
        EXPECT_EQ(window->windowState().testFlag(Qt::WindowMaximized), c.maximised);
        EXPECT_EQ(window->normalGeometry(), QRect(40, 50, 1600, 1000));

        // What is read is written back unchanged.
        stored.clear();
        window->WriteGeometrySettings(&stored);
        EXPECT_EQ(stored.value("geom.showCmd").toInt(), c.showCmd);
        EXPECT_EQ(stored.value("geom.left").toInt(), 40);
        EXPECT_EQ(stored.value("geom.top").toInt(), 50);
        EXPECT_EQ(stored.value("geom.right").toInt(), 1640);
        EXPECT_EQ(stored.value("geom.bottom").toInt(), 1050);
    }

    // Missing keys keep the window where it is.
    window->setWindowState(Qt::WindowNoState);
    const QRect before = window->normalGeometry();
    stored.clear();
    window->ReadGeometrySettings(&stored);
    EXPECT_EQ(window->normalGeometry(), before);
    EXPECT_FALSE(window->windowState().testFlag(Qt::WindowMaximized));
}

} // namespace
