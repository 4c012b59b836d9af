// The bridge highlight policies on a real model file: what a click on a
// bridge, a girder, a girder segment group or another part selects, given
// what is selected already, and the girders a selected group lights up.

#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Policies/BridgeHighlightPolicies.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/GirderSegmentGroup.h>
#include <Oriv_ModelCore/IBridgeModel.h>

#include "BridgeStructure/TextbookBridgeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace kvon;

namespace bridgepoliciestest {

// Two bridges laid out by the bridge library on two design roads of one
// model, with their parts as the layout writes them: a girder names its
// group only through its span.
class BridgeHighlightPoliciesTest : public testing::Test {
protected:
    void SetUp() override
    {
        model = std::make_unique<bridge_textbook_test::TextbookBridgeModel>();
        ASSERT_TRUE(model->bridge) << model->error.toStdString();
        const auto otherRoad =
            ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(model->ctx, model->road);
        ASSERT_TRUE(otherRoad);
        LogicLayer::UpdateManager::StartStateInfo state;
        const auto other = LogicLayer::UpdateManager::createBridgeAndSave(otherRoad, L"", L"", 0.0, 100.0, state);
        ASSERT_TRUE(other);
        db = model->db.get();
        const std::shared_ptr<ModelCore::IBridgeModel> bridges[2] = {model->current(), other};
        for (int b = 0; b < 2; ++b) {
            bridge_[b] = ObjectInfo(bridges[b]->id());
            const auto piers = bridges[b]->piers();
            ASSERT_FALSE(piers.empty());
            pier_[b] = ObjectInfo(piers.front()->id());
            const auto groups = bridges[b]->girderGroups();
            ASSERT_GE(groups.size(), 2u);
            for (int g = 0; g < 2; ++g) {
                group_[b][g] = ObjectInfo(groups[g]->id());
                const auto girders = groups[g]->girders();
                ASSERT_GE(girders.size(), 2u);
                for (int i = 0; i < 2; ++i)
                    girder_[b][g][i] = ObjectInfo(girders[i]->id());
            }
        }
    }

    // As the selector manager asks: the target of (first selected class,
    // clicked class), else the clicked class itself.
    bool click(const ObjectInfo& selected, const ObjectInfo& clicked, ObjectInfo& out)
    {
        const auto registry = AssetHighlightPolicy::Instance();
        registry->configure();
        const ClassType selectedClass = selected.valid() ? db->GetClassType(selected.classID()) : 0;
        const ClassType clickedClass = db->GetClassType(clicked.classID());
        ClassType target = registry->getRegisteredCustomSelectAction(selectedClass, clickedClass);
        if (target == 0)
            target = clickedClass;
        const auto policy = (*registry)[target];
        return policy && policy->customSelectAction(db, selected, clicked, target, out);
    }

    std::unique_ptr<bridge_textbook_test::TextbookBridgeModel> model;
    Database* db = nullptr;
    ObjectInfo bridge_[2];
    ObjectInfo pier_[2];
    ObjectInfo group_[2][2];
    ObjectInfo girder_[2][2][2];
};

} // namespace bridgepoliciestest

using bridgepoliciestest::BridgeHighlightPoliciesTest;

TEST_F(BridgeHighlightPoliciesTest, ClicksWalkFromTheBridgeToItsParts)
{
    struct Case {
        const char* name;
        ObjectInfo selected;
        ObjectInfo clicked;
        bool taken;
        ObjectInfo expected;
    };
    const Case cases[] = {
        {"a girder with nothing selected selects its bridge", {}, girder_[0][1][0], true, bridge_[0]},
        {"a pier with nothing selected selects its bridge", {}, pier_[1], true, bridge_[1]},
        {"a girder while its bridge is selected selects its group", bridge_[0], girder_[0][1][0], true,
         group_[0][1]},
        {"a girder of the selected group selects the girder", group_[0][1], girder_[0][1][1], true,
         girder_[0][1][1]},
        {"a girder of another group of the bridge selects that group", group_[0][0], girder_[0][1][1], true,
         group_[0][1]},
        {"a girder beside the selected girder of its group", girder_[0][0][0], girder_[0][0][1], true,
         girder_[0][0][1]},
        {"a pier while its bridge is selected selects the pier", bridge_[1], pier_[1], true, pier_[1]},
        {"a second click on the selected pier selects the bridge", pier_[0], pier_[0], true, bridge_[0]},
        {"a pier of another bridge selects that bridge", pier_[1], pier_[0], true, bridge_[0]},
        {"a girder of another bridge selects that bridge", group_[1][0], girder_[0][0][0], true, bridge_[0]},
        {"a group while its bridge is selected cannot be resolved", bridge_[0], group_[0][0], false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectInfo out;
        EXPECT_EQ(click(c.selected, c.clicked, out), c.taken);
        if (c.taken) {
            EXPECT_EQ(out, c.expected);
        }
    }

    // Parts that do not exist give no target.
    BridgeBaseHighlightPolicy policy;
    ObjectInfo out;
    EXPECT_FALSE(policy.customSelectAction(db, {}, ObjectInfo(girder_[0][0][0].classID(), 99999), ClassType_Bridge,
                                           out));
    EXPECT_FALSE(policy.customSelectAction(nullptr, {}, girder_[0][0][0], ClassType_Bridge, out));
}

TEST_F(BridgeHighlightPoliciesTest, ASelectedGroupLightsUpItsGirders)
{
    const auto registry = AssetHighlightPolicy::Instance();
    registry->configure();
    ASSERT_TRUE(std::dynamic_pointer_cast<BridgeHighlightPolicy>((*registry)[ClassType_Bridge]));
    for (ClassType part :
         {ClassType_Pier, ClassType_Abutment, ClassType_PierFoundation, ClassType_Girder, ClassType_Deck})
        EXPECT_TRUE(std::dynamic_pointer_cast<BridgeBaseHighlightPolicy>((*registry)[part])) << part;
    const auto groupPolicy
        = std::dynamic_pointer_cast<GirderSegmentGroupHighlightPolicy>((*registry)[ClassType_GirderGroup]);
    ASSERT_TRUE(groupPolicy);
    // The selector finds the groups' table by the registered name.
    ASSERT_EQ(registry->getRegisteredForCustomSelect().count(GirderSegmentGroup::DbTableName()), 1u);
    EXPECT_EQ(db->GetClassID(GirderSegmentGroup::DbTableName()), group_[0][0].classID());

    std::shared_ptr<api::SelectionSet> set;
    ASSERT_TRUE(groupPolicy->customSelectSet(
        db, DatabaseTable::CreateFilterByID(group_[1][0].featureID()), set));
    ASSERT_TRUE(set);
    std::vector<ClassFeatureID> ids;
    set->queryClassFeatureIDs(-1, ids);
    std::vector<ClassFeatureID> expected;
    const auto group = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeGirderGroup>(
        model->ctx, group_[1][0].classFeatureID());
    ASSERT_TRUE(group);
    for (const auto& girder : group->girders())
        expected.push_back(girder->id());
    std::sort(expected.begin(), expected.end());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, expected);
    EXPECT_GE(ids.size(), 2u);

    std::shared_ptr<api::SelectionSet> none;
    EXPECT_FALSE(groupPolicy->customSelectSet(
        db, DatabaseTable::CreateFilterByID(99999), none));
    EXPECT_FALSE(none);
}
