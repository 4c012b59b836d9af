// A pier foundation's panel view model on the hand-worked bridge (three
// 35 m spans, deck top 118.75 m over ground at 100 m): its placement checked
// and kept through the bridge's new layout, the column following the
// footing's top, a rename as one undo point, and foundations numbered and
// navigated by their pier's place.

#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/view_models/PierFoundationAttributesViewModel.h>

#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pierfoundationattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = PierFoundationAttributesViewModel;

// One view model lives through two saves, so each stage starts from what the last one stored:
// refused values first, then the height alone, then offset and skew together. The stages can't be
// reordered; the 99.0 checked after the second save comes from the first.
TEST(PierFoundationAttributesViewModel, ItsPlacementIsCheckedAndTheColumnGoesDownToItsTop)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    auto foundations = m.current()->pierFoundations();
    auto piers = m.current()->piers();
    ASSERT_EQ(foundations.size(), 2u);
    ASSERT_EQ(piers.size(), 2u);
    EXPECT_NEAR(piers[1]->dimension(L"Height"), 14.3, 1e-9) << "the worked column";
    // Taken before any edit, because the later offset and rotation checks measure from the pier as
    // first laid out. A missing rotation becomes NaN, which fails the EXPECT_NEAR below instead of
    // passing as 0.
    const Vec3d pierPoint = piers[1]->points().at(0);
    const double pierRotation = piers[1]->dimension(L"ModelRotateZ", NAN);
    const auto firstBefore = foundations[0]->points().at(0);

    VM model(m.ctx, foundations[1]->id(), "Foundation");
    // The fallback -1 differs from each expected value, so an absent property fails here. The last
    // checks use 0 instead, since -1 is by then the real height.
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::HeightAboveGround).asDouble(-1), 0.25);
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::LateralOffsetFromPier).asDouble(-1), 0.0);
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::SkewName).asDouble(-1), 0.0);
    // Declared after the model so that it is destroyed first and disconnects while the property it
    // listens to still exists.
    Words words(model);

    // NaN has rows of its own because it compares false with both limits: a check written as
    // "below the minimum or above the maximum" would let it through.
    const struct {
        const char* key;
        double value;
        const char* message;
    } refused[] = {{VM::SkewName, 90.0, "Enter a skew from -89° to 89°"},
                   {VM::SkewName, double(NAN), "Enter a skew from -89° to 89°"},
                   {VM::HeightAboveGround, double(NAN), "Enter a distance from -1000 m to 1000 m"},
                   {VM::LateralOffsetFromPier, 1500.0, "Enter a distance from -1000 m to 1000 m"},
                   {VM::LongitudinalOffsetFromPier, double(INFINITY), "Enter a distance from -1000 m to 1000 m"}};
    for (const auto& row : refused) {
        EXPECT_FALSE(model.setPropertyValue(row.key, Dom(row.value))) << row.key << " " << row.value;
        EXPECT_EQ(model.lastRefusal(), row.message);
    }
    EXPECT_TRUE(words.take().empty());
    EXPECT_EQ(model.activeFeature(), foundations[1]->id()) << "a refusal writes nothing";

    // A buried footing: its top 1 m under the ground, the column 1.25 m longer.
    ASSERT_TRUE(model.setPropertyValue(VM::HeightAboveGround, Dom(-1.0)));
    // Typing only announces the edit. Taking the words here also empties the list, so the next
    // check hears the save alone.
    EXPECT_EQ(words.take(), std::vector<std::string>{"EditState"});
    // The marker is 2 while the edit is held and returns to 0 once it is saved.
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::HeightAboveGround).asInt(-1), 2);
    EXPECT_EQ(model.activeFeature(), foundations[1]->id()) << "held until saved";
    model.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"ScreenWithSelect"}) << "its row is new";
    EXPECT_EQ(model.markerProperties()->getPropertyValue(VM::HeightAboveGround).asInt(-1), 0);
    // Saving replaced the rows, so the lists fetched earlier still carry the old ids and heights;
    // they must be read again before comparing.
    foundations = m.current()->pierFoundations();
    piers = m.current()->piers();
    ASSERT_EQ(foundations.size(), 2u);
    EXPECT_EQ(model.activeFeature(), foundations[1]->id()) << "follows the new row under the same pier";
    EXPECT_NEAR(foundations[1]->points().at(0).z, 99.0, 1e-9);
    // The top drops from 100.25 m to 99.0 m while the column's upper end stays: 14.3 + 1.25 =
    // 15.55.
    EXPECT_NEAR(piers[1]->dimension(L"Height"), 15.55, 1e-9);
    EXPECT_NEAR(piers[0]->dimension(L"Height"), 14.3, 1e-9) << "the other pier keeps its column";

    // 2 m to the road's left of the pier (the road runs along +x), turned 15°.
    // Both held and written in one save: the bridge laid out once.
    ASSERT_TRUE(model.setPropertyValue(VM::LateralOffsetFromPier, Dom(2.0)));
    ASSERT_TRUE(model.setPropertyValue(VM::SkewName, Dom(15.0)));
    // Drops the words of the two edits, so that the single word expected next can only come from
    // the save.
    words.take();
    model.saveModel(false);
    EXPECT_EQ(words.take(), std::vector<std::string>{"ScreenWithSelect"});
    foundations = m.current()->pierFoundations();
    const Vec3d moved = foundations[1]->points().at(0);
    // The offset is measured square to the road, not along the skewed footing; turned with the 15°
    // it would shift x by 2 x sin 15° = 0.52 m.
    EXPECT_NEAR(moved.x, pierPoint.x, 1e-6);
    EXPECT_NEAR(moved.y, pierPoint.y + 2.0, 1e-6);
    EXPECT_NEAR(moved.z, 99.0, 1e-9) << "the height stays";
    // Skew is relative to the pier and in degrees, so it adds to the pier's own rotation.
    EXPECT_NEAR(foundations[1]->dimension(L"ModelRotateZ", NAN), pierRotation + 15.0, 1e-9);
    const Vec3d firstAfter = foundations[0]->points().at(0);
    EXPECT_NEAR(firstAfter.y, firstBefore.y, 1e-9);
    EXPECT_NEAR(firstAfter.z, firstBefore.z, 1e-9);

    model.refreshFromModel();
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::HeightAboveGround).asDouble(0), -1.0);
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::LateralOffsetFromPier).asDouble(0), 2.0);
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::SkewName).asDouble(0), 15.0);
}

TEST(PierFoundationAttributesViewModel, NumberedByItsPiersPlaceAndARenameIsAnUndoPoint)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto foundations = m.current()->pierFoundations();
    const auto piers = m.current()->piers();
    ASSERT_EQ(foundations.size(), 2u);
    VM model(m.ctx, foundations[1]->id(), "Foundation");
    Words words(model);
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string())));
    // A name has no marker property, unlike the placement values.
    EXPECT_FALSE(model.markerProperties()->getProperty(VM::Name));
    model.saveModel(false);
    // Covers typing and saving together: a rename gives one word in all, and the unchanged id
    // below shows that no new row was made.
    EXPECT_EQ(words.take(), std::vector<std::string>{"UndoPointOnly"});
    EXPECT_EQ(model.activeFeature(), foundations[1]->id());
    // The first pier loses its foundation: the second's keeps its number.
    ASSERT_TRUE(DatabaseTable(m.db.get(), foundations[0]->id().classID).removeID(foundations[0]->id().featureID));
    // The row was removed directly in the table, so the model has to be refreshed before its name
    // is checked.
    model.refreshFromModel();
    // With the name emptied, the title and a number stand in. Counting the remaining foundations
    // would give 1; the pier's place gives 2.
    EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), "Foundation 2");

    std::string key, name;
    // Returns the rows to choose from and fills key and name with the current one; the parents'
    // call below overwrites both.
    const auto siblings = model.getSiblingsNaviagtion(key, name, "F", "Foundation");
    ASSERT_EQ(siblings.size(), 1u);
    EXPECT_EQ(siblings[0].first, "F2");
    EXPECT_EQ(key, "F2");
    EXPECT_EQ(name, "Foundation 2");
    const auto parents = model.getParentsNaviagtion(key, name, "P", "Pier");
    ASSERT_EQ(parents.size(), 2u);
    EXPECT_EQ(parents[1].second.second, piers[1]->id());
    EXPECT_EQ(key, "P2") << "its own pier";

    // Another part's identity gives no rows of its own and no navigation.
    VM other(m.ctx, piers[0]->id(), "Foundation");
    EXPECT_FALSE(other.getProperty(VM::HeightAboveGround));
    EXPECT_TRUE(other.getSiblingsNaviagtion(key, name, "F", "Foundation").empty());
}

} // namespace pierfoundationattributesviewmodeltest
