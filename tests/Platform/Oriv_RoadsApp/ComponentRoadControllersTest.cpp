// The component-road controllers on a real model file: each edit is one
// undo step under its tool's text with the expected sections on both sides
// of it, and undoing it brings the stored components back.

#include "ComponentRoadTestSupport.h"

#include <Oriv_RoadsApp/ComponentModel/ComponentRoadDecorationEditToolController.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadDecorationPlaceToolController.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadDecorationSplitToolController.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadEditToolController.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadPlaceToolController.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadReplaceAssemblyToolController.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadSaveAssemblyToolController.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadSplitComponentToolController.h>
#include <Oriv_RoadsApp/ComponentModel/ConvertModel.h>
#include <Oriv_RoadsApp/ComponentModel/ConvertToComponentRoadToolController.h>

#include <Oriv_Data/DiffStat.h>

#include <algorithm>
#include <functional>

namespace componentroadtest {

using ControllersOnAModelFile = ComponentRoadFixture;

// The section an untouched road is expected to have. The components marked < come first, then
// those marked >, each side listed from the centre outward. Positions 0 to 2 are therefore the
// left side and 3 to 5 the right, which is what the indexes passed to componentAt rely on.
const char* const kUrban = "Lane<,Curb & Gutter<,Sidewalk<,Lane>,Curb & Gutter>,Sidewalk>";

// The id of the reference at `index` of the section at `station`.
int64_t componentAt(const cm::ComponentRoadModel& road, double station, size_t index)
{
    // The id changes from model to model, so tests look it up by position. The index is not
    // checked here and must lie within the section.
    return road.sectionAt(station)[index]["id"].asInt();
}

// All cases share one database and one host. Each ends by undoing its own edit, so the next starts
// from the plain road again, and the check on kUrban at the top of the loop confirms it.
TEST_F(ControllersOnAModelFile, EachEditIsOneUndoStepWithItsSectionsAndUndoRestoresThem)
{
    // The sections are pairs of a station and the description expected there. The zone count shows
    // how many stretches the road is cut into, which the descriptions alone cannot tell.
    struct Case {
        const char* undoText;
        std::function<bool(Host&, const cm::ComponentRoadModel&)> edit;
        std::vector<std::pair<double, std::string>> sections; // after the edit
        size_t zones;
    };
    const Case cases[] = {
        {"Add component",
         [](Host& h, const cm::ComponentRoadModel&) {
             cm::ComponentRoadPlaceToolController place(&h, &h, &h);
             place.setDrawStyle(L"ComponentDefinition/Barrier");
             // Seam 3 lies after the three left components, so the barrier lands behind the left
             // sidewalk and gets the left mark.
             place.onSelectComponentSeam(3, 50.0);
             // The range cuts the 100 unit road into 0 to 20, 20 to 60 and 60 to 100. That gives
             // three zones, and the expected sections sample one station in each.
             place.setRange(20.0, 60.0);
             uint64_t inserted = 0;
             return place.onAddComponentBySelectedRange(L"Add component", inserted) && inserted != 0;
         },
         {{10.0, kUrban},
          {40.0, "Lane<,Curb & Gutter<,Sidewalk<,Barrier<,Lane>,Curb & Gutter>,Sidewalk>"},
          {80.0, kUrban}},
         3},
        {"Delete component",
         [](Host& h, const cm::ComponentRoadModel& road) {
             cm::ComponentRoadEditToolController edit(&h, &h, &h);
             // Position 2 is the left sidewalk. The zone still spans the whole road, so the
             // component disappears at both ends and no cut is made.
             edit.onSetSubSelection(componentAt(road, 50.0, 2));
             return edit.onDeleteSelectedComponent(L"Delete component");
         },
         {{0.0, "Lane<,Curb & Gutter<,Lane>,Curb & Gutter>,Sidewalk>"},
          {100.0, "Lane<,Curb & Gutter<,Lane>,Curb & Gutter>,Sidewalk>"}},
         1},
        {"Flip component",
         [](Host& h, const cm::ComponentRoadModel& road) {
             cm::ComponentRoadEditToolController edit(&h, &h, &h);
             // Position 0 is the left lane; a flipped component keeps its place and side and is
             // described with an added ~.
             edit.onSetSubSelection(componentAt(road, 50.0, 0));
             return edit.onFlipSelectedComponent(L"Flip component");
         },
         {{50.0, "Lane<~,Curb & Gutter<,Sidewalk<,Lane>,Curb & Gutter>,Sidewalk>"}},
         1},
        {"Replace component",
         [](Host& h, const cm::ComponentRoadModel& road) {
             cm::ComponentRoadEditToolController edit(&h, &h, &h);
             // Position 5 is the right sidewalk. Selection and style are two separate inputs, and
             // the replacement needs both before it is called.
             edit.onSetSubSelection(componentAt(road, 50.0, 5));
             edit.setDrawStyle(L"ComponentDefinition/Shoulder");
             return edit.onReplaceSelectedComponent(L"Replace component");
         },
         {{50.0, "Lane<,Curb & Gutter<,Sidewalk<,Lane>,Curb & Gutter>,Shoulder>"}},
         1},
        {"Split component",
         [](Host& h, const cm::ComponentRoadModel& road) {
             cm::ComponentRoadSplitComponentToolController split(&h, &h, &h);
             split.onSetSubSelection(componentAt(road, 50.0, 1));
             // A split leaves the same components on either side of station 30, so stations 29 and
             // 31 read alike and only the zone count of 2 shows that the cut was made.
             split.setCurrentLocation(30.0);
             return split.onSplitSelectedComponentAtCurrentLocation(L"Split component");
         },
         {{29.0, kUrban}, {31.0, kUrban}},
         2},
        {"Replace assembly",
         [](Host& h, const cm::ComponentRoadModel&) {
             cm::ComponentRoadReplaceAssemblyToolController replace(&h, &h, &h);
             replace.setDrawStyle(L"Component/Two Lane Rural");
             // The range is given backwards on purpose. It must act like 30 to 70: station 50
             // takes the rural assembly while 20 and 80 keep the old section.
             replace.setRange(70.0, 30.0);
             return replace.onReplaceAssemblyAtStationRange(L"Replace assembly");
         },
         {{20.0, kUrban}, {50.0, "Lane<,Shoulder<,Lane>,Shoulder>"}, {80.0, kUrban}},
         3},
        {"Add Decoration",
         [](Host& h, const cm::ComponentRoadModel&) {
             cm::ComponentRoadDecorationPlaceToolController place(&h, &h, &h);
             place.setDrawStyle(L"Furniture/Bench");
             // The third argument is the offset across the road. A decoration lies beside the
             // components without cutting them, so the section and the single zone stay as they
             // were.
             if (!place.onSelectComponentSeam(0, 25.0, 6.5))
                 return false;
             place.setRange(10.0, 40.0);
             uint64_t placed = 0;
             return place.onAddDecoration(L"Add Decoration", placed) && placed != 0;
         },
         {{50.0, kUrban}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.undoText);
        const cm::ComponentRoadModel before = stored();
        ASSERT_EQ(describe(before.sectionAt(50.0)), kUrban);
        // The host's counter runs on across the cases, so each case compares with the value it
        // started from.
        const int committed = host.updatesCommitted;
        host.signalled.clear();
        ASSERT_TRUE(c.edit(host, before));
        // The tips are not cleared within this loop, so a message from any case would make this
        // fail.
        EXPECT_TRUE(host.tips.empty());
        EXPECT_EQ(host.updatesCommitted, committed + 1) << "the road drawn again once";
        EXPECT_EQ(host.signalled, std::vector<short>{host.roadClass}) << "the road's class, once, after the step";
        EXPECT_FALSE(host.updating);
        EXPECT_EQ(db->UndoMessage(), c.undoText);
        const cm::ComponentRoadModel after = stored();
        for (const auto& [station, section] : c.sections)
            EXPECT_EQ(describe(after.sectionAt(station)), section) << "at " << station;
        EXPECT_EQ(after.zones().size(), c.zones);
        // Only the decoration case may leave a decoration behind; the others must not create one
        // by accident.
        EXPECT_EQ(after.decorations().size(), std::string(c.undoText) == "Add Decoration" ? 1u : 0u);

        kvon::DiffStat diff;
        // Undoing once must restore the whole stored model and bring the fixture's own step, Add
        // road, back to the top. Had the edit been recorded as two steps, its other half would
        // still be there.
        ASSERT_TRUE(db->UndoCommit(diff));
        EXPECT_EQ(stored().toDom(), before.toDom());
        EXPECT_EQ(db->UndoMessage(), "Add road");
    }
}

// A refusal is checked from every side: a false result, no redraw started, exactly one failure tip
// with its text, no new undo step and an unchanged stored model.
TEST_F(ControllersOnAModelFile, ARefusedEditChangesNothingAndSaysWhy)
{
    // The first edit stores the components, so later refusals have a row to keep.
    {
        cm::ComponentRoadSplitComponentToolController split(&host, &host, &host);
        split.initializeFromActiveRoadModel();
        split.onSetSubSelection(componentAt(split.model(), 50.0, 0));
        // This cut sets up the numbers used below. The road now has zones from 0 to 50 and 50 to
        // 100, and two of the refusals depend on the border at 50.
        split.setCurrentLocation(50.0);
        ASSERT_TRUE(split.onSplitSelectedComponentAtCurrentLocation(L"Split component"));
    }
    // Taken after the cut, so a refused edit is compared with the split road and not with the road
    // as first created.
    const kvon::Dom before = stored().toDom();
    const cm::ComponentRoadModel road = stored();

    struct Case {
        const char* what;
        std::function<bool()> edit;
        const wchar_t* tip;
    };
    const Case cases[] = {
        {"a range past the road's end",
         [&] {
             cm::ComponentRoadPlaceToolController place(&host, &host, &host);
             place.setDrawStyle(L"ComponentDefinition/Barrier");
             place.onSelectComponentSeam(0, 80.0);
             // The road ends at 100, so the stretch from 100 to 120 has nothing to hold the
             // barrier.
             place.setRange(80.0, 120.0);
             uint64_t inserted = 0;
             return place.onAddComponentBySelectedRange(L"Add component", inserted);
         },
         L"The station is outside the road."},
        {"a cut that leaves a sliver of a zone",
         [&] {
             cm::ComponentRoadReplaceAssemblyToolController replace(&host, &host, &host);
             replace.setDrawStyle(L"Component/Two Lane Rural");
             // Cutting at 50.001 would leave a piece only 0.001 long between the zone border at 50
             // and the new range.
             replace.setRange(50.001, 70.0);
             return replace.onReplaceAssemblyAtStationRange(L"Replace assembly");
         },
         L"The range is too short: a piece of the road would vanish."},
        {"a split nearer than 2 units to the component's end",
         [&] {
             cm::ComponentRoadSplitComponentToolController split(&host, &host, &host);
             // Station 60 picks the lane of the second zone, which starts at 50. A split at 51.5
             // would leave it 1.5 units on the near side, less than the 2 it must keep.
             split.onSetSubSelection(componentAt(road, 60.0, 0));
             split.setCurrentLocation(51.5);
             return split.onSplitSelectedComponentAtCurrentLocation(L"Split component");
         },
         L"The component cannot be split there: it must keep 2 units on each side."},
        {"a component of another road",
         [&] {
             cm::ComponentRoadEditToolController edit(&host, &host, &host);
             edit.onSetSubSelection(9999);
             return edit.onDeleteSelectedComponent(L"Delete component");
         },
         L"The component is not on this road."},
        {"an assembly style that does not exist",
         [&] {
             cm::ComponentRoadReplaceAssemblyToolController replace(&host, &host, &host);
             replace.setDrawStyle(L"Component/No Such Assembly");
             replace.setRange(10.0, 20.0);
             return replace.onReplaceAssemblyAtStationRange(L"Replace assembly");
         },
         L"Choose an assembly style first."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.tips.clear();
        // Counting started updates rather than committed ones shows that the edit was turned down
        // before any redraw was opened.
        const int started = host.updatesStarted;
        EXPECT_FALSE(c.edit());
        EXPECT_EQ(host.updatesStarted, started) << "nothing to draw again";
        ASSERT_EQ(host.tips.size(), 1u);
        EXPECT_EQ(host.tips[0].first, cm::IView::TipFailure);
        EXPECT_EQ(host.tips[0].second, c.tip);
        // The split case would use the same text for its own step, so for that row it is the model
        // comparison on the next line that shows nothing was recorded.
        EXPECT_EQ(db->UndoMessage(), "Split component") << "no step";
        EXPECT_EQ(stored().toDom(), before);
    }
}

// The edits here are valid, and the failure comes only from closing the undo step. The test runs
// it twice, because putting things back differs for a road without components of its own and one
// that already has them.
TEST_F(ControllersOnAModelFile, AnEditWhoseStepCannotBeClosedPutsTheRowBackAndSaysSo)
{
    const kvon::Dom before = stored().toDom();
    cm::ComponentRoadSplitComponentToolController split(&host, &host, &host);
    // The controller must load the road first, since the next line takes the component's id from
    // the controller's own model.
    split.initializeFromActiveRoadModel();
    split.onSetSubSelection(componentAt(split.model(), 50.0, 0));
    split.setCurrentLocation(50.0);
    // Switched on only after the preparation, so the split itself is the first thing to meet the
    // refusal.
    host.refuseSteps = true;
    host.signalled.clear();
    split.onSplitSelectedComponentAtCurrentLocation(L"Split component");
    EXPECT_EQ(stored().toDom(), before) << "the row as it was";
    EXPECT_EQ(split.model().toDom(), before) << "and the controller's model";
    cm::ComponentRoadModel kept;
    // loadKept returning false tells an absent row from one that holds equal content. Comparing
    // the models alone would not notice a row left behind.
    EXPECT_FALSE(cm::ComponentRoadStore::loadKept(db.get(), host.road, kept))
        << "the road kept no components of its own, and keeps none";
    EXPECT_TRUE(host.signalled.empty());
    ASSERT_EQ(host.tips.size(), 1u);
    EXPECT_EQ(host.tips[0].second, L"The change could not be recorded.");
    EXPECT_EQ(db->UndoMessage(), std::string("Add road")) << "no step";

    // A road that keeps components of its own gets them back.
    host.refuseSteps = false;
    cm::ComponentRoadSplitComponentToolController first(&host, &host, &host);
    first.initializeFromActiveRoadModel();
    first.onSetSubSelection(componentAt(first.model(), 50.0, 0));
    first.setCurrentLocation(50.0);
    // With steps allowed again the same split goes through, which gives the road a stored row for
    // the second half of the test.
    ASSERT_TRUE(first.onSplitSelectedComponentAtCurrentLocation(L"Split component"));
    const kvon::Dom afterFirst = stored().toDom();
    cm::ComponentRoadSplitComponentToolController second(&host, &host, &host);
    second.initializeFromActiveRoadModel();
    // Station 20 lies in the first zone, 0 to 50, so the pieces would be 20 and 30 long. The split
    // breaks no length rule, and the refused step is the only reason for it to fail.
    second.onSetSubSelection(componentAt(second.model(), 20.0, 1));
    second.setCurrentLocation(20.0);
    host.refuseSteps = true;
    second.onSplitSelectedComponentAtCurrentLocation(L"Split component");
    // This time the row must exist and hold the state after the first split, neither removed nor
    // carrying the second cut.
    ASSERT_TRUE(cm::ComponentRoadStore::loadKept(db.get(), host.road, kept));
    EXPECT_EQ(kept.toDom(), afterFirst);
    EXPECT_EQ(db->UndoMessage(), std::string("Split component"));
}

TEST_F(ControllersOnAModelFile, DecorationsAreSplitAndDeletedAndAStationIsSavedAsAnAssembly)
{
    cm::ComponentRoadDecorationPlaceToolController place(&host, &host, &host);
    place.setDrawStyle(L"Furniture/Bench");
    // The track picked across the road; its range narrowed as the grips do.
    ASSERT_TRUE(place.onSelectComponentSeam(0, 25.0, -6.5));
    // Given from 40 down to 10, the range must be stored in ascending order, as the pieces 10 to
    // 25 and 25 to 40 show further down.
    place.setRange(40.0, 10.0);
    uint64_t placed = 0;
    ASSERT_TRUE(place.onAddDecoration(L"Add Decoration", placed));

    cm::ComponentRoadDecorationSplitToolController split(&host, &host, &host);
    split.onSetSubSelection(int64_t(placed));
    split.setCurrentLocation(25.0);
    ASSERT_TRUE(split.onSplitSelectedComponentAtCurrentLocation(L"Split decoration"));
    EXPECT_EQ(db->UndoMessage(), "Split decoration");
    std::vector<std::pair<double, double>> ranges;
    const cm::ComponentRoadModel afterSplit = stored();
    // Both halves keep the style, offset and size of the bench they came from; only the start and
    // end differ.
    for (const cm::RoadDecoration& d : afterSplit.decorations()) {
        ranges.emplace_back(d.start, d.end);
        EXPECT_EQ(d.style, "Furniture/Bench");
        EXPECT_EQ(d.offset, -6.5);
        EXPECT_EQ(d.size, 1.0);
    }
    EXPECT_EQ(ranges, (std::vector<std::pair<double, double>>{{10.0, 25.0}, {25.0, 40.0}}));

    cm::ComponentRoadDecorationEditToolController edit(&host, &host, &host);
    // The pieces are stored in order along the road, so the last one is 25 to 40. After the
    // deletion the remaining piece must be the one that ends at 25.
    edit.onSetSubSelection(stored().decorations().back().id);
    ASSERT_TRUE(edit.onDeleteSelectedDecoration(L"Delete decoration"));
    EXPECT_EQ(db->UndoMessage(), "Delete decoration");
    const cm::ComponentRoadModel afterDelete = stored();
    ASSERT_EQ(afterDelete.decorations().size(), 1u);
    EXPECT_EQ(afterDelete.decorations()[0].end, 25.0);

    // Saving a section adds a style file to the model, one undo step.
    cm::ComponentRoadSaveAssemblyToolController save(&host, &host, &host);
    struct Case {
        std::wstring name;
        int errorType;
    };
    // Blank names give error 1 and names with path or bar characters give 2. The name becomes part
    // of a style id and of a file, so it must not bring separators of its own.
    for (const Case& c : {Case{L"  ", 1}, Case{L"../Evil", 2}, Case{L"a|b", 2}, Case{L"Two Lane Urban", 3}}) {
        // Filled beforehand, so that finding it empty proves a refused name clears the id instead
        // of leaving an old one in place.
        std::wstring id = L"unchanged";
        int errorType = 0;
        EXPECT_FALSE(save.getStyleId(c.name, id, errorType)) << QString::fromStdWString(c.name).toStdString();
        EXPECT_EQ(errorType, c.errorType) << QString::fromStdWString(c.name).toStdString();
        EXPECT_TRUE(id.empty());
    }
    std::wstring id;
    // Starts at -1 because 0 means success; the check on 0 then shows that the call really wrote
    // the value.
    int errorType = -1;
    ASSERT_TRUE(save.getStyleId(L"Main Street", id, errorType));
    EXPECT_EQ(errorType, 0);
    EXPECT_EQ(id, L"Component/Main Street");
    // The offered name is one the library does not hold yet.
    std::wstring offered = L"Main Street";
    save.refreshDefaultName(offered);
    EXPECT_EQ(offered, L"Main Street");
    // An id with a second slash after the Component/ prefix is refused, and so is a station beyond
    // 100. Neither may leave an undo step, so the deletion is still on top afterwards.
    EXPECT_FALSE(save.addToLibrary(L"Component/a/b", 30.0, L"Add component to library"));
    EXPECT_FALSE(save.addToLibrary(id, 130.0, L"Add component to library")) << "past the road's end";
    EXPECT_EQ(db->UndoMessage(), "Delete decoration");
    ASSERT_TRUE(save.addToLibrary(id, 30.0, L"Add component to library"));
    ASSERT_EQ(host.saved.count(id), 1u);
    EXPECT_EQ(describe(host.saved[id]), kUrban);
    // A component on the road has an id of its own, but the saved assembly is a template and must
    // carry 0 instead.
    EXPECT_EQ(host.saved[id][0]["id"].asInt(), 0);
    EXPECT_EQ(db->UndoMessage(), "Add component to library");
    EXPECT_TRUE(kvon::SideFile::IsFile(host.savedStylePath(id)));
    offered = L"Main Street";
    save.refreshDefaultName(offered);
    EXPECT_EQ(offered, L"Main Street 2") << "the library holds the name now";
    // The second name is put straight into the host's library, without a file, so that the search
    // for a free name has to go on to 3.
    host.saved[L"Component/Main Street 2"] = kvon::Dom::Array();
    offered = L"Main Street";
    save.refreshDefaultName(offered);
    EXPECT_EQ(offered, L"Main Street 3");
    // Taken out again because it was never saved through the controller, so no undo step would
    // remove it.
    host.saved.erase(L"Component/Main Street 2");
    kvon::DiffStat diff;
    ASSERT_TRUE(db->UndoCommit(diff));
    EXPECT_FALSE(kvon::SideFile::IsFile(host.savedStylePath(id))) << "undo takes the style back";
    EXPECT_EQ(db->UndoMessage(), "Delete decoration");
}

} // namespace componentroadtest

namespace componentroadtest {

// The width of the preview comes from the matched assembly if its extents are known, otherwise
// from the street style, and otherwise falls back to 4 units on each side.
TEST_F(ControllersOnAModelFile, TheConvertPreviewIsAsWideAsEachStretchWillBe)
{
    // Two street styles; the second has no section of its own until an
    // assembly is matched to it.
    host.streetZones = {{0.0, 40.0, L"Street/Wide"}, {40.0, 100.0, L"Street/Plain"}};
    // Each pair holds the leftmost and rightmost offset. Street/Plain and Component/Unknown are
    // left out on purpose to reach the fallbacks.
    host.extents = {{L"Street/Wide", {-7.5, 6.0}}, {L"Component/Narrow", {-2.0, 3.0}}};
    cm::ConvertToComponentRoadToolController controller(&host, &host, &host);
    const std::shared_ptr<cm::ConvertModel> model = controller.createConvertModel();
    ASSERT_TRUE(model);
    // The band's offsets across the road over a station range (the host's
    // road runs east, offsets to the right are south).
    const auto across = [&](double from, double to) {
        // The limits start inverted, so a stretch without any vertex returns infinities. The last
        // check in the loop uses this to recognise an empty place.
        double low = INFINITY, high = -INFINITY;
        for (const kvon::Vec3f& p : host.lastTriangles)
            if (p.x >= from && p.x <= to) {
                // Offsets grow to the right, which is south and so negative y; the sign is turned
                // to compare with the extents. A vertex at y = 7.5 has the offset -7.5.
                low = std::min(low, double(-p.y));
                high = std::max(high, double(-p.y));
            }
        return std::pair{low, high};
    };
    struct Case {
        const wchar_t* selected;
        const wchar_t* assembly; // matched to it first; null: none
        double from, to;
        std::pair<double, double> offsets;
    };
    // The rows run in order on one convert model, so the two without an assembly come before any
    // matching. The last row replaces the narrow assembly matched to Street/Wide with an unknown
    // one, and the width goes back to that of the street.
    const Case cases[] = {
        {L"Street/Wide", nullptr, 0.0, 40.0, {-7.5, 6.0}},
        {L"Street/Plain", nullptr, 40.0, 100.0, {-4.0, 4.0}},
        {L"Street/Plain", L"Component/Narrow", 40.0, 100.0, {-2.0, 3.0}},
        {L"Street/Wide", L"Component/Narrow", 0.0, 40.0, {-2.0, 3.0}},
        {L"Street/Wide", L"Component/Unknown", 0.0, 40.0, {-7.5, 6.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << QString::fromWCharArray(c.selected).toStdString() << " with "
                                        << (c.assembly ? QString::fromWCharArray(c.assembly).toStdString() : "none"));
        // The style has to be selected first, because the assembly change names no style and
        // applies to the selected one.
        ASSERT_TRUE(model->selectStyle(c.selected));
        if (c.assembly)
            controller.selectedAssemblyStyleChanged(c.assembly);
        // Turning the preview off, emptying the recorded triangles and turning it on again makes
        // sure the band measured below was drawn for this row.
        model->setPreview(false);
        host.lastTriangles.clear();
        model->setPreview(true);
        ASSERT_FALSE(host.lastTriangles.empty());
        // Exact comparison works although the vertices are floats, since all these offsets, such
        // as -7.5 and 6, have exact binary forms.
        EXPECT_EQ(across(c.from, c.to), c.offsets);
        // A station in the other style's stretch: 20 when the selected one starts at 40, and 70
        // when it runs from 0 to 40.
        const double outside = c.from > 0.0 ? 20.0 : 70.0;
        EXPECT_FALSE(std::isfinite(across(outside, outside).first)) << "only the selected style's stretch";
    }
}

// The road's tool configuration recolours the previews it names by key;
// the others keep the tool's own colours.
TEST_F(ControllersOnAModelFile, ThePreviewsTakeTheColoursTheRoadsToolConfigurationNames)
{
    using Place = cm::ComponentRoadPlaceToolController;
    const kvon::Color green(0, 200, 0, 255);
    // Set before the controller is created and initialized, so the configured colour is in place
    // before any preview is drawn. Only the hover key is named, which leaves the selected preview
    // as the counterexample.
    host.configuredColours[Place::HoverPreview] = green;
    Place place(&host, &host, &host);
    place.setDrawStyle(L"ComponentDefinition/Barrier");
    ASSERT_TRUE(place.initializeFromActiveRoadModel());
    place.onFreeMousePosition(50.0, -2.0);
    ASSERT_EQ(host.preview.count(Place::HoverPreview), 1u);
    EXPECT_EQ(host.preview[Place::HoverPreview].colour, green);
    place.onSelectComponentSeam(place.seamAt(50.0, -2.0), 50.0, -2.0);
    ASSERT_EQ(host.preview.count(Place::SelectedPreview), 1u);
    EXPECT_EQ(host.preview[Place::SelectedPreview].colour, kvon::Color::fromPacked(0xE0FF8000u))
        << "not named: the tool's own";
}

// Follows one use of the tool from hovering to inserting. The steps build on each other: the
// picked seam ends the hover, the grips move the range of that pick, and the insert uses the range
// they leave.
TEST_F(ControllersOnAModelFile, ThePlaceToolPreviewsTheSeamAndItsGripsSetTheInsertedRange)
{
    using Place = cm::ComponentRoadPlaceToolController;
    Place place(&host, &host, &host);
    place.setDrawStyle(L"ComponentDefinition/Barrier");
    ASSERT_TRUE(place.initializeFromActiveRoadModel());
    // With three components on each side, seam 3 follows the last left one and seam 6 the last
    // right one. A pointer at -2 or 2 gives these outer seams.
    EXPECT_EQ(place.seamAt(50.0, -2.0), 3u) << "outer edge of the left side";
    EXPECT_EQ(place.seamAt(50.0, 2.0), 6u) << "outer edge of the right side";

    // Hovering draws a band over the zone at the pointer's offset, once per bracket.
    place.onFreeMousePosition(50.0, -2.0);
    ASSERT_EQ(host.preview.count(Place::HoverPreview), 1u);
    EXPECT_TRUE(host.preview[Place::HoverPreview].visible);
    // A depth of 0 means each opened drawing bracket was closed again, and the single redraw shows
    // the hover was drawn in one go.
    EXPECT_EQ(host.depth, 0);
    EXPECT_EQ(host.redraws, 1);
    ASSERT_FALSE(host.lastTriangles.empty());
    // The extreme x values give the length of the band. The road is still one zone, so the band
    // must reach from 0 to 100 although the pointer is at 50.
    float lowest = 1e9f, highest = -1e9f;
    for (const kvon::Vec3f& p : host.lastTriangles) {
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
        EXPECT_NEAR(p.y, 2.0, 0.31) << "left of the centreline";
    }
    EXPECT_FLOAT_EQ(lowest, 0.0f);
    EXPECT_FLOAT_EQ(highest, 100.0f);
    EXPECT_EQ(host.label, std::optional<double>(50.0)) << "the station under the pointer";
    place.onFreeMousePosition(120.0, -2.0);
    EXPECT_FALSE(host.label) << "off the road";
    EXPECT_FALSE(host.preview[Place::HoverPreview].visible);
    // The hover is brought back first, so that the pick below has a visible preview to hide.
    place.onFreeMousePosition(50.0, -2.0);

    // Picking the seam swaps the hover for the selected range and asks for the grips.
    const int setUps = host.gizmoSetUps;
    place.onSelectComponentSeam(place.seamAt(50.0, -2.0), 50.0, -2.0);
    EXPECT_FALSE(host.preview[Place::HoverPreview].visible);
    ASSERT_EQ(host.preview.count(Place::SelectedPreview), 1u);
    EXPECT_GT(host.gizmoSetUps, setUps);
    place.onFreeMousePosition(10.0, 3.0);
    EXPECT_FALSE(host.preview[Place::HoverPreview].visible) << "no hover once a seam is picked";

    // Grip corrections: inside the road, never past the other grip.
    struct Grip {
        int id;
        double wanted;
        double corrected;
        bool allowed;
    };
    const Grip corrections[] = {{Place::StartGrip, -5.0, 0.0, false},
                                {Place::StartGrip, 30.0, 30.0, true},
                                {Place::EndGrip, 150.0, 100.0, false},
                                {Place::EndGrip, 60.0, 60.0, true}};
    for (const Grip& g : corrections) {
        double station = g.wanted;
        EXPECT_EQ(place.getCorrectedStation(g.id, station), g.allowed) << g.id << " " << g.wanted;
        EXPECT_DOUBLE_EQ(station, g.corrected);
    }
    // With the end at 60, a start wanted at 70 would pass it. The call still returns true, but the
    // start stops at the minimum length before 60.
    EXPECT_TRUE(place.lockCorrectedStation(Place::EndGrip, 60.0));
    EXPECT_TRUE(place.lockCorrectedStation(Place::StartGrip, 70.0)) << "moved back before the end";
    double start = 0.0, end = 0.0;
    ASSERT_TRUE(place.getStartEndGripPoint(start, end));
    EXPECT_NEAR(start, 60.0 - cm::ComponentRoadModel::MinimumLength, 1e-9);
    EXPECT_TRUE(place.lockCorrectedStation(Place::StartGrip, 20.0));
    ASSERT_TRUE(place.getStartEndGripPoint(start, end));
    EXPECT_DOUBLE_EQ(start, 20.0);
    EXPECT_DOUBLE_EQ(end, 60.0);
    // The numbers use the range 20 to 60. Moving the end to 70 gives a length of 50, and a length
    // of 10 measured back from the end puts the start at 50.
    EXPECT_DOUBLE_EQ(place.lengthFor(Place::EndGrip, 70.0), 50.0);
    EXPECT_DOUBLE_EQ(place.stationForLength(Place::StartGrip, 10.0), 50.0);
    // The grip can be aligned with the start and the end of the road, in this order, each offered
    // as a message key with its station.
    const auto targets = place.alignTargets(Place::EndGrip);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0], std::make_pair(std::wstring(L"<COMPONENTROAD_RANGEGRIP_STARTOFROAD_MSG>"), 0.0));
    EXPECT_EQ(targets[1], std::make_pair(std::wstring(L"<COMPONENTROAD_RANGEGRIP_ENDOFROAD_MSG>"), 100.0));

    // The insert runs over the grips' range.
    uint64_t inserted = 0;
    // The range from the grips, 20 to 60, is used without a call to setRange, and it again gives
    // three zones with the barrier in the middle one.
    ASSERT_TRUE(place.onAddComponentBySelectedRange(L"Add component", inserted));
    const cm::ComponentRoadModel road = stored();
    EXPECT_EQ(road.zones().size(), 3u);
    EXPECT_EQ(describe(road.sectionAt(10.0)), kUrban);
    EXPECT_EQ(describe(road.sectionAt(40.0)), "Lane<,Curb & Gutter<,Sidewalk<,Barrier<,Lane>,Curb & Gutter>,Sidewalk>");
    EXPECT_EQ(describe(road.sectionAt(80.0)), kUrban);
    // The preview entry is gone altogether, unlike the hover, which was kept and only made
    // invisible.
    EXPECT_EQ(host.preview.count(Place::SelectedPreview), 0u) << "the range preview goes with the insert";
}

} // namespace componentroadtest
