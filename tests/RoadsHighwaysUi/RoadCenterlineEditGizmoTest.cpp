// A design road drawn into a real model, edited in place through the edit
// tool's handler of the road class that the roads plug-in registers when
// the program loads it: which gizmo a road gets, the grip sets each facet
// shows, the status line beside tangent and arc, and grip drags stored as
// one undo step; a profile-view edit with the gizmo up stored once and
// shown by the gizmo.

#include "RoadEditFixture.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/Tools/DrawTools/DesignGeometry/CarpetDrawer.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ConstraintGripShape.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignSpeedGrips.h>
#include <Framework/Tools/DrawTools/DesignGeometryMarkupGizmo.h>
#include <Framework/Tools/DrawTools/PlaygroundSceneGraphicsGizmo.h>
#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgrHolder.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_RoadsApp/RoadFeaturePropertyProvider.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyActionBindingHandlerBaseAbstract.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Studio/RoadProfile/RoadProfilePviSymbols.h>
#include <Studio/RoadProfile/RoadProfileWidget.h>

#include <Oriv_GraphPlot/GraphPlot.h>
#include <Oriv_Visualization/GizmoManager.h>

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace {

using roadeditfixture::Context;
using roadeditfixture::Vec3d;
// Each test gets a fixture of its own, whose road, document, edit tool and context the tests drive
// as a user would: select, settle, ask the tool for its gizmo, then read the result back from the
// database. The CDG toggle and the facets that a test switches on are switched off again at its
// end, so a new test should do the same.
class RoadCenterlineEditGizmoTest : public roadeditfixture::RoadEditFixture {
protected:
    // The road selected afresh under the edit tool and its profile view in
    // a shown dock (the view draws only then); null on a failure.
    kvon::RoadProfileWidget* editWithProfileView(QWidget& dock)
    {
        // The selection is emptied first so that selecting the road is a real change, even when an
        // earlier step left it selected. Each change is settled before the next one.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
        edittoolsupport::settle(doc, *tool);
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
        edittoolsupport::settle(doc, *tool);
        // These checks are EXPECT, not ASSERT, because the fatal form returns without a value and
        // does not compile in a function that returns a pointer. The condition further down does
        // the stopping.
        EXPECT_NE(tool->FindEditGizmo(), nullptr);
        EXPECT_TRUE(context()->activeRoadModel().lock());
        // The dock is the parent and so owns the widget. The returned pointer is valid only as
        // long as the caller's dock.
        auto* profile = new kvon::RoadProfileWidget(&dock);
        dock.show();
        profile->resetWithActiveRoadModel();
        EXPECT_NE(profile->pviSymbols(), nullptr);
        // Callers address PVIs by the indexes 1 and 2, so exactly three are required here. The
        // null tests come first and keep dataSize() from being called on a missing symbol set.
        if (!tool->FindEditGizmo() || !profile->pviSymbols() || profile->pviSymbols()->dataSize() != 3u) {
            ADD_FAILURE() << "the road is not edited with its three PVIs";
            return nullptr;
        }
        return profile;
    }
};

// Walks the choices the road class's handler makes: toggle off, toggle on, a road without a
// definition, another edit mode, and a second creator for the same class.
TEST_F(RoadCenterlineEditGizmoTest, TheToggleChoosesTheRoadGizmoAndAnotherEditModeGetsNone)
{
    for (const bool cdg : {false, true}) {
        SCOPED_TRACE(cdg ? "CDG 0 on: the road edit gizmo" : "CDG 0 off: the centreline gizmo");
        setCdg(cdg);
        kvon::EditGizmoBase* gizmo = edit(road);
        ASSERT_NE(gizmo, nullptr);
        // Both casts are tried on the one gizmo, and the two checks below demand that exactly the
        // right one succeeds. With the toggle off, centreline is set and roadGizmo is null; with
        // it on, the reverse. That is also why the else branch may use roadGizmo without a test.
        auto* centreline = dynamic_cast<kvon::DesignGeometryEditGizmo*>(gizmo);
        auto* roadGizmo = dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(gizmo);
        ASSERT_EQ(centreline != nullptr, !cdg);
        ASSERT_EQ(roadGizmo != nullptr, cdg);
        if (centreline) {
            EXPECT_TRUE(centreline->featurizer());
            EXPECT_TRUE(centreline->hasStatusLine());
        } else {
            EXPECT_TRUE(roadGizmo->uiManager()) << "the core's grips and labels";
        }
        ASSERT_TRUE(context()->activeRoadModel().lock()) << "the edited road is the context's active road";
    }
    setCdg(false);

    // A road row drawn without a definition keeps the outline gizmo.
    kvon::CityObject plain(model->Db(), L"Road");
    kvon::GeometryBuffer line;
    line.SetGeometryType(kvon::GeometryBuffer::GT_LineString);
    line.AddPoint(true, dglevelground::kX, dglevelground::kY + 30, 0);
    line.AddPoint(false, dglevelground::kX + 20, dglevelground::kY + 30, 0);
    plain.setGeometryBuffer(line);
    // The row number serves as the feature ID below, so a negative result must end the test here.
    const int64_t plainRow = plain.insert();
    ASSERT_GE(plainRow, 0);
    kvon::EditGizmoBase* outline = edit(kvon::ClassFeatureID(model->Db()->GetClassID(L"Road"), plainRow));
    ASSERT_NE(outline, nullptr);
    // The toggle is off at this point, so a road with a definition would have got this very class.
    // Its absence shows that the definition, not the class of the row, decides.
    EXPECT_EQ(dynamic_cast<kvon::DesignGeometryEditGizmo*>(outline), nullptr);

    // Editing the road class's zones (of a road that has zones, so none is
    // active as geometry only): no gizmo at all.
    auto editModeOfTheClass = [&](Context::eEditMode mode) {
        // Off the view meanwhile: the tool's own refresh would reset it.
        tool->MarkGizmosDone();
        // The tool has to work off the finished gizmos while it is still on the view; only then is
        // it removed.
        edittoolsupport::settle(doc, *tool);
        ASSERT_TRUE(view->GetToolManager()->RemoveTool(tool.get()));
        context()->deactivateRoadModel(false);
        // The mode is stored for the class of the selected feature, so the road must be selected
        // and the mode made current before the call that ties the two together. Afterwards the
        // selection is emptied, so that the next edit() selects the road anew with the tool back
        // in place.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
        context()->setEditMode(mode);
        context()->setEditModeForSelectedClassToCurrentMode();
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
        view->GetToolManager()->PushTool(tool.get(), false);
    };
    editModeOfTheClass(Context::eEditStyle);
    EXPECT_EQ(edit(road), nullptr);
    // Going back to geometry brings the gizmo back, which shows that the null above came from the
    // mode and not from taking the tool off the view.
    editModeOfTheClass(Context::eEditGeometry);
    EXPECT_NE(editRoad(), nullptr);

    // The first creator registered for the class stays.
    EXPECT_FALSE(kvon::EditToolHandler::RegisterCreator(
        kvon::ClassType_Road, [](kvon::EditTool*) { return std::shared_ptr<kvon::EditToolHandler>(); }));
    // The creator offered above returns a null handler. Had it replaced the first one, the road
    // would get no gizmo here, so this checks the effect and not just the returned false.
    EXPECT_NE(editRoad(), nullptr);
}

// Facets are switched while the gizmo is up, and the same grip set objects are watched throughout.
// A facet therefore has to change their visibility in place.
TEST_F(RoadCenterlineEditGizmoTest, FacetsShowTheAlignmentProfileAndDesignSpeedGrips)
{
    // Off before the gizmo is made, so that the count below is taken from a gizmo that never had
    // design-speed grips.
    context()->setFacet(Context::eFacetDesignSpeed, false);
    kvon::DesignGeometryEditGizmo* gizmo = editRoad();
    ASSERT_NE(gizmo, nullptr);
    // The kind numbers used with setOfKind are 0 for design speed, 1 for the horizontal alignment
    // and 2 for the profile.
    const auto horizontal = setOfKind(*gizmo, 1);
    const auto vertical = setOfKind(*gizmo, 2);
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_EQ(horizontal->getViewVisibility(), kvon::DesignGeometryGrips::PlanViewOnly) << "a road with a profile";
    EXPECT_EQ(vertical->getViewVisibility(), kvon::DesignGeometryGrips::NonPlanViewOnly) << "the profile off the plan";
    EXPECT_GT(vertical->getGripCount(), 0u);
    EXPECT_EQ(gizmo->gripSets().size(), 3u) << "no design-speed grips while facet 2 is off";

    // This is the first time the facet is on for this gizmo, so the design-speed set is added now,
    // without selecting the road again. It raises the number of sets from 3 to 4.
    context()->setFacet(Context::eFacetDesignSpeed, true);
    const auto speeds = setOfKind(*gizmo, 0);
    ASSERT_TRUE(speeds);
    EXPECT_EQ(speeds->getGripCount(), 2u);
    EXPECT_EQ(speeds->getViewVisibility(), kvon::DesignGeometryGrips::Always);
    // The pointer from the first lookup is kept on purpose: off and on again must show up on this
    // object. If a new set were made each time, the count at the end would be 5 instead of 4.
    context()->setFacet(Context::eFacetDesignSpeed, false);
    EXPECT_EQ(speeds->getViewVisibility(), kvon::DesignGeometryGrips::Never);
    context()->setFacet(Context::eFacetDesignSpeed, true);
    EXPECT_EQ(speeds->getViewVisibility(), kvon::DesignGeometryGrips::Always);
    EXPECT_EQ(gizmo->gripSets().size(), 4u) << "shown again, not made again";

    // One facet governs both the alignment and the profile. Switching it back on has to return
    // each set to its own rule, plan view for one and non-plan view for the other, rather than to
    // a common visible state.
    context()->setFacet(Context::eFacetGeometry, false);
    EXPECT_EQ(horizontal->getViewVisibility(), kvon::DesignGeometryGrips::Never);
    EXPECT_EQ(vertical->getViewVisibility(), kvon::DesignGeometryGrips::Never);
    context()->setFacet(Context::eFacetGeometry, true);
    EXPECT_EQ(horizontal->getViewVisibility(), kvon::DesignGeometryGrips::PlanViewOnly);
    EXPECT_EQ(vertical->getViewVisibility(), kvon::DesignGeometryGrips::NonPlanViewOnly);
    context()->setFacet(Context::eFacetDesignSpeed, false);
}

// The profile in the 3-D view marks the element under the pointer, as the
// alignment does.
TEST_F(RoadCenterlineEditGizmoTest, TheProfileMarksTheElementUnderThePointer)
{
    kvon::DesignGeometryEditGizmo* gizmo = editRoad();
    ASSERT_NE(gizmo, nullptr);
    kvon::DesignGeometryMarkupGizmo* profile = gizmo->verticalMarkup();
    ASSERT_NE(profile, nullptr) << "a road with a profile";
    EXPECT_EQ(profile->highlightedElement(), 0u);
    // Elements count from 1 in this signal, and 0 means that none is under the pointer. The
    // sequence 0, 1, 0 checks both that the mark is set and that it is taken away.
    gizmo->mouseOverVerticalElemSignal.emit(true, 1u);
    EXPECT_EQ(profile->highlightedElement(), 1u);
    gizmo->mouseOverVerticalElemSignal.emit(true, 0u);
    EXPECT_EQ(profile->highlightedElement(), 0u);
}

// Stores a lane on either side of the road first, then edits the road, so that the model activated
// by the edit is a component road and the carpet has a grading to stand beside.
TEST_F(RoadCenterlineEditGizmoTest, AComponentRoadShowsItsDesignSpeedCarpetBesideItsGrading)
{
    // The road model of the open model is no component model itself: the
    // carpet stands beside the outermost grading of the components its
    // definition keeps, as a converted road keeps them.
    {
        kvon::Database* db = model->Db();
        // Components are stored under the row of the road's definition, not under the road's own
        // row, so that row is looked up first and used for both loading and saving.
        const int64_t row = kvon::ConstraintUtils::getConstrainedDefIDFromRoadID(db, road).featureID;
        const auto geometry = kvon::DesignGeometryFeaturizerBase::LoadDefinition(db, row);
        ASSERT_TRUE(geometry);
        // This is a reference into the loaded geometry, which must stay alive until the stations
        // have been read.
        const auto& h = geometry->getConstraintManager()->horizontal();
        kvon::Dom assembly = kvon::Dom::Array();
        for (const char* side : {"left", "right"}) {
            kvon::Dom lane = kvon::Dom::Object();
            lane["definition"] = "ComponentDefinition/Lane";
            lane["side"] = side;
            assembly.append(lane);
        }
        kvon::ComponentModel::ComponentRoadModel zoned;
        // The components cover the whole alignment, from its start station to its end station, so
        // no grip can lie at a station without a section.
        ASSERT_TRUE(zoned.initialize(assembly, h.startStation(), h.endStation()));
        ASSERT_TRUE(kvon::ComponentModel::ComponentRoadStore::save(db, row, zoned));
        // Committed before the road is edited, since the edit builds the road model from what is
        // stored.
        ASSERT_TRUE(db->CommitChanges("Add components", 0));
    }
    context()->setFacet(Context::eFacetDesignSpeed, true);
    kvon::DesignGeometryEditGizmo* gizmo = editRoad();
    ASSERT_NE(gizmo, nullptr);
    auto speeds = std::dynamic_pointer_cast<kvon::DesignSpeedGrips>(setOfKind(*gizmo, 0));
    ASSERT_TRUE(speeds);
    // From here on this name hides the fixture's model and means the active road model. The strong
    // pointer also keeps it alive for the raw pointer passed below.
    const auto model = context()->activeRoadModel().lock();
    ASSERT_TRUE(model && model->isComponentRoad());
    // This model has no lane definitions: the sections are the road's own
    // width, the grading at the centreline.
    const double offset = kvon::DesignSpeedGrips::getDesignSpeedGripOffset(model.get());
    // The offset is zero at the centreline and negative beyond it. The sign matters for the
    // distance expected below, where it is subtracted.
    EXPECT_LE(offset, 0.0);
    // Each key's bar stands at the carpet's inner edge, 14 beyond the grading.
    for (unsigned i = 0; i < speeds->getGripCount(); ++i) {
        // The distance is measured in plan from the key's control point on the road to its bar.
        // With an offset of 0 the bar stands 14 away; with an offset of -3.5 it would stand 14 +
        // 3.5 = 17.5 away.
        const auto key = speeds->getGrip(i);
        ASSERT_FALSE(key->shapes().empty());
        kvon::Vec3f bar;
        Vec3d point;
        // A shape without a fixed position returns false here, and bar would then hold nothing
        // worth measuring.
        ASSERT_TRUE(key->shapes().front().first->getFixedPosition(bar)) << "placed beside the road";
        ASSERT_TRUE(key->getControlPoint(point));
        EXPECT_NEAR(std::hypot(bar.x - point.x, bar.y - point.y), 14.0 - offset, 0.1) << "key " << i;
    }
    const auto& ranges = speeds->carpet().ranges();
    ASSERT_EQ(ranges.size(), 2u) << "two design speeds";
    // The bands are drawn by a gizmo that belongs to the grip set, one element for each range,
    // named after the range's first station. That is how the loop below finds them, and why hiding
    // the grips has to hide this gizmo too.
    kvon::Gizmos::PlaygroundSceneGraphicsGizmo* playground = speeds->getPlaygroundGraphicsGizmo();
    ASSERT_NE(playground, nullptr);
    for (const auto& range : ranges)
        EXPECT_TRUE(playground->hasElement(kvon::CarpetDrawer::CarpetName(range.first)))
            << "a band from station " << range.first;
    EXPECT_TRUE(playground->IsShown());
    // The carpet goes and comes with its grips.
    context()->setFacet(Context::eFacetDesignSpeed, false);
    EXPECT_TRUE(speeds->isHidden());
    EXPECT_FALSE(playground->IsShown()) << "no carpet while the design speeds are off";
    context()->setFacet(Context::eFacetDesignSpeed, true);
    EXPECT_FALSE(speeds->isHidden());
    EXPECT_TRUE(playground->IsShown());
    context()->setFacet(Context::eFacetDesignSpeed, false);
}

// Asks for the status line at a point on a tangent, a point on the arc and a point before the road
// begins, and checks the wording piece by piece instead of as one string.
TEST_F(RoadCenterlineEditGizmoTest, TheStatusLineGivesStationOffsetAndTheRadiusOverACurve)
{
    kvon::DesignGeometryEditGizmo* gizmo = editRoad();
    ASSERT_NE(gizmo, nullptr);
    const auto geometry = gizmo->featurizer()->getDesignGeometry();
    const auto& elements = geometry->getConstraintManager()->horizontal().elements();
    ASSERT_EQ(elements.size(), 3u) << "tangent, arc, tangent";
    const kvon::DesignGeom::HCurve& arc = elements[1];
    ASSERT_EQ(arc.getHCurveType(), kvon::DesignGeom::HCurveType::Arc);
    // Half the length gives a point well inside the arc, away from the ends that it shares with
    // the tangents. The result is relative to the geometry's reference point.
    const kvon::Vec2d onArc = arc.pointAt(arc.getLength() / 2);
    // Added to the arc point to get world coordinates. The ground origin is then taken off again
    // in the case table, because local() expects distances from that origin.
    const Vec3d reference = geometry->getReferencePoint();

    // The flag found is the expected return value, and radius says whether the text must name an
    // arc. A point that is not found has no text to check, so its radius flag is not looked at.
    struct Case {
        const char* name;
        Vec3d at;
        bool found;
        bool radius;
    } cases[] = {
        {"beside the first tangent", local(5, 2), true, false},
        {"on the arc", local(onArc.x + reference.x - dglevelground::kX, onArc.y + reference.y - dglevelground::kY),
         true, true},
        {"before the start", local(-10, 0), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker that no status line would produce. If the call returns false, the marker must
        // still be there, so a caller's text survives a point off the road.
        std::string text = "untouched";
        EXPECT_EQ(gizmo->GetStatusLine(c.at, kvon::UOM_Meter, text), c.found);
        if (!c.found) {
            EXPECT_EQ(text, "untouched");
            continue;
        }
        // Searching backwards from position 0 can match only at the very beginning, so this is a
        // test for a prefix.
        EXPECT_EQ(text.rfind("Station: ", 0), 0u) << text;
        EXPECT_NE(text.find(" Offset: "), std::string::npos) << text;
        const std::string tail = " (arc)";
        // The length is compared first because the subtraction is unsigned and would wrap round
        // for a text shorter than the tail. For a text of 40 characters the last 6 are compared,
        // starting at 34.
        const bool endsInArc = text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        // Compared with the flag in both directions: an arc must have the ending and the radius,
        // and a tangent must have neither.
        EXPECT_EQ(endsInArc, c.radius) << text;
        EXPECT_EQ(text.find(" Radius: ") != std::string::npos, c.radius) << text;
    }
}

TEST_F(RoadCenterlineEditGizmoTest, ASelectedRoadShowsItsGripsAndAPIDragIsOneUndoStepOnTheStoredRoad)
{
    // As the user does it: the road selected, the edit tool asks the road
    // class's handler, the PI dragged with the mouse.
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
    ASSERT_NE(gizmo, nullptr);
    ASSERT_TRUE(gizmo->hasStatusLine()) << "the road's own gizmo";
    ASSERT_TRUE(setOfKind(*gizmo, 1) && setOfKind(*gizmo, 2));
    // The stored position and the number of undo steps are both taken before the drag, since the
    // checks afterwards are about the difference.
    const Vec3d before = storedPI();
    const std::size_t stepsBefore = doc->checkpoints.size();
    ASSERT_TRUE(dragPI(*gizmo));

    // Exactly one more: a step for each mouse move would fail here as surely as no step at all. It
    // is fatal because the next line reads the last step.
    ASSERT_EQ(doc->checkpoints.size(), stepsBefore + 1);
    EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit horizontal geometry"));
    EXPECT_GT(storedPI().x - before.x, 1.0) << "the PI moved east in the stored definition";
}

// Covers what the road adds to the core's gizmo: its own property provider, the shared holder that
// answers for the edited alignment, grip sets that follow the facets, and the superelevation
// switch kept in the checkbox store.
TEST_F(RoadCenterlineEditGizmoTest, TheRoadEditGizmoAddsTheRoadsGripSetsByFacetAndStoresTheSuperelevationSwitch)
{
    setCdg(true);
    context()->setFacet(Context::eFacetDesignSpeed, false);
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(tool->FindEditGizmo());
    ASSERT_NE(gizmo, nullptr) << "the edit tool asked the road class's handler";
    ASSERT_TRUE(gizmo->uiManager());
    // The manager's provider is the road's, for its definition row; the
    // shared holder answers with the edited alignment.
    const auto provider = std::dynamic_pointer_cast<kvon::DesignGeometry::RoadFeaturePropertyProvider>(
        gizmo->uiManager()->getPropertyprovider());
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->definition().classID, kvon::ConstrainedDefinition::DbClassID(model->Db()));
    EXPECT_GE(provider->definition().featureID, 0);
    EXPECT_TRUE(provider->changingValuesEnabled());
    EXPECT_EQ(provider->clueTypes(), std::vector<int>{kvon::DesignGeometry::HT_Clue});
    // The holder is a single shared object, so comparing its manager with this gizmo's proves that
    // it speaks for the road being edited now and not for an earlier one.
    const auto& holder = kvon::FeaturePropertyUiHandlerMgrHolder::Instance();
    EXPECT_EQ(holder.getUIManager(), gizmo->uiManager());
    EXPECT_GT(holder.GetAlignmentLength(), 250.0) << "two 150 m tangents round a curve";
    // The start, the one PI between the tangents and the end all count as vertices.
    EXPECT_EQ(holder.GetAllPIVertices().size(), 3u);
    std::string text = domText(*gizmo);
    EXPECT_NE(text.find("VerticalGrips"), std::string::npos) << text;
    EXPECT_EQ(text.find("DesignSpeedGrips"), std::string::npos) << "facet 2 is off";
    context()->setFacet(Context::eFacetDesignSpeed, true);
    // The text is a snapshot of the gizmo's DOM, so it has to be taken again after the facet
    // changes.
    text = domText(*gizmo);
    EXPECT_NE(text.find("DesignSpeedGrips"), std::string::npos) << text;

    auto& store = kvon::FeaturePropertySystemCheckboxStateSerializer::Instance();
    context()->setFacet(Context::eFacetSuperelevation, false);
    // The second argument is the answer for a state that was never stored. It is the opposite of
    // the expected value both here and below, so a missing entry fails the test instead of passing
    // by luck.
    EXPECT_FALSE(store.getCheckboxState("ShowSuperElevations", true));
    EXPECT_EQ(store.getCheckboxLevels("ShowSuperElevations")[0].asString(), "SuperElevationsLevel");
    context()->setFacet(Context::eFacetSuperelevation, true);
    EXPECT_TRUE(store.getCheckboxState("ShowSuperElevations", false));

    // A right press is the edit tool's menu, not a grip's.
    kvon::MouseEvent right;
    // Both fields are set, as in a real press: the button that caused the event and the buttons
    // now held. The false result leaves the press to the tool.
    right.button = Qt::RightButton;
    right.buttons = Qt::RightButton;
    EXPECT_FALSE(gizmo->OnMouseButtonDown(right));
    context()->setFacet(Context::eFacetDesignSpeed, false);
    context()->setFacet(Context::eFacetSuperelevation, false);
    setCdg(false);
}

// A horizontal edit in the road edit gizmo: the road model the panels and
// the profile view read follows the PI while it is dragged (and the road is
// announced as modified), the release stores one undo step, Undo takes it
// back, and Escape in mid-drag leaves the stored road and its model as they
// were. A radius typed into a curve's label is stored as one step too.
TEST_F(RoadCenterlineEditGizmoTest, AHorizontalEditInTheRoadEditGizmoMovesTheRoadModelAndIsOneUndoStep)
{
    setCdg(true);
    doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
    edittoolsupport::settle(doc, *tool);
    auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(tool->FindEditGizmo());
    ASSERT_NE(gizmo, nullptr);
    ASSERT_TRUE(gizmo->uiManager());
    // Counted by the slot connected below, which holds a reference to this variable. The slot is
    // therefore disconnected before the test ends.
    int modified = 0;
    signals::connection heard = context()->DesignRoadModified.connect([&](const kvon::ClassFeatureID& id) {
        if (id == road)
            ++modified;
    });
    // Reads the PI from the road model in memory, whereas storedPI() reads the stored definition.
    // The two must differ during a drag and agree after a store, an undo or an Escape. If there is
    // no geometry, the check fails and the point comes back as constructed.
    const auto modelPI = [&] {
        Vec3d pi;
        const auto model = context()->activeRoadModel().lock();
        const auto geometry = model ? model->getDesignGeometry() : nullptr;
        EXPECT_TRUE(geometry);
        if (geometry)
            geometry->getControlPoint(kvon::CONTROL_POINT_ID(1, 3, true, 0.0), pi);
        return pi;
    };
    // The PI grip where the core publishes it, in the edit frame.
    const auto piOnScreen = [&](kvon::DesignGeometryEditGizmoBase& shown) {
        // Looks through the published properties for the PI's grip and turns its point into
        // pixels. It has to be called again for each drag, because the grip may have moved and the
        // gizmo may be another object.
        for (const auto& p : shown.uiManager()->getPropertyprovider()->getFeatureProperties())
            if (p.name == "PIGrip_1") {
                const kvon::Dom& at = p.value["Point"];
                const Vec3d s = tool->localEdit2Screen_D(Vec3d(at[0].asDouble(), at[1].asDouble(), at[2].asDouble()));
                return QPointF(s.x, s.y);
            }
        ADD_FAILURE() << "no PI grip published";
        return QPointF();
    };
    const Vec3d stored = storedPI();
    const std::size_t stepsBefore = doc->checkpoints.size();
    QPointF from = piOnScreen(*gizmo);
    // The pointer is moved onto the grip before the press, so that the grip is already under the
    // mouse when the button goes down.
    mouse(QEvent::MouseMove, from);
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPointF(10, 0));
    mouse(QEvent::MouseMove, from + QPointF(20, 0));
    // Checked with the button still down. Here the model has moved by more than 1 while the stored
    // PI has not moved at all, which separates the preview from the store.
    EXPECT_GT(modelPI().x - stored.x, 1.0) << "the road model follows the drag before it is stored";
    EXPECT_NEAR(storedPI().x, stored.x, 1e-9) << "nothing stored yet";
    EXPECT_GT(modified, 0) << "the road is announced as modified";
    mouse(QEvent::MouseButtonRelease, from + QPointF(20, 0));
    edittoolsupport::settle(doc, *tool);
    // The two moves and the release together make one step.
    ASSERT_EQ(doc->checkpoints.size(), stepsBefore + 1);
    const double movedX = storedPI().x;
    EXPECT_GT(movedX - stored.x, 1.0) << "the PI moved east in the stored definition";
    doc->UndoSomething();
    edittoolsupport::settle(doc, *tool);
    EXPECT_NEAR(storedPI().x, stored.x, 1e-9) << "Undo takes the drag back";

    // Escape in mid-drag: the drag is taken back from the road model.
    gizmo = dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(tool->FindEditGizmo());
    // The gizmo is asked for again after the undo instead of using the earlier pointer, as the
    // tool may have replaced it while settling.
    ASSERT_NE(gizmo, nullptr);
    ASSERT_TRUE(gizmo->uiManager());
    // A new starting count for the rest of the test. The cancelled drag must leave it as it is,
    // and the typed radius must add one.
    const std::size_t stepsAfterUndo = doc->checkpoints.size();
    from = piOnScreen(*gizmo);
    mouse(QEvent::MouseMove, from);
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPointF(15, 0));
    // The drag has to be under way before Escape is pressed; without this the check that the model
    // is back would pass even if nothing had moved.
    ASSERT_GT(modelPI().x - stored.x, 1.0);
    EXPECT_TRUE(gizmo->KeyTest(Qt::Key_Escape));
    EXPECT_NEAR(modelPI().x, stored.x, 1e-6) << "the road model is the stored road again";
    // The button is still down when Escape is pressed, so a release follows in practice. It must
    // not store the drag that was just given up.
    mouse(QEvent::MouseButtonRelease, from + QPointF(15, 0));
    edittoolsupport::settle(doc, *tool);
    EXPECT_EQ(doc->checkpoints.size(), stepsAfterUndo) << "a cancelled drag stores nothing";
    EXPECT_NEAR(storedPI().x, stored.x, 1e-9);

    // A radius typed into the curve's label, as its editor writes it.
    gizmo = dynamic_cast<kvon::DesignGeometryEditGizmoBase*>(tool->FindEditGizmo());
    ASSERT_NE(gizmo, nullptr);
    const auto provider = gizmo->uiManager()->getPropertyprovider();
    std::shared_ptr<kvon::Platform::Properties::Property> target;
    std::string guid;
    // Finds the radius label among the properties, then the handler among its edit bindings that
    // can name a target. The element's GUID is kept as well, because the typed value has to say
    // which curve it is for.
    for (const auto& p : provider->getFeatureProperties())
        if (p.bindingName == "RadiusAnnotation")
            for (const auto& h : provider->editBindingHandlers(p))
                if (const auto action = std::dynamic_pointer_cast<kvon::DesignGeometry::FeaturePropertyActionBindingHandlerBaseAbstract>(h)) {
                    guid = p.value["Element"].asString();
                    target = action->getTargetProperty(guid, p.bindingName);
                }
    ASSERT_TRUE(target) << "the curve's radius label takes a typed value";
    const int modifiedBefore = modified;
    // The value has the shape that the label's editor writes: the element's ID nested under its
    // own key, with the new radius beside it.
    kvon::Dom typed = kvon::Dom::Object();
    typed["_elemId"]["BaseId"] = guid;
    typed["Radius"] = 40.0;
    target->setValue(typed);
    edittoolsupport::settle(doc, *tool);
    EXPECT_GT(modified, modifiedBefore);
    ASSERT_EQ(doc->checkpoints.size(), stepsAfterUndo + 1);
    // A separate reader loads the road from the database, so the radius is checked as stored and
    // not as held by the gizmo.
    kvon::DesignGeometryFeaturizerBase reader(model->Db());
    ASSERT_TRUE(reader.initializeDesignGeometry(road));
    const auto& h = reader.getDesignGeometry()->getConstraintManager()->horizontal();
    // Three vertices make 1 the index of the middle one, the only vertex with a curve, so this
    // must hold before its values are read.
    ASSERT_EQ(h.vertexCount(), 3u);
    EXPECT_NEAR(h.curveValues(1).radius, 40.0, 1e-6) << "the typed radius is stored";
    // The slot refers to local variables of this test and must not be called after they are gone.
    heard.disconnect();
    setCdg(false);
}

// Runs the same mouse drag with both gizmos, from a side view in which height on the screen stands
// for elevation.
TEST_F(RoadCenterlineEditGizmoTest, APVIDragInASideViewIsOneUndoStepWithEitherGizmo)
{
    const double pviStation = 60.0, pviElevation = 12.0;
    for (const bool cdg : {false, true}) {
        SCOPED_TRACE(cdg ? "road edit gizmo" : "centreline gizmo");
        setCdg(cdg);
        // Looking north at the first tangent from its side: the profile's grips show.
        gc->setViewPoint(kvon::ViewPoint({dglevelground::kX + pviStation, dglevelground::kY - 120, pviElevation},
                                         {dglevelground::kX + pviStation, dglevelground::kY, pviElevation}, {0, 0, 1}));
        // Dropping the road and selecting it again makes the tool choose a gizmo under the new
        // toggle and the new view.
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {});
        edittoolsupport::settle(doc, *tool);
        doc->GetSelectionSet()->combineFeatures(kvon::SelectionSet::Replace, {road});
        edittoolsupport::settle(doc, *tool);
        ASSERT_NE(tool->FindEditGizmo(), nullptr);
        edittoolsupport::settle(doc, *tool);

        // The PVI's world position goes through the local edit system to the screen, the same way
        // the tool places its grips, so the press lands on the grip.
        const Vec3d screen = tool->localEdit2Screen_D(
            tool->world2LocalEditCS_D(Vec3d(dglevelground::kX + pviStation, dglevelground::kY, pviElevation)));
        const QPointF from(screen.x, screen.y);
        const std::size_t stepsBefore = doc->checkpoints.size();
        mouse(QEvent::MouseMove, from);
        mouse(QEvent::MouseButtonPress, from);
        // Screen y grows downwards, so -20 and then -40 lift the PVI.
        mouse(QEvent::MouseMove, from + QPointF(1, -20));
        mouse(QEvent::MouseMove, from + QPointF(1, -40));
        mouse(QEvent::MouseButtonRelease, from + QPointF(1, -40));
        edittoolsupport::settle(doc, *tool);

        ASSERT_EQ(doc->checkpoints.size(), stepsBefore + 1);
        kvon::DesignGeometryFeaturizerBase reader(model->Db());
        ASSERT_TRUE(reader.initializeDesignGeometry(road));
        const auto pvis = reader.getDesignGeometry()->getConstraintManager()->vertical().pvis();
        // Asserted before pvis[1] is read; index 1 is the PVI between the two ends.
        ASSERT_EQ(pvis.size(), 3u);
        EXPECT_GT(pvis[1].elevation, pviElevation + 0.5) << "raised in the stored definition";
        // The undo also puts the PVI back to 12, where the second pass expects to find its grip.
        doc->UndoSomething();
        // The reader keeps what it loaded, so it is initialized again to see the road after the
        // undo.
        ASSERT_TRUE(reader.initializeDesignGeometry(road));
        EXPECT_NEAR(reader.getDesignGeometry()->getConstraintManager()->vertical().pvis()[1].elevation, pviElevation, 1e-9);
    }
    setCdg(false);
}

// The profile view and the road's gizmo edit the same road: a PVI dragged
// in the view is stored once, the gizmo shows it, and a later grip drag in
// the 3-D view keeps it.
TEST_F(RoadCenterlineEditGizmoTest, AProfileViewEditWithTheGizmoUpIsOneStepAndTheGizmoKeepsIt)
{
    // Loads the road afresh at each call, so it never gives an old value. If there is no geometry
    // it returns 0.0, which matches none of the expected elevations 12, 15 and 16.
    const auto storedPviElevation = [&] {
        kvon::DesignGeometryFeaturizerBase reader(model->Db());
        EXPECT_TRUE(reader.initializeDesignGeometry(road));
        const auto geometry = reader.getDesignGeometry();
        return geometry ? geometry->getConstraintManager()->vertical().pvis().at(1).elevation : 0.0;
    };
    for (const bool cdg : {false, true}) {
        SCOPED_TRACE(cdg ? "road edit gizmo" : "centreline gizmo");
        setCdg(cdg);
        // Made anew in each pass and destroyed with its profile view at the end of it, so the
        // second gizmo starts with a fresh view.
        QWidget dock;
        kvon::RoadProfileWidget* shown = editWithProfileView(dock);
        ASSERT_NE(shown, nullptr);
        kvon::RoadProfileWidget& profile = *shown;
        // Counted after the view is up, so that only the edit itself is measured.
        const std::size_t stepsBefore = doc->checkpoints.size();
        // Each pass has its own height; a value left over from the first pass could not satisfy
        // the second.
        const double raised = cdg ? 16.0 : 15.0;
        // The view's handlers are called in the order of a real drag: started, moved, committed.
        // The move names the PVI by index and gives its new place as station and elevation, here
        // PVI 1 at station 60.
        profile.onPviMoveStarted();
        profile.onPvisMoved(profile.pviSymbols(), {{1, QPointF(60, raised)}});
        profile.onPviMoveCommitted();
        QEvent leave(QEvent::Leave);
        // Tells the view that the pointer has left it, before the 3-D view is used. Sending
        // delivers the event at once, so it may live on the stack.
        QCoreApplication::sendEvent(&profile, &leave);
        edittoolsupport::settle(doc, *tool);

        ASSERT_EQ(doc->checkpoints.size(), stepsBefore + 1);
        EXPECT_EQ(doc->checkpoints.back().text, QStringLiteral("Edit vertical geometry"));
        EXPECT_NEAR(storedPviElevation(), raised, 1e-6);
        ASSERT_NE(tool->FindEditGizmo(), nullptr) << "still edited";
        if (!cdg) {
            auto* gizmo = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo());
            ASSERT_NE(gizmo, nullptr);
            EXPECT_NEAR(gizmo->featurizer()->getDesignGeometry()->getConstraintManager()->vertical().pvis()[1].elevation,
                        raised, 1e-6)
                << "the gizmo shows the stored profile";

            // The PI dragged in the 3-D view: the profile stays as the view left it.
            const auto horizontal = setOfKind(*gizmo, 1);
            ASSERT_TRUE(horizontal);
            std::shared_ptr<kvon::ConstraintGripGizmo> pi;
            // The horizontal set holds other grips as well, so the PI's is picked by its type.
            for (unsigned i = 0; i < horizontal->getGripCount(); ++i)
                if (horizontal->getGrip(i)->getGripType() == kvon::DesignGeom::eGripType::PointOfIntersection)
                    pi = horizontal->getGrip(i);
            ASSERT_TRUE(pi);
            Vec3d p;
            ASSERT_TRUE(pi->getControlPoint(p));
            // Aimed half a unit above the grip's own elevation, where the press is to hit it.
            const Vec3d screen = tool->localEdit2Screen_D(Vec3d(p.x, p.y, pi->Elevation() + 0.5));
            const QPointF from(screen.x, screen.y);
            mouse(QEvent::MouseButtonPress, from);
            mouse(QEvent::MouseMove, from + QPointF(10, 0));
            mouse(QEvent::MouseButtonRelease, from + QPointF(10, 0));
            edittoolsupport::settle(doc, *tool);
            // Two steps by now: the profile edit and the PI drag.
            ASSERT_EQ(doc->checkpoints.size(), stepsBefore + 2);
            EXPECT_NEAR(storedPviElevation(), raised, 1e-6) << "the PI drag kept the profile edit";
            // Undo goes backwards, so the PI drag is taken back first. The undo after this block
            // then meets the profile edit in both passes.
            doc->UndoSomething();
            edittoolsupport::settle(doc, *tool);
        }
        doc->UndoSomething();
        edittoolsupport::settle(doc, *tool);
        EXPECT_NEAR(storedPviElevation(), 12.0, 1e-9) << "one undo takes the profile edit back";
    }
    setCdg(false);
}

// A PVI hovered or selected in the profile view is the edit tool's grip of
// that PVI, whichever gizmo edits the road, highlighted red in the 3-D view
// until the pointer leaves it; looking straight down (the grips stack up)
// nothing is highlighted.
TEST_F(RoadCenterlineEditGizmoTest, AProfilePviHighlightsItsGripUnderTheLiveEditTool)
{
    const double pviStation = 60.0, pviElevation = 12.0;
    // The PVI in world coordinates. The first tangent runs east from the ground origin, so a
    // station is simply added to x.
    const Vec3d pvi(dglevelground::kX + pviStation, dglevelground::kY, pviElevation);
    kvon::GizmoManager* gizmos = tool->Brivo()->getGizmoManager();
    ASSERT_NE(gizmos, nullptr);
    for (const bool cdg : {false, true}) {
        SCOPED_TRACE(cdg ? "road edit gizmo" : "centreline gizmo");
        setCdg(cdg);
        // The camera stands 120 to the south at the PVI's own height, so the grips are not stacked
        // as they are from above.
        gc->setViewPoint(kvon::ViewPoint(pvi + Vec3d(0, -120, 0), pvi, {0, 0, 1}));
        QWidget dock;
        kvon::RoadProfileWidget* shown = editWithProfileView(dock);
        ASSERT_NE(shown, nullptr);
        kvon::RoadProfileWidget& profile = *shown;
        profile.pviSymbols()->setHoveredSymbol(1);
        // No real pointer is over the plot. The symbol set is told which symbol is hovered and the
        // plot's signal is then sent by hand.
        Q_EMIT profile.plot()->symbolHovered(profile.pviSymbols());
        ASSERT_EQ(profile.highlightedCanvasObjects().size(), 1u);
        // A copy, because the list it comes from changes with the next hover while this grip is
        // still asked about below.
        const kvon::ObjectInfo grip = profile.highlightedCanvasObjects().front();
        ASSERT_TRUE(kvon::IsGizmo(grip));
        EXPECT_EQ(gizmos->mouseOverHighlighting(grip), kvon::Color(255, 0, 0, 255));
        // It is a grip drawn over that PVI's station, at a height near the
        // PVI's (found by looking up the pixel column there, not guessed).
        bool drawnThere = false;
        // Tries heights from 2 below the PVI to 2 above in steps of 0.05, at most about 80 of
        // them, and stops at the first one where the hit belongs to the highlighted grip.
        for (double dz = -2.0; dz <= 2.0 && !drawnThere; dz += 0.05) {
            const Vec3d screen = tool->localEdit2Screen_D(tool->world2LocalEditCS_D(pvi + Vec3d(0, 0, dz)));
            kvon::ObjectInfo under;
            drawnThere = tool->hitTest(kvon::Vec<2, int>(int(screen.x), int(screen.y)), 2, nullptr, &under)
                         && under.getParentFeature() == grip;
        }
        EXPECT_TRUE(drawnThere);
        // The centreline gizmo's grip is the one on the PVI itself.
        if (auto* centreline = dynamic_cast<kvon::DesignGeometryEditGizmo*>(tool->FindEditGizmo())) {
            const auto vertical = setOfKind(*centreline, 2);
            ASSERT_TRUE(vertical);
            std::shared_ptr<kvon::ConstraintGripGizmo> highlighted;
            // The highlighted object is known only by its ID, so the grip with the same selection
            // ID is looked for in the profile's set.
            for (unsigned i = 0; i < vertical->getGripCount(); ++i)
                if (vertical->getGrip(i)->SelectionID() == grip.featureID())
                    highlighted = vertical->getGrip(i);
            ASSERT_TRUE(highlighted);
            EXPECT_EQ(highlighted->getGripType(), kvon::DesignGeom::eGripType::VerticalPointOfIntersection);
            Vec3d at;
            ASSERT_TRUE(highlighted->getControlPoint(at));
            // The control point is in the local edit system and has to be taken back to world
            // coordinates before it is compared with the PVI.
            const Vec3d world = tool->localEdit2World_D(at);
            EXPECT_NEAR(std::hypot(world.x - pvi.x, world.y - pvi.y), 0.0, 1e-6);
            EXPECT_NEAR(world.z, pvi.z, 1e-6);
        }
        // Each PVI has a grip of its own.
        profile.pviSymbols()->setHoveredSymbol(2);
        Q_EMIT profile.plot()->symbolHovered(profile.pviSymbols());
        ASSERT_EQ(profile.highlightedCanvasObjects().size(), 1u);
        EXPECT_NE(profile.highlightedCanvasObjects().front(), grip);
        // A fully zero colour is what the manager gives for an object that is not highlighted. The
        // first grip must lose its red as soon as the second PVI is hovered.
        EXPECT_EQ(gizmos->mouseOverHighlighting(grip), kvon::Color(0, 0, 0, 0));
        Q_EMIT profile.plot()->symbolUnhovered(profile.pviSymbols());
        EXPECT_TRUE(profile.highlightedCanvasObjects().empty());
        EXPECT_EQ(gizmos->mouseOverHighlighting(grip), kvon::Color(0, 0, 0, 0));

        // A selected PVI stays highlighted; another selection replaces it.
        ASSERT_TRUE(profile.pviSymbols()->selectSymbol(1));
        Q_EMIT profile.plot()->symbolSelectionChanged(profile.pviSymbols());
        EXPECT_EQ(gizmos->mouseOverHighlighting(grip), kvon::Color(255, 0, 0, 255));
        // With false the same call deselects the PVI. The signal carries no detail of the change,
        // so the view has to read the selection again from the symbols.
        ASSERT_TRUE(profile.pviSymbols()->selectSymbol(1, false));
        Q_EMIT profile.plot()->symbolSelectionChanged(profile.pviSymbols());
        EXPECT_TRUE(profile.highlightedCanvasObjects().empty());
        EXPECT_EQ(gizmos->mouseOverHighlighting(grip), kvon::Color(0, 0, 0, 0));

        // From above, nothing.
        gc->setViewPoint(kvon::ViewPoint(pvi + Vec3d(0, 0, 300), pvi, {0, 1, 0}));
        // The tool must have taken in the new camera first; the next check makes sure that it
        // counts as a plan view, on which the empty result below depends.
        edittoolsupport::settle(doc, *tool);
        ASSERT_TRUE(tool->isPlanView());
        Q_EMIT profile.plot()->symbolHovered(profile.pviSymbols());
        EXPECT_TRUE(profile.highlightedCanvasObjects().empty());
        Q_EMIT profile.plot()->symbolUnhovered(profile.pviSymbols());
    }
    setCdg(false);
}

// The road stored by another view or tool: the gizmo reloads it and makes
// the road's own grip sets again with the base's (they lost their grips).
TEST_F(RoadCenterlineEditGizmoTest, ARoadStoredElsewhereKeepsTheProfileAndCrossSectionGrips)
{
    kvon::DesignGeometryEditGizmo* gizmo = editRoad();
    ASSERT_NE(gizmo, nullptr);
    ASSERT_TRUE(gizmo->verticalMarkup());
    // Counts are kept as numbers and not as pointers to the sets, since the reload may make the
    // sets again.
    const std::size_t sets = gizmo->gripSets().size();
    ASSERT_TRUE(setOfKind(*gizmo, 2));
    const unsigned profileGrips = setOfKind(*gizmo, 2)->getGripCount();
    ASSERT_GT(profileGrips, 0u);
    // Nothing is changed in the database: the notice alone, with the profile view as its source
    // and the gizmo's own road as its subject, has to cause the reload.
    context()->fireDesignGeometryCommitted(Context::eSourceProfileView, gizmo->featurizer()->id());
    edittoolsupport::settle(doc, *tool);
    // The gizmo must reload itself and not be replaced, which also keeps the pointer good for the
    // checks below.
    ASSERT_EQ(tool->FindEditGizmo(), gizmo);
    EXPECT_EQ(gizmo->gripSets().size(), sets);
    // Looked up again, because a set held from before the notice could be one that the gizmo no
    // longer uses.
    const auto vertical = setOfKind(*gizmo, 2);
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->getGripCount(), profileGrips);
    EXPECT_EQ(gizmo->verticalMarkup()->designGeometry(), gizmo->featurizer()->getDesignGeometry())
        << "the profile's markup draws the stored road, not the geometry it was made with";
    // The profile element under the pointer is drawn wider.
    gizmo->mouseOverVerticalElemSignal.emit(true, 1u);
    // The hover signal must still reach the markup after the reload.
    EXPECT_EQ(gizmo->verticalMarkup()->highlightedElement(), 1u);
    gizmo->mouseOverVerticalElemSignal.emit(true, 0u);
    EXPECT_EQ(gizmo->verticalMarkup()->highlightedElement(), 0u);
    // Exactly one is wanted: 0 would mean that the cross-section grip was lost in the reload, 2
    // that it was added without dropping the old one.
    std::size_t active = 0;
    for (const auto& set : gizmo->gripSets())
        active += std::dynamic_pointer_cast<kvon::ActiveCrossSectionGrip>(set) ? 1 : 0;
    EXPECT_EQ(active, 1u);
}

} // namespace
