// The right-click menus of a design road drawn into a real model and
// edited in place through the road class's handler that the roads plug-in
// registers: the road edit gizmo's recipe menu (its asset sub-menus, the
// convert options of a PI and the profile edits, each stored as one undo
// step) and the centreline gizmo's menu, as the real menus show them; on a
// component road the superelevation applied from the centreline menu is one
// undo step and its data are saved as JSON; in Tessaly mode so are the
// road's RPS pieces. The convert rules run on small
// geometries of their own. The road's profile graph, driven with the mouse:
// a PVI dragged and a curve length typed there, each one undo step with the
// graph following the stored road.

#include "RoadEditFixture.h"

#include <Framework/KvonProgressReporter.h>

#include <RoadsHighwaysUi/ContextMenus/ConvertGeometrySubMenu.h>

#include <Framework/Common/ContextMenuRecipeKeys.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/FeaturePropertySystem/SelectionInfo.h>
#include <Framework/FeaturePropertySystem/Annotation/ProfileViewAnnotationUiHandler.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/Graphs/GraphCanvas.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryContextMenuHandlerUi.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ProfileViewSession.h>
#include <Framework/Graphs/GraphFactory.h>
#include <Framework/Graphs/GraphPanel.h>
#include <UIPlatform/API/LabeledEditableText.h>
#include <UIPlatform/API/Qt/QElideLineEdit.h>
#include <UIPlatform/API/impl/InputWidget/SingleEditInputWidgetForDouble.h>

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Oriv_CoreAPI/UserNotificationDispatcher.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadDataExporter.h>
#include <Oriv_ModelCore/RPS/RPSFingerprint.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemCheckboxStateSerializer.h>
#include <Oriv_Platform/Services/DependencyInjectionContext.h>
#include <Oriv_Platform/Services/FeatureToggles.h>
#include <Oriv_RoadsApp/ISublayerUtil.h>
#include <Oriv_DesignGeometryCore/FeaturePropertySystemContextMenuHandler.h>

#include <common/FileDialogAnswer.h>

#include <Framework/Services/WaterUtilityServicesImpl.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>

namespace {

// A road-menu refusal as the menus show it: a failure that goes by itself.
kvon::UserNotification rcmRefusal(const char* text)
{
    // Tests use a note built here in two ways: it is compared with == against what the dispatcher
    // holds, and it is passed to hideNotification to take the held one away. The text has to be
    // the exact wording of the refusal, because the comparison has nothing looser to fall back on.
    kvon::UserNotification note(4, "kvon::RoadContextMenu", text);
    note.timed = true;
    note.duration = 10000;
    return note;
}

using roadeditfixture::Context;
using roadeditfixture::Vec3d;
using kvon::Dom;
using kvon::Vec2d;
namespace dgk = kvon::DesignGeom;
namespace recipe = kvon::ContextMenuRecipe;

// What a shown menu offered, by action object name.
struct RcmAction {
    QString text;
    // Starts as false so that an entry which operator[] creates for an unknown name reads as
    // disabled with no text. Tests check count() first where a missing action must not pass for a
    // disabled one.
    bool enabled = false;
    QString toolTip;
};

// Runs `open`, which shows a menu modally, and reads the menu when it is up;
// the menu is closed without a choice.
std::map<QString, RcmAction> rcmShownMenu(const std::function<void()>& open)
{
    // Filled from inside the timer callback and returned once `open` is back. The callback refers
    // to these locals, so `open` has to run an event loop of its own before it returns.
    std::map<QString, RcmAction> shown;
    bool seen = false;
    // The timer is set before `open` is called because a modal menu does not return until it
    // closes. A zero timeout then fires as soon as the menu's own event loop starts turning, which
    // is the one moment the menu can be read.
    QTimer::singleShot(0, [&] {
        // Guarded: what the menu runs may remake the gizmo, whose toolbars are windows too.
        QList<QPointer<QWidget>> tops;
        for (QWidget* widget : QApplication::topLevelWidgets())
            tops.append(widget);
        // A widget deleted since the list was taken reads as null here. The cast of null gives
        // null again, so the check on `menu` skips it along with windows that are no menus.
        for (const QPointer<QWidget>& widget : tops) {
            auto* menu = qobject_cast<QMenu*>(widget.data());
            if (!menu || !menu->isVisible())
                continue;
            seen = true;
            // findChildren searches the whole subtree, so actions that belong to nested sub-menus
            // end up in the same flat map. Actions without an object name are left out, and if two
            // share a name the later one stays.
            for (QAction* action : menu->findChildren<QAction*>())
                if (!action->objectName().isEmpty())
                    shown[action->objectName()] = {action->text(), action->isEnabled(), action->toolTip()};
            // Closing ends the modal loop, and only then can `open` return. Without it the test
            // would hang.
            menu->close();
        }
    });
    open();
    EXPECT_TRUE(seen) << "a menu was shown";
    return shown;
}

// Runs `open`, which shows a menu modally, and chooses the entry of that
// object name when it is up; false when no such entry was shown enabled.
bool rcmChoose(const std::function<void()>& open, const QString& name)
{
    // Stays false when no menu came up, when the name is missing and when the entry is disabled;
    // the callers don't learn which of the three it was.
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        // The plain pointers are enough here, unlike in the reader above: once an action has been
        // triggered the callback returns and touches nothing else of the list.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(widget);
            if (!menu || !menu->isVisible())
                continue;
            for (QAction* action : menu->findChildren<QAction*>())
                if (action->objectName() == name && action->isEnabled()) {
                    chosen = true;
                    // The menu is closed before the action runs, but closing only asks its loop to
                    // end. The trigger still executes inside this callback, so whatever the action
                    // does, a modal dialog included, happens before `open` returns.
                    menu->close();
                    action->trigger();
                    return;
                }
            // Reached when this menu has no enabled entry of that name. It is closed all the same,
            // so that `open` comes back and the caller sees false.
            menu->close();
        }
    });
    open();
    return chosen;
}

// Looks through one level only and gives the first match. Items inside a sub-menu are reached by
// taking the found entry's SubMenu and its Menus, as the tests do for "Drainage".
Dom rcmEntry(const Dom& menus, const std::string& id)
{
    for (const Dom& entry : menus.array())
        if (entry[recipe::ActionId].asString() == id)
            return entry;
    // An absent entry comes back as an empty Dom, not as an error. Callers therefore test
    // isObject() or an empty action id, and reading further keys from it yields the defaults they
    // pass.
    return Dom();
}

// The helpers fall in two groups: roadMenu, request and click drive the recipe menu directly,
// while centrelineGizmo and centrelineMenuOpener go through a right click. Results are judged by
// stored(), which reads the database, so a check sees what was saved and not what a gizmo still
// holds. After a stored edit the tests call roadMenu again before using the recipe menu.
class RoadContextMenusTest : public roadeditfixture::RoadEditFixture {
protected:
    // The road edit gizmo on the selected road and its recipe menu.
    std::shared_ptr<kvon::FeaturePropertySystemContextMenuHandler> roadMenu()
    {
        setCdg(true);
        // The selection is emptied and settled before the road is selected. This makes the second
        // call a real change of selection even if the road was selected already, which is the case
        // each time a test asks for the menu again after an edit.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
        edittoolsupport::settle(doc, *tool);
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
        edittoolsupport::settle(doc, *tool);
        auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(tool->FindEditGizmo());
        // EXPECT and not ASSERT, since gtest's ASSERT macros can only be used in functions that
        // return void. A missing gizmo gives a null handler, and the tests assert on that.
        EXPECT_TRUE(gizmo && gizmo->uiManager());
        return gizmo && gizmo->uiManager() ? gizmo->uiManager()->contextMenuHandler() : nullptr;
    }
    // The recipe the menu answers a selection with; the real menu shown
    // for it is read into `shown` and closed.
    Dom request(kvon::FeaturePropertySystemContextMenuHandler& menu, const kvon::SelectionInfo& selection,
                std::map<QString, RcmAction>* shown = nullptr)
    {
        // The selection is wrapped under its recipe key because the handler is driven through
        // named properties, the same route in both directions: one property takes the request,
        // another gives the answer.
        Dom value = Dom::Object();
        value[recipe::SelectionInfo] = selection.toDom();
        // Setting this property also shows the real menu modally, so it must run inside
        // rcmShownMenu. Set on its own it would block the test.
        const auto read = rcmShownMenu([&] { menu.setPropertyValue("ContextMenu_RequestMenuRecipe", value); });
        if (shown)
            *shown = read;
        // Read only after the menu has closed. The part returned is the array of top-level
        // entries, in the order in which they are offered.
        return menu.getPropertyValue("ContextMenu_SendMenuRecipe")[recipe::Menus];
    }
    // Sends the choice of a recipe entry without a menu on screen. The value carries an action id
    // and a point but no selection, so a test first calls request() with the selection the command
    // should act on, even when it has no use for the recipe that comes back.
    static void click(kvon::FeaturePropertySystemContextMenuHandler& menu, const std::string& id,
                      const QPointF& at = QPointF())
    {
        Dom value = Dom::Object();
        value["_actionId"] = id;
        // The point travels as an array of three numbers, with z fixed at 0. Left at its default
        // it is (0, 0), which the tests use for commands whose place comes from the requested
        // selection.
        Dom point = Dom::Array();
        point.append(at.x());
        point.append(at.y());
        point.append(0.0);
        value["_pt"] = point;
        menu.setPropertyValue("ContextMenu_MenuClicked", value);
        QCoreApplication::processEvents();
    }
    // Makes a selection as the menu would get it from a cursor at local (30, 0), a point on the
    // first tangent 30 m from the road's start. Tests change the ids, the grip type or the mouse
    // position afterwards to suit their case.
    kvon::SelectionInfo selection(const char* type) const
    {
        kvon::SelectionInfo info;
        info.typeString = type;
        info.cfid = road;
        // The road is both the selected feature and the asset it belongs to.
        info.assetCfid = road;
        info.mouseLocLCS = local(30, 0);
        return info;
    }
    std::shared_ptr<kvon::IDesignGeometryDef> stored() const
    {
        // A new reader for each call, so nothing from an earlier read can hide a missing or extra
        // write. Keep the returned pointer while using references into it, such as the one
        // horizontal() gives.
        auto reader = std::make_shared<kvon::DesignGeometryFeaturizerBase>(model->Db());
        EXPECT_TRUE(reader->initializeDesignGeometry(road));
        return reader->getDesignGeometry();
    }
    QPointF screenAt(double x, double y) const
    {
        // Goes from the fixture's local design coordinates to screen pixels with the current view,
        // so a result is stale once the camera has moved.
        const Vec3d screen = tool->localEdit2Screen_D(local(x, y));
        return QPointF(screen.x, screen.y);
    }
    // A component-road style on the road row makes it a component road.
    bool styleAsComponentRoad()
    {
        // Works on the road's database row directly instead of through the application's style
        // commands. It has to run before the gizmo is made in tests that want the component-road
        // entries.
        kvon::CityObject row(model->Db(), road.classID);
        if (!row.queryID(road.featureID))
            return false;
        row.set(kvon::CityFeature::_ManualStyle(),
                fdo::Value(std::wstring(L"{5b0c2f1e-0000-4000-8000-00000000d001}")));
        if (!row.update())
            return false;
        // The style change becomes an undo step of its own. A test that counts steps must
        // therefore take its starting count after this call, or it would be one too high.
        doc->UndoCheckpoint(QStringLiteral("Style"), kvon::UndoType_Default);
        return true;
    }
    // Opens the gizmo's menu with a right click beside the first tangent.
    std::function<void()> centrelineMenuOpener(kvon::DesignGeometryEditGizmo* gizmo) const
    {
        // The pixel is worked out once, when the opener is made, and copied into it together with
        // the gizmo pointer. An opener can be used again and again as long as the view stays put
        // and that gizmo still exists.
        const QPointF at = screenAt(30, 20);
        return [this, gizmo, at] {
            // The gizmo is handed the event directly, without going through the widget. It carries
            // the view position and the matching global position, since a menu is placed in global
            // coordinates.
            QMouseEvent right(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            gizmo->ShowContextMenu(&right);
        };
    }
    // The centreline gizmo on the selected road, without the CDG edit tools.
    kvon::DesignGeometryEditGizmo* centrelineGizmo()
    {
        // Switched off before the road is selected, because the kind of gizmo is settled when the
        // selection takes effect. If another kind comes up, the cast gives null and the tests stop
        // on it.
        setCdg(false);
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
        edittoolsupport::settle(doc, *tool);
        return dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    }
};

// One request yields both the recipe and the menu as shown, and the test checks the two
// separately: the recipe for its order and its flags, the shown menu for what reaches the user.
// Afterwards it clicks two unavailable commands to see that they store nothing.
TEST_F(RoadContextMenusTest, ARoadThatIsNoComponentRoadOffersItsAssetSubMenusWithTheUnavailableOnesDisabled)
{
    const auto menu = roadMenu();
    ASSERT_TRUE(menu);
    std::map<QString, RcmAction> shown;
    const Dom menus = request(*menu, selection("asset"), &shown);
    std::vector<std::string> ids;
    // Entries without an action id are passed over, so the comparison below covers the commands
    // and their order but not what stands between them.
    for (const Dom& entry : menus.array())
        if (!entry[recipe::ActionId].asString().empty())
            ids.push_back(entry[recipe::ActionId].asString());
    EXPECT_EQ(ids, (std::vector<std::string>{"Structures", "SiteDesign", "Drainage"}))
        << "no component-road block, no base item without the graph toggle";

    // Subscripts on a missing key would give an empty Dom all the way down, so the check for an
    // array comes before the loop. Without it an absent sub-menu would pass with nothing looked
    // at.
    const Dom drainage = rcmEntry(menus, "Drainage")[recipe::SubMenu][recipe::Menus];
    ASSERT_TRUE(drainage.isArray());
    std::vector<std::string> items;
    for (const Dom& entry : drainage.array()) {
        items.push_back(entry[recipe::ActionId].asString());
        // The default handed to asBool is the opposite of what is expected. An entry that lacks
        // the key then fails the check instead of passing by accident; the same trick is used
        // wherever a flag is read in these tests.
        EXPECT_FALSE(entry[recipe::Enabled].asBool(true)) << "no drainage service";
    }
    EXPECT_EQ(items, (std::vector<std::string>{"AddCulverts", "AddDrainageNetwork", "SizeDrainageNetwork",
                                         "ExportRoadToShapefile", "DrainageQuantities", "DrainageReports"}))
        << "a road without curb or network: Add Drainage Network shown disabled, no Delete";
    // The indices rest on the order compared just above: 0 is AddCulverts, 1 is AddDrainageNetwork
    // and 2 is SizeDrainageNetwork.
    EXPECT_EQ(drainage[1][recipe::ToolTip].asString(), "Drainage design is not available yet.")
        << "the disabled item says why";
    EXPECT_EQ(drainage[0][recipe::IconName].asString(), "add.png");
    EXPECT_EQ(drainage[2][recipe::IconName].asString(), "");
    const Dom structures = rcmEntry(menus, "Structures")[recipe::SubMenu][recipe::Menus];
    ASSERT_EQ(structures.size(), 1u) << "a model out of Tessaly mode: the bridge only";
    EXPECT_FALSE(structures[0][recipe::Enabled].asBool(true)) << "the document offers no structure creation";

    // The real menu shows them; the site design's single item sits in line.
    ASSERT_TRUE(shown.count("AddROW"));
    EXPECT_TRUE(shown["AddROW"].enabled) << "the site-design core lays rights of way";
    ASSERT_TRUE(shown.count("AddCulverts"));
    ASSERT_TRUE(shown.count("AddDrainageNetwork"));
    EXPECT_FALSE(shown["AddDrainageNetwork"].enabled);
    EXPECT_EQ(shown["AddDrainageNetwork"].toolTip, QStringLiteral("Drainage design is not available yet."));

    // Chosen anyway, a command changes nothing and says why.
    const std::size_t steps = doc->checkpoints.size();
    // The dispatcher is one object for the whole process, so its notes outlast a test. The exact
    // count of two further down holds only if earlier tests have hidden theirs, which is why this
    // one hides its own at the end.
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    const kvon::UserNotification drainageNotice = rcmRefusal("Drainage design is not available yet.");
    const kvon::UserNotification structureNotice = rcmRefusal("Adding a structure is not available yet.");
    // The culverts' generation shows its progress while it runs.
    struct RecordingProgress : kvon::KvonProgressReporter {
        // Both calls go into one list, so the comparison covers the titles, the order and the
        // number of calls together.
        void begin(const QString& title) override { events << QStringLiteral("begin ") + title; }
        void end() override { events << QStringLiteral("end"); }
        QStringList events;
    };
    const auto progress = std::make_shared<RecordingProgress>();
    // The reporter in place is kept and put back right after the one click, so only that command
    // reports to the recorder.
    const auto installed = kvon::KvonProgressReporter::InstalledShared();
    kvon::KvonProgressReporter::Install(progress);
    click(*menu, "AddCulverts");
    kvon::KvonProgressReporter::Install(installed);
    // The pair is complete even though the command is refused in the end: progress that has begun
    // must also be ended, or it would stay on screen.
    EXPECT_EQ(progress->events, (QStringList{QStringLiteral("begin Generating culverts..."), QStringLiteral("end")}));
    click(*menu, "AddBridge");
    EXPECT_EQ(doc->checkpoints.size(), steps);
    ASSERT_EQ(notices.shown().size(), 2u);
    // The notes are held in the order of the clicks, culverts first and bridge second.
    EXPECT_EQ(notices.shown()[0], drainageNotice);
    EXPECT_EQ(notices.shown()[1], structureNotice);
    notices.hideNotification(drainageNotice);
    notices.hideNotification(structureNotice);
}

// Compares the whole list of ids three times over a toggle: hidden, shown and hidden again. The
// last pass leaves the design speed off, which matters because the checkbox store is shared by the
// process.
TEST_F(RoadContextMenusTest, AComponentRoadsAssetMenuOffersItsTogglesAndDesignSpeedOnlyWhileShown)
{
    // The style is stored before roadMenu makes the gizmo, since that is when the component road's
    // toggles are registered.
    ASSERT_TRUE(styleAsComponentRoad());
    const auto menu = roadMenu();
    ASSERT_TRUE(menu);
    kvon::FeaturePropertySystemCheckboxStateSerializer& store =
        kvon::FeaturePropertySystemCheckboxStateSerializer::Instance();
    // Registered when the gizmo made its menu: the road geometry on, the rest off.
    EXPECT_TRUE(store.getCheckboxState("ShowRoadGeometry", false));
    // The second argument is the value returned when nothing is registered. Passing true where
    // false is expected shows that the state really was registered as off.
    EXPECT_FALSE(store.getCheckboxState("ShowDesignSpeed", true));
    EXPECT_FALSE(store.getCheckboxState("ShowSuperElevations", true));

    const auto ids = [](const Dom& menus) {
        std::vector<std::string> found;
        for (const Dom& entry : menus.array())
            if (!entry[recipe::ActionId].asString().empty())
                found.push_back(entry[recipe::ActionId].asString());
        return found;
    };
    // Listed in menu order, since whole vectors are compared. With the three ids of the tail this
    // makes 11 entries; showing the design speed adds AddDesignSpeed between block and tail, which
    // makes 12.
    const std::vector<std::string> block = {"ShowRoadGeometry",
                                            "ShowDesignSpeed",
                                            "ShowSuperElevations",
                                            "RoadContextMenuEdit_ShowProfileView",
                                            "RoadContextMenuEdit_ShowCrossSectionView",
                                            "InsertComponent",
                                            "PlaceDecorations",
                                            "RoadAssembly"};
    const std::vector<std::string> tail = {"Structures", "SiteDesign", "Drainage"};
    std::vector<std::string> expected = block;
    expected.insert(expected.end(), tail.begin(), tail.end());

    Dom menus = request(*menu, selection("asset"));
    EXPECT_EQ(ids(menus), expected) << "no Add Design Speed while the design speed is hidden";
    struct Toggle {
        const char* id;
        const char* text;
        bool checked;
    };
    // The table gives the text and the starting state of each toggle. Only the road geometry
    // starts checked, in line with the store's values above.
    for (const Toggle& t : {Toggle{"ShowRoadGeometry", "Show Road Geometry", true},
                            Toggle{"ShowDesignSpeed", "Show Design Speed", false},
                            Toggle{"ShowSuperElevations", "Show Superelevation", false}}) {
        SCOPED_TRACE(t.id);
        const Dom entry = rcmEntry(menus, t.id);
        EXPECT_EQ(entry[recipe::DisplayText].asString(), t.text);
        EXPECT_TRUE(entry[recipe::Checkable].asBool(false));
        EXPECT_TRUE(entry[recipe::Enabled].asBool(false)) << "the road has PIs for superelevation";
        // The default is the negation of the expected state, so a missing flag fails for the
        // checked toggle and for the unchecked ones alike.
        EXPECT_EQ(entry[recipe::IsChecked].asBool(!t.checked), t.checked);
    }

    // Showing the design speed stores it, switches its facet and offers the command.
    context()->setFacet(Context::eFacetDesignSpeed, false);
    // The facet was put off just before, so finding it on afterwards is the doing of this click
    // and not left over from another test.
    click(*menu, "ShowDesignSpeed");
    EXPECT_TRUE(store.getCheckboxState("ShowDesignSpeed", false));
    EXPECT_TRUE(context()->isFacetOn(Context::eFacetDesignSpeed));
    // The menu is asked again because a recipe describes the state at the time of its request; the
    // one read earlier still lacks the new command.
    menus = request(*menu, selection("asset"));
    expected = block;
    expected.push_back("AddDesignSpeed");
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ids(menus), expected);
    EXPECT_TRUE(rcmEntry(menus, "ShowDesignSpeed")[recipe::IsChecked].asBool(false));

    // Hidden again, the command goes with it.
    click(*menu, "ShowDesignSpeed");
    EXPECT_FALSE(store.getCheckboxState("ShowDesignSpeed", true));
    EXPECT_FALSE(context()->isFacetOn(Context::eFacetDesignSpeed));
    menus = request(*menu, selection("asset"));
    // The entry is gone, not merely disabled: rcmEntry finds nothing and gives an empty Dom, whose
    // action id is the empty string.
    EXPECT_TRUE(rcmEntry(menus, "AddDesignSpeed")[recipe::ActionId].asString().empty());
}

// Follows one PI through arc, arc again, no curve, then a curve again and undo. The arc is
// addressed through its element id first and the bare corner through its grip, because a corner
// without a curve has no arc element to click on.
TEST_F(RoadContextMenusTest, ThePICurveIsConvertedFromTheElementAndGripMenusAsOneUndoStepEach)
{
    auto menu = roadMenu();
    ASSERT_TRUE(menu);
    // `before` has to stay alive as long as `h` is used, since `h` refers into the geometry it
    // owns. It keeps the state from before the edits, so it still tells the old arc id and radius.
    const auto before = stored();
    const dgk::HAlignment& h = before->getConstraintManager()->horizontal();
    ASSERT_EQ(h.vertex(1).type, dgk::HPIType::Arc);
    const double radius = h.vertex(1).radius;

    // In plan view, on the arc: its convert options, "Curve" the current one.
    kvon::SelectionInfo onArc = selection("element");
    // An element is named by its GUID, here the arc's own. Grips further down are named
    // differently, by the index of the PI.
    onArc.elemIds = {h.vertex(1).arcGuid};
    Dom menus = request(*menu, onArc);
    const Dom options = rcmEntry(menus, "ConvertGeometry")[recipe::SubMenu][recipe::Menus];
    // The three options exclude one another and the icon marks the current one. The size is
    // asserted first because the lines below index into the list.
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0][recipe::ActionId].asString(), "ConvertToCurve");
    EXPECT_EQ(options[0][recipe::IconName].asString(), "option_selected.png");
    EXPECT_EQ(options[1][recipe::IconName].asString(), "");
    EXPECT_TRUE(options[1][recipe::Enabled].asBool(false)) << "no arc beside it";
    EXPECT_TRUE(rcmEntry(menus, "Drainage").isObject()) << "the asset menu follows";

    // A curve stays a curve: nothing is stored.
    std::size_t steps = doc->checkpoints.size();
    // Choosing the option that already applies must not leave an empty undo step behind, so the
    // count is compared before and after.
    click(*menu, "ConvertToCurve");
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(doc->checkpoints.size(), steps);

    click(*menu, "ConvertToNone");
    edittoolsupport::settle(doc, *tool);
    // An ASSERT, because the reads that follow make sense only if the conversion was stored; a
    // second step would mean that one choice takes two undos.
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(stored()->getConstraintManager()->horizontal().vertex(1).type, dgk::HPIType::None);

    // The PI grip of the now plain corner: a curve of the default radius,
    // which fits between the 150 m tangents.
    menu = roadMenu();
    ASSERT_TRUE(menu);
    kvon::SelectionInfo grip = selection("grip");
    grip.gripTypeString = "PIGrip";
    // For a PI grip the id is the PI's index as text: "1" is the bend, between the start point 0
    // and the end point 2.
    grip.elemIds = {"1"};
    menus = request(*menu, grip);
    ASSERT_TRUE(rcmEntry(menus, "RemovePoint").isObject());
    EXPECT_EQ(rcmEntry(menus, "ConvertGeometry")[recipe::SubMenu][recipe::Menus][2][recipe::IconName].asString(),
              "option_selected.png")
        << "None is the current one";
    steps = doc->checkpoints.size();
    click(*menu, "ConvertToCurve");
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    const auto after = stored();
    EXPECT_EQ(after->getConstraintManager()->horizontal().vertex(1).type, dgk::HPIType::Arc);
    // On a right-angle bend a curve uses as much of each tangent as its radius is long, so a
    // radius of 100 needs 100 m of the 150 m on either side. The new curve gets the default
    // radius, whatever the arc removed earlier had.
    EXPECT_DOUBLE_EQ(after->getConstraintManager()->horizontal().vertex(1).radius, 100.0);
    EXPECT_GT(radius, 0.0);

    // Undo gives the plain corner back.
    doc->UndoSomething();
    EXPECT_EQ(stored()->getConstraintManager()->horizontal().vertex(1).type, dgk::HPIType::None);
}

// Takes the road from three PIs to four and back to three, then tries a grip that names none. Each
// step asks for the menu afresh, since the element ids and PI indices belong to the geometry as
// stored at that moment.
TEST_F(RoadContextMenusTest, APIIsAddedOnTheClickedTangentAndRemovedAtItsGrip)
{
    auto menu = roadMenu();
    ASSERT_TRUE(menu);
    // The road is tangent, arc, tangent at this point, so the first and the last element are the
    // two straight pieces.
    const std::string first = stored()->getConstraintManager()->horizontal().elements().front().getGuid();
    const std::string last = stored()->getConstraintManager()->horizontal().elements().back().getGuid();

    // "Add Curve" only where the cursor is over the right-clicked tangent.
    kvon::SelectionInfo onFirst = selection("element");
    // The selection names the last tangent while its mouse position is still (30, 0) on the first.
    // The two disagree, and the command must then be missing from the menu.
    onFirst.elemIds = {last};
    EXPECT_FALSE(rcmEntry(request(*menu, onFirst), "AddCurve").isObject()) << "the cursor is over the first tangent";
    onFirst.elemIds = {first};
    ASSERT_TRUE(rcmEntry(request(*menu, onFirst), "AddCurve").isObject());
    std::size_t steps = doc->checkpoints.size();
    // The click passes no point, so the place of the new PI comes from the requested selection's
    // mouse position. That is why the PI is expected at exactly (30, 0).
    click(*menu, "AddCurve");
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    const dgk::HAlignment split = stored()->getConstraintManager()->horizontal();
    // The road had start, bend and end. The new PI takes index 1 and pushes the bend to index 2,
    // which is also why the grip below names "1".
    ASSERT_EQ(split.vertexCount(), 4u);
    EXPECT_NEAR(split.vertex(1).point.x, 30.0, 1e-6);
    EXPECT_NEAR(split.vertex(1).point.y, 0.0, 1e-6);

    // The new PI's grip removes it again.
    menu = roadMenu();
    ASSERT_TRUE(menu);
    kvon::SelectionInfo grip = selection("grip");
    grip.gripTypeString = "PIGrip";
    grip.elemIds = {"1"};
    ASSERT_TRUE(rcmEntry(request(*menu, grip), "RemovePoint").isObject());
    steps = doc->checkpoints.size();
    click(*menu, "RemovePoint");
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(stored()->getConstraintManager()->horizontal().vertexCount(), 3u);

    // A PI grip naming no PI is refused, nothing stored.
    menu = roadMenu();
    ASSERT_TRUE(menu);
    grip.elemIds = {"7"};
    // The answer is not looked at. The request is needed so that the following click acts on the
    // grip with id "7".
    request(*menu, grip);
    steps = doc->checkpoints.size();
    click(*menu, "RemovePoint");
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(doc->checkpoints.size(), steps);
    kvon::UserNotificationDispatcher& notices = kvon::UserNotificationDispatcher::Instance();
    const kvon::UserNotification refused = rcmRefusal("You cannot remove a point here.");
    // Checked before back() is called, which must not be used on an empty list.
    ASSERT_FALSE(notices.shown().empty());
    EXPECT_EQ(notices.shown().back(), refused);
    // The same refusal made again is told again, while the first is still held.
    int told = 0;
    signals::connections counting;
    // Connected after the first refusal, so that one is not counted. The second takes `told` from
    // 0 to 1 while the held list keeps a single equal note: telling and holding are separate, and
    // a repeat is told without being stacked.
    counting += notices.notificationShown.connect([&](const kvon::UserNotification& n) { told += n == refused ? 1 : 0; });
    menu = roadMenu();
    ASSERT_TRUE(menu);
    request(*menu, grip);
    click(*menu, "RemovePoint");
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(std::count(notices.shown().begin(), notices.shown().end(), refused), 1) << "held once";
    notices.hideNotification(refused);
}

// The same element menu offers different entries by view direction, so the camera is turned to the
// side before the menu is made. The test then works at two stations of one tangent, one without
// and one on the vertical curve.
TEST_F(RoadContextMenusTest, OutsidePlanViewTheProfileTakesAPVIAndLosesACurveAsOneUndoStepEach)
{
    // Looking north at the first tangent from its side.
    gc->setViewPoint(kvon::ViewPoint({dglevelground::kX + 60, dglevelground::kY - 120, 12},
                                     {dglevelground::kX + 60, dglevelground::kY, 12}, {0, 0, 1}));
    auto menu = roadMenu();
    ASSERT_TRUE(menu);
    const std::string tangent = stored()->getConstraintManager()->horizontal().elements().front().getGuid();

    // Keeps the default mouse position at station 30. The profile's curve is 10 m long around the
    // PVI at 60 and so covers stations 55 to 65; 30 lies outside it and a PVI can be added there.
    kvon::SelectionInfo at30 = selection("element");
    at30.elemIds = {tangent};
    Dom menus = request(*menu, at30);
    ASSERT_TRUE(rcmEntry(menus, "AddPVI").isObject()) << "no vertical curve at station 30";
    EXPECT_FALSE(rcmEntry(menus, "RemoveVerticalCurve").isObject());

    std::size_t steps = doc->checkpoints.size();
    // Here the click does carry a point, the pixel of local (30, 0) in the side view, unlike
    // "AddCurve" in plan view.
    click(*menu, "AddPVI", screenAt(30, 0));
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    auto pvis = stored()->getConstraintManager()->vertical().pvis();
    // Three PVIs become four. The new one is at index 1 and the PVI with the curve moves from 1 to
    // 2, which is the index read after the removal below.
    ASSERT_EQ(pvis.size(), 4u);
    EXPECT_NEAR(pvis[1].station, 30.0, 0.5);
    EXPECT_NEAR(pvis[1].elevation, 0.0, 1e-6) << "on the level ground";

    // On the curve at station 60: remove it, or show its properties.
    menu = roadMenu();
    ASSERT_TRUE(menu);
    kvon::SelectionInfo at60 = selection("element");
    at60.elemIds = {tangent};
    // Only the mouse position differs from the first selection. The tangent is the same, so the
    // change of entries comes from the station alone.
    at60.mouseLocLCS = local(60, 0);
    menus = request(*menu, at60);
    ASSERT_TRUE(rcmEntry(menus, "RemoveVerticalCurve").isObject());
    EXPECT_EQ(rcmEntry(menus, "RemoveVerticalCurve")[recipe::IconName].asString(), "delete_16.png");
    ASSERT_TRUE(rcmEntry(menus, "CurveProperties").isObject());
    EXPECT_FALSE(rcmEntry(menus, "AddPVI").isObject());
    steps = doc->checkpoints.size();
    click(*menu, "RemoveVerticalCurve", screenAt(60, 0));
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    pvis = stored()->getConstraintManager()->vertical().pvis();
    // Removing the curve keeps its PVI: the count stays at four and only the curve length goes to
    // 0, leaving a plain break in grade.
    ASSERT_EQ(pvis.size(), 4u);
    EXPECT_EQ(pvis[2].curveLength, 0.0);

    setCdg(false);
}

TEST_F(RoadContextMenusTest, TheCentrelineMenuOffersTheRoadsCommandsWithTheUnavailableOnesDisabled)
{
    auto* gizmo = centrelineGizmo();
    ASSERT_NE(gizmo, nullptr);
    const QPointF at = screenAt(30, 20);
    const std::map<QString, RcmAction> shown = rcmShownMenu([&] {
        // Left open as a direct call and not through the helper, with the same pixel used for both
        // menus so that only the service differs between them.
        QMouseEvent right(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        gizmo->ShowContextMenu(&right);
    });
    for (const char* name : {"RoadContextMenuEdit_ShowProfileView", "AddROWSite", "AddBridge", "AddDrainageNetwork",
                             "Pravo.CulvertsCreated_FromRoadMenu", "Drainage_SizeDrainageContextMenu",
                             "DrainageQuantities", "DrainageReports"})
        EXPECT_TRUE(shown.count(name)) << name;
    // The names in this list must be absent altogether, so count() is checked; a disabled entry
    // would still be counted.
    for (const char* name : {"RoadContextMenuEdit_GeometryFacet", "RoadContextMenuEdit_ShowCrossSectionView",
                             "Drainage_DeleteDrainageContextMenu"})
        EXPECT_FALSE(shown.count(name)) << name << ": not for this road";
    EXPECT_FALSE(shown.at("AddDrainageNetwork").enabled);
    EXPECT_EQ(shown.at("AddDrainageNetwork").toolTip, QStringLiteral("Drainage design is not available yet."));
    ASSERT_TRUE(shown.count("AddROWSite") && shown.count("AddBridge"));
    EXPECT_TRUE(shown.at("AddROWSite").enabled) << "the site-design core lays rights of way";
    EXPECT_FALSE(shown.at("AddBridge").enabled);
    EXPECT_FALSE(shown.at("Pravo.CulvertsCreated_FromRoadMenu").enabled);
    EXPECT_FALSE(shown.at("Drainage_SizeDrainageContextMenu").enabled) << "no water service";
    EXPECT_TRUE(shown.at("RoadContextMenuEdit_ShowProfileView").enabled);

    // Pipe analysis switched off (as the user's water-analysis setting
    // does): sizing is not offered at all.
    struct NoPipeAnalysis : kvon::WaterUtilityServicesImpl {
        // Only this answer changes. Everything else comes from the regular implementation, so the
        // other drainage entries are decided as before.
        bool isPipeAnalysisEnabled() const override { return false; }
    };
    kvon::DynamicServiceManager& services = kvon::DynamicServiceManager::instance();
    // The registered service is kept here and put back as soon as the second menu has been read,
    // before its result is checked, so that the replacement does not reach later tests.
    const auto before = services.getService(typeid(kvon::ModelCore::IWaterUtilityServices));
    ASSERT_TRUE(before);
    services.registerService(std::make_shared<NoPipeAnalysis>(), typeid(kvon::ModelCore::IWaterUtilityServices));
    const std::map<QString, RcmAction> without = rcmShownMenu([&] {
        QMouseEvent right(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        gizmo->ShowContextMenu(&right);
    });
    services.registerService(before, typeid(kvon::ModelCore::IWaterUtilityServices));
    EXPECT_FALSE(without.count("Drainage_SizeDrainageContextMenu"));
    EXPECT_TRUE(without.count("Pravo.CulvertsCreated_FromRoadMenu")) << "the rest stays";
}

// Goes through three states with one opener: toggle off, toggle on without a utility, and toggle
// on with a recorder registered. The last shows which call each entry makes and that the road is
// passed along.
TEST_F(RoadContextMenusTest, OnAComponentRoadTheCentrelineMenuHandsItsSublayersToTheRegisteredUtility)
{
    ASSERT_TRUE(styleAsComponentRoad());
    auto* gizmo = centrelineGizmo();
    ASSERT_NE(gizmo, nullptr);
    // Used for each of the menus below, which works because none of the choices here edits the
    // road.
    const auto open = centrelineMenuOpener(gizmo);
    const char* const items[] = {"AddSublayer_ContextMenu", "EditSublayer_ContextMenu", "DelSublayer_ContextMenu"};
    const std::string flowgram = kvon::FeatureToggles::featureName<kvon::FeatureToggles::Flowgram>();
    // Set explicitly instead of relying on the toggle's default; the override is cleared again at
    // the end of the test.
    kvon::FeatureToggles::instance().setEnabled(flowgram, 0, false);
    std::map<QString, RcmAction> shown = rcmShownMenu(open);
    for (const char* name : items)
        EXPECT_FALSE(shown.count(name)) << name << ": only while sublayers are designed";

    struct RecordingSublayers : kvon::ISublayerUtil {
        void updateSublayers(const std::shared_ptr<kvon::ModelCore::IRoadModel>&) override {}
        void addSublayers(const std::shared_ptr<kvon::ModelCore::IRoadModel>& r) override
        {
            // Notes not only the call but also whether a component road came with it, so a null or
            // wrong road shows up as a different word in the final comparison.
            calls.push_back(r && r->isComponentRoad() ? "add" : "add without road");
        }
        void deleteSublayers(const std::shared_ptr<kvon::ModelCore::IRoadModel>& r) override
        {
            calls.push_back(r && r->isComponentRoad() ? "delete" : "delete without road");
        }
        // This one takes no road, so there is only the call itself to record.
        void editSublayers() override { calls.push_back("edit"); }
        std::vector<std::string> calls;
    };
    kvon::FeatureToggles::instance().setEnabled(flowgram, 0, true);
    // Without a registered utility the items are there and change nothing.
    shown = rcmShownMenu(open);
    for (const char* name : items)
        EXPECT_TRUE(shown.count(name) && shown.at(name).enabled) << name;
    EXPECT_EQ(shown.at("EditSublayer_ContextMenu").text, QStringLiteral("Edit Sublayers in Flowgram"));
    // Chosen while no utility is registered. It must still run through without one, and it leaves
    // no trace in the recorder, which is made only afterwards.
    EXPECT_TRUE(rcmChoose(open, QStringLiteral("AddSublayer_ContextMenu")));

    const auto sublayers = std::make_shared<RecordingSublayers>();
    auto& injected = kvon::dependency::DependencyInjectionContext::getContext();
    // Registered for the loop alone and taken out again before the calls are compared. Each menu
    // has to look the utility up when an entry is chosen, since the gizmo was made before it
    // existed.
    injected.registerInstance<kvon::ISublayerUtil>(sublayers);
    for (const char* name : items)
        EXPECT_TRUE(rcmChoose(open, QString::fromLatin1(name))) << name;
    injected.unregisterInstance<kvon::ISublayerUtil>();
    kvon::FeatureToggles::instance().clearOverride(flowgram, 0);
    // The order is that of the names in `items`. Exactly three calls also shows that the earlier
    // choice without a utility was not kept and replayed.
    EXPECT_EQ(sublayers->calls, (std::vector<std::string>{"add", "edit", "delete"}));
}

// Follows the command into the database: one undo step, one new class, one row, and a polygon that
// is probed with points on and beside the road.
TEST_F(RoadContextMenusTest, AddRightOfWayLaysASiteOverTheRoadsOuterEdgesInOneUndoStep)
{
    auto* gizmo = centrelineGizmo();
    ASSERT_NE(gizmo, nullptr);
    const std::size_t steps = doc->checkpoints.size();
    const QPointF at = screenAt(30, 20);
    EXPECT_TRUE(rcmChoose(
        [&] {
            QMouseEvent right(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            gizmo->ShowContextMenu(&right);
        },
        QStringLiteral("AddROWSite")))
        << "offered and enabled: the application registers the site-design core";
    // The site is stored through the document's commit queue, so the step and the row are looked
    // for only once that queue has finished.
    kvon::EditCommitQueue::WaitFor(doc);

    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Add ROW SIte"));
    const std::vector<kvon::ClassID> classes = model->Db()->GetClassIDs(kvon::ClassType_RightOfWay);
    ASSERT_EQ(classes.size(), 1u) << "the class comes with the first right of way";
    kvon::DatabaseTable rows(model->Db(), classes.front());
    ASSERT_EQ(rows.queryCount(), 1);
    // The query only opens the sequence; readNext moves to the first row, and the geometry can be
    // read from there.
    ASSERT_TRUE(rows.querySequential() && rows.readNext());
    kvon::GeometryBuffer site;
    ASSERT_TRUE(rows.getGeometryBuffer(site));
    // Test points are written in the fixture's local metres and shifted by the ground's origin,
    // because the stored polygon is in the model's coordinates.
    const auto inside = [&](double x, double y) {
        return site.PointInPolygon(dglevelground::kX + x, dglevelground::kY + y, 0);
    };
    // The first two points lie on the centreline, at y = 0 before the bend and at x = 150 after
    // it. The other two are 40 m off to either side, so a site as wide as the road covers neither.
    EXPECT_TRUE(inside(30, 0)) << "on the first tangent";
    EXPECT_TRUE(inside(150, 100)) << "on the second, past the bend";
    EXPECT_FALSE(inside(30, 40)) << "the site ends at the road's edges";
    EXPECT_FALSE(inside(0, -40));
}

// Runs two menu commands in a single opening of the menu, with a file dialog answered in between,
// and then checks the undo step, the stored form, the facet and the written file.
TEST_F(RoadContextMenusTest, OnAComponentRoadTheCentrelineMenuAppliesSuperelevationAndSavesItsData)
{
    ASSERT_TRUE(styleAsComponentRoad());
    // Off beforehand, so that the facet found on at the end was switched on by applying
    // superelevation.
    context()->setFacet(Context::eFacetSuperelevation, false);
    auto* gizmo = centrelineGizmo();
    ASSERT_NE(gizmo, nullptr);
    // The directory and the saved file in it are deleted when this object goes out of scope, so
    // the file has to be read before the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("superelevation.json"));
    const std::size_t stepsBefore = doc->checkpoints.size();

    // While the menu is up: apply, then save through the file dialog.
    bool facetEnabled = false;
    QTimer::singleShot(0, [&] {
        // Guarded: what the menu runs may remake the gizmo, whose toolbars are windows too.
        QList<QPointer<QWidget>> tops;
        for (QWidget* widget : QApplication::topLevelWidgets())
            tops.append(widget);
        for (const QPointer<QWidget>& widget : tops) {
            auto* menu = qobject_cast<QMenu*>(widget.data());
            if (!menu || !menu->isVisible())
                continue;
            // Read before superelevation is applied, so it tells what the menu offered when it was
            // opened.
            for (QAction* action : menu->findChildren<QAction*>())
                if (action->objectName() == QLatin1String("RoadContextMenuEdit_SuperelevationFacet"))
                    facetEnabled = action->isEnabled();
            // The slot is called by name on the menu that is up. Menu and test share a thread, so
            // the call is direct and the work is done when it returns.
            QMetaObject::invokeMethod(menu, "onApplySuperelevation");
            // Set before the save is started, because the file dialog blocks inside that call. The
            // timer then fires in the dialog's loop and answers it; set afterwards it would never
            // get the chance.
            QTimer::singleShot(0, [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
                        oriv::test::chooseFile(dialog, file);
                    }
            });
            QMetaObject::invokeMethod(menu, "onSaveSuperelevToFile");
            // Only now, with both commands done, is the menu closed and ShowContextMenu allowed to
            // return.
            menu->close();
        }
    });
    const QPointF at = screenAt(30, 20);
    QMouseEvent right(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    gizmo->ShowContextMenu(&right);
    edittoolsupport::settle(doc, *tool);

    EXPECT_TRUE(facetEnabled) << "a component road offers superelevation";
    // Two commands ran but only one step was added: applying changes the road, saving to a file
    // does not.
    ASSERT_EQ(doc->checkpoints.size(), stepsBefore + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Apply superelevation"));
    kvon::Dom storedForm;
    // The superelevation is not on the road's own row but on the design geometry definition that
    // belongs to it, so the id is looked up from the road first. The raw stored form is read,
    // without building a geometry from it.
    ASSERT_TRUE(kvon::DesignGeometryFeaturizerBase::ReadStoredGeometry(
        model->Db(), kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), road).featureID, storedForm));
    EXPECT_TRUE(storedForm["Superelevation"]["Applied"].asBool(false)) << "the gizmo's store carries the switch";
    EXPECT_TRUE(context()->isFacetOn(Context::eFacetSuperelevation));

    QFile saved(file);
    // Opened without QIODevice::Text, which would turn CR LF into LF on reading and defeat the
    // check on line ends.
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("\r\n\t")) << "tab indents, CR LF line ends";
    const kvon::Dom data = kvon::Dom::FromJson(text.toStdString());
    ASSERT_TRUE(data["Curves"].isArray());
    // One curve, since the road has a single bend with an arc.
    EXPECT_EQ(data["Curves"].size(), 1u);
    EXPECT_EQ(data["CriticalStations"].size(), 8u);
    context()->setFacet(Context::eFacetSuperelevation, false);
}

// In Tessaly mode the centreline menu saves the road's RPS data: the road's
// GUID and its one default piece over the whole road, whose reference stays
// with the road and whose hashes follow its design.
TEST_F(RoadContextMenusTest, InTessalyModeTheCentrelineMenuSavesTheRoadsRPSDataWhoseHashesFollowItsDesign)
{
    // The cache is keyed by a context made for this database; the same value is needed for
    // clearing and for fetching.
    const int64_t ctx = kvon::ModelCore::CacheManager::GenerateContext(model->Db());
    const kvon::ClassFeatureID definition = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(model->Db(), road);
    // Clears the cache before each fetch, so the result is built from what is stored now, with a
    // changed style included. A model fetched earlier lives on through its shared pointer, but it
    // is no longer the one the cache gives.
    const auto roadModel = [&] {
        kvon::ModelCore::CacheManager::Instance()->clearCache(ctx);
        return kvon::ModelCore::CacheManager::Instance()->getFeatureAs<kvon::ModelCore::IRoadModel>(ctx, definition);
    };
    ASSERT_TRUE(roadModel());
    // Checked before the road is styled, as this answer changes once it is a component road.
    EXPECT_FALSE(roadModel()->dataExporter()) << "only a component road exports its data";
    ASSERT_TRUE(styleAsComponentRoad());
    auto* gizmo = centrelineGizmo();
    ASSERT_NE(gizmo, nullptr);
    // The same opener shows the menu before and after the mode is switched, so the entry must
    // depend on the database at the time of opening and not on when the gizmo was made.
    const auto open = centrelineMenuOpener(gizmo);
    const QString entry = QStringLiteral("RoadContextMenuEdit_SaveRPSDataToFile");
    EXPECT_FALSE(rcmShownMenu(open).count(entry)) << "not outside Tessaly mode";
    ASSERT_TRUE(model->Db()->SetMetaValue("TessalyMode", L"1"));
    const std::map<QString, RcmAction> shown = rcmShownMenu(open);
    ASSERT_TRUE(shown.count(entry));
    EXPECT_EQ(shown.at(entry).text, QStringLiteral("Save RPS Data to File"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rps.json"));
    QString caption, filter;
    // The chooser opens once the entry is chosen, while the menu is up.
    QTimer::singleShot(0, [&] {
        // Two timers are nested on purpose. The outer one fires in the menu's loop ahead of the
        // timer rcmChoose sets; at that time no dialog exists. The inner one, set from there,
        // comes after the choice and so fires inside the dialog's loop. A single timer would look
        // for the dialog too early.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) {
                    // Title and filter are copied while the dialog is still up, because answering
                    // it closes it.
                    caption = dialog->windowTitle();
                    filter = dialog->nameFilters().join(QLatin1Char(';'));
                    oriv::test::chooseFile(dialog, file);
                }
        });
    });
    ASSERT_TRUE(rcmChoose(open, entry));
    EXPECT_EQ(caption, QStringLiteral("Save RPS Data As"));
    EXPECT_EQ(filter, QStringLiteral("Json File (*.json)"));

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << file.toStdString();
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.startsWith("{\r\n\t\"ParentGuid\"")) << "tab indents, CR LF line ends";
    // If the counts agree, no line feed stands alone. For example, five CR LF ends give 5 and 5,
    // while one bare LF among them would give 5 and 4.
    EXPECT_EQ(text.count("\n"), text.count("\r\n")) << "every line ends in CR LF";
    const Dom data = Dom::FromJson(text.toStdString());
    const auto stored = roadModel();
    ASSERT_TRUE(stored);
    EXPECT_EQ(QString::fromStdString(data["ParentGuid"].asString()).toStdWString(), stored->guid());
    ASSERT_EQ(data["RPSVec"].size(), 1u) << "one piece over the whole road";
    // Parsed back into the type that wrote it, so the checks below also cover the reading side of
    // the format.
    const auto piece = kvon::ModelCore::RPS::RPSFingerprint::fromDom(data["RPSVec"][0]);
    EXPECT_TRUE(piece.isDefaultRPS);
    EXPECT_FALSE(piece.refGuid.empty());
    const auto horizontal = stored->horizontalGeometry();
    ASSERT_TRUE(horizontal);
    // The length is measured in plan, as the span of stations, so the profile's grades do not add
    // to it.
    EXPECT_NEAR(piece.length2D, horizontal->getEndStation() - horizontal->getStartStation(), 1e-9);
    // The two tangents alone would be 150 + 150 = 300 m. With a radius of 100, for instance, the
    // arc replaces 200 m of them by about 157 m and leaves some 257 m, within the bounds tested
    // here.
    EXPECT_LT(piece.length2D, 300.0) << "the arc cuts the corner";
    EXPECT_GT(piece.length2D, 200.0);
    // The box is spanned by the road's two ends, local (0, 0) and (150, 150). The arc stays inside
    // the corner and does not widen it.
    EXPECT_NEAR(piece.bbox2d.min.x, dglevelground::kX, 1e-6);
    EXPECT_NEAR(piece.bbox2d.min.y, dglevelground::kY, 1e-6);
    EXPECT_NEAR(piece.bbox2d.max.x, dglevelground::kX + 150, 1e-6);
    EXPECT_NEAR(piece.bbox2d.max.y, dglevelground::kY + 150, 1e-6);
    ASSERT_GE(piece.clPathInDbCS.point_count(), 250u) << "a point at least every metre";
    const Vec3d first = piece.clPathInDbCS.GetPoint(0);
    EXPECT_NEAR(first.x, dglevelground::kX, 1e-6);
    EXPECT_NEAR(first.y, dglevelground::kY, 1e-6);
    Vec3d start;
    // The height is compared with what the model gives for the start station, so the path must
    // carry elevations from the profile and not from the ground.
    ASSERT_TRUE(stored->centrelinePoint(horizontal->getStartStation(), start));
    EXPECT_NEAR(first.z, start.z, 1e-6) << "on the profile";
    for (const wchar_t* key : {L"Horizontal", L"Vertical", L"Style"})
        EXPECT_EQ(piece.hashes.count(key), 1u) << QString::fromWCharArray(key).toStdString();

    // The piece as the stored road gives it now, and after design changes.
    const auto fingerprint = [](const std::shared_ptr<kvon::ModelCore::IRoadModel>& r) {
        // Exports from the model it is given, not from the database. That lets it show changes
        // made in memory only; a null road or a missing exporter fails the expectation.
        Dom out;
        const auto exporter = r ? r->dataExporter() : nullptr;
        EXPECT_TRUE(exporter && exporter->exportRPSData(out));
        return kvon::ModelCore::RPS::RPSFingerprint::fromDom(out["RPSVec"][0]);
    };
    // A model built anew from storage must give the same reference and the same hashes, or each
    // export would look like a changed road.
    const auto again = fingerprint(roadModel());
    EXPECT_EQ(again.refGuid, piece.refGuid) << "read anew, the road gives the same piece";
    EXPECT_EQ(again.hashes, piece.hashes);

    // Held in a variable because the following edits exist only in this object. Another call of
    // roadModel() would read the stored road and lose them.
    const auto edited = roadModel();
    // The PVI at station 60 goes from 12 to 14 and the plan geometry is left alone, so the
    // vertical hash has to change while the horizontal and style hashes stay.
    edited->constraintManager()->vertical() = kvon::DesignGeom::VProfile({{0, 10, 0}, {60, 14, 10}, {250, 11, 0}});
    const auto raised = fingerprint(edited);
    EXPECT_EQ(raised.refGuid, piece.refGuid);
    EXPECT_NE(raised.hashes.at(L"Vertical"), piece.hashes.at(L"Vertical")) << "a higher PVI";
    EXPECT_EQ(raised.hashes.at(L"Horizontal"), piece.hashes.at(L"Horizontal"));
    EXPECT_EQ(raised.hashes.at(L"Style"), piece.hashes.at(L"Style"));
    // The end moves from y = 150 to y = 120. The result is compared with the hash from the
    // previous stage, so this change of the plan is what sets the two apart.
    ASSERT_EQ(edited->constraintManager()->horizontal().setPoints({Vec2d(0, 0), Vec2d(150, 0), Vec2d(150, 120)}),
              dgk::StatusCode::Ok);
    const auto shortened = fingerprint(edited);
    EXPECT_EQ(shortened.refGuid, piece.refGuid);
    EXPECT_NE(shortened.hashes.at(L"Horizontal"), raised.hashes.at(L"Horizontal")) << "a moved end point";
    EXPECT_NEAR(shortened.bbox2d.max.y, dglevelground::kY + 120, 1e-6);
}

// The convert rules on geometries of their own while the drawn road is the
// active road (a curve needs one): the radius keeps a metre below the
// largest that fits, and spirals shorten until they fit.
TEST_F(RoadContextMenusTest, ConvertingKeepsTheRadiusBelowTheLargestThatFitsAndShortensSpirals)
{
    // The conversion asks for the active road although it works on a geometry that has nothing to
    // do with it, so the road is put into edit first and checked to be active.
    ASSERT_NE(edit(road), nullptr);
    ASSERT_TRUE(context()->activeRoadModel().lock());
    struct Case {
        const char* what;
        double leg; // both tangents of a right-angle corner
        bool spirals;
        bool converted;
        // The radius expected afterwards. It is not looked at for a refused case, which is why
        // that row can leave it at 0.
        double radius;
    };
    // At a right angle the largest radius that fits equals the leg. A leg of 60 gives 60 − 1 = 59,
    // below the default of 100; a leg of 1.5 leaves only 0.5 and is refused; 150 would allow 149,
    // so the default of 100 stands.
    const Case cases[] = {
        {"largest radius 60: 59", 60.0, false, true, 59.0},
        {"largest radius 1.5: 0.5 is refused", 1.5, false, false, 0.0},
        {"room for the default radius", 150.0, false, true, 100.0},
        {"spirals shortened to fit beside the default radius", 120.0, true, true, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new definition for each case, so that no curve from the case before is left on the
        // corner.
        auto def = std::make_shared<kvon::DesignGeometryDef>();
        dgk::HAlignment& h = def->getConstraintManager()->horizontal();
        ASSERT_EQ(h.setPoints({Vec2d(0, 0), Vec2d(c.leg, 0), Vec2d(c.leg, c.leg)}), dgk::StatusCode::Ok);
        // The menu edits the definition it is given in place. `h` refers into the same definition,
        // so it shows the result without anything being stored.
        kvon::ConvertGeometrySubMenu menu(def, nullptr, {});
        kvon::SelectionInfo grip;
        grip.typeString = "grip";
        grip.gripTypeString = "PIGrip";
        grip.elemIds = {"1"};
        // The cursor is put on the corner itself, in keeping with the PI that the grip names.
        grip.mouseLocLCS = Vec3d(c.leg, 0, 0);
        menu.setSelectionInfo(grip.toDom());
        // A precondition of the two calls below: the selection must have been recognised as a PI
        // that can be converted.
        ASSERT_TRUE(menu.canConvertAtGrip());
        const bool converted = c.spirals ? menu.onConvertToSCS() : menu.onConvertToCurve();
        ASSERT_EQ(converted, c.converted);
        if (!c.converted) {
            EXPECT_EQ(h.vertex(1).type, dgk::HPIType::None) << "nothing changed";
            continue;
        }
        EXPECT_NEAR(h.vertex(1).radius, c.radius, 1e-6);
        if (c.spirals) {
            EXPECT_EQ(h.vertex(1).type, dgk::HPIType::SpiralArcSpiral);
            // With a radius of 100, spirals of 50 m would take about 100 + 1 + 25 = 126 m of each
            // tangent, more than the 120 m there is. They have to come out shorter, but not
            // vanish, and equal on both sides.
            EXPECT_LT(h.vertex(1).spiralLength1, 50.0);
            EXPECT_GT(h.vertex(1).spiralLength1, 0.0);
            EXPECT_DOUBLE_EQ(h.vertex(1).spiralLength1, h.vertex(1).spiralLength2);
            // A spiral-curve-spiral asked for again changes nothing.
            const double length = h.vertex(1).spiralLength1;
            // The call still reports success. The length is compared exactly, since repeating the
            // conversion must not shorten the spirals a second time.
            EXPECT_TRUE(menu.onConvertToSCS());
            EXPECT_EQ(h.vertex(1).spiralLength1, length);
        }
    }
}


// Uses real mouse and key events on the graph's widget, so positions are converted between graph
// units, plot pixels and widget pixels throughout. The stored road and the graph's own markers are
// compared after each edit and again after each undo.
TEST_F(RoadContextMenusTest, OnTheProfileGraphADraggedPVIAndATypedCurveLengthAreOneUndoStepEach)
{
    using kvon::GraphFramework::GraphFactory;
    using kvon::GraphFramework::GraphType;
    // Whatever the test's end, the graph goes with it (not at the process's).
    struct GraphGuard {
        // Switches the graph's toggle on before the menu is made; without it the recipe has no
        // entry for showing the graph.
        GraphGuard() { kvon::FeatureToggles::instance().setEnabled("CDG", 6, true); }
        ~GraphGuard()
        {
            // The guard is declared before the menu and the panel, so it is destroyed after them.
            // The graph is hidden first, then the toggle goes back, and the factory lets go of its
            // graphs last, also when an ASSERT leaves the test early.
            if (const auto shown = GraphFactory::Instance().findGraph(GraphType::ProfileView))
                shown->hide();
            kvon::FeatureToggles::instance().clearOverride("CDG", 6);
            GraphFactory::Instance().clearAll();
        }
    } guard;
    auto menu = roadMenu();
    ASSERT_TRUE(menu);
    // Gives the menu the selected road; the click that follows carries only the action id.
    request(*menu, selection("asset"));
    click(*menu, "Show Graph");
    const auto panel = GraphFactory::Instance().getGraph(GraphType::ProfileView);
    ASSERT_TRUE(panel && panel->graphCanvas());
    kvon::GraphCanvas& graph = *panel->graphCanvas();
    QWidget* widget = panel->graphCanvasWidget();
    // The widget gets a fixed size and is shown, and events are processed, before any position is
    // worked out. Until it is laid out, pixels and graph units have no dependable relation.
    widget->window()->resize(900, 800);
    widget->window()->show();
    QApplication::processEvents();
    // Shows stations −20 to 270 and elevations 0 to 20, which takes in the whole road and leaves
    // room around the PVI at (60, 12) for dragging it.
    graph.zoomToBox(QRectF(-20, 0, 290, 20));
    QApplication::processEvents();
    // Goes from graph units to a pixel in the plot area and on to the canvas widget, where the
    // events are sent. toPoint rounds to whole pixels, so the way back does not give quite the
    // same numbers.
    const auto pixel = [&](const QPointF& at) { return graph.plotArea()->mapTo(widget, graph.toPixel(at).toPoint()); };
    const auto mouse = [&](QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        // Delivered at once and without the system's event queue, so the handler has run when this
        // returns.
        QApplication::sendEvent(widget, &event);
    };
    const auto grip = [&graph](int i) {
        // Starts as NaN, which equals nothing. A marker that is not there then fails the
        // comparison, while a start at (0, 0) could be mistaken for a position.
        QPointF at(NAN, NAN);
        graph.markerPosition(QStringLiteral("ProfileView_PVIGrip_%1").arg(i), at);
        return at;
    };
    ASSERT_EQ(grip(1), QPointF(60, 12));

    // A PVI dragged on the graph: one undo step, the stored road moved, the
    // graph showing the road as stored.
    std::size_t steps = doc->checkpoints.size();
    const QPoint from = pixel(QPointF(60, 12)), to = pixel(QPointF(90, 13));
    // The drop point is read back from the rounded pixel. The PVI lands where that pixel is, close
    // to (90, 13) but not on it, and the checks to a millionth need the real value.
    const QPointF target = graph.toGraph(graph.plotArea()->mapFrom(widget, to));
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move on the way makes this a drag in more than one step. Move events name no button of
    // their own and list the left one as held; on release it is the other way round.
    mouse(QEvent::MouseMove, pixel(QPointF(75, 12.5)), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    edittoolsupport::settle(doc, *tool);
    // Two moves and a release still make a single step, so the positions on the way must not be
    // stored.
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    auto pvis = stored()->getConstraintManager()->vertical().pvis();
    ASSERT_EQ(pvis.size(), 3u);
    EXPECT_NEAR(pvis[1].station, target.x(), 1e-6);
    EXPECT_NEAR(pvis[1].elevation, target.y(), 1e-6);
    EXPECT_NEAR(grip(1).x(), target.x(), 1e-6);
    EXPECT_TRUE(panel->getVisible());

    // A curve length typed into its label: one more step.
    auto* labels = [&] {
        // The handler is looked up from the gizmo present now, not from `menu` above, since the
        // stored drag has led to a new gizmo. Each link in the chain may be null, and the result
        // is then null too.
        auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(tool->FindEditGizmo());
        auto* handlerMenu = gizmo && gizmo->uiManager()
                                ? dynamic_cast<kvon::DesignGeometryContextMenuHandlerUi*>(
                                      gizmo->uiManager()->contextMenuHandler().get())
                                : nullptr;
        // This `view` is the profile session and hides the fixture's view of the same name inside
        // the lambda.
        const kvon::ProfileViewSession* view = handlerMenu ? handlerMenu->profileView() : nullptr;
        return view ? dynamic_cast<kvon::DesignGeometry::ProfileViewAnnotationUiHandler*>(
                          view->manager()->handler(kvon::DesignGeometry::HT_ProfileViewAnnotation).get())
                    : nullptr;
    }();
    ASSERT_TRUE(labels) << "the new gizmo's menu shows the graph on";
    // The label's box is in plot area coordinates, so its centre is mapped to the canvas widget
    // before it is clicked. A null box would mean that the label is not drawn.
    const QRectF box = graph.labelRect("ProfileView_CurveLength_1");
    ASSERT_FALSE(box.isNull());
    const QPoint onLabel = graph.plotArea()->mapTo(widget, box.center().toPoint());
    mouse(QEvent::MouseButtonPress, onLabel, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onLabel, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(labels->editor());
    // The editor wraps its line edit in another widget, so the line edit is searched for inside
    // it; keys have to go to the widget that takes text.
    auto* edit = labels->editor()->editor()->getQWidget()->findChild<kvon::uiplatform::qt::QElideLineEdit*>();
    ASSERT_TRUE(edit);
    steps = doc->checkpoints.size();
    // With the old text selected, typing replaces it. Otherwise "16" would be added to the length
    // already shown.
    edit->selectAll();
    QTest::keyClicks(edit, "16");
    // Return is what commits the value; until then nothing is stored and the count stays the same.
    QTest::keyClick(edit, Qt::Key_Return);
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1);
    EXPECT_EQ(stored()->getConstraintManager()->vertical().pvi(1).curveLength, 16.0);
    EXPECT_TRUE(graph.markerText("ProfileView_CurveLength_1").contains("16"));

    // Undo takes the steps back one by one, and the graph follows.
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    // The last edit is undone first: the length goes from 16 back to 10 while the PVI is still
    // where it was dragged. The second undo then takes it back to station 60.
    EXPECT_EQ(stored()->getConstraintManager()->vertical().pvi(1).curveLength, 10.0);
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(stored()->getConstraintManager()->vertical().pvi(1).station, 60.0);
    EXPECT_EQ(grip(1), QPointF(60, 12));
}


// Finds the grip by projecting the PVI to the screen, then right-clicks on it and beside it to
// tell the two menus apart. The removal is chosen from the real menu, not sent as a recipe click.
TEST_F(RoadContextMenusTest, ARightClickOnAProfileGripOpensThatGripsMenuAndItsEditIsOneUndoStep)
{
    // The fixture road's middle PVI. Both values are used for the camera and for the projection,
    // so that the grip is in front of the camera.
    const double pviStation = 60.0, pviElevation = 12.0;
    setCdg(true);
    // From the side of the first tangent the profile's grips show.
    gc->setViewPoint(kvon::ViewPoint({dglevelground::kX + pviStation, dglevelground::kY - 120, pviElevation},
                                     {dglevelground::kX + pviStation, dglevelground::kY, pviElevation}, {0, 0, 1}));
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(tool->FindEditGizmo());
    ASSERT_TRUE(gizmo && gizmo->uiManager());
    edittoolsupport::settle(doc, *tool);
    // The projection starts from the world point with its elevation of 12. screenAt takes only a
    // plan position and would miss the grip in a side view.
    const Vec3d screen = tool->localEdit2Screen_D(
        tool->world2LocalEditCS_D(Vec3d(dglevelground::kX + pviStation, dglevelground::kY, pviElevation)));
    const auto rightClickAt = [&](const QPointF& at) {
        // `at` is copied into the opener because the parameter is gone once this call returns; the
        // gizmo and the view are referred to, as they outlive it.
        return [&, at] {
            QMouseEvent right(QEvent::MouseButtonPress, at, view->mapToGlobal(at.toPoint()), Qt::RightButton,
                              Qt::RightButton, Qt::NoModifier);
            gizmo->ShowContextMenu(&right);
        };
    };
    const QPointF onGrip(screen.x, screen.y);

    const std::map<QString, RcmAction> shown = rcmShownMenu(rightClickAt(onGrip));
    EXPECT_TRUE(shown.count("DesignGeometryContextMenuEdit_RemovePVI")) << "the grip's own entries";
    EXPECT_TRUE(shown.count("DesignGeometryContextMenuEdit_RemoveVerticalCurve")) << "the PVI has a 10 m curve";
    EXPECT_FALSE(shown.count("AddBridge")) << "not the road's menu";
    // The second click is 60 pixels below the first, far enough to be off the grip while the gizmo
    // and the selection stay the same.
    const std::map<QString, RcmAction> away = rcmShownMenu(rightClickAt(onGrip + QPointF(0, 60)));
    EXPECT_TRUE(away.count("AddBridge")) << "off the grips the road's menu stays";
    EXPECT_FALSE(away.count("DesignGeometryContextMenuEdit_RemovePVI"));

    const std::size_t steps = doc->checkpoints.size();
    ASSERT_TRUE(rcmChoose(rightClickAt(onGrip), QStringLiteral("DesignGeometryContextMenuEdit_RemovePVI")));
    edittoolsupport::settle(doc, *tool);
    ASSERT_EQ(doc->checkpoints.size(), steps + 1) << "the grip ended the action";
    // The profile goes from three PVIs to two, start and end, and the undo brings the third back.
    // Its curve goes with it, so no separate step is needed for that.
    EXPECT_EQ(stored()->getConstraintManager()->vertical().pvis().size(), 2u);
    doc->UndoSomething();
    EXPECT_EQ(stored()->getConstraintManager()->vertical().pvis().size(), 3u);
    setCdg(false);
}

} // namespace
