// The bridge services' refresh of the clearance envelope shown in the
// active document, over bridge doubles that the model core makes for real rows.

#include "Framework/Document/StructureTestSupport.h"

#include <Framework/Services/BridgeFrameworkReactors.h>
#include <Framework/Services/BridgeServicesImpl.h>
#include <Framework/Tools/DrawTools/BridgeDrawUtilities.h>

#include <Oriv_Json/Dom.h>

#include <gtest/gtest.h>

using namespace structtest;

using BridgeServicesEnvelopeTest = StructureFixture;

TEST_F(BridgeServicesEnvelopeTest, TheShownEnvelopeFollowsItsBridgeAndHidesOtherwise)
{
    const ClassFeatureID shown = add(L"Bridge", BridgeType, "B1");
    const ClassFeatureID other = add(L"Bridge", BridgeType, "B2");
    const auto toggle = showEnvelopeOf(shown).toggle;
    ASSERT_TRUE(toggle);
    const kvon::BridgeServicesImpl service;
    const auto request = [](bool visible, const ClassFeatureID& id) {
        return kvon::BridgeFrameworkReactors::createClearanceEnvelopeRequest(visible, id);
    };

    // The first listed bridge that is the one shown is shown again.
    service.refreshClearanceEnvelope(world.ctx, {ClassFeatureID(other.classID, 999), other, shown});
    EXPECT_EQ(toggle->getValue(), request(true, shown));

    for (const std::vector<ClassFeatureID>& bridges : {std::vector<ClassFeatureID>{other}, std::vector<ClassFeatureID>{}}) {
        SCOPED_TRACE(bridges.size());
        ASSERT_TRUE(toggle->setValue(kvon::Dom()));
        service.refreshClearanceEnvelope(world.ctx, bridges);
        EXPECT_EQ(toggle->getValue(), request(false, ClassFeatureID()));
    }
}

// Without the shown envelope's property there is nothing to follow: the
// toggle is left as it is.
TEST_F(BridgeServicesEnvelopeTest, WithoutAShownEnvelopeNothingIsToggled)
{
    const ClassFeatureID bridge = add(L"Bridge", BridgeType, "B1");
    const auto toggle =
        doc->bridgeReactors()->installNewReactor(kvon::BridgeFrameworkReactors::BR_CLEARANCEENVELOPE_TOGGLE, kvon::Dom());
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(toggle->setValue(kvon::Dom("untouched")));
    for (const std::vector<ClassFeatureID>& bridges : {std::vector<ClassFeatureID>{bridge}, std::vector<ClassFeatureID>{}}) {
        kvon::BridgeDrawUtilities::RefreshClearanceEnvelope(world.ctx, bridges);
        EXPECT_EQ(toggle->getValue(), kvon::Dom("untouched"));
    }
}
