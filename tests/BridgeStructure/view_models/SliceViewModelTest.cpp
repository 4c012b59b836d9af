// The slice card on the hand-worked bridge: a girder given a 50 m length and
// slices, its chosen slice's offset stored in the kind its percent gives and
// kept apart from the others; a part without a length keeps its slice; the
// deck's haunches reach its slices and the slices outlive the deck laid out
// again.

#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>
#include <BridgeStructure/view_models/DeckAttributesViewModel.h>
#include <BridgeStructure/view_models/SliceGeometry.h>
#include <BridgeStructure/view_models/SliceViewModel.h>

#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace sliceviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = SliceViewModel;

namespace {

constexpr int kGirderRelative = 0x10000000, kGirderFromStart = 0, kGirderFromEnd = 16;

mc::BridgeSlice slice(int64_t number, int kind, double offset)
{
    mc::BridgeSlice s;
    s.guid = "slice-" + std::to_string(number);
    s.number = number;
    s.kind = kind;
    s.offset = offset;
    s.parametricValues = {{"Height", 1.5}};
    return s;
}

// The first girder with that stored length and design type and those
// slices, as the cache has it after the write.
std::shared_ptr<mc::IBridgeGirder> slicedGirder(const TextbookBridgeModel& m, double length, int designType,
                                                const std::vector<mc::BridgeSlice>& slices)
{
    const auto girder = m.current()->girders().front();
    Dom data = girder->definition()["girderData"];
    data = data.isObject() ? data : Dom::Object();
    data["length"] = length;
    data["designType"] = designType;
    if (!girder->setDefinitionValue("girderData", data) || !mc::WriteBridgeSlices(*girder, slices)
        || !girder->getFeatureUpdate()->commit())
        return nullptr;
    for (const auto& fresh : m.current()->girders())
        if (fresh->id() == girder->id())
            return fresh;
    return nullptr;
}

mc::BridgeSlice stored(const VM& model, int64_t number)
{
    for (const mc::BridgeSlice& s : model.slices())
        if (s.number == number)
            return s;
    return {};
}

} // namespace

TEST(SliceViewModel, AGirderSliceIsStoredInTheKindItsOffsetGivesAndKeptApartFromTheOthers)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    // Slice 1 is edited; 2 and 3 lie 0.15 m apart near the middle.
    const auto girder = slicedGirder(m, 50.0, 1,
                                     {slice(1, kGirderFromStart, 10.0), slice(2, kGirderFromStart, 25.0),
                                      slice(3, kGirderFromEnd, 24.85)});
    ASSERT_TRUE(girder);
    VM model(m.ctx, girder->id());
    EXPECT_FALSE(model.onSliceDimensionsAvailable(ClassFeatureID(girder->id().classID, 9)));
    ASSERT_TRUE(model.onSliceDimensionsAvailable(ClassFeatureID(girder->id().classID, 1)));
    EXPECT_DOUBLE_EQ(model.getParentLength(), 50.0);
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::RelativeOffsetName).asDouble(0), 20.0);
    EXPECT_EQ(model.getPropertyValue(VM::OffsetTypeName).asInt(-1), 0);
    EXPECT_EQ(model.overrideDimensions().at(L"Height").asDouble(0), 1.5);

    const struct {
        int offsetType;
        double percent;
        int kind;
        double offset;
    } saved[] = {{1, 60.0, kGirderRelative, 60.0},
                 {0, 40.0, kGirderFromStart, 20.0},
                 {0, 60.0, kGirderFromEnd, 20.0},
                 {0, 0.5, kGirderFromStart, 0.25},
                 {0, 99.5, kGirderFromEnd, 0.25},
                 // 0.0005 m past slice 2: moved to 0.001 m past it.
                 {0, 50.001, kGirderFromEnd, 50.0 - 25.001}};
    std::wstring record = m.current()->recordGuid();
    for (const auto& c : saved) {
        SCOPED_TRACE(testing::Message() << c.offsetType << " " << c.percent);
        Words words(model, VM::RefreshName);
        ASSERT_TRUE(model.setPropertyValue(VM::OffsetTypeName, Dom(c.offsetType)));
        ASSERT_TRUE(model.setPropertyValue(VM::RelativeOffsetName, Dom(c.percent)));
        EXPECT_EQ(model.marker(VM::RelativeOffsetName), VM::MarkerEdited);
        model.saveModel();
        EXPECT_EQ(model.marker(VM::RelativeOffsetName), VM::MarkerShown);
        const mc::BridgeSlice s = stored(model, 1);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_NEAR(s.offset, c.offset, 1e-9);
        EXPECT_EQ(model.getPropertyValue(VM::SliceOffsetEnableName).asBool(false), c.offsetType != 0);
        const std::vector<std::string> heard = words.take();
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back(), "UndoPointOnly");
        // A moved slice is a new state of the bridge: a new record, with
        // the slice's place and values stored under it.
        EXPECT_NE(m.current()->recordGuid(), record);
        record = m.current()->recordGuid();
        ExtensionDatabaseManager manager;
        ExtensionDatabaseManager::Dimensions dims;
        double at = NAN;
        const std::wstring guid = QString::fromStdString(s.guid).toStdWString();
        ASSERT_TRUE(manager.open(m.db.get(), true, false));
        EXPECT_TRUE(manager.getOffset(guid, mc::FeatureType_SliceDefinition, m.current()->guid(), L"Master", record, at));
        EXPECT_NEAR(at, sliceDistanceFromStart(s, 50.0), 1e-9);
        EXPECT_TRUE(
            manager.getDimensions(guid, mc::FeatureType_SliceDefinition, m.current()->guid(), L"Master", record, dims));
        EXPECT_DOUBLE_EQ(dims[L"Height"].asDouble(0.0), 1.5);
    }

    // Strictly inside the girder, and never within 0.1 m of two slices.
    const mc::BridgeSlice before = stored(model, 1);
    for (const double refused : {0.0, 100.0, -5.0, 50.15, double(NAN)}) {
        Words words(model, VM::RefreshName);
        EXPECT_FALSE(model.setPropertyValue(VM::RelativeOffsetName, Dom(refused))) << refused;
        EXPECT_FALSE(model.lastRefusal().empty()) << refused;
        EXPECT_TRUE(words.take().empty()) << refused;
    }
    EXPECT_EQ(stored(model, 1).offset, before.offset);

    // A slice that keeps no offset stands at the far end.
    mc::BridgeSlice lost = slice(4, kGirderFromStart, NAN);
    EXPECT_DOUBLE_EQ(model.sliceOffsetPercent(50.0, lost), 100.0);
}

TEST(SliceViewModel, APartWithoutALengthRefusesTheOffsetAndKeepsItsSlice)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    // Steel composite data: a steel plate girder, measured by its plates.
    const auto girder = slicedGirder(m, 50.0, int(mc::BridgeModel::SC_BEAM), {slice(1, kGirderFromStart, 10.0)});
    ASSERT_TRUE(girder);
    VM model(m.ctx, girder->id());
    ASSERT_TRUE(model.onSliceDimensionsAvailable(ClassFeatureID(girder->id().classID, 1)));
    EXPECT_EQ(model.getParentLength(), 0.0);
    EXPECT_FALSE(model.setPropertyValue(VM::RelativeOffsetName, Dom(40.0)));
    EXPECT_EQ(model.lastRefusal(), "This part has no length to place a slice on");
    ASSERT_TRUE(model.setPropertyValue(VM::OffsetTypeName, Dom(1)));
    const mc::BridgeSlice s = stored(model, 1);
    EXPECT_EQ(s.kind, kGirderFromStart);
    EXPECT_EQ(s.offset, 10.0);
}

TEST(SliceViewModel, TheDecksHaunchReachesItsSlicesWhichOutliveTheDeckLaidOutAgain)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto deck = m.current()->deck();
    ASSERT_TRUE(deck);
    std::map<std::string, double> values;
    const Dom definition = deck->definition();
    for (const Dom::Member& member : definition["parametricValues"].objects())
        values[member.first] = member.second.asDouble(0.0);
    std::vector<mc::BridgeSlice> slices;
    for (const auto& pier : m.current()->piers())
        slices.push_back(mc::NewBridgeSlice(slices, 1, pier->offset(), values));
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_NE(slices[0].guid, slices[1].guid);
    ASSERT_TRUE(mc::WriteBridgeSlices(*deck, slices) && deck->getFeatureUpdate()->commit());

    DeckAttributesViewModel panel(m.ctx, deck->id(), "Deck");
    ASSERT_TRUE(panel.setPropertyValue(DeckAttributesViewModel::DeckNominalHaunchHeightName, Dom(0.1)));
    panel.saveModel(false);
    const auto after = m.current()->deck();
    ASSERT_TRUE(after);
    const std::vector<mc::BridgeSlice> kept = mc::ReadBridgeSlices(after->definition());
    ASSERT_EQ(kept.size(), 2u);
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].guid, slices[i].guid);
        EXPECT_EQ(kept[i].offset, slices[i].offset);
        int keys = 0;
        for (const auto& [name, value] : kept[i].parametricValues)
            if (name.find("HaunchHeight") != std::string::npos) {
                EXPECT_DOUBLE_EQ(value, 0.1) << name;
                ++keys;
            }
        EXPECT_EQ(keys, 10) << i;
    }

    // The deck panel's chooser: the whole deck or one slice, whose offset
    // is typed in percent of the bridge's length, one undo step.
    using Deck = DeckAttributesViewModel;
    panel.refreshFromModel();
    EXPECT_EQ(panel.getPropertyValue(Deck::DeckSliceNamesName).size(), 3u);
    EXPECT_FALSE(panel.setPropertyValue(Deck::DeckSliceOffsetName, Dom(20.0)));
    EXPECT_EQ(panel.lastRefusal(), "Choose a slice first");
    ASSERT_TRUE(panel.setPropertyValue(Deck::DeckSliceName, Dom(2)));
    const double length = m.current()->length();
    EXPECT_NEAR(panel.getPropertyValue(Deck::DeckSliceOffsetName).asDouble(0), kept[1].offset * 100.0 / length, 1e-9);
    Words words(panel);
    EXPECT_FALSE(panel.setPropertyValue(Deck::DeckSliceOffsetName, Dom(100.0)));
    EXPECT_FALSE(panel.lastRefusal().empty());
    EXPECT_TRUE(words.take().empty());
    ASSERT_TRUE(panel.setPropertyValue(Deck::DeckSliceOffsetName, Dom(40.0)));
    EXPECT_EQ(words.take(), std::vector<std::string>{"UndoPointOnly"});
    const std::vector<mc::BridgeSlice> moved = mc::ReadBridgeSlices(m.current()->deck()->definition());
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[1].kind, 1); // from the deck's start
    EXPECT_NEAR(moved[1].offset, 0.4 * length, 1e-9);
    EXPECT_EQ(moved[0].offset, kept[0].offset);

    // The deck's slice card measures along the whole bridge.
    VM card(m.ctx, after->id());
    ASSERT_TRUE(card.onSliceDimensionsAvailable(ClassFeatureID(after->id().classID, kept[0].number)));
    EXPECT_NEAR(card.getPropertyValue(VM::RelativeOffsetName).asDouble(0),
                kept[0].offset * 100.0 / m.current()->length(), 1e-9);
}

} // namespace sliceviewmodeltest
