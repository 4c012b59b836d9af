// A girder group's panel view model on the hand-worked bridge (three 35 m
// spans of three girders across a 12 m deck): its number of girders checked
// and laid out in its span alone, kept through a later layout, its names
// and the navigation between a bridge's groups.

#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>
#include <BridgeStructure/view_models/GirderGroupAttributesViewModel.h>

#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace girdergroupattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = GirderGroupAttributesViewModel;

TEST(GirderGroupAttributesViewModel, ItsGirdersAreLaidOutInItsSpanAlone)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    VM model(m.ctx, groups[1]->id(), "Girder Group");
    EXPECT_EQ(model.getPropertyValue(VM::NumberGirdersName).asInt(-1), 3);
    EXPECT_NEAR(model.getPropertyValue(VM::LengthName).asDouble(0), 35.0, 1e-6);
    EXPECT_NEAR(model.getPropertyValue(VM::GirderSpacingName).asDouble(0), 4.0, 1e-6);
    EXPECT_TRUE(model.getProperty(VM::GirderSpacingName)->isReadOnly());
    Words words(model);

    for (const double refused : {0.0, 101.0, 2.5, double(NAN)}) {
        EXPECT_FALSE(model.setPropertyValue(VM::NumberGirdersName, Dom(refused))) << refused;
        EXPECT_EQ(model.lastRefusal(), "Enter a number of girders from 1 to 100");
    }
    EXPECT_TRUE(words.take().empty());

    ASSERT_TRUE(model.setPropertyValue(VM::NumberGirdersName, Dom(int64_t(5))));
    EXPECT_EQ(words.take(), std::vector<std::string>{"ScreenWithSelect"});
    const auto counts = [&m] {
        std::vector<size_t> out;
        for (const auto& group : m.current()->girderGroups())
            out.push_back(group->girders().size());
        return out;
    };
    EXPECT_EQ(counts(), (std::vector<size_t>{3, 5, 3}));
    EXPECT_EQ(model.groupModel()->spanIndex(), 1);
    model.refreshFromModel();
    EXPECT_NEAR(model.getPropertyValue(VM::GirderSpacingName).asDouble(0), 12.0 / 5, 1e-6);

    // A later layout (a pier moved) keeps the group's own count.
    ASSERT_TRUE(layOutBridgeAgain(m.ctx, m.bridge->id()));
    EXPECT_EQ(counts(), (std::vector<size_t>{3, 5, 3}));
    // The edges of the range are accepted (the group is a new row now).
    VM again(m.ctx, m.current()->girderGroups()[1]->id(), "Girder Group");
    ASSERT_TRUE(again.setPropertyValue(VM::NumberGirdersName, Dom(int64_t(100))));
    EXPECT_EQ(counts(), (std::vector<size_t>{3, 100, 3}));
    ASSERT_TRUE(again.setPropertyValue(VM::NumberGirdersName, Dom(int64_t(1))));
    EXPECT_EQ(counts(), (std::vector<size_t>{3, 1, 3}));
}

TEST(GirderGroupAttributesViewModel, UnnamedGroupsAreNumberedByPlace)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    VM model(m.ctx, groups[2]->id(), "Girder Group");
    Words words(model);
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string())));
    EXPECT_EQ(words.take(), std::vector<std::string>{"UndoPointOnlyWithSelect"});
    model.refreshFromModel();
    EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), "Girder Group 3");

    std::string key, name;
    const auto siblings = model.getSiblingsNaviagtion(key, name, "G", "Girder Group");
    ASSERT_EQ(siblings.size(), 3u);
    EXPECT_EQ(key, "G3");
    EXPECT_EQ(name, "Girder Group 3");
    EXPECT_EQ(siblings[0].second.second, groups[0]->id());
}

} // namespace girdergroupattributesviewmodeltest
