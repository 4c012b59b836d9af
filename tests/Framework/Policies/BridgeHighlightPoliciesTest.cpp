// The bridge highlight policies on a real model file: what a click on a
// bridge, a girder, a girder segment group or another part selects, given
// what is selected already, and the girders a selected group lights up.

#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Policies/BridgeHighlightPolicies.h>

#include <Oriv_CoreAPI/SelectionSet.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

using namespace kvon;

namespace bridgepoliciestest {

// Two bridges; each has a pier (227) and two girder segment groups of two
// girders each.
class BridgeHighlightPoliciesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = Database::Create((dir.path() + "/Bridges.sqlite").toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        const fdo::ColumnDef parent(CityObject::_ParentGuid(), fdo::DataType_String);
        const fdo::ColumnDef group(BridgeBaseHighlightPolicy::GirderSegmentGroupGuidColumn(), fdo::DataType_String);
        bridges = db->AddClass(L"Bridge", ClassType_Bridge, {parent}, &error);
        piers = db->AddClass(L"Pier", ClassType_Pier, {parent}, &error);
        groups = db->AddClass(L"GirderSegmentGroup", ClassType_GirderGroup, {parent}, &error);
        girders = db->AddClass(L"Girder", ClassType_Girder, {parent, group}, &error);
        ASSERT_TRUE(bridges >= 0 && piers >= 0 && groups >= 0 && girders >= 0) << error.toStdString();
        for (int b = 0; b < 2; ++b) {
            const std::wstring bridgeGuid = L"bridge-" + std::to_wstring(b);
            CityObject bridge(db.get(), bridges);
            bridge.setGuid(bridgeGuid);
            bridge_[b] = ObjectInfo(bridges, bridge.insert());
            CityObject pier(db.get(), piers);
            pier.setParentGuid(bridgeGuid);
            pier_[b] = ObjectInfo(piers, pier.insert());
            for (int g = 0; g < 2; ++g) {
                const std::wstring groupGuid = bridgeGuid + L"-group-" + std::to_wstring(g);
                CityObject grp(db.get(), groups);
                grp.setGuid(groupGuid);
                grp.setParentGuid(bridgeGuid);
                group_[b][g] = ObjectInfo(groups, grp.insert());
                for (int i = 0; i < 2; ++i) {
                    CityObject girder(db.get(), girders);
                    girder.setParentGuid(bridgeGuid);
                    girder.set(BridgeBaseHighlightPolicy::GirderSegmentGroupGuidColumn(), groupGuid);
                    girder_[b][g][i] = ObjectInfo(girders, girder.insert());
                }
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
        return policy && policy->customSelectAction(db.get(), selected, clicked, target, out);
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    ClassID bridges = -1, piers = -1, groups = -1, girders = -1;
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
    EXPECT_FALSE(policy.customSelectAction(db.get(), {}, ObjectInfo(girders, 999), ClassType_Bridge, out));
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
    EXPECT_EQ(registry->getRegisteredForCustomSelect().count(L"GirderSegmentGroup"), 1u);

    std::shared_ptr<api::SelectionSet> set;
    ASSERT_TRUE(groupPolicy->customSelectSet(db.get(), DatabaseTable::CreateFilterByGuid(L"bridge-1-group-0"), set));
    ASSERT_TRUE(set);
    std::vector<ClassFeatureID> ids;
    set->queryClassFeatureIDs(-1, ids);
    EXPECT_EQ(ids, (std::vector<ClassFeatureID>{girder_[1][0][0].classFeatureID(), girder_[1][0][1].classFeatureID()}));

    std::shared_ptr<api::SelectionSet> none;
    EXPECT_FALSE(groupPolicy->customSelectSet(db.get(), DatabaseTable::CreateFilterByGuid(L"no-such-group"), none));
    EXPECT_FALSE(none);

    // The station of a definition is not kept here: no bridge reacts.
    ObjectInfo out = pier_[0];
    EXPECT_FALSE(BridgeHighlightPolicy().reactSelectAction(db.get(), pier_[0], pier_[0], {}, out));
    EXPECT_EQ(out, pier_[0]);
}
