// The component editor on the hand-worked bridge (105 m, piers at 35 and
// 70 m): a pier's offsets follow the pier rule (4 m from the abutments, 2 m
// from the other pier, which it may jump), a foundation stays under the
// bridge, an abutment's place is not edited; commits move the part through
// its panel logic, refusals write nothing, and a part that is none of the
// three, or a destroyed editor's validators, refuse everything.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/editors/BridgeCompEditorController.h>
#include <BridgeStructure/editors/StructureStationGeometryDetailsProvider.h>
#include <BridgeStructure/view_models/AbutmentAttributesViewModel.h>
#include <BridgeStructure/view_models/PierAttributesViewModel.h>
#include <BridgeStructure/view_models/PierFoundationAttributesViewModel.h>

#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace compeditortest {

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Editor = BridgeCompEditorController;

namespace {

struct RecordingView : IStructureCompEditorView {
    void setLocalTransforms(const LocalCSTransforms* t) override { frame = t, framedFirst = !geometry; }
    void setProposalValidator(std::shared_ptr<IStructureProposalValidator> v) override { proposal = v; }
    void setOffsetValidator(std::shared_ptr<IStructureParameterValidator> v) override { offsetValidator = v, ++told; }
    void setEditedObjects(const std::vector<ObjectInfo>& objects) override { edited = objects.size(); }
    void setStructureName(const std::wstring&) override {}
    void setComponentName(const std::wstring& name) override { component = name; }
    void setStructureId(const ClassFeatureID&) override {}
    void skewChanged(double skew) override { skewShown = skew; }
    void offsetChanged(double o, double s, bool v) override { offset = o, station = s, valid = v; }
    void setOffsetEditable(bool e) override { editable = e; }
    void setStructureStartStation(double) override {}
    void setStructureEndStation(double) override {}
    void setIsPier(bool p) override { isPier = p; }
    void setPierOffsets(const std::vector<double>& offsets) override { piers = offsets; }
    void setGeometryDetailsProvider(std::shared_ptr<IStructureStationGeometryDetailsProvider> p) override
    {
        geometry = std::move(p);
    }

    std::shared_ptr<IStructureStationGeometryDetailsProvider> geometry;
    const LocalCSTransforms* frame = nullptr;
    bool framedFirst = false;
    std::shared_ptr<IStructureProposalValidator> proposal;
    std::shared_ptr<IStructureParameterValidator> offsetValidator;
    int told = 0;
    size_t edited = 0;
    std::wstring component;
    double skewShown = NAN, offset = NAN, station = NAN;
    bool valid = false, editable = true, isPier = false;
    std::vector<double> piers;
};

std::shared_ptr<mc::IBridgeModelComponent> pierAt(const TextbookBridgeModel& m, double offset)
{
    for (const auto& pier : m.current()->piers())
        if (std::abs(pier->offset() - offset) < 1e-6)
            return pier;
    return nullptr;
}

} // namespace

TEST(BridgeCompEditor, APierMovesWithinTheGapsThePierRuleLeaves)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto first = pierAt(m, 35.0);
    ASSERT_TRUE(first);
    Editor editor(m.ctx, first->id());
    RecordingView view;
    editor.initialize(&view);
    EXPECT_EQ(view.component, L"Pier");
    EXPECT_TRUE(view.isPier && view.editable && view.valid);
    EXPECT_EQ(view.piers, (std::vector<double>{35.0, 70.0}));
    EXPECT_DOUBLE_EQ(view.station, m.current()->startStation() + 35.0);
    // The road's station geometry, of no structure: the pier's point is on
    // the road at the pier's station.
    ASSERT_TRUE(view.geometry);
    EXPECT_DOUBLE_EQ(view.geometry->endStation(), 0.0);
    double station = NAN;
    ASSERT_FALSE(first->points().empty());
    ASSERT_TRUE(view.geometry->pointToStation(first->points().front(), station));
    EXPECT_NEAR(station, m.current()->startStation() + 35.0, 1e-6);
    ASSERT_TRUE(view.offsetValidator);
    const struct {
        double offset;
        bool valid;
    } cases[] = {{4.0, true},   {68.0, true},   {72.0, true},   {101.0, true}, {3.9, false},
                 {68.1, false}, {69.0, false},  {71.9, false},  {101.1, false}, {0.0, false},
                 {105.0, false}, {double(NAN), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(view.offsetValidator->validate(c.offset), c.valid);
        if (!c.valid && std::isfinite(c.offset)) {
            EXPECT_EQ(editor.lastRefusal().rfind("A pier must stay 4", 0), 0u) << editor.lastRefusal();
        }
    }
    // A refused offset is shown and stays uncommitted.
    editor.updateOffset(69.0);
    EXPECT_FALSE(view.valid);
    EXPECT_FALSE(view.proposal->isComplete());
    EXPECT_EQ(view.proposal->commit(), ClassFeatureID(-1, -1));
    EXPECT_TRUE(pierAt(m, 35.0)) << "nothing written";

    // A picked point takes the road's station under it; one off the road
    // changes nothing.
    const double start = m.current()->startStation();
    editor.updateOffset(Vec3d(TextbookBridgeModel::X0 + 50.0, TextbookBridgeModel::Y0 + 23.0, 118.0));
    EXPECT_NEAR(view.offset, 50.0, 1e-6);
    EXPECT_NEAR(view.station, start + 50.0, 1e-6);
    EXPECT_TRUE(view.valid);
    editor.updateOffset(Vec3d(TextbookBridgeModel::X0 + 500.0, TextbookBridgeModel::Y0 + 20.0, 118.0));
    EXPECT_NEAR(view.offset, 50.0, 1e-6);

    editor.updateOffset(45.0);
    EXPECT_TRUE(view.valid);
    EXPECT_DOUBLE_EQ(view.station, m.current()->startStation() + 45.0);
    const ClassFeatureID moved = view.proposal->commit();
    ASSERT_NE(moved, ClassFeatureID(-1, -1));
    const auto now = pierAt(m, 45.0);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->id(), moved);
    std::set<short> classes;
    EXPECT_TRUE(view.proposal->getAffectedClassIds(classes));
    EXPECT_TRUE(classes.count(short(m.bridgeClass)));
}

TEST(BridgeCompEditor, AFoundationStaysUnderTheBridge)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto first = pierAt(m, 35.0);
    ClassFeatureID foundation;
    for (const auto& f : m.current()->pierFoundations()) {
        BridgeViewModels::PierFoundationAttributesViewModel under(m.ctx, f->id(), std::string());
        if (under.pierModel() && under.pierModel()->id() == first->id())
            foundation = f->id();
    }
    ASSERT_TRUE(foundation.isValid());
    Editor editor(m.ctx, foundation);
    RecordingView view;
    editor.initialize(&view);
    EXPECT_EQ(view.component, L"Pier Foundation");
    EXPECT_DOUBLE_EQ(editor.offsetBase(), 35.0);
    ASSERT_TRUE(view.offsetValidator);
    for (const double valid : {-35.0, 0.0, 70.0})
        EXPECT_TRUE(view.offsetValidator->validate(valid)) << valid;
    for (const double refused : {-35.01, 70.01}) {
        EXPECT_FALSE(view.offsetValidator->validate(refused)) << refused;
        EXPECT_EQ(editor.lastRefusal(), "A foundation must stay under the bridge");
    }
    EXPECT_TRUE(view.frame && view.framedFirst) << "the road's frame comes first";
    // Each pier's foundation may move to the bridge's end and back to its
    // start: on the 105 m bridge, 70 and -35 under the pier at 35, 35 and
    // -70 under the pier at 70; the editor's range is the one of its pier.
    for (const auto& [at, max, min] : {std::tuple{35.0, 70.0, -35.0}, std::tuple{70.0, 35.0, -70.0}}) {
        double maxDelta = NAN, minDelta = NAN;
        Editor::GetDeltaMovePierFoundation(maxDelta, minDelta, nullptr, *pierAt(m, at));
        EXPECT_DOUBLE_EQ(maxDelta, max) << at;
        EXPECT_DOUBLE_EQ(minDelta, min) << at;
    }
    EXPECT_DOUBLE_EQ(view.offsetValidator->maximum(), 70.0);
    EXPECT_DOUBLE_EQ(view.offsetValidator->minimum(), -35.0);
    editor.updateOffset(5.0);
    EXPECT_DOUBLE_EQ(view.station, m.current()->startStation() + 40.0);
    const ClassFeatureID moved = view.proposal->commit();
    ASSERT_NE(moved, ClassFeatureID(-1, -1));
    BridgeViewModels::PierFoundationAttributesViewModel after(m.ctx, moved, std::string());
    EXPECT_DOUBLE_EQ(
        after.getPropertyValue(BridgeViewModels::PierFoundationAttributesViewModel::LongitudinalOffsetFromPier).asDouble(0),
        5.0);
}

TEST(BridgeCompEditor, AnAbutmentKeepsItsPlaceAndOtherPartsAreNotEdited)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto abutment = m.current()->abutments().front();
    {
        Editor editor(m.ctx, abutment->id());
        RecordingView view;
        editor.initialize(&view);
        EXPECT_EQ(view.component, L"Abutment");
        EXPECT_EQ(view.told, 1);
        EXPECT_FALSE(view.offsetValidator);
        EXPECT_FALSE(view.editable);
        EXPECT_EQ(view.offset, -1.0);
        EXPECT_DOUBLE_EQ(view.station, m.current()->startStation());
        EXPECT_FALSE(view.valid);
        editor.updateOffset(10.0);
        EXPECT_EQ(view.offset, -1.0);
        EXPECT_EQ(view.station, 0.0);
        EXPECT_TRUE(view.proposal->isComplete());
    }
    // A deck is no component here; a destroyed editor's validators refuse.
    Editor deck(m.ctx, m.current()->deck()->id());
    EXPECT_FALSE(deck.isSetUp());
    EXPECT_FALSE(deck.proposalValidator());
    std::shared_ptr<IStructureParameterValidator> offset;
    std::shared_ptr<IStructureProposalValidator> proposal;
    {
        Editor editor(m.ctx, pierAt(m, 35.0)->id());
        offset = editor.offsetValidator();
        proposal = editor.proposalValidator();
        EXPECT_TRUE(offset->validate(20.0));
    }
    EXPECT_FALSE(offset->validate(20.0));
    EXPECT_EQ(offset->maximum(), 0.0);
    EXPECT_FALSE(proposal->isComplete());
    EXPECT_EQ(proposal->commit(), ClassFeatureID(-1, -1));
}

TEST(BridgeCompEditor, ASkewIsWrittenInDegreesOnlyWhenItWasChanged)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    using Abutment = BridgeViewModels::AbutmentAttributesViewModel;
    const auto skewOf = [&m] {
        Abutment panel(m.ctx, m.current()->abutments().front()->id(), std::string());
        return panel.getPropertyValue(Abutment::SkewName).asDouble(NAN);
    };
    {
        Abutment panel(m.ctx, m.current()->abutments().front()->id(), std::string());
        ASSERT_TRUE(panel.setPropertyValue(Abutment::SkewName, Dom(30.0)));
        panel.saveModel(false);
    }
    ASSERT_EQ(skewOf(), 30.0);
    {
        Editor untouched(m.ctx, m.current()->abutments().front()->id());
        RecordingView view;
        untouched.initialize(&view);
        EXPECT_DOUBLE_EQ(view.skewShown, 30.0 * M_PI / 180.0);
        ASSERT_NE(untouched.commit(), ClassFeatureID(-1, -1));
        EXPECT_EQ(skewOf(), 30.0) << "an untouched skew stays exactly as it was";
    }
    Editor turned(m.ctx, m.current()->abutments().front()->id());
    turned.updateSkew(0.5);
    ASSERT_NE(turned.commit(), ClassFeatureID(-1, -1));
    EXPECT_NEAR(skewOf(), 28.6479, 1e-4);
    // Beyond the abutment rule: refused, the skew put back.
    Editor over(m.ctx, m.current()->abutments().front()->id());
    over.updateSkew(1.6);
    EXPECT_EQ(over.commit(), ClassFeatureID(-1, -1));
    EXPECT_NEAR(over.skew(), skewOf() * M_PI / 180.0, 1e-12);
    EXPECT_FALSE(over.lastRefusal().empty());
}


// A pier's skew is shown in radians and written in degrees at commit, then
// its offset; both land on the pier as the model lays it out again.
TEST(BridgeCompEditor, APierIsTurnedAndMovedInOneCommit)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    using Pier = BridgeViewModels::PierAttributesViewModel;
    {
        Pier panel(m.ctx, pierAt(m, 35.0)->id(), std::string());
        ASSERT_TRUE(panel.setPropertyValue(Pier::SkewName, Dom(20.0)));
        panel.saveModel(false);
    }
    const auto skewed = pierAt(m, 35.0);
    ASSERT_TRUE(skewed);
    ASSERT_DOUBLE_EQ(skewed->definition()["skew"].asDouble(NAN), 20.0);
    Editor editor(m.ctx, skewed->id());
    RecordingView view;
    editor.initialize(&view);
    EXPECT_DOUBLE_EQ(view.skewShown, 20.0 * M_PI / 180.0) << "the pier's own skew, not 0";

    editor.updateSkew(0.25);
    editor.updateOffset(45.0);
    const ClassFeatureID written = view.proposal->commit();
    ASSERT_NE(written, ClassFeatureID(-1, -1)) << editor.lastRefusal();
    const auto moved = pierAt(m, 45.0);
    ASSERT_TRUE(moved) << "the offset was written after the skew";
    EXPECT_EQ(moved->id(), written);
    EXPECT_NEAR(moved->definition()["skew"].asDouble(NAN), 0.25 * 180.0 / M_PI, 1e-9);
    EXPECT_FALSE(pierAt(m, 35.0));
}

} // namespace compeditortest
