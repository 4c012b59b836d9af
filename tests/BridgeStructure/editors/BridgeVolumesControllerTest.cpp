// The volumes a selected part's view is given, on the hand-worked bridge:
// three 35 m spans of three precast girders, a
// 12.0 m deck 0.30 thick, two piers on footings.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/editors/BridgeVolumesController.h>

#include <Oriv_Data/Database.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

namespace {

enum { Precast = 0, CastInPlace = 1 };

struct RecordingVolumesView : IBridgeVolumesView {
    void setBridge(const ClassFeatureID& id) override { calls.push_back("bridge"), bridge = id; }
    void setTotalVolumes(const BridgeVolumeList& v) override { calls.push_back("total"), total = v; }
    void setSubstructureVolumes(const BridgeVolumeList& v) override { calls.push_back("sub"), sub = v; }
    void setSuperstructureVolumes(const BridgeVolumeList& v) override { calls.push_back("super"), super = v; }
    void setSelectionVolumes(const BridgeVolumeList& v) override { calls.push_back("selection"), selection = v; }
    std::vector<std::string> calls;
    ClassFeatureID bridge;
    BridgeVolumeList total, sub, super, selection;
};

double of(const BridgeVolumeList& list, int kind) { return BridgeVolumesController::volumeOf(list, kind); }

// One IG-1600 girder of 35 m, a pier (column and cap), its footing.
const double kGirder = 19.264, kPier = M_PI * 14.3 + 60.0, kFooting = 60.0, kDeck = 378.0;

} // namespace

TEST(BridgeVolumesController, EachPartsViewGetsTheBridgesSplitAndItsOwnVolumes)
{
    TextbookBridgeModel model;
    ASSERT_TRUE(model.bridge) << model.error.toStdString();
    const auto bridge = model.current();
    ASSERT_EQ(bridge->piers().size(), 2u);
    const BridgeVolumesController controller(model.ctx);

    RecordingVolumesView pier;
    ASSERT_TRUE(controller.initialize(&pier, bridge->piers()[0]->id()));
    EXPECT_EQ(pier.calls, (std::vector<std::string>{"bridge", "total", "sub", "super", "selection"}));
    EXPECT_EQ(pier.bridge, bridge->id());
    EXPECT_NEAR(of(pier.selection, CastInPlace), kPier, 1e-6);
    EXPECT_NEAR(of(pier.super, CastInPlace), kDeck, 1e-6);
    EXPECT_NEAR(of(pier.super, Precast), 9 * kGirder, 1e-6);
    const double abutments = of(pier.sub, CastInPlace) - 2 * (kPier + kFooting);
    EXPECT_GT(abutments, 0.0) << "the piers, their footings and the abutments";
    EXPECT_NEAR(of(pier.total, CastInPlace), of(pier.sub, CastInPlace) + kDeck, 1e-6);
    EXPECT_EQ(pier.selection.size(), 4u) << "one entry per kind";

    // A girder group: its girders' volumes; the superstructure holds them
    // once, not the group again.
    RecordingVolumesView group;
    ASSERT_TRUE(controller.initialize(&group, bridge->girderGroups()[0]->id()));
    EXPECT_NEAR(of(group.selection, Precast), 3 * kGirder, 1e-6);
    EXPECT_NEAR(of(group.super, Precast), 9 * kGirder, 1e-6);

    // The bridge itself: its own volumes only, not the total.
    RecordingVolumesView whole;
    ASSERT_TRUE(controller.initialize(&whole, bridge->id()));
    EXPECT_EQ(of(whole.selection, CastInPlace), 0.0);
    EXPECT_NEAR(of(whole.total, CastInPlace), of(pier.total, CastInPlace), 1e-9);

    // A foundation and a girder find their bridge through their pier and group.
    RecordingVolumesView footing, girder;
    ASSERT_TRUE(controller.initialize(&footing, bridge->pierFoundations()[0]->id()));
    EXPECT_NEAR(of(footing.selection, CastInPlace), kFooting, 1e-9);
    ASSERT_TRUE(controller.initialize(&girder, bridge->girders()[0]->id()));
    EXPECT_NEAR(of(girder.selection, Precast), kGirder, 1e-6);
}

TEST(BridgeVolumesController, NoBridgeForThePartLeavesTheViewUntouched)
{
    TextbookBridgeModel model;
    ASSERT_TRUE(model.bridge) << model.error.toStdString();
    const BridgeVolumesController controller(model.ctx);
    const ClassID tunnel = model.db->GetClassID(L"Tunnel");
    const ClassID pier = model.db->GetClassID(L"Pier");
    for (const ClassFeatureID& id : {ClassFeatureID(tunnel, 1), ClassFeatureID(pier, 999999), ClassFeatureID()}) {
        RecordingVolumesView view;
        EXPECT_FALSE(controller.initialize(&view, id)) << id.classID << "/" << id.featureID;
        EXPECT_TRUE(view.calls.empty());
    }
}
