// The angles at which a drawn ramp's ends meet their road edges, from the
// ramp's alignment and the edges' baselines.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyBindingHandlerBase.h>
#include <Oriv_RoadsApp/RampEndAnglesFeaturePropertySubProvider.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using kvon::Vec2d;
using kvon::DesignGeometry::RampEndAnglesFeaturePropertySubProvider;
using kvon::DesignGeometry::RampEndBaselines;

TEST(RampEndAngles, EachEndWithABaselineShowsItsAcuteAngleToTheRoad)
{
    auto ramp = std::make_shared<kvon::DesignGeometryDef>();
    // Leaves east at about 5.7 degrees, meets a road running north at its end.
    ramp->getConstraintManager()->horizontal() = kvon::DesignGeom::HAlignment({Vec2d(0, 0), Vec2d(100, 10)});
    auto baselines = std::make_shared<RampEndBaselines>();
    const RampEndAnglesFeaturePropertySubProvider provider(ramp, baselines);

    std::vector<kvon::DesignGeometry::FeatureProperty> properties = provider.getFeatureProperties();
    ASSERT_EQ(properties.size(), 2u);
    for (const auto& p : properties) {
        EXPECT_EQ(p.bindingName, "_endAngle");
        EXPECT_EQ(p.kind, kvon::DesignGeometry::HT_Annotation);
        EXPECT_FALSE(p.value["_visible"].asBool(true)) << p.name << ": no baseline yet";
    }

    // The road's direction counts either way round: the angle is the acute one.
    baselines->startBaseline = std::make_unique<RampEndBaselines::Baseline>(Vec2d(0, 0), Vec2d(-2, 0));
    baselines->endBaseline = std::make_unique<RampEndBaselines::Baseline>(Vec2d(100, 10), Vec2d(0, 1));
    properties = provider.getFeatureProperties();
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0].name, "_endAngle_Start");
    EXPECT_TRUE(properties[0].value["_visible"].asBool());
    EXPECT_NEAR(properties[0].value["_value"].asDouble(), std::atan(0.1) * 180 / M_PI, 1e-9);
    const kvon::Dom& legs = properties[0].value["_anglePts"];
    ASSERT_EQ(legs.size(), 3u);
    EXPECT_NEAR(legs[0][0].asDouble(), RampEndAnglesFeaturePropertySubProvider::LegLength, 1e-9)
        << "the road leg on the ramp's side";
    EXPECT_NEAR(legs[1][0].asDouble(), 0.0, 1e-9);
    EXPECT_NEAR(legs[2][1].asDouble(), 10.0 * std::sin(std::atan(0.1)), 1e-9);
    EXPECT_EQ(properties[1].name, "_endAngle_End");
    EXPECT_NEAR(properties[1].value["_value"].asDouble(), 90.0 - std::atan(0.1) * 180 / M_PI, 1e-9);

    // A zero road direction or a ramp of one point shows nothing.
    baselines->endBaseline = std::make_unique<RampEndBaselines::Baseline>(Vec2d(100, 10), Vec2d(0, 0));
    EXPECT_FALSE(provider.getFeatureProperties()[1].value["_visible"].asBool(true));
    ramp->getConstraintManager()->horizontal() = kvon::DesignGeom::HAlignment({Vec2d(0, 0)});
    EXPECT_FALSE(provider.getFeatureProperties()[0].value["_visible"].asBool(true));
}

} // namespace
