// The tunnel highlight policies on a real model file: what a click on a
// tunnel or one of its parts selects, given what is selected already.

#include <Framework/Policies/AssetHighlightPolicy.h>
#include <Framework/Policies/TunnelHighlightPolicies.h>

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Tunnel.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace kvon;

// Two tunnels with two parts each, and a building.
class TunnelHighlightPoliciesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QString error;
        db = Database::Create((dir.path() + "/Tunnels.sqlite").toStdWString(), L"EPSG:32633", &error);
        ASSERT_TRUE(db) << error.toStdString();
        const fdo::ColumnDef parent(CityObject::_ParentGuid(), fdo::DataType_String);
        tunnels = db->AddClass(L"Tunnel", Tunnel::ClassTypeNumber, {parent}, &error);
        parts = db->AddClass(L"TunnelPart", Tunnel::ComponentClassTypeNumber, {parent}, &error);
        buildings = db->AddClass(L"Building", ClassType_Building, {parent}, &error);
        ASSERT_TRUE(tunnels >= 0 && parts >= 0 && buildings >= 0) << error.toStdString();
        for (int t = 0; t < 2; ++t) {
            CityObject tunnel(db.get(), tunnels);
            tunnel.setGuid(L"tunnel-" + std::to_wstring(t));
            tunnel_[t] = ObjectInfo(tunnels, tunnel.insert());
            for (int p = 0; p < 2; ++p) {
                CityObject part(db.get(), parts);
                part.setParentGuid(L"tunnel-" + std::to_wstring(t));
                part_[t][p] = ObjectInfo(parts, part.insert());
            }
        }
        CityObject building(db.get(), buildings);
        building_ = ObjectInfo(buildings, building.insert());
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
    ClassID tunnels = -1, parts = -1, buildings = -1;
    ObjectInfo tunnel_[2];
    ObjectInfo part_[2][2];
    ObjectInfo building_;
};

TEST_F(TunnelHighlightPoliciesTest, ClicksOnTunnelsAndTheirParts)
{
    struct Case {
        const char* name;
        ObjectInfo selected;
        ObjectInfo clicked;
        bool taken;
        ObjectInfo expected;
    };
    const Case cases[] = {
        {"a part with nothing selected selects its tunnel", {}, part_[0][0], true, tunnel_[0]},
        {"a part while another tunnel is selected", tunnel_[1], part_[0][0], true, tunnel_[0]},
        {"a part while a part of another tunnel is selected", part_[1][0], part_[0][0], true, tunnel_[0]},
        {"a part while a building is selected", building_, part_[0][1], true, tunnel_[0]},
        {"a part while its tunnel is selected selects the part", tunnel_[0], part_[0][1], true, part_[0][1]},
        {"a part while a sibling is selected selects the part", part_[0][0], part_[0][1], true, part_[0][1]},
        {"a second click on a selected part selects the tunnel", part_[0][0], part_[0][0], true, tunnel_[0]},
        {"a tunnel with nothing selected", {}, tunnel_[1], true, tunnel_[1]},
        {"a tunnel while one of its parts is selected", part_[1][1], tunnel_[1], true, tunnel_[1]},
        {"a tunnel while another tunnel is selected is left alone", tunnel_[0], tunnel_[1], false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectInfo out;
        EXPECT_EQ(click(c.selected, c.clicked, out), c.taken);
        if (c.taken) {
            EXPECT_EQ(out, c.expected);
        }
    }
}

TEST_F(TunnelHighlightPoliciesTest, RegistrationsAndUntouchedHooks)
{
    const auto registry = AssetHighlightPolicy::Instance();
    registry->configure();
    ASSERT_TRUE(std::dynamic_pointer_cast<TunnelHighlightPolicy>((*registry)[Tunnel::ClassTypeNumber]));
    ASSERT_TRUE(std::dynamic_pointer_cast<TunnelBaseHighlightPolicy>((*registry)[Tunnel::ComponentClassTypeNumber]));
    EXPECT_EQ(registry->getRegisteredCustomSelectAction(0, ClassType_TunnelComponent), ClassType_Tunnel);
    EXPECT_EQ(registry->getRegisteredCustomSelectAction(ClassType_Tunnel, ClassType_TunnelComponent),
              ClassType_TunnelComponent);
    std::vector<std::pair<ClassType, int>> reacting;
    ASSERT_TRUE(registry->getReactRegisteredSelectAction(ClassType_ConstrainedDefinition, reacting));
    EXPECT_NE(std::find(reacting.begin(), reacting.end(), std::make_pair(ClassType(ClassType_Tunnel), 1)),
              reacting.end());

    // The hooks a tunnel policy does not take over answer false and leave
    // their outputs alone; a tunnel that is gone gives no target.
    TunnelHighlightPolicy policy;
    std::set<ObjectInfo> objects;
    Color color = Color::fromPacked(0x11223344);
    EXPECT_FALSE(policy.objectsToHighlight(db.get(), tunnel_[0], objects));
    EXPECT_FALSE(policy.customHighlightColor(db.get(), tunnel_[0], color));
    EXPECT_TRUE(objects.empty());
    EXPECT_EQ(color, Color::fromPacked(0x11223344));
    ObjectInfo out = building_;
    EXPECT_FALSE(policy.reactSelectAction(db.get(), part_[0][0], part_[0][0], {}, out));
    EXPECT_EQ(out, building_);
    EXPECT_FALSE(policy.customSelectAction(db.get(), {}, ObjectInfo(parts, 999), ClassType_Tunnel, out));
    EXPECT_FALSE(policy.customSelectAction(nullptr, {}, part_[0][0], ClassType_Tunnel, out));
}
