// The slice editor on the hand-worked bridge: a first-span girder given a
// 40 m length and slices. Slices within 0.1 m make a pair at most; new
// slices are stored in the kind their place gives, kept 0.001 m off a
// neighbour and given values between their neighbours'; the four typed
// positions of a slice; a write the model refuses leaves the row as it was;
// a part that is no sliced part, or has no length, refuses everything; a
// tunnel's segment keeps slices too, in its own kinds; the line its grips
// walk is the bridge's or the tunnel's, and a slice dragged along the
// tunnel is kept where it was dropped; each edit gives the bridge a new
// record with the slices stored under it.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/editors/StructureLine.h>
#include <BridgeStructure/editors/StructureSliceCompEditorController.h>
#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>
#include <BridgeStructure/view_models/BridgeRecord.h>
#include <BridgeStructure/view_models/SliceGeometry.h>

#include <Oriv_Data/Database.h>
#include <Oriv_FeatureStore/Connection.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ITunnelModel.h>

#include <QString>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace sliceeditortest {

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Editor = StructureSliceCompEditorController;

namespace {

constexpr int kGirderRelative = 0x10000000, kGirderFromStart = 0, kGirderFromEnd = 16;

mc::BridgeSlice slice(int64_t number, int kind, double offset, double depth = 1.5)
{
    mc::BridgeSlice s;
    s.guid = "slice-" + std::to_string(number);
    s.number = number;
    s.kind = kind;
    s.offset = offset;
    s.parametricValues = {{"Depth", depth}};
    return s;
}

// The first girder, 40 m long by its data, with those slices stored.
ClassFeatureID slicedGirder(const TextbookBridgeModel& m, const std::vector<mc::BridgeSlice>& slices,
                            int designType = 2)
{
    const auto girder = m.current()->girders().front();
    Dom data = girder->definition()["girderData"];
    data = data.isObject() ? data : Dom::Object();
    data["length"] = 40.0;
    data["designType"] = designType;
    if (!girder->setDefinitionValue("girderData", data) || !mc::WriteBridgeSlices(*girder, slices)
        || !girder->getFeatureUpdate()->commit())
        return ClassFeatureID();
    return girder->id();
}

std::vector<mc::BridgeSlice> storedSlices(const TextbookBridgeModel& m, const ClassFeatureID& part)
{
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, part);
    const auto feature = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(
        mc::CacheManager::Instance()->getFeature(m.ctx, part));
    return feature ? mc::ReadBridgeSlices(feature->definition()) : std::vector<mc::BridgeSlice>();
}

std::shared_ptr<IStructureSliceViewOffset> at(const Editor& editor, double offset)
{
    for (const auto& s : editor.slices())
        if (std::abs(s->offset() - offset) < 1e-9)
            return s;
    return nullptr;
}

struct RecordingView : IStructureSlicesCompEditorView {
    void setProposalValidator(std::shared_ptr<IStructureProposalValidator> v) override { proposal = v; }
    void setSliceParameterValidator(std::shared_ptr<IStructureParameterValidator> v) override { range = v; }
    void setStructureName(const std::wstring&) override {}
    void setComponentName(const std::wstring& name) override { component = name; }
    void setSlices(const SliceOffsets& slices, const SliceOffsetBases&) override { shown = slices.size(), ++lists; }
    void sliceChanged(const std::shared_ptr<IStructureSliceViewOffset>&) override { ++changes; }
    void setDeckThickness(double) override {}
    void setStartSlice(std::shared_ptr<IStructureSliceViewOffset>) override {}
    void setEndSlice(std::shared_ptr<IStructureSliceViewOffset>) override {}
    void setLength(double l) override { length = l; }
    void setEndLateralOffset(double) override {}
    void setStartLateralOffset(double) override {}

    std::shared_ptr<IStructureProposalValidator> proposal;
    std::shared_ptr<IStructureParameterValidator> range;
    std::wstring component;
    size_t shown = 0;
    int lists = 0, changes = 0;
    double length = 0.0;
};

} // namespace

TEST(StructureSliceCompEditor, SlicesWithinATenthOfAMetreMakeAPairAtMost)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID three = slicedGirder(m, {slice(1, kGirderFromStart, 10.0), slice(2, kGirderFromStart, 10.05),
                                                  slice(3, kGirderFromStart, 10.08)});
    ASSERT_TRUE(three.isValid());
    {
        Editor editor(m.ctx, three);
        RecordingView view;
        editor.initialize(&view);
        EXPECT_EQ(view.component, L"Girder");
        EXPECT_DOUBLE_EQ(view.length, 40.0);
        EXPECT_EQ(view.shown, 3u);
        for (const double offset : {10.0, 10.05, 10.08})
            EXPECT_FALSE(editor.validateOffset(offset, GirderSliceOffset, at(editor, offset).get(), false)) << offset;
        EXPECT_FALSE(view.proposal->isComplete());
        EXPECT_EQ(view.proposal->commit(), ClassFeatureID(-1, -1)) << "nothing is written";
    }
    const ClassFeatureID pair = slicedGirder(m, {slice(1, kGirderFromStart, 10.0), slice(2, kGirderFromStart, 10.05)});
    Editor editor(m.ctx, pair);
    EXPECT_TRUE(editor.isComplete());
    EXPECT_EQ(editor.sliceOffsetType(at(editor, 10.0).get()), FirstOfPair);
    EXPECT_EQ(editor.sliceOffsetType(at(editor, 10.05).get()), SecondOfPair);
    // A third slice there is refused by the pair; further on it stands alone.
    const auto third = editor.addNewSliceAt(10.02, nullptr, false);
    ASSERT_TRUE(third);
    EXPECT_FALSE(editor.isComplete());
    editor.updateSliceOffset(20.0, third);
    EXPECT_TRUE(third->isValid());
    EXPECT_EQ(editor.sliceOffsetType(third.get()), Standalone);
}

TEST(StructureSliceCompEditor, NewSlicesAreStoredInTheKindTheirPlaceGivesInOneWrite)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID girder = slicedGirder(m, {slice(1, kGirderFromStart, 5.0)});
    ASSERT_TRUE(girder.isValid());
    Editor editor(m.ctx, girder);
    RecordingView view;
    editor.initialize(&view);
    const struct {
        double offset;
        bool percent;
        int kind;
        double value;
    } added[] = {{20.0, false, kGirderFromStart, 20.0}, {30.0, false, kGirderFromEnd, 10.0}, {10.0, true, kGirderRelative, 25.0}};
    for (const auto& c : added)
        ASSERT_TRUE(editor.addNewSliceAt(c.offset, nullptr, c.percent)) << c.offset;
    EXPECT_EQ(view.lists, 4) << "shown at set-up and after each add";
    ASSERT_EQ(editor.commit(), girder);
    const std::vector<mc::BridgeSlice> stored = storedSlices(m, girder);
    ASSERT_EQ(stored.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(added[i].offset);
        EXPECT_EQ(stored[i + 1].kind, added[i].kind);
        EXPECT_NEAR(stored[i + 1].offset, added[i].value, 1e-9);
        EXPECT_EQ(editor.slices()[i + 1]->sliceId(), ClassFeatureID(girder.classID, stored[i + 1].number));
    }
    EXPECT_EQ(stored[0].offset, 5.0) << "the saved slice as it was";

    // A new slice 0.0005 m past a saved one lands 0.001 m past it.
    Editor next(m.ctx, girder);
    ASSERT_TRUE(next.addNewSliceAt(5.0005, nullptr, false));
    ASSERT_EQ(next.commit(), girder);
    EXPECT_NEAR(storedSlices(m, girder).back().offset, 5.001, 1e-9);

    // Removed: gone from the row, the others kept.
    Editor remover(m.ctx, girder);
    const auto five = at(remover, 5.0);
    ASSERT_TRUE(remover.removeSlice(five));
    EXPECT_FALSE(remover.removeSlice(five));
    ASSERT_EQ(remover.commit(), girder);
    const std::vector<mc::BridgeSlice> left = storedSlices(m, girder);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.front().number, stored[1].number);
}

TEST(StructureSliceCompEditor, ANewSliceTakesTheValuesBetweenItsNeighbours)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID girder =
        slicedGirder(m, {slice(1, kGirderFromStart, 10.0, 1.60), slice(2, kGirderFromStart, 20.0, 2.00)});
    Editor editor(m.ctx, girder);
    const auto added = editor.addNewSliceAt(15.0, nullptr, false);
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->interpolatesDimensions());
    EXPECT_EQ(added->sourceSliceId().featureID, 1) << "the closest slice, the first on a tie";
    ASSERT_EQ(editor.commit(), girder);
    const std::vector<mc::BridgeSlice> stored = storedSlices(m, girder);
    ASSERT_EQ(stored.size(), 3u);
    // 0.5 x 1.60 + 0.5 x 2.00
    EXPECT_NEAR(stored.back().parametricValues.at("Depth"), 1.80, 1e-9);

    // With a source its values are copied.
    Editor copier(m.ctx, girder);
    ASSERT_TRUE(copier.addNewSliceAt(30.0, at(copier, 20.0), false));
    ASSERT_EQ(copier.commit(), girder);
    EXPECT_NEAR(storedSlices(m, girder).back().parametricValues.at("Depth"), 2.00, 1e-9);
}

TEST(StructureSliceCompEditor, TheFourTypedPositionsOfASlice)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID girder = slicedGirder(
        m, {slice(1, kGirderFromStart, 0.0), slice(2, kGirderFromStart, 12.0), slice(3, kGirderFromEnd, 0.0)});
    std::shared_ptr<IStructureParameterValidator> end, next, previous;
    {
        Editor editor(m.ctx, girder);
        const auto twelve = at(editor, 12.0);
        ASSERT_TRUE(twelve);
        end = editor.getNewEndOffsetValidator(twelve);
        next = editor.getNewNextOffsetValidator(twelve);
        previous = editor.getNewPrevOffsetValidator(twelve);
        EXPECT_TRUE(end->validate(28.0));
        EXPECT_FALSE(end->validate(41.0));
        EXPECT_DOUBLE_EQ(end->maximum(), 40.0);
        EXPECT_DOUBLE_EQ(next->maximum(), 0.0);
        EXPECT_TRUE(next->validate(5.0)) << "35 m from the start";
        EXPECT_DOUBLE_EQ(previous->maximum(), 28.0);
        EXPECT_TRUE(previous->validate(5.0));
        EXPECT_FALSE(previous->validate(-1.0));
        EXPECT_DOUBLE_EQ(editor.getNextOffset(twelve, false), 28.0);
        EXPECT_DOUBLE_EQ(editor.getPrevOffset(twelve, false), 12.0);
    }
    // The editor gone, what it handed out refuses.
    for (const auto& validator : {end, next, previous}) {
        EXPECT_FALSE(validator->validate(5.0));
        EXPECT_EQ(validator->maximum(), 0.0);
    }
}

TEST(StructureSliceCompEditor, AWriteTheModelRefusesLeavesTheRowAsItWas)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID girder = slicedGirder(m, {slice(1, kGirderFromStart, 5.0)});
    const std::string table = QString::fromStdWString(m.db->GetDBClassName(girder.classID)).toStdString();
    const fdo::Database& file = m.db->WriterConnection();
    const auto row = [&] {
        std::string text;
        file.Query("SELECT Definition FROM \"" + table + "\" WHERE rowid = ?", {fdo::Value(girder.featureID)},
                   [&text](fdo::Statement& st) { text = QString::fromStdWString(st.text(0)).toStdString(); });
        return text;
    };
    const std::string before = row();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(file.Exec("CREATE TEMP TRIGGER slice_refuse BEFORE UPDATE ON \"" + table
                          + "\" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Editor editor(m.ctx, girder);
    const auto added = editor.addNewSliceAt(20.0, nullptr, false);
    ASSERT_TRUE(added);
    EXPECT_EQ(editor.commit(), ClassFeatureID(-1, -1));
    EXPECT_EQ(added->sliceId(), ClassFeatureID(-1, -1)) << "no id for a slice never stored";
    EXPECT_EQ(row(), before);
    ASSERT_TRUE(file.Exec("DROP TRIGGER slice_refuse"));
    EXPECT_EQ(storedSlices(m, girder).size(), 1u) << "the cache reads the row again";
}

TEST(StructureSliceCompEditor, APartWithoutSlicesOrLengthRefusesEverything)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    // A pier is no sliced part; a steel plate girder has no length to measure along.
    const ClassFeatureID steel = slicedGirder(m, {slice(1, kGirderFromStart, 5.0)}, int(mc::BridgeModel::SC_BEAM));
    for (const ClassFeatureID& part : {m.current()->piers().front()->id(), steel}) {
        Editor editor(m.ctx, part);
        RecordingView view;
        editor.initialize(&view);
        EXPECT_FALSE(editor.addNewSliceAt(20.0, nullptr, false));
        EXPECT_EQ(editor.commit(), ClassFeatureID(-1, -1));
        EXPECT_TRUE(editor.slices().empty());
    }
    // Nor a place outside the part, or no number.
    const ClassFeatureID girder = slicedGirder(m, {}, 2);
    Editor editor(m.ctx, girder);
    for (const double offset : {-0.01, 40.01, double(NAN), double(INFINITY)})
        EXPECT_FALSE(editor.addNewSliceAt(offset, nullptr, false)) << offset;
    EXPECT_TRUE(editor.addNewSliceAt(40.0, nullptr, false));
}

TEST(StructureSliceCompEditor, ATunnelSegmentKeepsItsSlicesInItsOwnKinds)
{
    TextbookBridgeModel m;
    const auto tunnel = m.addTunnel();
    ASSERT_TRUE(tunnel);
    ASSERT_EQ(tunnel->segments().size(), 1u);
    const ClassFeatureID segment = tunnel->segments().front()->id();
    const auto stored = [&] {
        mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, segment);
        const auto part = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m.ctx, segment);
        return part ? mc::ReadBridgeSlices(part->definition()) : std::vector<mc::BridgeSlice>();
    };

    Editor editor(m.ctx, segment);
    RecordingView view;
    editor.initialize(&view);
    ASSERT_TRUE(editor.isSetUp());
    EXPECT_EQ(view.component, L"Segment");
    EXPECT_DOUBLE_EQ(view.length, 40.0);
    EXPECT_EQ(view.range->parameterType(), TunnelSegmentSliceOffset);
    EXPECT_EQ(editor.structureType(), mc::FeatureType_Tunnel);
    const struct {
        double offset;
        bool percent;
        int kind;
        double value;
    } added[] = {{10.0, false, 256, 10.0}, {30.0, false, 257, 10.0}, {5.0, true, 0x10000010, 12.5}};
    for (const auto& c : added)
        ASSERT_TRUE(editor.addNewSliceAt(c.offset, nullptr, c.percent)) << c.offset;
    EXPECT_FALSE(editor.addNewSliceAt(40.01, nullptr, false)) << "beyond the segment";
    // A point of the road inside the tunnel, 25 m in.
    Vec3d point;
    ASSERT_TRUE(m.longRoad->centrelinePoint(35.0, point));
    const auto clicked = editor.addNewSliceAt(point, nullptr, false);
    ASSERT_TRUE(clicked);
    EXPECT_NEAR(clicked->offset(), 25.0, 1e-6);
    EXPECT_NEAR(clicked->station(), 35.0, 1e-6);
    ASSERT_EQ(editor.commit(), segment);
    std::set<short> classes;
    ASSERT_TRUE(editor.getAffectedClassIds(classes));
    EXPECT_TRUE(classes.count(short(tunnel->id().classID)) && classes.count(short(segment.classID)));

    const std::vector<mc::BridgeSlice> kept = stored();
    ASSERT_EQ(kept.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(added[i].offset);
        EXPECT_EQ(kept[i].kind, added[i].kind);
        EXPECT_NEAR(kept[i].offset, added[i].value, 1e-9);
    }
    // Read again, each at its place; the stations stay the tunnel's.
    Editor again(m.ctx, segment);
    ASSERT_EQ(again.slices().size(), 4u);
    for (const double offset : {10.0, 30.0, 5.0, 25.0})
        EXPECT_TRUE(at(again, offset)) << offset;
    EXPECT_DOUBLE_EQ(at(again, 10.0)->station(), 20.0);
    const auto part = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m.ctx, segment);
    ASSERT_TRUE(part);
    EXPECT_DOUBLE_EQ(part->startStation(), 10.0);
    EXPECT_DOUBLE_EQ(part->endStation(), 50.0);
    EXPECT_FALSE(part->setDefinitionValue("startStation", Dom(0.0)));
}

TEST(StructureSliceCompEditor, ASlicesGripWalksTheLineOfItsBridgeOrTunnel)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.current());
    const auto tunnel = m.addTunnel();
    ASSERT_TRUE(tunnel);
    ASSERT_EQ(tunnel->segments().size(), 1u);
    const auto segment = tunnel->segments().front();

    const struct {
        const char* name;
        std::shared_ptr<mc::IFeature> structure;
        double start, length;
    } lines[] = {{"bridge", m.current(), m.current()->startStation(), m.current()->length()},
                 {"tunnel", tunnel, 10.0, 40.0}};
    // The straight road's unit direction in plan.
    Vec3d first, last;
    ASSERT_TRUE(m.longRoad->centrelinePoint(0.0, first) && m.longRoad->centrelinePoint(TextbookBridgeModel::Length, last));
    const Vec3d ahead = Vec3d(last.x - first.x, last.y - first.y, 0.0).normalized();
    for (const auto& c : lines) {
        SCOPED_TRACE(c.name);
        const StructureLine line(c.structure);
        ASSERT_TRUE(line.isValid());
        EXPECT_EQ(line.road(), m.longRoad);
        EXPECT_DOUBLE_EQ(line.startStation(), c.start);
        EXPECT_DOUBLE_EQ(line.length(), c.length);
        for (const double along : {0.0, 12.5, c.length}) {
            Vec3d expected, point;
            ASSERT_TRUE(m.longRoad->centrelinePoint(c.start + along, expected));
            ASSERT_TRUE(line.pointAt(along, point)) << along;
            EXPECT_NEAR((point - expected).length(), 0.0, 1e-6) << along;
            double back = -1.0;
            ASSERT_TRUE(line.offsetAt(expected, back)) << along;
            EXPECT_NEAR(back, along, 1e-3);
            // Its left in plan, from a step on (back at the road's end, where
            // the bridge ends).
            Vec3d left;
            ASSERT_TRUE(line.leftAt(along, left)) << along;
            EXPECT_NEAR(left.x, -ahead.y, 1e-6) << along;
            EXPECT_NEAR(left.y, ahead.x, 1e-6) << along;
            EXPECT_EQ(left.z, 0.0);
        }
        // Dragged past an end, the grip stays on the structure.
        Vec3d end, before;
        ASSERT_TRUE(m.longRoad->centrelinePoint(c.start + c.length, end));
        ASSERT_TRUE(m.longRoad->centrelinePoint(c.start + c.length - 5.0, before));
        Vec3d beyond = end + (end - before);
        double clamped = -1.0;
        ASSERT_TRUE(line.offsetAt(beyond, clamped));
        EXPECT_NEAR(clamped, c.length, 1e-3);
        EXPECT_FALSE(line.pointAt(double(NAN), beyond));
        EXPECT_FALSE(line.leftAt(double(NAN), beyond));
    }
    // Neither a road nor a tunnel's part is a line to walk.
    const std::shared_ptr<mc::IFeature> others[] = {m.longRoad, segment, nullptr};
    for (const auto& other : others) {
        const StructureLine line(other);
        Vec3d point;
        double along = 0.0;
        EXPECT_FALSE(line.isValid());
        EXPECT_FALSE(line.road());
        EXPECT_FALSE(line.pointAt(0.0, point) || line.offsetAt(point, along));
    }

    // A slice dropped 30 m into the tunnel, as the grip hands it on, is kept there.
    const ClassFeatureID id = segment->id();
    {
        Editor editor(m.ctx, id);
        ASSERT_TRUE(editor.isSetUp());
        ASSERT_TRUE(editor.addNewSliceAt(10.0, nullptr, false));
        ASSERT_EQ(editor.commit(), id);
    }
    Editor editor(m.ctx, id);
    const auto moved = at(editor, 10.0);
    ASSERT_TRUE(moved);
    const StructureLine line(tunnel);
    const double base = editor.offsetToStation(0.0) - line.startStation();
    Vec3d dropped;
    ASSERT_TRUE(m.longRoad->centrelinePoint(40.0, dropped));
    double along = 0.0;
    ASSERT_TRUE(line.offsetAt(dropped, along));
    editor.updateSliceOffset(along - base, moved);
    ASSERT_TRUE(moved->isValid());
    ASSERT_EQ(editor.commit(), id);
    Editor again(m.ctx, id);
    ASSERT_EQ(again.slices().size(), 1u);
    EXPECT_NEAR(again.slices().front()->offset(), 30.0, 1e-3) << "the slice stands 30 m into the segment";
    EXPECT_NEAR(again.slices().front()->station(), 40.0, 1e-3);
}

} // namespace sliceeditortest

namespace sliceeditortest {

// Each edit through the editor is a new state of the bridge: a new record,
// under which the slices' values and places are stored; what the old record
// keeps stays (an undo of the bridge's row goes back to it).
TEST(StructureSliceCompEditor, AnEditGivesTheBridgeANewRecordWithTheSlicesStoredUnderIt)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID girder = slicedGirder(m, {slice(1, kGirderFromStart, 5.0, 1.2)});
    ASSERT_TRUE(girder.isValid());
    // The bridge's dimensions are generated in the background: stored once
    // the events of the main thread are handled.
    const auto storedUnder = [&](const std::wstring& record) {
        return oriv::test::waitFor([&] {
            ExtensionDatabaseManager manager;
            return manager.open(m.db.get(), true, false)
                   && manager.hasDimensions(mc::FeatureType_Bridge, m.current()->guid(), L"Master", record);
        });
    };
    oriv::test::app();
    ASSERT_TRUE(BridgeViewModels::storeBridgeRecord(m.ctx, *m.current()));
    ASSERT_TRUE(storedUnder(m.current()->recordGuid()));
    const auto offsetUnder = [&](const std::wstring& record, const mc::BridgeSlice& s, double& at,
                                 ExtensionDatabaseManager::Dimensions* dims = nullptr) {
        ExtensionDatabaseManager manager;
        at = NAN;
        const std::wstring guid = QString::fromStdString(s.guid).toStdWString();
        ExtensionDatabaseManager::Dimensions scratch;
        return manager.open(m.db.get(), true, false)
               && manager.getOffset(guid, mc::FeatureType_SliceDefinition, m.current()->guid(), L"Master", record, at)
               && manager.getDimensions(guid, mc::FeatureType_SliceDefinition, m.current()->guid(), L"Master",
                                        record, dims ? *dims : scratch);
    };

    const struct {
        const char* what;
        std::function<bool(Editor&)> edit;
        std::vector<double> places;
    } edits[] = {
        {"moved", [](Editor& e) { e.updateSliceOffset(12.0, at(e, 5.0)); return at(e, 12.0) != nullptr; }, {12.0}},
        {"added", [](Editor& e) { return e.addNewSliceAt(30.0, at(e, 12.0), false) != nullptr; }, {12.0, 30.0}},
        {"removed", [](Editor& e) { return e.removeSlice(at(e, 12.0)); }, {30.0}},
    };
    for (const auto& c : edits) {
        SCOPED_TRACE(c.what);
        const std::wstring before = m.current()->recordGuid();
        const std::vector<mc::BridgeSlice> old = storedSlices(m, girder);
        Editor editor(m.ctx, girder);
        ASSERT_TRUE(c.edit(editor));
        ASSERT_EQ(editor.commit(), girder);
        const std::wstring record = m.current()->recordGuid();
        EXPECT_NE(record, before);
        ASSERT_TRUE(storedUnder(record));
        const std::vector<mc::BridgeSlice> now = storedSlices(m, girder);
        ASSERT_EQ(now.size(), c.places.size());
        for (size_t i = 0; i < now.size(); ++i) {
            double at = NAN;
            ExtensionDatabaseManager::Dimensions dims;
            ASSERT_TRUE(offsetUnder(record, now[i], at, &dims)) << i;
            EXPECT_NEAR(at, c.places[i], 1e-9) << i;
            EXPECT_DOUBLE_EQ(dims[L"Depth"].asDouble(0.0), 1.2) << "copied with the slice";
        }
        // The old record still tells where the slices stood.
        for (const mc::BridgeSlice& s : old) {
            double at = NAN;
            ASSERT_TRUE(offsetUnder(before, s, at));
            EXPECT_NEAR(at, BridgeViewModels::sliceDistanceFromStart(s, 40.0), 1e-9);
        }
    }
}

} // namespace sliceeditortest
