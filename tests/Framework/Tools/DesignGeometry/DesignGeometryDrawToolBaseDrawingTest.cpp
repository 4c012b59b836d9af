// The design-geometry draw-tool base drawing on a real document view over a
// sample model on level ground, through a plain derived tool: clicks start
// and extend the geometry with the property UI alive, "End Draw" stores the
// feature as one selected undo step, a point near an end of a stored feature
// of the class highlights it (unless only Control is held), the right-click
// menu offers the controller's actions, and suspension discards a drawing.

#include "Framework/Tools/DrawTools/DrawToolTestSupport.h"
#include "DesignGeometryLevelGroundFixture.h"

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Framework/SelectionSet.h>
#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawContextMenu.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryDrawToolBase.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

#include <memory>

using kvon::Dom;
using kvon::Vec3d;

namespace dgbasedrawtest {

// BaseAssetType decides the class that drawings are stored in. railways() and the selection check
// look in that same class, so the names must change together.
const char kLine[] = R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true, "ElementBased": true,
    "MarkupStyle": {"BaseAssetType": "Railway"}}})";

class PlainTool : public kvon::DesignGeometryDrawToolBase {
public:
    using DesignGeometryDrawToolBase::DesignGeometryDrawToolBase;
    using DesignGeometryDrawToolBase::hasHighlightedFeature;
    using DesignGeometryDrawToolBase::isPrepend;
    using DesignGeometryDrawToolBase::setForbidden;
    using DesignGeometryDrawToolBase::uiManager;
    using DesignGeometryDrawToolBase::createContextMenuHandler;
    // Counts the calls. The override is const, hence the mutable counter.
    void logWendleData() const override { ++logged; }
    // Keeps drawing after each feature, as a tool of many features does,
    // rather than being popped.
    bool isOneShot() override { return false; }
    mutable int logged = 0;
};

class DrawToolBaseDrawingTest : public dglevelground::LevelGroundFixture {
protected:
    void SetUp() override
    {
        LevelGroundFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function. Without this check
        // the lines below would go on to use a model or view that may not have been created.
        if (HasFatalFailure())
            return;
        const std::shared_ptr<kvon::DrawToolSettings> settings = drawtooltestsupport::loadSettings(
            model->Db(), modelDir.filePath(QStringLiteral("Base Line.json")), QByteArray(kLine));
        ASSERT_TRUE(settings);
        tool = std::make_unique<PlainTool>(settings);
        // The spies are connected before the tool is pushed, so that a signal sent while it
        // attaches would be counted as well.
        started = std::make_unique<QSignalSpy>(tool.get(), &kvon::Tool::actionStarted);
        finished = std::make_unique<QSignalSpy>(tool.get(), &kvon::Tool::actionFinished);
        canceled = std::make_unique<QSignalSpy>(tool.get(), &kvon::Tool::actionCanceled);
        // The manager is handed a raw pointer while the fixture keeps ownership; TearDown relies
        // on that split.
        view->GetToolManager()->PushTool(tool.get(), false);
        ASSERT_EQ(view->GetToolManager()->CurrentTool(), tool.get());
        ASSERT_TRUE(tool->getDrawToolController()) << "attached: set up";
    }
    void TearDown() override
    {
        // The order matters: the tool manager lets go of its raw pointer first, then the tool is
        // destroyed while the view still exists, and the base takes the rest down last. view can
        // be null when SetUp stopped early.
        if (view)
            view->EmptyToolManager();
        tool.reset();
        LevelGroundFixture::TearDown();
    }

    void move(double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // x and y are model coordinates, which pixel() turns into a view position. The handler is
        // called directly, so neither event delivery nor keyboard focus plays a part.
        QMouseEvent event(QEvent::MouseMove, pixel(x, y), Qt::NoButton, Qt::NoButton, modifiers);
        tool->OnMousePosition(&event);
    }
    void click(double x, double y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The move comes first because highlighting is decided on mouse moves; a press alone would
        // act on the state left by the previous position.
        move(x, y, modifiers);
        QMouseEvent press(QEvent::MouseButtonPress, pixel(x, y), Qt::LeftButton, Qt::LeftButton, modifiers);
        tool->OnMouseButtonDown(&press);
        // Qt reports the buttons still held after the event, so the release carries NoButton where
        // the press carries LeftButton.
        QMouseEvent release(QEvent::MouseButtonRelease, pixel(x, y), Qt::LeftButton, Qt::NoButton, modifiers);
        tool->OnMouseButtonUp(&release);
    }
    std::size_t vertexCount() const
    {
        // Gives 0 both for an empty geometry and when there is no controller or geometry at all,
        // so tests may call it in any state of the tool.
        const auto controller = tool->getDrawToolController();
        const auto geometry = controller ? controller->designGeometry() : nullptr;
        return geometry ? geometry->getConstraintManager()->horizontal().vertexCount() : 0;
    }
    // Counts rows in the database itself, which tells a newly stored feature (one more) from an
    // update of an existing one (no change).
    int64_t railways() const { return kvon::DatabaseTable(model->Db(), std::wstring(L"Railway")).queryCount(); }
    // Draws and stores a line from (x0, y) to (x1, y).
    void storeLine(double x0, double x1, double y)
    {
        // Two clicks are enough for a feature that can be stored. The tool stays current
        // afterwards, since it is not one-shot, and is ready for the next drawing.
        click(x0, y);
        click(x1, y);
        tool->onEndDraw();
    }

    std::unique_ptr<PlainTool> tool;
    std::unique_ptr<QSignalSpy> started, finished, canceled;
};

} // namespace dgbasedrawtest

using dgbasedrawtest::DrawToolBaseDrawingTest;

TEST_F(DrawToolBaseDrawingTest, ClicksDrawWithThePropertyUiAndEndDrawStoresOneSelectedUndoStep)
{
    const int64_t before = railways();
    // No click has been made, so this takes the cancel path: no row is stored and no drawing has
    // started.
    tool->onEndDraw();
    EXPECT_EQ(canceled->count(), 1) << "nothing drawn: End Draw cancels";
    EXPECT_FALSE(tool->isDrawingStarted());

    click(0, 0);
    EXPECT_EQ(started->count(), 1);
    EXPECT_TRUE(tool->isDrawingStarted());
    ASSERT_TRUE(tool->uiManager()) << "the drawn feature's property UI";
    // The manager is also registered in the shared holder, and it has to be the very one the tool
    // holds.
    EXPECT_EQ(kvon::FeaturePropertyUiHandlerMgrHolder::Instance().getUIManager(), tool->uiManager());
    click(30, 0);
    click(30, 30);
    EXPECT_EQ(vertexCount(), 3u);
    EXPECT_EQ(started->count(), 1) << "one drawing";

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return would otherwise be a key meant for the drawing. The clicks above worked whatever the
    // focus, as they went straight to the tool's handlers.
    view->clearFocus();
    EXPECT_FALSE(tool->OnKeyDown(&enter)) << "keys reach the drawing only with the view's focus";
    EXPECT_EQ(finished->count(), 0);

    // The mark is used up by onEndDraw: it is set here and must be clear again afterwards, or it
    // would carry over into the next drawing.
    tool->markFinished();
    tool->onEndDraw();
    EXPECT_FALSE(tool->isFinishMarked());
    EXPECT_EQ(finished->count(), 1);
    EXPECT_EQ(railways(), before + 1);
    // onEndDraw has run twice by now, but the first run cancelled; only the stored feature is
    // logged.
    EXPECT_EQ(tool->logged, 1);
    const std::shared_ptr<kvon::SelectionSet> selection = doc->GetSelectionSet();
    // Fatal, because getOnlySelectedItem below presumes exactly one item.
    ASSERT_EQ(selection->queryCount(), 1u);
    EXPECT_EQ(selection->getOnlySelectedItem().classID, model->Db()->GetClassID(L"Railway"));
    // The step comes on the main thread once the commit has returned.
    EXPECT_TRUE(doc->checkpoints.empty());
    // Runs the queued work. The empty list just before and the single entry after it show together
    // that the step is posted, not made inside the commit.
    QCoreApplication::processEvents();
    ASSERT_EQ(doc->checkpoints.size(), 1u);
    EXPECT_EQ(doc->checkpoints.front().text, QStringLiteral("New feature"));
}

TEST_F(DrawToolBaseDrawingTest, ADoubleClickFinishesOnItsReleaseUnlessThePointIsForbidden)
{
    click(0, 0);
    click(20, 0);
    const int64_t before = railways();
    // In Qt a double click arrives as press, release, double click, release. The click at (20, 0)
    // has already supplied the first two, so only the last two are sent here; both event objects
    // serve for both attempts.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, pixel(20, 0), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, pixel(20, 0), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);

    tool->setForbidden(true);
    // The event is handled even when the point is forbidden, and the release that follows it is
    // swallowed too: a third vertex would appear if it counted as an ordinary click.
    EXPECT_TRUE(tool->OnMouseButtonDoubleClick(&dbl));
    tool->OnMouseButtonUp(&release);
    EXPECT_EQ(finished->count(), 0);
    EXPECT_EQ(vertexCount(), 2u) << "the release after it placed no point either";

    // The refused attempt left the drawing open with its two points, so the same drawing can now
    // be finished.
    tool->setForbidden(false);
    tool->OnMouseButtonDoubleClick(&dbl);
    tool->OnMouseButtonUp(&release);
    EXPECT_EQ(finished->count(), 1);
    EXPECT_EQ(railways(), before + 1);
}

TEST_F(DrawToolBaseDrawingTest, ANearEndOfAStoredLineIsHighlightedUnlessOnlyControlIsHeld)
{
    // The stored line runs from x = 0 to x = 20. One past either end is close to that end, and x =
    // 10 is about 10 m from both.
    storeLine(0, 20, 0);
    ASSERT_FALSE(tool->isDrawingStarted());

    // prepend is true when the nearer end is the line's start, so new points would go before its
    // first one.
    struct Case {
        double x;
        Qt::KeyboardModifiers modifiers;
        bool highlighted;
        bool prepend;
    };
    // A metre off an end is well within 20 pixels here.
    const Case cases[] = {
        {21, Qt::NoModifier, true, false},
        {-1, Qt::NoModifier, true, true},
        {21, Qt::ControlModifier, false, false},
        {21, Qt::ControlModifier | Qt::ShiftModifier, true, false},
        {10, Qt::NoModifier, false, false}, // the middle of the line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << int(c.modifiers));
        move(c.x, 0.5, c.modifiers);
        EXPECT_EQ(tool->hasHighlightedFeature(), c.highlighted);
        EXPECT_EQ(tool->isPrepend(), c.prepend);
        EXPECT_EQ(bool(tool->uiManager()), c.highlighted) << "the highlighted feature's property UI";
    }

    // A click on the highlighted end continues that line: no new row.
    move(21, 0.5);
    ASSERT_TRUE(tool->hasHighlightedFeature());
    const int64_t before = railways();
    // This click picks up the stored feature and adds no point of its own: the count is the line's
    // own 2, and the next click makes it 3.
    click(21, 0.5);
    EXPECT_FALSE(tool->hasHighlightedFeature());
    EXPECT_EQ(vertexCount(), 2u) << "the stored line's points";
    click(35, 5);
    EXPECT_EQ(vertexCount(), 3u);
    tool->onEndDraw();
    // Equal counts mean the existing row was updated.
    EXPECT_EQ(railways(), before);
}

TEST_F(DrawToolBaseDrawingTest, TheMenuOffersTheControllersActionsUndoAndEndDraw)
{
    const auto menu = tool->createContextMenuHandler();
    ASSERT_TRUE(menu);
    // Every right click asks with the same (default) selection.
    const auto recipe = [&menu] {
        menu->setPropertyValue("ContextMenu_RequestMenuRecipe", Dom::Object());
        return menu->getPropertyValue("ContextMenu_SendMenuRecipe")[kvon::ContextMenuRecipe::Menus];
    };
    // Gives an empty Dom when no entry has the id. The callers pass asBool the opposite of what
    // they expect, so a missing field cannot pass as the right answer.
    const auto entry = [](const Dom& menus, const std::string& id) {
        for (size_t i = 0; i < menus.size(); ++i)
            if (menus[i][kvon::ContextMenuRecipe::ActionId].asString() == id)
                return menus[i];
        return Dom();
    };
    const auto controller = tool->getDrawToolController();
    const auto actions = controller->getActions();
    // At least two are needed so that an action other than the current one can be chosen below.
    ASSERT_GE(actions.size(), 2u);

    Dom menus = recipe();
    ASSERT_EQ(menus.size(), actions.size() + 3) << "the actions, a separator, Undo, End Draw";
    EXPECT_EQ(menus[actions.size()][kvon::ContextMenuRecipe::DisplayText].asString(), "---");
    EXPECT_FALSE(entry(menus, "Undo")[kvon::ContextMenuRecipe::Enabled].asBool(true));
    EXPECT_FALSE(entry(menus, "End Draw")[kvon::ContextMenuRecipe::Enabled].asBool(true)) << "nothing drawn yet";
    // One less than the recipe's length: with 5 actions the recipe has 8 entries and this gives 7.
    EXPECT_EQ(menu->getAssetMenus(), actions.size() + 2);
    const int current = int(controller->getCurrentElementAction());
    for (const auto action : actions) {
        // An action's id is its enum number written as text, and choosing it sends the same text
        // back.
        const Dom item = entry(menus, std::to_string(int(action)));
        ASSERT_TRUE(item.isObject()) << int(action);
        EXPECT_TRUE(item[kvon::ContextMenuRecipe::Checkable].asBool(false));
        EXPECT_EQ(item[kvon::ContextMenuRecipe::IsChecked].asBool(false), int(action) == current);
    }

    click(0, 0);
    click(20, 0);
    click(20, 20);
    menus = recipe();
    EXPECT_TRUE(entry(menus, "Undo")[kvon::ContextMenuRecipe::Enabled].asBool(false));
    EXPECT_TRUE(entry(menus, "End Draw")[kvon::ContextMenuRecipe::Enabled].asBool(false));

    // The menu hands the chosen id back as text.
    const auto choose = [&menu](const std::string& id) {
        Dom click = Dom::Object();
        click["_actionId"] = id;
        menu->setPropertyValue("ContextMenu_MenuClicked", click);
    };
    // Takes the last action, or the first if the last is already current, so that the choice is a
    // real change.
    const auto other = int(actions.back()) == current ? actions.front() : actions.back();
    choose(std::to_string(int(other)));
    EXPECT_EQ(controller->getCurrentElementAction(), other);
    // Taken after the action was switched, so that the comparisons measure the undos alone. They
    // ask only for fewer vertices, not for an exact number per undo.
    const std::size_t drawn = vertexCount();
    choose("Undo");
    const std::size_t once = vertexCount();
    EXPECT_LT(once, drawn) << "the last point undone";
    // No new recipe is requested in between: a click on the same entry must work again, even
    // though the property is set to an equal value.
    choose("Undo");
    EXPECT_LT(vertexCount(), once) << "the same entry chosen again";
    // The entry only marks the drawing as finished; here the open drawing is left to TearDown.
    choose("End Draw");
    EXPECT_TRUE(tool->isFinishMarked()) << "the drawing ends after the menu";
}

TEST_F(DrawToolBaseDrawingTest, SuspendingDiscardsTheDrawingAndResumingStartsAfresh)
{
    const int64_t before = railways();
    // Two points would be enough to store a line, so the unchanged row count at the end shows that
    // the drawing was really discarded.
    click(0, 0);
    click(20, 0);
    ASSERT_TRUE(tool->uiManager());
    tool->setSuspended(true);
    EXPECT_FALSE(tool->getDrawToolController());
    EXPECT_FALSE(tool->uiManager());
    // The shared holder has to be cleared as well, or it would go on offering the property UI of a
    // discarded feature.
    EXPECT_FALSE(kvon::FeaturePropertyUiHandlerMgrHolder::Instance().getUIManager());
    tool->setSuspended(false);
    // Resuming sets up a new controller, with none of the earlier points in it.
    ASSERT_TRUE(tool->getDrawToolController());
    EXPECT_FALSE(tool->isDrawingStarted());
    // With nothing drawn since resuming, this must neither store the old points nor report a
    // finished drawing.
    tool->onEndDraw();
    EXPECT_EQ(railways(), before);
    EXPECT_EQ(finished->count(), 0);
}
