// An abutment's panel view model on the hand-worked bridge (105 m, 12 m
// deck, abutments at its ends): its skew and overhangs checked, held with
// their markers until saved and kept through the bridge's new layout, a
// rename as one undo point, its place read only, its component rows (size,
// texts) its own, and the names and navigation of a bridge's abutments.

#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/view_models/AbutmentAttributesViewModel.h>

#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace abutmentattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = AbutmentAttributesViewModel;

namespace {

std::shared_ptr<mc::IBridgeModelComponent> abutmentAt(const mc::IBridgeModel& bridge, bool start)
{
    for (const auto& abutment : bridge.abutments())
        if (abutment->isStartAbutment() == start)
            return abutment;
    return nullptr;
}

} // namespace

TEST(AbutmentAttributesViewModel, ItsShapeIsCheckedAndKeptThroughTheNewLayout)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto before = abutmentAt(*m.current(), false);
    ASSERT_TRUE(before);
    const auto start = abutmentAt(*m.current(), true);
    const double rotation = before->dimension(L"ModelRotateZ", NAN);
    VM model(m.ctx, before->id(), "Abutment");
    EXPECT_NEAR(model.getPropertyValue(VM::OffsetName).asDouble(-1), 0.0, 1e-6);
    EXPECT_FALSE(model.getProperty(VM::OffsetName)->isReadOnly());
    Words words(model);
    const auto marker = [&model](const char* name) {
        return model.markerProperties()->getPropertyValue(name).asInt(-1);
    };
    for (const char* name : {VM::OffsetName, VM::LeftOverhangName, VM::RightOverhangName, VM::SkewName})
        EXPECT_EQ(marker(name), 0) << name;
    EXPECT_FALSE(model.markerProperties()->getProperty(VM::Name)); // the name has none

    const struct {
        const char* key;
        double value;
        const char* message;
    } refused[] = {{VM::SkewName, 90.0, "Enter a skew from -89° to 89°"},
                   {VM::SkewName, -89.5, "Enter a skew from -89° to 89°"},
                   {VM::SkewName, double(NAN), "Enter a skew from -89° to 89°"},
                   {VM::LeftOverhangName, -0.5, "Enter a value of 0 or more"},
                   {VM::RightOverhangName, double(NAN), "Enter a value of 0 or more"}};
    for (const auto& row : refused) {
        EXPECT_FALSE(model.setPropertyValue(row.key, Dom(row.value))) << row.key << " " << row.value;
        EXPECT_EQ(model.lastRefusal(), row.message);
    }
    EXPECT_TRUE(words.take().empty());
    EXPECT_FALSE(model.hasPendingChanges());
    EXPECT_EQ(marker(VM::SkewName), 0);

    // Held, marked, nothing written until saved.
    ASSERT_TRUE(model.setPropertyValue(VM::SkewName, Dom(30.0)));
    EXPECT_EQ(words.take(), std::vector<std::string>{"EditState"});
    EXPECT_EQ(marker(VM::SkewName), 2);
    EXPECT_TRUE(model.hasPendingChanges());
    EXPECT_EQ(model.activeFeature(), before->id());
    EXPECT_DOUBLE_EQ(abutmentAt(*m.current(), false)->definition()["skew"].asDouble(-1), 0.0);
    model.saveModel(true);
    EXPECT_EQ(words.take(), std::vector<std::string>{"ScreenWithSelect"});
    EXPECT_EQ(marker(VM::SkewName), 0);
    EXPECT_FALSE(model.hasPendingChanges());
    ASSERT_TRUE(model.setPropertyValue(VM::LeftOverhangName, Dom(1.0)));
    ASSERT_TRUE(model.setPropertyValue(VM::RightOverhangName, Dom(0.5)));
    words.take();
    model.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"Screen"});
    const auto after = abutmentAt(*m.current(), false);
    ASSERT_TRUE(after);
    // A new row at the same end, which the view model now shows.
    EXPECT_NE(after->id(), before->id());
    EXPECT_EQ(model.activeFeature(), after->id());
    EXPECT_DOUBLE_EQ(after->definition()["skew"].asDouble(0), 30.0);
    EXPECT_NEAR(after->dimension(L"Width"), TextbookBridgeModel::DeckWidth + 1.5, 1e-9);
    EXPECT_NEAR(after->dimension(L"ModelRotateZ", NAN), rotation + 30.0, 1e-9);
    // The other abutment keeps its own shape.
    EXPECT_DOUBLE_EQ(abutmentAt(*m.current(), true)->definition()["skew"].asDouble(-1), 0.0);
    EXPECT_NEAR(abutmentAt(*m.current(), true)->dimension(L"Width"), start->dimension(L"Width"), 1e-9);
    model.refreshFromModel();
    EXPECT_FALSE(model.hasPendingChanges()); // its own writes are no edits
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::SkewName).asDouble(0), 30.0);
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::LeftOverhangName).asDouble(0), 1.0);
}

// An abutment stands in from its end of the bridge by its offset, 4 m short
// of the nearest pier at most: the first span then starts there, and the
// deck still runs the whole bridge.
TEST(AbutmentAttributesViewModel, ItsOffsetMovesItInFromItsEndThroughTheNewLayout)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto bridge = m.current();
    const double firstPier = bridge->piers().front()->offset(); // 35 m
    VM model(m.ctx, abutmentAt(*bridge, true)->id(), "Abutment");
    Words words(model);
    for (const double refused : {-0.5, firstPier - 3.9, double(NAN)}) {
        EXPECT_FALSE(model.setPropertyValue(VM::OffsetName, Dom(refused))) << refused;
        EXPECT_EQ(model.lastRefusal(), "An abutment must stay on the bridge and 4 m from the piers and the other abutment");
    }
    EXPECT_TRUE(words.take().empty());

    ASSERT_TRUE(model.setPropertyValue(VM::OffsetName, Dom(3.0)));
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::OffsetName).asInt(-1), 2);
    EXPECT_NEAR(abutmentAt(*m.current(), true)->offset(), 0.0, 1e-9) << "held until saved";
    model.saveModel(false);
    EXPECT_EQ(words.take(), (std::vector<std::string>{"EditState", "Screen"}));
    const auto laid = m.current();
    const auto moved = abutmentAt(*laid, true);
    ASSERT_TRUE(moved);
    EXPECT_EQ(model.activeFeature(), moved->id());
    EXPECT_NEAR(moved->offset(), 3.0, 1e-9);
    EXPECT_NEAR(abutmentAt(*laid, false)->offset(), 0.0, 1e-9) << "the other stays at its end";
    ASSERT_FALSE(laid->girderGroups().empty());
    EXPECT_NEAR(laid->girderGroups().front()->length(), firstPier - 3.0, 1e-6);
    EXPECT_NEAR(laid->piers().front()->offset(), firstPier, 1e-6);
    ASSERT_TRUE(laid->deck());
    EXPECT_NEAR(laid->deck()->dimension(L"Length"), TextbookBridgeModel::Length, 1e-6);
    model.refreshFromModel();
    EXPECT_NEAR(model.getPropertyValue(VM::OffsetName).asDouble(-1), 3.0, 1e-9);
}

TEST(AbutmentAttributesViewModel, ARenameIsAnUndoPointAndUnnamedOnesAreNumbered)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto abutments = m.current()->abutments();
    ASSERT_EQ(abutments.size(), 2u);
    VM model(m.ctx, abutments.back()->id(), "Abutment");
    Words words(model);
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string())));
    EXPECT_TRUE(words.take().empty()); // a name is held without asking for edit states
    // A text is held with its marker, and saved with the name in one row write.
    ASSERT_TRUE(model.setPropertyValue(VM::DescriptionName, Dom("East abutment")));
    EXPECT_EQ(words.take(), std::vector<std::string>{"EditState"});
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::DescriptionName).asInt(-1), 2);
    model.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"UndoPointOnly"});
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::DescriptionName).asInt(-1), 0);
    EXPECT_FALSE(model.hasPendingChanges());
    EXPECT_EQ(m.current()->abutments().back()->featureAttribute(mc::FeatureAttribute::Description), L"East abutment");
    EXPECT_EQ(model.activeFeature(), abutments.back()->id());
    model.refreshFromModel();
    EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), "Abutment 2");
    EXPECT_EQ(VM(m.ctx, abutments.back()->id(), "").getPropertyValue(VM::Name).asString(), "");

    std::string key, name;
    const auto siblings = model.getSiblingsNaviagtion(key, name, "A", "Abutment");
    ASSERT_EQ(siblings.size(), 2u);
    EXPECT_EQ(siblings[0].first, "A1");
    EXPECT_EQ(key, "A2");
    EXPECT_EQ(name, "Abutment 2");
    const auto parents = model.getParentsNaviagtion(key, name, "B", "Bridge");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_EQ(parents.front().first, "B" + std::to_string(m.bridge->id().featureID));
}

} // namespace abutmentattributesviewmodeltest
