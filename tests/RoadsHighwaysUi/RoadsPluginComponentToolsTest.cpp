// The component-road commands of the roads plug-in in the studio
// application, loaded as the application loads it, on a model file holding
// a component road: the eight commands, a tool that starts only on the next
// pass of the event loop, the edit tool pushed by a sub-selection, its
// commit as one undo step of the document, and the split commands'
// enablement by the component's length.

#include "RoadsPluginStudioFixture.h"

#include <common/FuzzLoop.h>

#include <Framework/ActionManager.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/IStationTracker.h>
#include <Framework/Tools/DrawTools/StationTrackerGizmo.h>
#include <Framework/Tools/Tool.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/ToolManager.h>
#include <Studio/StudioApp.h>
#include <Studio/CanvasUI/ItemSavePanel.h>
#include <Studio/StudioView.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QCoreApplication>

#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A component edit closes its undo step on the document's next pass.
const char* stepAfterEdit(kvon::KvonDocument* doc)
{
    // Delivering the document's own queued calls closes the step without a full pass of the event
    // loop, so a tool change queued elsewhere is still pending afterwards. A test can therefore
    // read the undo text while the committing tool is still current. The text may be null when
    // there is nothing to undo, and callers turn that into an empty string.
    QCoreApplication::sendPostedEvents(doc, QEvent::MetaCall);
    return doc->UndoMessage();
}

// Zones of 3.9, 4.0 and 92.1 units, one lane each side; component ids
// 10 + zone * 2 (left) and 11 + zone * 2 (right).
kvon::Dom storedComponents()
{
    kvon::Dom components = kvon::Dom::Object();
    components["Version"] = 1;
    // Lies above the highest id given out below, which is 15, so a component added by a test need
    // not collide with a stored one.
    components["NextId"] = 100;
    kvon::Dom& zones = components["Zones"].toArray();
    // Four cuts bound three zones. Zone z runs from cuts[z] to cuts[z + 1], so neighbours share a
    // station and the road has no gap. The first zone is just under 4 units long and the second
    // just reaches it, which the split tests depend on.
    const double cuts[] = {0.0, 3.9, 7.9, 100.0};
    for (int z = 0; z < 3; ++z) {
        kvon::Dom zone = kvon::Dom::Object();
        zone["Start"] = cuts[z];
        zone["End"] = cuts[z + 1];
        kvon::Dom& references = zone["References"].toArray();
        // The left lane is written first, so References[0] of a zone is its left lane and
        // References[1] its right one. The taper tests read the left lane by that index.
        for (int side = 0; side < 2; ++side) {
            kvon::Dom r = kvon::Dom::Object();
            r["definition"] = "ComponentDefinition/Lane";
            r["side"] = side == 0 ? "left" : "right";
            // For the long zone, z = 2, the left lane gets 10 + 4 + 0 = 14 and the right lane 15.
            // Tests sub-select by these numbers, so a change to the formula has to be carried into
            // them.
            r["id"] = 10 + z * 2 + side;
            references.append(r);
        }
        zones.append(zone);
    }
    // An empty array rather than a missing key, so the undo of a placed decoration can be compared
    // with the state stored here.
    components["Decorations"] = kvon::Dom::Array();
    return components;
}

// Fixture for a studio application with one straight component road in its model. The road is
// written to the file first and the document opened afterwards, then a test makes the road active,
// sub-selects a component or starts a command. Tools change on a later pass of the event loop, so
// settle() has to stand between such a request and a look at the current tool.
class ComponentToolManagerTest : public roadsplugintest::RoadsPluginStudioFixture {
protected:
    // The order matters: the row is inserted, then given its line, then a derived fixture adds its
    // files, and the application opens the result last. What is written after the opening would
    // not be part of what the application loads at that point.
    void SetUp() override
    {
        RoadsPluginStudioFixture::SetUp();
        // The base set-up is called directly, and a fatal failure in it returns from that function
        // alone. Without this check the steps below would run on a fixture that was never
        // finished.
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NO_FATAL_FAILURE(insertComponentRoad(storedComponents(), definitionClass, road));
        ASSERT_NO_FATAL_FAILURE(giveTheRoadItsOutline());
        // Hook for a derived fixture. The road is already in the file and the document is not open
        // yet, so library files added here are in place when the application loads the model.
        ASSERT_NO_FATAL_FAILURE(beforeOpening());
        ASSERT_NO_FATAL_FAILURE(openDocument());
        // Fetched after the opening. A test that closes and opens the document has to fetch it
        // again, as the intersection test does.
        context = kvon::AppLayer::InteractionContext::GetInteractionContext();
        ASSERT_NE(context, nullptr);
    }
    // Does nothing by default. An override may use ASSERT macros, since SetUp() checks for a fatal
    // failure right after the call.
    virtual void beforeOpening() {}
    // The definition's row holds its centreline, so the road has its extent.
    void giveTheRoadItsOutline()
    {
        // A connection of its own to the model file, held by this scope, so it is released before
        // SetUp() goes on to open the document in the application.
        std::unique_ptr<kvon::Database> db = modelDir.open();
        ASSERT_TRUE(db);
        kvon::ConstrainedDefinition definition(db.get());
        // The row that insertComponentRoad made is read first, so the update below changes its
        // geometry and leaves its other values as they were read.
        ASSERT_TRUE(definition.queryID(road));
        kvon::GeometryBuffer line;
        line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
        line.AddPoint(true, 500100, 5500100, 0);
        // The line runs due east for 100 units, the length covered by the stored zones. A station
        // is therefore x - 500100, for example x = 500150 is station 50, and points with a y above
        // 5500100 lie left of the centreline.
        line.AddPoint(false, 500200, 5500100, 0);
        definition.setGeometryBuffer(line);
        ASSERT_TRUE(definition.update());
        ASSERT_TRUE(db->CommitChanges("Add road", 0));
    }
    QAction* action(const char* id) const
    {
        return app->GetActionManager().FindActionByObjectName(QString::fromLatin1(id));
    }
    // As a click on a component does: its road active, the component sub-selected.
    void activateRoad()
    {
        // Selected, as a click on the road leaves it: tool changes keep the active road of the selection.
        app->ActiveDocument()->GetSelectionSet()->combineFeatures(kvon::api::SelectionSet::Replace,
                                                                  {{definitionClass, road}});
        // A road already made active through the selection is kept. The explicit activation runs
        // when the selection alone has not brought a road model up, so callers may repeat this
        // helper between tools.
        if (!kvon::AppLayer::InteractionContext::ActiveRoadModel().lock()) {
            ASSERT_TRUE(context->activateRoadModel(app->ActiveDocument()->Model()->Db(),
                                                   kvon::ClassFeatureID(definitionClass, road), false));
        }
    }
    // Asks for the edit tool but does not wait for it. The caller runs settle() before using
    // currentTool(), and a test can look in between to see that nothing changed at once.
    void subSelect(int64_t component)
    {
        // The road comes first because the sub-selection names a component inside it. Its three
        // ids are the class, the road and the component.
        activateRoad();
        context->setActiveRoadModelSubSelection(kvon::ObjectInfo(definitionClass, road, component), nullptr);
        context->fireComponentRoadSubSelectionChanged();
    }
    // Straight down over the road's middle.
    void lookAtRoad()
    {
        auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetGC(), nullptr);
        const kvon::Vec3d middle(500150, 5500100, 0);
        // Looking straight down with north up puts increasing stations to the right and the road's
        // left side at the top. Tests that aim the mouse at road points set this view before they
        // ask for the pixels.
        view->setViewPoint(kvon::ViewPoint(middle + kvon::Vec3d(0, 0, 300), middle, kvon::Vec3d(0, 1, 0)));
    }
    // Runs the menu of a right click at the point and does `choose` with it;
    // the texts of its items, "-" for a separator.
    std::vector<std::string> rightClick(double x, double y, const std::function<void(QMenu*)>& choose = {})
    {
        std::vector<std::string> texts;
        // The timer is queued before the click because the menu runs an event loop of its own
        // inside the release. The callback fires in that loop, reads the menu and closes it; code
        // placed after the release would run only once the menu was gone.
        QTimer::singleShot(0, [&texts, choose] {
            // Without a popup the callback leaves the list empty, so a comparison with the
            // expected items fails rather than a null menu being used.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // State is added to the text: " [x]" for a checked item and " (off)" for a disabled
            // one. A checked and enabled taper item reads "Transition In [x]", so one comparison
            // covers both the wording and the state.
            for (QAction* a : menu->actions())
                texts.push_back(a->isSeparator() ? "-"
                                                 : a->text().toStdString() + (a->isChecked() ? " [x]" : "")
                                                       + (a->isEnabled() ? "" : " (off)"));
            // Runs after the texts were collected, so the returned list shows the menu as it was
            // before the chosen item took effect, and before the close, while the actions can
            // still be triggered.
            if (choose)
                choose(menu);
            // Ends the menu's loop and lets the release below return. Left open, the menu would
            // hold the test there.
            menu->close();
        });
        QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(x, y), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        releaseAfterPress(currentTool(), up);
        return texts;
    }
    // The road's components as stored in the open model file.
    kvon::Dom readComponents() const { return storedDesignGeometry(road)["ComponentModel"]; }
    // The edit tool started on the long zone's left lane and the lane
    // flipped once, its step not closed yet: the components before and after.
    void flipWithTheEditTool(kvon::Dom& original, kvon::Dom& flipped)
    {
        // Component 14 is the left lane from 7.9 to 100. The settle() that follows is what lets
        // the edit tool become current.
        subSelect(14);
        settle();
        ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadEditTool");
        original = readComponents();
        ASSERT_TRUE(QMetaObject::invokeMethod(currentTool(), "onFlipComponent"));
        // Read before any further pass of the event loop: the stored components change inside the
        // edit, while the undo step for them is closed later. Callers rely on being handed exactly
        // that moment.
        flipped = readComponents();
        // Guards the callers. If the flip changed nothing, their later comparisons of the original
        // and the flipped state would hold for the wrong reason.
        ASSERT_NE(flipped, original);
    }
    // The place tool over the road, inserting barriers.
    void startPlaceTool()
    {
        // The view is set before the tool starts, so the pixels used afterwards belong to the
        // camera that the tool works with.
        ASSERT_NO_FATAL_FAILURE(lookAtRoad());
        activateRoad();
        app->GetActionManager().ExecuteAction(action("RoadComponentModel_PlaceRoadComponents_Action_ID"));
        settle();
        ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadPlaceTool");
        // The style is set on the running tool, so this has to follow settle(). The cast needs no
        // check of its own because the line above has already asserted the tool's class.
        qobject_cast<kvon::DrawToolBase*>(currentTool())->SetDrawStyle(L"ComponentDefinition/Barrier");
    }
    // A click as the view delivers it: the press, then the release.
    static void releaseAfterPress(kvon::Tool* tool, const QMouseEvent& up)
    {
        // Both events are rebuilt from the release so that position, button and modifiers agree.
        // The press lists its button as held and the release lists none, which is how Qt reports
        // the two. A release on its own is not taken as a click, so tests use this pair.
        QMouseEvent down(QEvent::MouseButtonPress, up.pos(), up.button(), up.button(), up.modifiers());
        QMouseEvent release(QEvent::MouseButtonRelease, up.pos(), up.button(), Qt::NoButton, up.modifiers());
        tool->OnMouseButtonDown(&down);
        tool->OnMouseButtonUp(&release);
    }
    kvon::Color selectionColour() const
    {
        // Read through the view that is active now. The tests compare the value before, during and
        // after a tool to see that the tool gives the colour back.
        return app->ActiveDocumentView()->getHighlightingManager()->getSelectionColor(0);
    }
    static kvon::HighlightColorMode roadHighlightMode()
    {
        kvon::ClassType type = kvon::ClassType_Road;
        return kvon::AssetHighlightPolicy::Instance()->getRegisteredForCustomHighlightColor(type);
    }

    // Both ids are filled by insertComponentRoad() in SetUp(); until then -1 marks them as not
    // set.
    kvon::ClassID definitionClass = -1;
    int64_t road = -1;
    // Borrowed from the application and not deleted here. It is fetched again when a test opens
    // the document a second time.
    kvon::AppLayer::InteractionContext* context = nullptr;
};

TEST_F(ComponentToolManagerTest, TheEightCommandsAreRegisteredAndStartTheirToolsOnlyAfterTheTrigger)
{
    struct Expected {
        const char* id;
        const char* text;
        const char* iconText;
        const char* tooltip;
        // Null is expected for Edit Components and the two split commands, because nothing is
        // sub-selected in this test. With a component sub-selected, the split command does start
        // its tool, as a later test shows.
        const char* tool; // started by the command; null: none
    };
    const Expected commands[] = {
        {"RoadComponentModel_PlaceRoadComponents_Action_ID", "Insert Road Component", "Insert Road Component",
         "Add Roadway Components", "kvon::ComponentRoadPlaceTool"},
        {"RoadComponentModel_AddToLibrary_Action_ID", "Add to Library", "Add Assembly to Library",
         "Select a station and name to add the road assembly to the library", "kvon::ComponentRoadSaveAssemblyTool"},
        {"RoadComponentModel_EditRoadComponents_Action_ID", "Edit Components", "Edit Components",
         "Add, Edit, and Delete Roadway Components", nullptr},
        {"RoadComponentModel_ReplaceAssembly_Action_ID", "Replace Assembly", "Replace Assembly",
         "Replace Assembly between stations", "kvon::ComponentRoadReplaceAssemblyTool"},
        {"RoadComponentModel_SplitComponent_Action_ID", "Split Component", "Split Component",
         "Split Component at station", nullptr},
        {"RoadComponentModel_PlaceRoadDecorations_Action_ID", "Place Decorations", "Place Decorations",
         "Add Roadway Decorations", "kvon::ComponentRoadDecorationPlaceTool"},
        {"RoadComponentModel_SplitRoadDecorations_Action_ID", "Split Decoration", "Split Decoration",
         "Split decoration at station", nullptr},
        {"RoadComponentModel_ConvertToComponentRoad_Action_ID", "Manual", "Manual", "Manual Convert to Component Road",
         "kvon::ConvertToComponentRoadTool"},
    };
    // The default tool is remembered by class name and not by pointer, because the tool that comes
    // back after a command may be another object of the same class.
    const std::string idle = currentToolClass();
    for (const Expected& c : commands) {
        SCOPED_TRACE(c.id);
        QAction* a = action(c.id);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(app->GetActionManager().IsRegistered(a));
        // The three texts are compared separately because they can differ: "Add to Library" has
        // the icon text "Add Assembly to Library", and "Insert Road Component" has the tooltip
        // "Add Roadway Components".
        EXPECT_EQ(a->text().toStdString(), c.text);
        EXPECT_EQ(a->iconText().toStdString(), c.iconText);
        EXPECT_EQ(a->toolTip().toStdString(), c.tooltip);
        EXPECT_EQ(a->property("cmd_icon").toString(), QStringLiteral("flash/icon_iconNotFound"));
        EXPECT_FALSE(a->isCheckable());

        app->GetActionManager().ExecuteAction(a);
        // The same question is asked on both sides of settle(). The first answer shows that the
        // trigger returned with the old tool still current, the second that the queued start then
        // took place.
        EXPECT_EQ(currentToolClass(), idle) << "never inside the trigger";
        settle();
        EXPECT_EQ(currentToolClass(), c.tool ? c.tool : idle);
        // Escape gives the tool up and the view's default tool comes back.
        if (c.tool) {
            EXPECT_EQ(roadHighlightMode(), kvon::HighlightColorMode_Policy) << "roads take the policy's colour";
            // Invoked by name through Qt's meta-object, so the test needs no header of the
            // concrete tool class. The tool has to go before the next command, or the idle check
            // of the next round would see it.
            QMetaObject::invokeMethod(currentTool(), "onExitTool");
            settle();
            EXPECT_EQ(currentToolClass(), idle);
            EXPECT_EQ(roadHighlightMode(), kvon::HighlightColorMode_None) << "given back when the tool goes";
        }
    }
}

TEST_F(ComponentToolManagerTest, ASubSelectedComponentGetsTheEditToolWhoseDeleteIsOneUndoStep)
{
    kvon::KvonDocument* doc = app->ActiveDocument();
    // Taken before the sub-selection, since the edit tool changes this colour and the last check
    // of the test needs the earlier value.
    const kvon::Color before = selectionColour();
    subSelect(14); // the left lane of the 92.1-unit zone
    EXPECT_NE(currentToolClass(), "kvon::ComponentRoadEditTool") << "pushed on a later pass";
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadEditTool");
    EXPECT_EQ(selectionColour(), kvon::Color::fromPacked(0x35FF8000u)) << "the tool's selection colour";
    EXPECT_EQ(roadHighlightMode(), kvon::HighlightColorMode_None) << "the edit tool highlights on its own";

    // Records left by starting the tool are dropped, so the count of one further down belongs to
    // the delete alone.
    kvon::Analytics::ClearRecorded();
    // The step is closed and the classes signalled on the pass after the
    // edit's own handling, in that order.
    const std::string stepBefore = doc->UndoMessage() ? doc->UndoMessage() : "";
    // Both signals write into one list, so their relative order can be checked and not just their
    // arrival.
    std::vector<std::string> heard;
    // The connection is kept because the lambda refers to the local list. It is cut once the edit
    // has been handled, so the undo later in the test does not write into it.
    const QMetaObject::Connection steps = QObject::connect(doc, &kvon::KvonDocument::UndoCommitted, [&] {
        heard.push_back(std::string("step ") + (doc->UndoMessage() ? doc->UndoMessage() : ""));
    });
    const QMetaObject::Connection classes = QObject::connect(
        doc, &kvon::KvonDocument::FeaturesChanged, [&](int classID) { heard.push_back("class " + std::to_string(classID)); });
    ASSERT_TRUE(QMetaObject::invokeMethod(currentTool(), "onDeleteComponent"));
    // Compared with the text read before the edit. Calling stepAfterEdit() here would deliver the
    // queued close and hide the delay that is being checked.
    EXPECT_EQ(doc->UndoMessage() ? doc->UndoMessage() : "", stepBefore) << "not inside the edit";
    EXPECT_TRUE(heard.empty());
    settle();
    QObject::disconnect(steps);
    QObject::disconnect(classes);
    EXPECT_STREQ(doc->UndoMessage(), "Delete component");
    ASSERT_FALSE(heard.empty());
    // The step has to come first, so that a listener told of a changed class finds the edit
    // already closed as an undo step.
    EXPECT_EQ(heard.front(), "step Delete component");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "class " + std::to_string(definitionClass)), heard.end());
    // One usage record of the edit, naming the road's class.
    const std::vector<kvon::Analytics::Waypoint> used = kvon::Analytics::RecordedWaypoints();
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].name(), L"Pravo.ComponentRoadEditToolUsed");
    EXPECT_EQ(used[0].state(), L"Pravo.ComponentRoadEdit_DeleteComponent");
    ASSERT_NE(used[0].attribute(L"Pravo.AssetType"), nullptr);
    EXPECT_EQ(*used[0].attribute(L"Pravo.AssetType"), kvon::Analytics::Waypoint::Value(int64_t(definitionClass)));
    EXPECT_EQ(*used[0].attribute(L"Pravo.Operation"), kvon::Analytics::Waypoint::Value(std::wstring(L"Edit")));
    // Reads the stored file at every call. Zone 2 holds components 14 and 15, so the count goes
    // from two to one with the delete and back to two with the undo.
    const auto storedZone = [&] { return readComponents()["Zones"][2]["References"].size(); };
    EXPECT_EQ(storedZone(), 1u);
    doc->UndoSomething();
    settle();
    EXPECT_EQ(storedZone(), 2u);

    // Clearing the sub-selection ends the tool and brings the colour back.
    context->setActiveRoadModelSubSelection(kvon::ObjectInfo(), nullptr);
    settle();
    EXPECT_NE(currentToolClass(), "kvon::ComponentRoadEditTool");
    EXPECT_EQ(selectionColour(), before);
}

TEST_F(ComponentToolManagerTest, TwoEditsBeforeTheNextPassKeepAStepEach)
{
    kvon::KvonDocument* doc = app->ActiveDocument();
    kvon::Dom original, flipped;
    // Flipped and flipped back within one pass: each flip is its own step,
    // not one empty step (which would leave nothing to undo).
    ASSERT_NO_FATAL_FAILURE(flipWithTheEditTool(original, flipped));
    // The second flip follows without a settle() in between, so the first flip's step is still
    // open when it starts. The second edit has to close the first one under its own name before it
    // changes the data.
    ASSERT_TRUE(QMetaObject::invokeMethod(currentTool(), "onFlipComponent"));
    settle();
    EXPECT_EQ(readComponents(), original);
    EXPECT_STREQ(doc->UndoMessage(), "Flip component");
    // With two steps the states unwind one at a time: stored now is the original, the first undo
    // brings the flipped lane, and the second brings the original again.
    doc->UndoSomething();
    settle();
    EXPECT_EQ(readComponents(), flipped) << "the second flip undone";
    EXPECT_STREQ(doc->UndoMessage(), "Flip component");
    doc->UndoSomething();
    settle();
    EXPECT_EQ(readComponents(), original);
}

TEST_F(ComponentToolManagerTest, AnUndoBeforeTheNextPassTakesTheEditBackUnderItsName)
{
    kvon::KvonDocument* doc = app->ActiveDocument();
    kvon::Dom original, flipped;
    ASSERT_NO_FATAL_FAILURE(flipWithTheEditTool(original, flipped));
    // The edit's step is not closed yet at this point. The undo has to close it first; otherwise
    // it would reach past the flip, and the redo would carry no name.
    doc->UndoSomething(); // no pass between the edit and the undo
    EXPECT_EQ(readComponents(), original);
    EXPECT_STREQ(doc->RedoMessage() ? doc->RedoMessage() : "", "Flip component");
    // The close that the edit queued comes due in this pass. It has to find its work already done,
    // and the redo must still be there afterwards.
    settle();
    EXPECT_STREQ(doc->RedoMessage() ? doc->RedoMessage() : "", "Flip component") << "the step is not closed twice";
    doc->RedoSomething();
    settle();
    EXPECT_EQ(readComponents(), flipped);
    EXPECT_STREQ(doc->UndoMessage(), "Flip component");
}

TEST_F(ComponentToolManagerTest, UnderTheIntersectionToggleASubSelectedIntersectionComponentGetsItsTool)
{
    // The manager exists only when the toggle was on as the model opened.
    closeDocument();
    kvon::FeatureToggles& toggles = kvon::FeatureToggles::instance();
    const std::string intersection = kvon::FeatureToggles::featureName<kvon::FeatureToggles::Intersection>();
    // The option is on just while the document opens, because that is when the manager is made. It
    // is cleared right after, which does not take the manager away and keeps the setting out of
    // later tests.
    toggles.setEnabled(intersection, 1, true);
    ASSERT_NO_FATAL_FAILURE(openDocument());
    toggles.clearOverride(intersection, 1);
    // Fetched anew because the document was closed and opened since SetUp() stored the pointer.
    context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    ASSERT_NE(context, nullptr);
    QAction* edit = action("IntersectionComponentModel_EditIntersectionComponents_Action_ID");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Add, Edit, and Delete Intersection Components"));

    const std::string idle = currentToolClass();
    const kvon::Color before = selectionColour();
    // No intersection is made active first and no command is run: the sub-selection by itself
    // brings the tool, on a later pass of the event loop.
    context->setActiveIntersectionModelSubSelection(kvon::ObjectInfo(7, 3, 2), nullptr);
    EXPECT_EQ(currentToolClass(), idle) << "started on a later pass";
    settle();
    EXPECT_EQ(currentToolClass(), "kvon::ComponentIntersectionSubSelectionTool");
    EXPECT_EQ(selectionColour(), kvon::Color::fromPacked(0x35FF8000u));
    // The same route backwards. An empty sub-selection ends the tool, and both the default tool
    // and the selection colour have to be back after one settle().
    context->setActiveIntersectionModelSubSelection(kvon::ObjectInfo(), nullptr);
    settle();
    EXPECT_EQ(currentToolClass(), idle);
    EXPECT_EQ(selectionColour(), before);
}

// Each tool's hint stays at the bottom of the window while the tool runs
// and goes with it; no tool sets a cursor of its own.
TEST_F(ComponentToolManagerTest, EachToolsHintStaysUpWhileItRunsAndGoesWithIt)
{
    // Finds the text through the widgets of the running application, as no pointer to the bar is
    // at hand. Hidden bars are skipped and an empty string means that no hint is up, which the
    // last check in the loop waits for.
    const auto shownHint = [] {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String("MessageBar") && widget->isVisible())
                if (auto* text = widget->findChild<QLabel*>(QStringLiteral("m_Contents")))
                    return text->text();
        return QString();
    };
    const struct {
        const char* action;
        const char* tool;
        const char* hint;
    } cases[] = {
        {"RoadComponentModel_PlaceRoadComponents_Action_ID", "kvon::ComponentRoadPlaceTool",
         "Pick a road component, hover over the road to highlight a location and click to place"},
        {"RoadComponentModel_ReplaceAssembly_Action_ID", "kvon::ComponentRoadReplaceAssemblyTool",
         "Select a road assembly, hover over the road and click at a station of interest"},
        {"RoadComponentModel_AddToLibrary_Action_ID", "kvon::ComponentRoadSaveAssemblyTool",
         "Click to save the cross section to the assembly library"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Repeated in each round because a finished tool hands over to the default tool, which
        // lets the active road go.
        activateRoad();
        app->GetActionManager().ExecuteAction(action(c.action));
        settle();
        ASSERT_EQ(currentToolClass(), c.tool);
        EXPECT_EQ(shownHint().toStdString(), c.hint);
        // The pointer over the view keeps the view's own cursor.
        currentTool()->OnViewCursorEnter();
        // Qt returns null here when no override cursor is set, so a tool that pushed its own
        // cursor on entering would be seen at once.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QMetaObject::invokeMethod(currentTool(), "onExitTool");
        settle();
        // Waits instead of testing once, as the hint may still be visible for a moment after the
        // tool itself has gone.
        EXPECT_TRUE(oriv::test::waitFor([&] { return shownHint().isEmpty(); })) << shownHint().toStdString();
    }
}

TEST_F(ComponentToolManagerTest, AComponentShorterThanFourUnitsCannotBeSplit)
{
    // The three components stand for a piece just too short, a piece exactly at the limit and a
    // long one: 10 lies in 3.9 units, 12 in 4.0 and 15 in 92.1. A split keeps 2 units clear at
    // both ends, so for 12 the range is 3.9 + 2 to 7.9 - 2, which is the single station 5.9.
    QAction* split = action("RoadComponentModel_SplitComponent_Action_ID");
    ASSERT_NE(split, nullptr);
    struct Case {
        int64_t component;
        bool enabled;
    };
    // 12 lies in the 4.0-unit zone: its only split station is 5.9, too fine to click.
    for (const Case& c : {Case{10, false}, Case{12, true}, Case{15, true}}) {
        SCOPED_TRACE(c.component);
        subSelect(c.component);
        settle();
        ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadEditTool");
        // The command is asked to work out its state again for the component just sub-selected;
        // the check that follows reads the result of that.
        app->GetActionManager().UpdateAction(split);
        EXPECT_EQ(split->isEnabled(), c.enabled);
        if (c.enabled) {
            app->GetActionManager().ExecuteAction(split);
            EXPECT_EQ(currentToolClass(), "kvon::ComponentRoadEditTool") << "never inside the trigger";
            settle();
            ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadSplitComponentTool") << "the edit tool hands over";
        }
        // The click is made for the long piece alone, where a rounded pixel still falls well
        // inside the stations that can be split.
        if (c.component == 15) {
            // A click at station 50 splits the component there.
            ASSERT_NO_FATAL_FAILURE(lookAtRoad());
            QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(500150, 5500100), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
            releaseAfterPress(currentTool(), up);
            const char* step = stepAfterEdit(app->ActiveDocument());
            EXPECT_STREQ(step ? step : "", "Split component");
            // One cut inside the third zone gives two pieces in its place, so three zones become
            // four.
            EXPECT_EQ(readComponents()["Zones"].size(), 4u);
            app->ActiveDocument()->UndoSomething();
            settle();
        }
        // Ends whichever tool the round left: the edit tool when the split was not allowed, or the
        // split tool after it was started. Clearing the sub-selection as well lets the next round
        // begin with a fresh request.
        QMetaObject::invokeMethod(currentTool(), "onExitTool");
        context->setActiveRoadModelSubSelection(kvon::ObjectInfo(), nullptr);
        settle();
    }
}

} // namespace

namespace {

TEST_F(ComponentToolManagerTest, ClicksOnTheRoadAndReturnInsertAComponentAndADecoration)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    // The pixel is worked out at the time of the call from the present camera, so the view has to
    // be set before the first click.
    const auto click = [&](double x, double y) {
        QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(x, y), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        releaseAfterPress(currentTool(), up);
    };
    // Handed to the tool directly, so the result does not depend on which widget has the keyboard
    // focus.
    const auto pressReturn = [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        currentTool()->OnKeyDown(&key);
    };
    const auto stored = [&] { return readComponents(); };
    // Delivers the document's queued close before reading, so it can be called straight after a
    // commit while the place tool is still the current one.
    const auto lastStep = [&] {
        const char* text = stepAfterEdit(app->ActiveDocument());
        return std::string(text ? text : "");
    };
    const std::string idle = currentToolClass();
    activateRoad();
    // What each commit asks to be drawn again.
    std::vector<std::map<kvon::ClassID, std::vector<kvon::BBox2d>>> redrawn;
    // The areas are collected per commit, keyed by class. The connection is cut before the
    // decoration is placed, so the list describes the component insert alone.
    const QMetaObject::Connection refresh = QObject::connect(
        app->ActiveDocument()->Model(), &kvon::KvonModel::CityRefreshStarted,
        [&redrawn](std::map<kvon::ClassID, std::vector<kvon::BBox2d>> areas) { redrawn.push_back(std::move(areas)); });

    // A click left of the centreline picks the outer edge of the left side.
    app->GetActionManager().ExecuteAction(action("RoadComponentModel_PlaceRoadComponents_Action_ID"));
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadPlaceTool");
    qobject_cast<kvon::DrawToolBase*>(currentTool())->SetDrawStyle(L"ComponentDefinition/Barrier");
    pressReturn();
    EXPECT_EQ(lastStep(), "") << "Return without a seam does nothing";
    EXPECT_TRUE(redrawn.empty());
    // The menu tells from outside what the tool has picked: "Cancel" by itself means no seam yet,
    // and "Finish Insert" appears once there is one. Several tests use it as that probe.
    EXPECT_EQ(rightClick(500150, 5500103), std::vector<std::string>{"Cancel"});
    click(500150, 5500103);
    // "Finish Insert" in the menu commits as Return does.
    const std::vector<std::string> withSeam =
        rightClick(500150, 5500103, [](QMenu* menu) { menu->actions().front()->trigger(); });
    EXPECT_EQ(withSeam, (std::vector<std::string>{"Finish Insert", "Cancel"}));
    EXPECT_EQ(lastStep(), "Add component");
    const kvon::Dom zone = stored()["Zones"][2]["References"];
    // Two lanes and the new barrier. The barrier sits at index 1, after the left lane and before
    // the right one, which makes it the outermost component of the left side.
    ASSERT_EQ(zone.size(), 3u);
    EXPECT_EQ(zone[1]["definition"].asString(), "ComponentDefinition/Barrier");
    EXPECT_EQ(zone[1]["side"].asString(), "left");
    // The road's tiles are made again from the stored components.
    ASSERT_EQ(redrawn.size(), 1u);
    // Looked up with find() and checked against end(), so an absent class is reported as a failure
    // and no empty entry is added to the map.
    const auto areas = redrawn.front().find(definitionClass);
    ASSERT_NE(areas, redrawn.front().end());
    ASSERT_EQ(areas->second.size(), 1u);
    EXPECT_TRUE(areas->second.front().contains(kvon::Vec2d(500150, 5500100))) << "the road's middle";
    QObject::disconnect(refresh);
    settle();
    EXPECT_EQ(currentToolClass(), idle) << "the tool finished";

    // One click on a track places the decoration over the zone clicked.
    app->GetActionManager().ExecuteAction(action("RoadComponentModel_PlaceRoadDecorations_Action_ID"));
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadDecorationPlaceTool");
    activateRoad(); // the finished tool's default tool let the road go
    qobject_cast<kvon::DrawToolBase*>(currentTool())->SetDrawStyle(L"Furniture/Bench");
    // x = 500120 is station 20 and y = 5500095 is 5 units right of the centreline. Both numbers
    // come back below as the zone looked for and the expected offset.
    click(500120, 5500095);
    EXPECT_EQ(lastStep(), "Add Decoration");
    const kvon::Dom decorations = stored()["Decorations"];
    ASSERT_EQ(decorations.size(), 1u);
    EXPECT_EQ(decorations[0]["Style"].asString(), "Furniture/Bench");
    double zoneStart = -1.0, zoneEnd = -1.0;
    // Held in a variable because the loop walks through a part of it. A temporary in the loop's
    // header would be gone before the first round.
    const kvon::Dom withDecoration = stored();
    for (const kvon::Dom& zone : withDecoration["Zones"].array())
        if (zoneStart < 0.0 && zone["Start"].asDouble() <= 20.0 && zone["End"].asDouble() >= 20.0) {
            // The first zone that contains station 20 is taken, here the one from 7.9 to 100. The
            // -1 start values let a search without a match show up in the comparisons below.
            zoneStart = zone["Start"].asDouble();
            zoneEnd = zone["End"].asDouble();
        }
    EXPECT_NEAR(decorations[0]["Start"].asDouble(), zoneStart, 1e-6);
    EXPECT_NEAR(decorations[0]["End"].asDouble(), zoneEnd, 1e-6);
    // Positive offsets lie right of the centreline. The tolerance of half a unit allows for the
    // click having been rounded to a whole pixel.
    EXPECT_NEAR(decorations[0]["Offset"].asDouble(), 5.0, 0.5) << "right of the centreline";

    // Undo takes back the decoration only.
    app->ActiveDocument()->UndoSomething();
    settle();
    // The two inserts are separate steps, so one undo empties the decorations while the barrier
    // stays as the third component of the zone.
    EXPECT_EQ(stored()["Decorations"].size(), 0u);
    EXPECT_EQ(stored()["Zones"][2]["References"].size(), 3u);
}

} // namespace

namespace {

// A click that selects none of the road's components (the ground beside it)
// ends the edit tool, as Escape does: the user is not held in it.
TEST_F(ComponentToolManagerTest, AClickOffTheRoadsComponentsEndsTheEditTool)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    subSelect(14);
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadEditTool");
    // y = 5500160 is 60 units left of the centreline, far outside a road with one lane on either
    // side, yet still inside the view.
    QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(500150, 5500160), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    releaseAfterPress(currentTool(), up);
    settle();
    EXPECT_NE(currentToolClass(), "kvon::ComponentRoadEditTool");
    // Checked apart from the tool: the component has to be let go as well, or the edit tool could
    // be asked for again.
    EXPECT_FALSE(context->isRoadComponentSubSelected());
}

TEST_F(ComponentToolManagerTest, TheEditToolsMenuOffersItsCommandsAndSplitsTheRoadWhereClicked)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    subSelect(14);
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadEditTool");

    QSettings* settings = app->UserSettings();
    ASSERT_NE(settings, nullptr);
    const QString key = QStringLiteral("ComponentModel/Enhanced_ComponentRoadsRightClickMenu");
    // The test needs the state in which the option was never stored, whatever an earlier run left
    // in the user's settings. Opening the menu then writes the default, as the next checks show.
    settings->remove(key);
    std::vector<std::string> shown = rightClick(500150, 5500103);
    EXPECT_EQ(shown, (std::vector<std::string>{"Replace Component", "Split Component", "Flip Component", "-",
                                               "Transition In", "Transition Out", "-", "Delete Component"}));
    EXPECT_TRUE(settings->contains(key)) << "written as false";
    EXPECT_FALSE(settings->value(key).toBool());

    settings->setValue(key, true);
    // With the option on, "Split Road" is the last item, so back() picks it. The list has the
    // eight items from before plus a separator and this one, hence ten.
    shown = rightClick(500150, 5500103, [](QMenu* menu) { menu->actions().back()->trigger(); });
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[8], "-");
    EXPECT_EQ(shown[9], "Split Road");
    const char* step = stepAfterEdit(app->ActiveDocument());
    EXPECT_STREQ(step ? step : "", "Split assembly");
    const kvon::Dom components = readComponents();
    ASSERT_EQ(components["Zones"].size(), 4u);
    // The click was at x = 500150, station 50, with a tolerance for pixel rounding. The cut is in
    // the third zone, so the piece starting there is number 3.
    EXPECT_NEAR(components["Zones"][3]["Start"].asDouble(), 50.0, 0.5);
    // User settings outlive the test, so the key is taken out again and the menu is back to its
    // default for whoever runs next.
    settings->remove(key);
}

} // namespace

namespace {

// With the shipped component definitions in the library, so that the
// road's sections can be laid out.
class ComponentToolManagerWithDefinitionsTest : public ComponentToolManagerTest {
protected:
    void beforeOpening() override
    {
        // Read from the source tree and written into the model's own library folder below, so the
        // test works on copies and leaves the shipped files as they are.
        const QDir shipped(oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/ComponentDefinition");
        for (const QString& name : shipped.entryList(QDir::Files)) {
            QFile file(shipped.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            writeFile("LocalLibrary/Styles/ComponentDefinition/" + name, file.readAll());
        }
    }
};

TEST_F(ComponentToolManagerWithDefinitionsTest, AddToLibraryPinsTheClickedStationAndSavesUnderAGoodName)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    activateRoad();
    auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
    // The panel belongs to the view and outlives the tools of this test. The same pointer
    // therefore serves all the runs below, and its signals are raised by hand to stand for the
    // user's input.
    auto* panel = dynamic_cast<kvon::ItemSavePanel*>(view->GetISavePanel());
    ASSERT_NE(panel, nullptr);
    const std::string idle = currentToolClass();
    app->GetActionManager().ExecuteAction(action("RoadComponentModel_AddToLibrary_Action_ID"));
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadSaveAssemblyTool");
    // Starting the tool does not show the panel; the click that pins a station does.
    EXPECT_FALSE(panel->isShown());
    QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(500150, 5500100), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    // The tracker comes with the first free move and follows the pointer.
    QMouseEvent free(QEvent::MouseMove, up.pos(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    currentTool()->OnMousePosition(&free);
    // It spans the road's section there: a 3.5 m lane each side.
    auto* tracker = dynamic_cast<kvon::IStationTracker*>(currentTool());
    // The tool offers the tracker interface beside its own class, so the cast goes across the
    // object and gives null for a tool without it.
    ASSERT_NE(tracker, nullptr);
    kvon::Vec3f first, second;
    // Fills the two ends of the section at station 50 as offsets from the centreline, negative to
    // the left. With one 3.5 m lane a side they are -3.5 and 3.5.
    ASSERT_TRUE(tracker->getStationExtents(nullptr, kvon::Vec2d(), 50.0, first, second));
    EXPECT_NEAR(first.x, -3.5, 1e-4);
    EXPECT_NEAR(second.x, 3.5, 1e-4);
    releaseAfterPress(currentTool(), up);
    EXPECT_TRUE(panel->isShown()) << "the station is pinned";

    // A name that could leave the styles folder is refused; the panel stays.
    Q_EMIT panel->itemSavePanelOnSave(QStringLiteral("../Lanes"));
    settle();
    EXPECT_EQ(currentToolClass(), "kvon::ComponentRoadSaveAssemblyTool");
    EXPECT_TRUE(panel->isShown());

    // Closing the panel gives the tool up.
    Q_EMIT panel->itemSavePanelClosing();
    settle();
    EXPECT_EQ(currentToolClass(), idle);
    EXPECT_FALSE(panel->isShown());

    // A good name saves the section and ends the tool.
    activateRoad();
    app->GetActionManager().ExecuteAction(action("RoadComponentModel_AddToLibrary_Action_ID"));
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadSaveAssemblyTool");
    // The second run is a new tool, so the free move has to be repeated before the click that pins
    // the station.
    currentTool()->OnMousePosition(&free);
    releaseAfterPress(currentTool(), up);
    ASSERT_TRUE(panel->isShown());
    Q_EMIT panel->itemSavePanelOnSave(QStringLiteral("Harbour Section"));
    settle();
    EXPECT_EQ(currentToolClass(), idle);
    EXPECT_FALSE(panel->isShown());
    // settle() has already run, so the step is closed and its text can be read directly, without
    // stepAfterEdit().
    const char* step = app->ActiveDocument()->UndoMessage();
    EXPECT_STREQ(step ? step : "", "Add component to library");

    // The offered name is one the library does not hold yet, so saving the
    // offer as it stands is never refused.
    const auto pinAgain = [&] {
        // One more run up to the pinned station, giving the name that the panel offers there. The
        // tool is left running with the panel open, so the caller has to save or close it.
        activateRoad();
        app->GetActionManager().ExecuteAction(action("RoadComponentModel_AddToLibrary_Action_ID"));
        settle();
        // Text from an earlier save is cleared before the new tool pins its station, so what is
        // read afterwards is the offer made for this run.
        panel->clearInputText();
        currentTool()->OnMousePosition(&free);
        releaseAfterPress(currentTool(), up);
        return QString::fromStdWString(panel->defaultText()).toStdString();
    };
    EXPECT_EQ(pinAgain(), "CustomAssembly");
    Q_EMIT panel->itemSavePanelOnSave(QStringLiteral("CustomAssembly"));
    settle();
    EXPECT_EQ(currentToolClass(), idle) << "saved";
    // "CustomAssembly" was saved a moment ago and is taken, so the offer moves on to the same name
    // with a 2.
    EXPECT_EQ(pinAgain(), "CustomAssembly 2");
    Q_EMIT panel->itemSavePanelOnSave(QStringLiteral("CustomAssembly"));
    settle();
    // Saving under the taken name leaves the tool running and the panel open. The tool goes on
    // from there, and the next save uses the name it had offered.
    EXPECT_EQ(currentToolClass(), "kvon::ComponentRoadSaveAssemblyTool") << "the model's assembly is not written over";
    EXPECT_TRUE(panel->isShown());
    Q_EMIT panel->itemSavePanelOnSave(QString::fromStdWString(panel->defaultText()));
    settle();
    EXPECT_EQ(currentToolClass(), idle) << "the offer is saved as it stands";
}

} // namespace

#include <Framework/Tools/DrawTools/DesignGeometry/ComponentRangeGripBase.h>
#include <RoadsHighwaysUi/ComponentModel/ComponentRoadPreviewGraphicsGizmo.h>

#include <Oriv_Flarex/Label2D.h>

#include <Oriv_RoadsApp/ComponentModel/IApp.h>
#include <Oriv_RoadsApp/ComponentModel/IView.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_Visualization/AnnoAPI.h>
#include <Oriv_Visualization/ICanvas.h>

namespace {

kvon::ComponentRoadPreviewGraphicsGizmo* previewOf(kvon::Tool* tool)
{
    // Gizmos that are done may still be in the tool's list, so they are skipped. Null means the
    // tool has no live preview at present, which several tests check for.
    for (kvon::Gizmo* gizmo : tool->AllGizmos())
        if (auto* preview = dynamic_cast<kvon::ComponentRoadPreviewGraphicsGizmo*>(gizmo); preview && !preview->IsDone())
            return preview;
    return nullptr;
}

// The tool's live range grips, by their first station.
// The tool's live range grips, by station or in the order the tool made them.
std::vector<kvon::ComponentRangeGripBase*> gripsOf(kvon::Tool* tool, bool byStation = true)
{
    // The pointers belong to the tool. An edit can make the tool build its grips anew, so callers
    // ask again after each commit and do not keep the old list.
    std::vector<kvon::ComponentRangeGripBase*> grips;
    for (kvon::Gizmo* gizmo : tool->AllGizmos())
        if (auto* grip = dynamic_cast<kvon::ComponentRangeGripBase*>(gizmo); grip && !grip->IsDone())
            grips.push_back(grip);
    // Sorting makes index 0 the lower station. The edit tool's grips are better read in the order
    // they were made, start, end and then the tapers, so its tests pass false.
    if (byStation)
        std::sort(grips.begin(), grips.end(),
                  [](auto* a, auto* b) { return a->initialStation() < b->initialStation(); });
    return grips;
}

TEST_F(ComponentToolManagerTest, ThePlaceToolPreviewsTheSeamUnderThePointerAndItsGripsSetTheInsertedRange)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    activateRoad();
    app->GetActionManager().ExecuteAction(action("RoadComponentModel_PlaceRoadComponents_Action_ID"));
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadPlaceTool");
    // Kept for the whole test because no step before the commit changes the tool. The preview and
    // the grips below are all reached through it.
    kvon::Tool* tool = currentTool();
    EXPECT_EQ(tool->objectName(), QStringLiteral("DrawTool.Component Road Tool"));
    qobject_cast<kvon::DrawToolBase*>(tool)->SetDrawStyle(L"ComponentDefinition/Barrier");
    EXPECT_EQ(previewOf(tool), nullptr) << "no preview before the pointer is over the road";

    QMouseEvent move(QEvent::MouseMove, pixelOf(500150, 5500103), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    tool->OnMousePosition(&move);
    kvon::ComponentRoadPreviewGraphicsGizmo* preview = previewOf(tool);
    ASSERT_NE(preview, nullptr);
    const int hover = preview->shapeOf(L"Hover");
    // A shape is addressed by an index that is looked up by its key; a negative index would mean
    // that no shape of that name was made.
    ASSERT_GE(hover, 0);
    EXPECT_TRUE(preview->shapeVisible(hover));
    // Searches the view's children for labels and leaves out hidden ones, since a label can exist
    // without being on show.
    const auto shownLabels = [&] {
        std::vector<std::string> texts;
        for (const kvon::Label2D* label : app->ActiveDocumentView()->findChildren<kvon::Label2D*>())
            if (!label->isHidden())
                texts.push_back(label->text().toStdString());
        return texts;
    };
    const std::vector<std::string> hovered = shownLabels();
    ASSERT_EQ(hovered.size(), 1u) << "the station under the pointer";
    EXPECT_NE(hovered[0].find("50"), std::string::npos) << hovered[0];
    // The same position is sent twice on purpose. A second move has to reuse the label, the gizmo
    // and the shape, or they would pile up while the pointer travels.
    tool->OnMousePosition(&move);
    EXPECT_EQ(shownLabels().size(), 1u);
    EXPECT_EQ(previewOf(tool), preview) << "one preview gizmo";
    EXPECT_EQ(preview->shapeCount(), 1u);

    // Suspended, the tool's gizmos are hidden; resumed, shown again.
    tool->setSuspended(true);
    EXPECT_FALSE(preview->IsShown());
    tool->setSuspended(false);
    EXPECT_TRUE(preview->IsShown());

    // The click picks the seam over the 92.1-unit zone: two grips at its ends.
    QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(500150, 5500103), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    releaseAfterPress(tool, up);
    // The hover shape is hidden and not removed, so its index can still be looked up after the
    // click.
    EXPECT_FALSE(preview->shapeVisible(preview->shapeOf(L"Hover")));
    EXPECT_GE(preview->shapeOf(L"Selected"), 0);
    // The hover label goes on a later pass, unlike the shapes, which are checked before this
    // settle().
    settle();
    EXPECT_TRUE(shownLabels().empty()) << "the label goes with the hover";
    std::vector<kvon::ComponentRangeGripBase*> grips = gripsOf(tool);
    ASSERT_EQ(grips.size(), 2u);
    EXPECT_NEAR(grips[0]->initialStation(), 7.9, 1e-9);
    EXPECT_NEAR(grips[1]->initialStation(), 100.0, 1e-9);

    // Typed stations: one past the road's end is refused and the grip stays.
    EXPECT_TRUE(grips[0]->setToStation(20.0));
    // Station 160 lies past the road's end at 100. The call answers false and the grip's station
    // has to be the one from before, so a refused entry has no partial effect.
    EXPECT_FALSE(grips[1]->setToStation(160.0));
    EXPECT_NEAR(grips[1]->location().station, 100.0, 1e-9);
    EXPECT_TRUE(grips[1]->setToStation(60.0));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    tool->OnKeyDown(&key);
    const char* step = stepAfterEdit(app->ActiveDocument());
    EXPECT_STREQ(step ? step : "", "Add component");
    const kvon::Dom zones = readComponents()["Zones"];
    // Moving the grips to 20 and 60 cuts the zone from 7.9 to 100 into 7.9 to 20, 20 to 60 and 60
    // to 100. With the two short zones that makes five, and the barrier is in number 3 alone.
    ASSERT_EQ(zones.size(), 5u) << "cut at 20 and 60";
    EXPECT_NEAR(zones[3]["Start"].asDouble(), 20.0, 1e-9);
    EXPECT_NEAR(zones[3]["End"].asDouble(), 60.0, 1e-9);
    EXPECT_EQ(zones[3]["References"].size(), 3u);
    EXPECT_EQ(zones[2]["References"].size(), 2u);
    EXPECT_EQ(zones[4]["References"].size(), 2u);
}

TEST_F(ComponentToolManagerTest, TheToolsHostServicesFillMessagesStoreOptionsAndKeepOnePreviewGizmo)
{
    activateRoad();
    app->GetActionManager().ExecuteAction(action("RoadComponentModel_ReplaceAssembly_Action_ID"));
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadReplaceAssemblyTool");
    // The tool is also the host that the component code talks to, through two interfaces. Casting
    // to them lets the test call those services directly, without going through the mouse.
    auto* services = dynamic_cast<kvon::ComponentModel::IApp*>(currentTool());
    auto* view = dynamic_cast<kvon::ComponentModel::IView*>(currentTool());
    ASSERT_NE(services, nullptr);
    ASSERT_NE(view, nullptr);

    struct Message {
        const wchar_t* key;
        std::vector<std::wstring> arguments;
        const wchar_t* text;
    };
    const Message messages[] = {
        {L"COMPONENTROAD_REPLACETOOL_SUCCESS_MSG", {L"0+020", L"0+060"},
         L"Road assembly was replaced between station 0+020 and 0+060"},
        {L"COMPONENTROAD_REPLACETOOL_SUCCESS_MSG", {}, L"Road assembly was replaced between station %1 and %2"},
        // An argument holding a placeholder is not filled again.
        {L"COMPONENTROAD_REPLACETOOL_SUCCESS_MSG", {L"%2", L"9"}, L"Road assembly was replaced between station %2 and 9"},
        {L"COMPONENTROAD_SPLITOOL_HOVER_MSG", {},
         L"To split, either key in a station value and press ENTER, or click at a road station"},
        {L"COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG", {}, L"End of road"},
        {L"COMPONENTROAD_PLACETOOL_SELECT_MSG", {}, L""},
        {L"NO_SUCH_KEY", {L"x"}, L""},
    };
    // Covers filled and unfilled texts as well as keys that give an empty text. For the arguments
    // "%2" and "9" the result is "between station %2 and 9": the first argument is put in as it is
    // and not searched for further placeholders.
    for (const Message& m : messages)
        EXPECT_EQ(services->messageText(m.key, m.arguments), m.text) << QString::fromWCharArray(m.key).toStdString();

    // A preview option never stored is written with its default.
    QSettings settings;
    settings.remove(QStringLiteral("ComponentModel/PreviewOption_TEST_OPTION"));
    EXPECT_EQ(services->previewOption(L"TEST_OPTION", 7), 7u);
    EXPECT_EQ(settings.value(QStringLiteral("ComponentModel/PreviewOption_TEST_OPTION")).toULongLong(), 7u);
    // The default of 9 is ignored because the call before stored 7. A stored option wins over the
    // default of any later caller.
    EXPECT_EQ(services->previewOption(L"TEST_OPTION", 9), 7u);
    // The key is shared by the number and the text form of the option, so it is removed in
    // between; the 7 would otherwise be read as the text.
    settings.remove(QStringLiteral("ComponentModel/PreviewOption_TEST_OPTION"));
    EXPECT_EQ(services->previewOptionText(L"TEST_OPTION", L"Lane"), L"Lane");
    EXPECT_EQ(settings.value(QStringLiteral("ComponentModel/PreviewOption_TEST_OPTION")).toString(), "Lane");
    EXPECT_EQ(services->previewOptionText(L"TEST_OPTION", L"Curb"), L"Lane");
    settings.remove(QStringLiteral("ComponentModel/PreviewOption_TEST_OPTION"));
    // A switch of the settings is read, never written.
    settings.remove(QStringLiteral("ComponentModel/TEST_SWITCH"));
    // Returns the caller's default while the key is absent, and the next line shows that nothing
    // was written. A stored false then wins over a default of true.
    EXPECT_TRUE(services->componentModelSetting(L"TEST_SWITCH", true));
    EXPECT_FALSE(settings.contains(QStringLiteral("ComponentModel/TEST_SWITCH")));
    settings.setValue(QStringLiteral("ComponentModel/TEST_SWITCH"), false);
    EXPECT_FALSE(services->componentModelSetting(L"TEST_SWITCH", true));
    settings.remove(QStringLiteral("ComponentModel/TEST_SWITCH"));

    // Shapes need a live preview gizmo; one is made however often asked.
    for (int i = 0; i < 3; ++i)
        view->beginPreviewUpdate();
    // Called with updates begun but no gizmo to draw on. The shape is dropped quietly, so a
    // controller may send its preview before the gizmos exist.
    view->setPreviewTriangles(L"Key", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, kvon::Color(), 0.0);
    EXPECT_EQ(previewOf(currentTool()), nullptr) << "nothing is drawn without a preview gizmo";
    ASSERT_TRUE(view->initializeGizmos());
    ASSERT_TRUE(view->initializeGizmos());
    // Counts every preview gizmo in the list, done or not, so a second one made by the repeated
    // call would be noticed even if it was already finished.
    size_t previews = 0;
    for (kvon::Gizmo* gizmo : currentTool()->AllGizmos())
        previews += dynamic_cast<kvon::ComponentRoadPreviewGraphicsGizmo*>(gizmo) ? 1 : 0;
    EXPECT_EQ(previews, 1u);
    // Four ends against three begins: the surplus call must not upset the release and the new
    // start that follow.
    for (int i = 0; i < 4; ++i)
        view->endPreviewUpdate();
    ASSERT_TRUE(view->releaseGizmos());
    EXPECT_EQ(previewOf(currentTool()), nullptr);
    ASSERT_TRUE(view->initializeGizmos());
    // A released gizmo is not brought back. Asking again makes another one, so pointers to the
    // earlier gizmo must not be used after the release.
    EXPECT_NE(previewOf(currentTool()), nullptr) << "a fresh one after the release";
}

// The road class's tool file in "ToolConfigs/" of the resource data sets
// the colours it names; what it does not read as a colour is left alone,
// and without the file nothing changes.
TEST_F(ComponentToolManagerTest, TheToolColoursComeFromTheRoadClasssToolConfiguration)
{
    activateRoad();
    app->GetActionManager().ExecuteAction(action("RoadComponentModel_PlaceRoadComponents_Action_ID"));
    settle();
    auto* view = dynamic_cast<kvon::ComponentModel::IView*>(currentTool());
    ASSERT_NE(view, nullptr);
    kvon::Database* db = app->ActiveDocument()->Model()->Db();
    // The tool file carries the database name of the class, so the name is asked of the open model
    // and not written out here.
    const QString name =
        QString::fromStdWString(db->GetDBClassName(kvon::ConstrainedDefinition::DbClassID(db)));
    ASSERT_FALSE(name.isEmpty());

    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkpath(QStringLiteral("ToolConfigs")));
    // Remembered because the path is a setting of the whole application. It is put back as soon as
    // the last read is done, before the assertions that follow.
    const QString shipped = app->GetResourceDataPath();
    ASSERT_TRUE(app->SetResourceDataPath(resources.path()));
    // An arbitrary colour, unlike the one in the file, so a changed entry can be told from one
    // that was left alone.
    const kvon::Color kept = kvon::Color::fromPacked(0x11223344u);
    kvon::ComponentModel::IView::ToolColours colours{{L"Selected", kept}};
    view->loadToolColours(colours);
    EXPECT_EQ(colours.size(), 1u) << "no file: nothing changes";

    QFile file(QDir(resources.path()).filePath(QStringLiteral("ToolConfigs/") + name + QStringLiteral(".config")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"ComponentRoadColors": {"Hover": "#00C800FF", "Selected": "not a colour", "Edit": 7}})");
    file.close();
    // The same map is filled again, now with a file present. "#00C800FF" is read as red, green,
    // blue and alpha: hexadecimal C8 is 200, so the colour is (0, 200, 0, 255). The other two
    // entries are a text that is no colour and a number.
    view->loadToolColours(colours);
    app->SetResourceDataPath(shipped);
    // count() is asked before the brackets are used, as indexing a map adds a missing key and
    // would make the check pass by itself.
    ASSERT_EQ(colours.count(L"Hover"), 1u);
    EXPECT_EQ(colours[L"Hover"], kvon::Color(0, 200, 0, 255));
    EXPECT_EQ(colours[L"Selected"], kept);
    EXPECT_EQ(colours.count(L"Edit"), 0u);
}

TEST_F(ComponentToolManagerTest, TheToolsLabelsAndCameraServeTheControllerAndOnlyTheEditToolEditsLabels)
{
    using Request = kvon::ComponentModel::IView::AnnotationRequest;
    using kvon::Platform::Properties::Property;
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    const std::string toggle = kvon::FeatureToggles::featureName<kvon::FeatureToggles::ComponentRoads>();
    // The option is switched on before the sub-selection, so it is in force when the edit tool
    // starts. The override is cleared at the end of the test.
    kvon::FeatureToggles::instance().setEnabled(toggle, 1, true);
    subSelect(14);
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadEditTool");
    // Formats through the same function as the interface, so the expected text follows the units
    // in use and no wording is fixed here.
    const auto length = [](double metres) {
        return kvon::PropertyFormatStringUtils::getConvertedAndFormattedDistance(metres, true, false).toStdWString();
    };

    struct Case {
        const char* what;
        bool editTool;
    };
    // The edit tool goes first because the sub-selection above has already started it. The second
    // round has to end it before the replace tool can be started by its command.
    for (const Case& c : {Case{"the edit tool edits its labels in place", true},
                          Case{"the replace tool's labels are text only", false}}) {
        SCOPED_TRACE(c.what);
        if (!c.editTool) {
            context->setActiveRoadModelSubSelection(kvon::ObjectInfo(), nullptr);
            settle();
            activateRoad();
            app->GetActionManager().ExecuteAction(action("RoadComponentModel_ReplaceAssembly_Action_ID"));
            settle();
            ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadReplaceAssemblyTool");
        }
        auto* tool = qobject_cast<kvon::DrawToolBase*>(currentTool());
        auto* host = dynamic_cast<kvon::ComponentModel::IView*>(currentTool());
        ASSERT_NE(tool, nullptr);
        ASSERT_NE(host, nullptr);
        kvon::AnnoAPI* labels = tool->canvas() ? tool->canvas()->getAnnoAPI() : nullptr;
        ASSERT_NE(labels, nullptr);
        // Requests take points in the tool's local edit coordinates, while the anchors read back
        // below are in world coordinates. The conversion keeps the numbers in the test those of
        // the road.
        const auto localAt = [&](double x, double y) { return tool->world2LocalEditCS_D(kvon::Vec3d(x, y, 0)); };

        auto value = std::make_shared<Property>(nullptr, "Width", kvon::Dom(3.5), Property::ReadWrite);
        // Two points make a measured length, and the last member decides which typed values are
        // accepted, here those above zero. The returned id is the handle for every later call on
        // this label.
        const int id = host->addAnnotation(Request{value, {localAt(500140, 5500100), localAt(500160, 5500100)},
                                                   [](double typed) { return typed > 0.0; }});
        ASSERT_NE(id, kvon::ComponentModel::IView::InvalidAnnotation);
        EXPECT_EQ(labels->content(id), length(3.5));
        ASSERT_NE(labels->config(id), nullptr);
        EXPECT_EQ(labels->config(id)->style, c.editTool ? 1 : 0) << "style 1 takes a click to edit";
        // Halfway between x = 500140 and x = 500160, which is 500150.
        EXPECT_NEAR(labels->anchor(id).x, 500150, 1e-6) << "at the middle of what it measures";

        value->setValue(kvon::Dom(4.0));
        // Updates the label in place under the same id. With a single point the anchor is that
        // point, and the text is taken from the property, which was set to 4.0 just before.
        EXPECT_TRUE(host->updateAnnotation(id, Request{value, {localAt(500170, 5500110)}, {}}));
        EXPECT_NEAR(labels->anchor(id).x, 500170, 1e-6);
        EXPECT_NEAR(labels->anchor(id).y, 5500110, 1e-6);
        EXPECT_EQ(labels->content(id), length(4.0)) << "the text follows the value";
        EXPECT_TRUE(host->removeAnnotation(id));
        EXPECT_FALSE(labels->isValid(id));
        // Removing a label twice is allowed; the second call reports false, so a controller can
        // tell that the id was no longer in use.
        EXPECT_FALSE(host->removeAnnotation(id)) << "gone already";

        // The camera: set and read back, and an overview of a box looks at its middle.
        kvon::Vec3d eye, target, up;
        host->setCamera(kvon::Vec3d(500150, 5499900, 400), kvon::Vec3d(500150, 5500100, 0), kvon::Vec3d(0, 0, 1));
        // Read into three separate vectors that are reused below, so the second reading after the
        // overview overwrites these values.
        ASSERT_TRUE(host->currentCamera(eye, target, up));
        EXPECT_NEAR(eye.y, 5499900, 1e-6);
        EXPECT_NEAR(target.x, 500150, 1e-6);
        // Two opposite corners are enough for the box. They are given in local coordinates, and
        // its middle in world coordinates is (500350, 5500350), where the camera has to look.
        kvon::BBox3d box;
        box.extend(localAt(500300, 5500300));
        box.extend(localAt(500400, 5500400));
        host->zoomToOverview(box);
        ASSERT_TRUE(host->currentCamera(eye, target, up));
        EXPECT_NEAR(target.x, 500350, 1.0);
        EXPECT_NEAR(target.y, 5500350, 1.0);
        EXPECT_GT(eye.z, target.z) << "from above";
    }
    kvon::FeatureToggles::instance().clearOverride(toggle, 1);
}

} // namespace

namespace {

TEST_F(ComponentToolManagerTest, TheReleaseAfterADoubleClickIsTheDoubleClickNotASecondClick)
{
    ASSERT_NO_FATAL_FAILURE(startPlaceTool());
    const QPoint at = pixelOf(500150, 5500103);
    // Qt sends a double click in place of the second press, and a release still follows it. That
    // release has to be counted as part of the double click.
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // No seam yet: the double click inserts nothing and its release picks no seam.
    EXPECT_TRUE(currentTool()->OnMouseButtonDoubleClick(&twice));
    releaseAfterPress(currentTool(), up);
    EXPECT_EQ(rightClick(500150, 5500103), std::vector<std::string>{"Cancel"});
    // A click picks the seam; a double click then inserts once, at its release.
    releaseAfterPress(currentTool(), up);
    EXPECT_TRUE(currentTool()->OnMouseButtonDoubleClick(&twice));
    // The double click by itself leaves the zone at its two lanes. The insert waits for the
    // release, so the tool does not finish while the button is still down.
    EXPECT_EQ(readComponents()["Zones"][2]["References"].size(), 2u) << "not before the release";
    releaseAfterPress(currentTool(), up);
    const char* step = stepAfterEdit(app->ActiveDocument());
    EXPECT_STREQ(step ? step : "", "Add component");
    // One barrier more and not two, so the double click and its release have together counted as a
    // single insert.
    EXPECT_EQ(readComponents()["Zones"][2]["References"].size(), 3u);
}

} // namespace

namespace {

TEST_F(ComponentToolManagerTest, AStationChosenWithTheTrackerSplitsTheComponentAtTheNearestStationItCanTake)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    // Counts the live trackers of the current tool, asked anew at each call because every round of
    // the loop starts another split tool.
    const auto trackers = [&] {
        size_t n = 0;
        for (kvon::Gizmo* gizmo : currentTool()->AllGizmos())
            n += dynamic_cast<kvon::StationTrackerGizmo*>(gizmo) && !gizmo->IsDone() ? 1 : 0;
        return n;
    };
    const auto lastStep = [&] {
        const char* text = stepAfterEdit(app->ActiveDocument());
        return std::string(text ? text : "");
    };
    struct Case {
        double station;
        bool split;
        double cut; // where the zone was cut
    };
    // The 92.1-unit piece runs from 7.9 to 100 and splits between 9.9 and 98.
    for (const Case& c : {Case{200.0, false, 0}, Case{8.5, true, 9.9}, Case{50.0, true, 50.0}}) {
        SCOPED_TRACE(c.station);
        subSelect(15);
        settle();
        app->GetActionManager().ExecuteAction(action("RoadComponentModel_SplitComponent_Action_ID"));
        settle();
        ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadSplitComponentTool");
        // For a move, Qt gives no changed button but lists the held ones. The left button here
        // marks a drag, which moves the view and must not bring the tracker up.
        QMouseEvent held(QEvent::MouseMove, pixelOf(500150, 5500100), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        currentTool()->OnMousePosition(&held);
        EXPECT_EQ(trackers(), 0u) << "not while a button is held";
        QMouseEvent free(QEvent::MouseMove, pixelOf(500150, 5500100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        currentTool()->OnMousePosition(&free);
        // The second free move has to reuse the tracker of the first, so the count stays at one.
        currentTool()->OnMousePosition(&free);
        EXPECT_EQ(trackers(), 1u);

        auto* tracker = dynamic_cast<kvon::IStationTracker*>(currentTool());
        ASSERT_NE(tracker, nullptr);
        // The undo text at this point depends on the rounds before, so the refused case compares
        // with it and not with a fixed text.
        const std::string before = lastStep();
        kvon::Analytics::ClearRecorded();
        // Called as the tracker does when a station is typed or clicked. Station 200 is off the
        // road and refused; 8.5 is on the piece but closer than 2 units to its start at 7.9, so
        // the cut moves to 9.9; 50 is taken as it is.
        EXPECT_EQ(tracker->onStationChosen(nullptr, c.station), c.split);
        const kvon::Dom zones = readComponents()["Zones"];
        if (!c.split) {
            EXPECT_EQ(lastStep(), before);
            EXPECT_EQ(zones.size(), 3u);
            // A refused station leaves the tool running, so it is ended by hand. After a split the
            // tool finishes by itself.
            QMetaObject::invokeMethod(currentTool(), "onExitTool");
        } else {
            EXPECT_EQ(lastStep(), "Split component");
            ASSERT_EQ(zones.size(), 4u);
            EXPECT_NEAR(zones[3]["Start"].asDouble(), c.cut, 1e-9);
            const auto used = kvon::Analytics::RecordedWaypoints();
            ASSERT_EQ(used.size(), 1u);
            EXPECT_EQ(used[0].name(), L"Pravo.ComponentRoadSplitComponentToolUsed");
            EXPECT_EQ(used[0].state(), L"Pravo.ComponentRoadEdit_SplitComponentAtLocation");
        }
        settle();
        EXPECT_NE(currentToolClass(), "kvon::ComponentRoadSplitComponentTool");
        EXPECT_FALSE(context->isRoadComponentSubSelected()) << "the tool's end lets the component go";
        if (c.split) {
            // Each split is taken back so that the next round again finds the piece from 7.9 to
            // 100 with its component 15.
            app->ActiveDocument()->UndoSomething();
            settle();
        }
    }
}

} // namespace

#include <Oriv_VisAPI/MouseEvent.h>

namespace {

// The stored zones as (start, end, number of components).
struct StoredZone {
    double start;
    double end;
    // The number of components, not their ids. A lane that leaves a stretch shows as 1 where there
    // were 2.
    size_t components;
};

std::vector<StoredZone> zonesOf(const kvon::Dom& components)
{
    std::vector<StoredZone> zones;
    // Walks a Dom owned by the caller. The argument may be a temporary, since it lives until the
    // call has returned and the result holds plain numbers.
    for (const kvon::Dom& zone : components["Zones"].array())
        zones.push_back({zone["Start"].asDouble(), zone["End"].asDouble(), zone["References"].size()});
    return zones;
}

void expectZones(const std::vector<StoredZone>& stored, const std::vector<StoredZone>& expected)
{
    // A fatal check, since the loop indexes both lists. It returns from this function alone, so
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(stored.size(), expected.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stored[i].start, expected[i].start, 1e-6);
        EXPECT_NEAR(stored[i].end, expected[i].end, 1e-6);
        EXPECT_EQ(stored[i].components, expected[i].components);
    }
}

// The zones written by storedComponents(), in the form zonesOf() gives. The two have to be changed
// together.
const std::vector<StoredZone> kAsStored = {{0.0, 3.9, 2}, {3.9, 7.9, 2}, {7.9, 100.0, 2}};

// Adds to the road fixture what the grip tests share: starting the edit tool on the left lane,
// reading the last step and taking it back.
class ComponentEditGripsTest : public ComponentToolManagerTest {
protected:
    std::string lastStep() const
    {
        // Delivers the document's queued calls first. A text that is unchanged even so means the
        // edit has not reached the document yet, which is how the tests tell a grip's late commit
        // from an ordinary one.
        const char* text = stepAfterEdit(app->ActiveDocument());
        return text ? text : "";
    }
    // Sub-selects the left lane of the 92.1-unit zone; its edit tool's grips.
    std::vector<kvon::ComponentRangeGripBase*> editLeftLane()
    {
        subSelect(14);
        settle();
        // An expectation and not an assertion, because the fatal macros of the test library can be
        // used only in functions that return nothing. Callers check the number of grips instead.
        EXPECT_EQ(currentToolClass(), "kvon::ComponentRoadEditTool");
        // In the order the tool made them: the start grip, the end grip, then the grips of the
        // tapers that are on.
        return gripsOf(currentTool(), false);
    }
    void undo()
    {
        // The settle() after the undo gives the tool time to follow the restored road before the
        // grips are asked for again.
        app->ActiveDocument()->UndoSomething();
        settle();
    }
};

TEST_F(ComponentEditGripsTest, ATypedStationMovesTheComponentsEndAsOneUndoStepAfterTheGripsEvent)
{
    struct Case {
        size_t grip; // 0 start, 1 end
        double station;
        bool stored;
        std::vector<StoredZone> zones;
    };
    // The lane runs on through all three zones, so its grips stand at the road's ends.
    const Case cases[] = {
        // The lane leaves the stretch behind its new end, cut where needed.
        {1, 60.0, true, {{0.0, 3.9, 2}, {3.9, 7.9, 2}, {7.9, 60.0, 2}, {60.0, 100.0, 1}}},
        {0, 20.0, true, {{0.0, 3.9, 1}, {3.9, 7.9, 1}, {7.9, 20.0, 1}, {20.0, 100.0, 2}}},
        {0, 3.0, true, {{0.0, 3.0, 1}, {3.0, 3.9, 2}, {3.9, 7.9, 2}, {7.9, 100.0, 2}}},
        // Outside the road, or past the sub-selected piece's far end.
        {1, 150.0, false, kAsStored},
        {1, 7.905, false, kAsStored},
        {0, 99.999, false, kAsStored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grip << " to " << c.station);
        std::vector<kvon::ComponentRangeGripBase*> grips = editLeftLane();
        ASSERT_EQ(grips.size(), 2u) << "no tapers: the start and end grips";
        // The sub-selected piece starts at 7.9, yet the grip reports 0, since it marks the whole
        // run of the lane across the zones.
        EXPECT_NEAR(grips[0]->initialStation(), 0.0, 1e-9);
        EXPECT_NEAR(grips[1]->initialStation(), 100.0, 1e-9);
        const std::string before = lastStep();
        kvon::Analytics::ClearRecorded();
        // The answer comes at once although the commit is later. For the end at 60, the lane
        // leaves 60 to 100 and that stretch keeps one component. An end at 7.905 would leave only
        // 0.005 of the sub-selected piece, and a start at 99.999 only 0.001, so both are refused.
        EXPECT_EQ(grips[c.grip]->setToStation(c.station), c.stored);
        EXPECT_EQ(lastStep(), before) << "committed on a later pass";
        settle();
        ASSERT_NO_FATAL_FAILURE(expectZones(zonesOf(readComponents()), c.zones));
        if (!c.stored) {
            EXPECT_EQ(lastStep(), before);
            EXPECT_TRUE(kvon::Analytics::RecordedWaypoints().empty());
            // Nothing was stored for a refused station, so there is no step to take back and the
            // rest of the round is left out.
            continue;
        }
        EXPECT_EQ(lastStep(), "Component grip edit");
        const auto used = kvon::Analytics::RecordedWaypoints();
        ASSERT_EQ(used.size(), 1u);
        EXPECT_EQ(used[0].state(), L"Pravo.ComponentRoadEdit_ComponentGripEdit.StartStation") << "for either grip";
        // The grips follow the stored component, which keeps its id.
        grips = gripsOf(currentTool(), false);
        ASSERT_EQ(grips.size(), 2u);
        // The list was read again after the commit. The moved grip now reports the typed station,
        // which shows that it follows the stored road and not just the preview.
        EXPECT_NEAR(grips[c.grip]->initialStation(), c.station, 1e-9);
        undo();
        ASSERT_NO_FATAL_FAILURE(expectZones(zonesOf(readComponents()), kAsStored));
    }
}

TEST_F(ComponentEditGripsTest, ADraggedEndGripCommitsOnceTheReleaseHasBeenHandled)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    std::vector<kvon::ComponentRangeGripBase*> grips = editLeftLane();
    ASSERT_EQ(grips.size(), 2u);
    kvon::ComponentRangeGripBase* end = grips[1];
    // The grip's update is called by hand before the press is aimed at the pixel of the road's
    // end.
    end->onGizmoUpdate(0, 0, 0);
    // Builds the event that a grip takes, with the left button, at a station on the centreline: x
    // = 500150 is station 50.
    const auto at = [&](double x) {
        kvon::MouseEvent event;
        const QPoint pixel = pixelOf(x, 5500100);
        event.x = float(pixel.x());
        event.y = float(pixel.y());
        event.button = Qt::LeftButton;
        return event;
    };
    const std::string before = lastStep();
    // A fatal check because the move and the release mean nothing to a grip that was not hit.
    ASSERT_TRUE(end->OnMouseButtonDown(at(500200))) << "the grip at the road's end is hit";
    EXPECT_TRUE(end->OnMousePosition(at(500150)));
    EXPECT_TRUE(end->OnMouseButtonUp(at(500150)));
    // Still the old step although the release has returned. The grip is not replaced while it is
    // handling its own event; the commit follows in the settle() below.
    EXPECT_EQ(lastStep(), before);
    settle();
    EXPECT_EQ(lastStep(), "Component grip edit");
    const std::vector<StoredZone> zones = zonesOf(readComponents());
    ASSERT_EQ(zones.size(), 4u);
    // The exact cut depends on the pixel the drag ended on, so it is read from the stored road and
    // used in the later comparisons, which are much stricter than half a unit.
    const double cut = zones[3].start;
    EXPECT_NEAR(cut, 50.0, 0.5);
    EXPECT_EQ(zones[3].components, 1u);

    // Typed further on again, the lane joins the section it reaches.
    grips = gripsOf(currentTool(), false);
    ASSERT_EQ(grips.size(), 2u);
    EXPECT_NEAR(grips[1]->initialStation(), cut, 1e-9);
    EXPECT_TRUE(grips[1]->setToStation(80.0));
    // Lengthening the lane from the cut to 80 puts it back into that stretch. The boundary at the
    // cut stays, so the road has five zones and not four.
    settle();
    ASSERT_NO_FATAL_FAILURE(expectZones(zonesOf(readComponents()), {{0.0, 3.9, 2},
                                                                    {3.9, 7.9, 2},
                                                                    {7.9, cut, 2},
                                                                    {cut, 80.0, 2},
                                                                    {80.0, 100.0, 1}}));
    EXPECT_NEAR(gripsOf(currentTool(), false)[1]->initialStation(), 80.0, 1e-9);
    // Two edits were committed, the drag and the typed station, so it takes two undos to reach the
    // stored zones.
    undo();
    undo();
    ASSERT_NO_FATAL_FAILURE(expectZones(zonesOf(readComponents()), kAsStored));
}

// A grip dragged through the tool to the view's edge pans the view.
TEST_F(ComponentEditGripsTest, AGripDraggedToTheViewsEdgePansTheView)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    std::vector<kvon::ComponentRangeGripBase*> grips = editLeftLane();
    ASSERT_EQ(grips.size(), 2u);
    grips[1]->onGizmoUpdate(0, 0, 0);
    kvon::Tool* tool = currentTool();
    auto* view = dynamic_cast<StudioView*>(app->ActiveDocumentView());
    ASSERT_NE(view, nullptr);
    // Worked out before the view pans, since the same world point has another pixel afterwards.
    const QPoint grip = pixelOf(500200, 5500100);
    QMouseEvent press(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    tool->OnMouseButtonDown(&press);
    // Two pixels inside the right border and level with the grip, so any pan is sideways and can
    // be read from the target's x.
    const QPoint edge(view->GetGC()->width() - 2, grip.y());
    QMouseEvent move(QEvent::MouseMove, edge, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    tool->OnMousePosition(&move);
    const kvon::Vec3d before = view->GetGC()->getCamera()->viewPoint().target;
    // A time step of 0.1 is given by hand, so the pan does not depend on a running frame timer.
    // The move alone does not shift the camera; the target is read just before and after this
    // call.
    tool->animate(0.1);
    const kvon::Vec3d after = view->GetGC()->getCamera()->viewPoint().target;
    EXPECT_GT(after.x, before.x + 1e-3) << "panned towards the right edge";
    QMouseEvent release(QEvent::MouseButtonRelease, edge, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // Ends the drag, so the grip is no longer held when the second half of the test puts the
    // pointer on the same edge.
    tool->OnMouseButtonUp(&release);
    settle();
    // Without a grip held the view stays.
    const kvon::Vec3d still = view->GetGC()->getCamera()->viewPoint().target;
    QMouseEvent hover(QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    currentTool()->OnMousePosition(&hover);
    currentTool()->animate(0.1);
    EXPECT_NEAR(view->GetGC()->getCamera()->viewPoint().target.x, still.x, 1e-9);
}

TEST_F(ComponentEditGripsTest, TheMenuSwitchesATaperOnWhoseGripSetsItsLength)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    std::vector<kvon::ComponentRangeGripBase*> grips = editLeftLane();
    ASSERT_EQ(grips.size(), 2u);
    // The lane starts at 20, inside one piece of the road.
    ASSERT_TRUE(grips[0]->setToStation(20.0));
    // The lane now starts at 20, which cuts the long zone. The piece from 20 to 100 is number 3,
    // the index used for the taper below.
    settle();
    // Picks an item by its exact text. The " [x]" in the lists is added by rightClick(), so the
    // plain name finds the item whether or not it is checked.
    const auto triggerItem = [](const char* text) {
        return [text](QMenu* menu) {
            for (QAction* a : menu->actions())
                if (a->text() == QLatin1String(text))
                    a->trigger();
        };
    };
    // Reads the taper of the left lane, the first reference of a zone, and gives 0 where none is
    // stored.
    const auto taperIn = [&](size_t zone) {
        return readComponents()["Zones"][zone]["References"][0]["transitionIn"].asDouble(0.0);
    };
    const std::vector<std::string> shown = rightClick(500150, 5500103, triggerItem("Transition In"));
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[4], "Transition In");
    // The list was taken before the item was triggered, and the taper's step is not closed yet, so
    // both still show the state before the change.
    EXPECT_EQ(lastStep(), "Component grip edit") << "the earlier edit";
    settle();
    // A taper switched on from the menu gets a length of 10 here. Its grip stands at the far end
    // of the taper, 20 + 10 = 30.
    EXPECT_NEAR(taperIn(3), 10.0, 1e-9);
    grips = gripsOf(currentTool(), false);
    ASSERT_EQ(grips.size(), 3u) << "start, end, start taper";
    EXPECT_NEAR(grips[2]->initialStation(), 30.0, 1e-9);
    EXPECT_EQ(rightClick(500150, 5500103)[4], "Transition In [x]");

    // The taper's grip: a typed station sets its length; one before the
    // lane's start or off the road is refused.
    EXPECT_FALSE(grips[2]->setToStation(19.0));
    EXPECT_FALSE(grips[2]->setToStation(100.5));
    settle();
    EXPECT_NEAR(taperIn(3), 10.0, 1e-9);
    EXPECT_TRUE(grips[2]->setToStation(40.0));
    settle();
    // The length is the typed station less the lane's start: 40 - 20 = 20.
    EXPECT_NEAR(taperIn(3), 20.0, 1e-9);
    // The lane's start cannot pass its taper's room.
    grips = gripsOf(currentTool(), false);
    ASSERT_EQ(grips.size(), 3u);
    // From 85 a taper of 20 would need room up to 105, while the piece ends at 100, so the start
    // is refused although 85 itself is on the road.
    EXPECT_FALSE(grips[0]->setToStation(85.0));
    // Moved back, the start takes its taper along, shortened to its new first piece.
    EXPECT_TRUE(grips[0]->setToStation(5.0));
    settle();
    ASSERT_NO_FATAL_FAILURE(expectZones(
        zonesOf(readComponents()),
        {{0.0, 3.9, 1}, {3.9, 5.0, 1}, {5.0, 7.9, 2}, {7.9, 20.0, 2}, {20.0, 100.0, 2}}));
    // The new first piece runs from 5.0 to 7.9 and has room for 7.9 - 5.0 = 2.9 of the taper's 20.
    // The next check makes sure that the old place no longer holds a taper as well.
    EXPECT_NEAR(taperIn(2), 2.9, 1e-9);
    EXPECT_FALSE(readComponents()["Zones"][4]["References"][0].has("transitionIn"));
    undo();
    // One undo restores both the start at 20 and the full taper, since moving the start and
    // shortening the taper were one step. The second undo goes back over the taper's own edit,
    // from 20 to 10.
    EXPECT_NEAR(taperIn(3), 20.0, 1e-9);
    undo();
    EXPECT_NEAR(taperIn(3), 10.0, 1e-9);

    // Switched off again: the taper and its grip go.
    rightClick(500150, 5500103, triggerItem("Transition In"));
    settle();
    EXPECT_FALSE(readComponents()["Zones"][3]["References"][0].has("transitionIn"));
    EXPECT_EQ(gripsOf(currentTool(), false).size(), 2u);

    // Both tapers: four grips, the start and end stations first.
    rightClick(500150, 5500103, triggerItem("Transition Out"));
    settle();
    rightClick(500150, 5500103, triggerItem("Transition In"));
    settle();
    std::vector<double> stations;
    for (kvon::ComponentRangeGripBase* grip : gripsOf(currentTool(), false))
        stations.push_back(grip->initialStation());
    // The lane runs from 20 to 100 with a taper of 10 at both ends, giving the taper grips 20 + 10
    // = 30 and 100 - 10 = 90. The order is that of the tool, so the taper grips do not shift the
    // indices of the first two.
    EXPECT_EQ(stations, (std::vector<double>{20.0, 100.0, 30.0, 90.0}));
    EXPECT_EQ(rightClick(500150, 5500103)[5], "Transition Out [x]");
}

TEST_F(ComponentEditGripsTest, WithPreviewOnlyGripEditsAGripStoresNothingUntilTheComponentChanges)
{
    kvon::FeatureToggles& toggles = kvon::FeatureToggles::instance();
    const std::string name = kvon::FeatureToggles::featureName<kvon::FeatureToggles::ComponentRoads>();
    // Switched on before the edit tool starts and cleared only after the held edit has been
    // stored, so the whole exchange runs in the same mode.
    toggles.setEnabled(name, 4, true);
    std::vector<kvon::ComponentRangeGripBase*> grips = editLeftLane();
    ASSERT_EQ(grips.size(), 2u);
    const std::string before = lastStep();
    EXPECT_TRUE(grips[1]->setToStation(60.0));
    settle();
    EXPECT_EQ(lastStep(), before) << "previewed only";
    // The stored zones are the original ones although the typed station was accepted. The tool
    // alone holds the edit for now.
    ASSERT_NO_FATAL_FAILURE(expectZones(zonesOf(readComponents()), kAsStored));
    grips = gripsOf(currentTool(), false);
    ASSERT_EQ(grips.size(), 2u);
    EXPECT_NEAR(grips[1]->initialStation(), 60.0, 1e-9) << "the grips show the held edit";

    // Another component sub-selected: the held edit is stored as one step.
    subSelect(15);
    settle();
    toggles.clearOverride(name, 4);
    // The tool stores the held edit on its way to the other component, under the same name as an
    // edit that is stored at once.
    EXPECT_EQ(lastStep(), "Component grip edit");
    const std::vector<StoredZone> zones = zonesOf(readComponents());
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_NEAR(zones[3].start, 60.0, 1e-9);
}

} // namespace

namespace {

TEST_F(ComponentToolManagerTest, AClickIsAReleaseWithoutADragThatHitsTheView)
{
    ASSERT_NO_FATAL_FAILURE(startPlaceTool());
    const QPoint at = pixelOf(500150, 5500103);
    // Forty pixels to the side, enough to count as a drag. The release below is at this second
    // point, so the press and the release differ as well.
    const QPoint away = at + QPoint(40, 0);
    QMouseEvent down(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent drag(QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, away, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // A drag moves the camera and picks nothing.
    currentTool()->OnMouseButtonDown(&down);
    // The move carries the held left button; without it the tool would see a free move between a
    // press and a release.
    currentTool()->OnMousePosition(&drag);
    currentTool()->OnMouseButtonUp(&up);
    EXPECT_EQ(rightClick(500150, 5500103), std::vector<std::string>{"Cancel"}) << "no seam after a drag";
    // A release the view never saw pressed is no click either.
    QMouseEvent lone(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    currentTool()->OnMouseButtonUp(&lone);
    EXPECT_EQ(rightClick(500150, 5500103), std::vector<std::string>{"Cancel"});
    // Press and release in place pick the seam.
    releaseAfterPress(currentTool(), lone);
    EXPECT_EQ(rightClick(500150, 5500103), (std::vector<std::string>{"Finish Insert", "Cancel"}));
}

TEST_F(ComponentToolManagerTest, TheReplaceToolSelectsTheZoneUnderThePointerAndReplacesItsAssemblyAsOneStep)
{
    // The assemblies have to be in the library before the tool is given one of them as its style
    // below.
    ASSERT_NO_FATAL_FAILURE(shipAssemblies());
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    activateRoad();
    app->GetActionManager().ExecuteAction(action("RoadComponentModel_ReplaceAssembly_Action_ID"));
    settle();
    ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadReplaceAssemblyTool");
    kvon::Tool* tool = currentTool();
    qobject_cast<kvon::DrawToolBase*>(tool)->SetDrawStyle(L"Component/Two Lane Rural");
    const auto lastStep = [&] {
        const char* text = stepAfterEdit(app->ActiveDocument());
        return std::string(text ? text : "");
    };
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    tool->OnKeyDown(&key);
    // No zone is selected yet, so the key must neither commit nor end the tool. The menu check
    // after it shows that the tool is still waiting for a range.
    EXPECT_EQ(lastStep(), "") << "Return without a range does nothing";
    EXPECT_EQ(rightClick(500150, 5500100), std::vector<std::string>{"Cancel"});

    // Over the 92.1-unit zone, a click selects it: two grips at its ends.
    QMouseEvent move(QEvent::MouseMove, pixelOf(500150, 5500100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    tool->OnMousePosition(&move);
    QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(500150, 5500100), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    releaseAfterPress(tool, up);
    std::vector<kvon::ComponentRangeGripBase*> grips = gripsOf(tool);
    ASSERT_EQ(grips.size(), 2u);
    EXPECT_NEAR(grips[0]->initialStation(), 7.9, 1e-9);
    EXPECT_NEAR(grips[1]->initialStation(), 100.0, 1e-9);
    EXPECT_EQ(rightClick(500150, 5500100), (std::vector<std::string>{"Finish Replace", "Cancel"}));
    // Narrows the range to 7.9 to 60, so the test also shows that the part of the zone behind the
    // grip is left as it was.
    EXPECT_TRUE(grips[1]->setToStation(60.0));

    tool->OnKeyDown(&key);
    EXPECT_EQ(lastStep(), "Replace assembly");
    const kvon::Dom zones = readComponents()["Zones"];
    ASSERT_EQ(zones.size(), 4u) << "cut at 60";
    EXPECT_NEAR(zones[2]["Start"].asDouble(), 7.9, 1e-9);
    EXPECT_NEAR(zones[2]["End"].asDouble(), 60.0, 1e-9);
    // The lanes of this stretch are replaced and not added to: four components, with a shoulder at
    // index 1, outside the left lane.
    ASSERT_EQ(zones[2]["References"].size(), 4u) << "lanes and shoulders";
    EXPECT_EQ(zones[2]["References"][1]["definition"].asString(), "ComponentDefinition/Shoulder");
    EXPECT_EQ(zones[3]["References"].size(), 2u) << "the rest keeps its lanes";
    settle();
    EXPECT_NE(currentToolClass(), "kvon::ComponentRoadReplaceAssemblyTool") << "one-shot";
    // The replacement and its cut at 60 go back in a single undo, which leaves the three stored
    // zones.
    app->ActiveDocument()->UndoSomething();
    settle();
    EXPECT_EQ(readComponents()["Zones"].size(), 3u);
}

} // namespace

namespace {

// The navigation base's click selection, as a derived tool's release runs it.
struct NavigationClick : kvon::NavToolBase {
    // UpdateSelection is protected in the base. Naming it through this derived struct is allowed
    // and still gives a pointer to a member of the base, which can then be called on any
    // navigation tool. No object of this struct is made.
    static void select(kvon::Tool* tool, QMouseEvent* event)
    {
        auto* navigation = qobject_cast<kvon::NavToolBase*>(tool);
        ASSERT_NE(navigation, nullptr);
        (navigation->*(&NavigationClick::UpdateSelection))(event);
    }
};

TEST_F(ComponentToolManagerTest, AClickAfterAReleaseThroughTheToolIsNotTakenForAFocusClick)
{
    ASSERT_NO_FATAL_FAILURE(startPlaceTool());
    // The pointer enters the view while no window is active: the next
    // click would only focus the view...
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    // The entry is handled while no window is active, which sets up the state the test is about.
    // It has to come after the active window was cleared.
    currentTool()->OnViewCursorEnter();
    // ...but the tool took a whole click since.
    QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(500150, 5500103), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    releaseAfterPress(currentTool(), up);
    const std::shared_ptr<kvon::SelectionSet> selection = app->ActiveDocument()->GetSelectionSet();
    // The click on the road through the tool must have left the selection alone; otherwise the
    // last check would not show what the second click did.
    ASSERT_TRUE(selection->queryContainsOnly(definitionClass, road));
    // A click beside the road is the user's: the road is no longer selected.
    QMouseEvent beside(QEvent::MouseButtonRelease, pixelOf(500150, 5500160), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    // Runs the base's selection directly with a release beside the road. If this click were still
    // taken as the one that brings the focus, the selection would stay as it is.
    ASSERT_NO_FATAL_FAILURE(NavigationClick::select(currentTool(), &beside));
    EXPECT_FALSE(selection->queryContainsOnly(definitionClass, road));
}

} // namespace

#include <Oriv_UiComponents/StationMiniToolBarEdit.h>

namespace {

// Escape, pressed in the view or typed in a grip's field, ends a tool at
// once from the step it has reached: the view's default tool is back, the
// component is let go, and what was only previewed is not stored, save the
// grip edit that the preview-only mode holds back.
TEST_F(ComponentEditGripsTest, EscapeEndsEachToolAtOnceFromTheStepItHasReached)
{
    ASSERT_NO_FATAL_FAILURE(lookAtRoad());
    kvon::FeatureToggles& toggles = kvon::FeatureToggles::instance();
    const std::string toggle = kvon::FeatureToggles::featureName<kvon::FeatureToggles::ComponentRoads>();
    const std::string idle = currentToolClass();
    // Failures inside these lambdas end the lambda alone, so the loop asks for a fatal failure
    // after calling one.
    const auto pickSeam = [&] {
        ASSERT_NO_FATAL_FAILURE(startPlaceTool());
        QMouseEvent move(QEvent::MouseMove, pixelOf(500150, 5500103), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        currentTool()->OnMousePosition(&move);
        QMouseEvent up(QEvent::MouseButtonRelease, pixelOf(500150, 5500103), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        releaseAfterPress(currentTool(), up);
        const std::vector<kvon::ComponentRangeGripBase*> grips = gripsOf(currentTool());
        ASSERT_EQ(grips.size(), 2u);
        // Moves a grip as well, so Escape has more to give up than the picked seam.
        ASSERT_TRUE(grips[0]->setToStation(20.0));
    };
    const auto followTheTracker = [&] {
        subSelect(15);
        settle();
        app->GetActionManager().ExecuteAction(action("RoadComponentModel_SplitComponent_Action_ID"));
        settle();
        ASSERT_EQ(currentToolClass(), "kvon::ComponentRoadSplitComponentTool");
        QMouseEvent move(QEvent::MouseMove, pixelOf(500150, 5500100), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        currentTool()->OnMousePosition(&move);
        // Copied into a variable so that both iterators come from the same list; two calls could
        // give two separate vectors.
        const std::vector<kvon::Gizmo*> gizmos = currentTool()->AllGizmos();
        ASSERT_TRUE(std::any_of(gizmos.begin(), gizmos.end(),
                                [](kvon::Gizmo* g) { return dynamic_cast<kvon::StationTrackerGizmo*>(g); }));
    };
    const auto holdAGripEdit = [&] {
        toggles.setEnabled(toggle, 4, true);
        const std::vector<kvon::ComponentRangeGripBase*> grips = editLeftLane();
        ASSERT_EQ(grips.size(), 2u);
        ASSERT_TRUE(grips[1]->setToStation(60.0));
        // The pass in which an ordinary grip edit would be stored. In the preview-only mode the
        // edit stays with the tool, so Escape meets it unsaved.
        settle();
        ASSERT_TRUE(context->isRoadComponentSubSelected());
    };
    const std::vector<StoredZone> heldEdit = {{0.0, 3.9, 2}, {3.9, 7.9, 2}, {7.9, 60.0, 2}, {60.0, 100.0, 1}};
    struct Case {
        const char* step;
        std::function<void()> reach;
        bool inGripField; // else in the view
        const char* stored; // the undo step left by Escape; null: none
        std::vector<StoredZone> zones;
    };
    const Case cases[] = {
        {"insert: seam picked, a grip moved", pickSeam, false, nullptr, kAsStored},
        {"insert: the same, Escape in the grip's station field", pickSeam, true, nullptr, kAsStored},
        {"split: the tracker following the pointer", followTheTracker, false, nullptr, kAsStored},
        {"edit: a grip edit held back", holdAGripEdit, true, "Component grip edit", heldEdit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Read before the step is reached, so that a step stored on the way there would also show
        // up in the final comparison.
        const std::string before = lastStep();
        c.reach();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_NE(currentToolClass(), idle);
        if (c.inGripField) {
            const std::vector<kvon::ComponentRangeGripBase*> grips = gripsOf(currentTool(), false);
            ASSERT_FALSE(grips.empty());
            // The grip has to be selected to have its station field, and the field is then checked
            // before a key is sent to it.
            grips.front()->SetSelected(true);
            ASSERT_NE(grips.front()->stationEdit(), nullptr);
            // To the field itself, not through the window's shortcuts.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(grips.front()->stationEdit(), &escape);
        } else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Sent to the view and not to the tool, so the path from the view to the running tool
            // is part of the test.
            QCoreApplication::sendEvent(app->ActiveDocumentView(), &escape);
        }
        settle();
        // Cleared after settle(), once Escape has been handled with the option in force. The
        // rounds that never switched it on pass through here without effect.
        toggles.clearOverride(toggle, 4);
        EXPECT_EQ(currentToolClass(), idle);
        EXPECT_FALSE(context->isRoadComponentSubSelected());
        // A tool that dropped its preview leaves the earlier undo text in place. The held grip
        // edit is the one case that stores a step on Escape.
        EXPECT_EQ(lastStep(), c.stored ? c.stored : before);
        ASSERT_NO_FATAL_FAILURE(expectZones(zonesOf(readComponents()), c.zones));
        if (c.stored)
            undo();
    }
}

} // namespace
