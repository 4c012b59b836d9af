// The ramp tool's end-angle annotation and its red point grip, read from
// property values as the UI manager hands them over.

#include <RoadsHighwaysUi/DrawTools/AngleAnnoBindingHandler.h>
#include <RoadsHighwaysUi/DrawTools/GripBindingHandler.h>

#include <Oriv_Platform/Properties/PropertyList.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kvon::Dom;
using kvon::Vec3d;
using kvon::Platform::Properties::Property;
using kvon::Platform::Properties::PropertyList;

Dom rampHandlerPoint(double x, double y, double z)
{
    Dom p = Dom::Array();
    p.append(x);
    p.append(y);
    p.append(z);
    return p;
}

Dom rampEndAngle(std::vector<Dom> points, const Dom& value, const Dom& visible)
{
    Dom d = Dom::Object();
    d["_anglePts"] = Dom::Array();
    for (Dom& p : points)
        d["_anglePts"].append(p);
    if (!value.isNull())
        d["_value"] = value;
    if (!visible.isNull())
        d["_visible"] = visible;
    return d;
}

TEST(RampEndAngleAnnotation, ShowsTheValueOrTheAngleBetweenThreePoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Dom right = rampHandlerPoint(1, 0, 0), origin = rampHandlerPoint(0, 0, 0), up = rampHandlerPoint(0, 1, 5);
    struct Case {
        const char* name;
        Dom value;
        double shown;
    } cases[] = {
        {"its value", rampEndAngle({right, origin, up}, Dom(37.5), Dom(true)), 37.5},
        {"no value", rampEndAngle({right, origin, up}, Dom(), Dom(true)), -99999999.0},
        {"not-a-number value, three points: their plan angle", rampEndAngle({right, origin, up}, Dom(nan), Dom()),
         90.0},
        {"two points", rampEndAngle({right, origin}, Dom(nan), Dom()), 0.0},
        {"four points", rampEndAngle({right, origin, up, right}, Dom(nan), Dom()), 0.0},
        {"a point of two numbers reads as the origin", rampEndAngle({right, Dom::Array(), up}, Dom(nan), Dom()),
         90.0},
    };
    const kvon::DesignGeometry::Anno::AngleAnnoBindingHandler handler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Property property(nullptr, "_endAngle", c.value);
        EXPECT_NEAR(handler.getAnnoTextDoubleValue(property), c.shown, 1e-9);
    }
}

TEST(RampEndAngleAnnotation, AHiddenAngleDrawsNothingButStillAnswersItsValue)
{
    const kvon::DesignGeometry::Anno::AngleAnnoBindingHandler handler;
    const std::vector<Dom> points{rampHandlerPoint(1, 0, 0), rampHandlerPoint(0, 0, 0), rampHandlerPoint(0, 1, 5)};
    const Property hidden(nullptr, "_endAngle", rampEndAngle(points, Dom(12.0), Dom(false)));
    const std::vector<Vec3d> none = handler.getAnnoPoints(hidden);
    ASSERT_EQ(none.size(), 3u);
    for (const Vec3d& p : none)
        EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y) && std::isnan(p.z));
    EXPECT_DOUBLE_EQ(handler.getAnnoTextDoubleValue(hidden), 12.0);

    const Property shown(nullptr, "_endAngle", rampEndAngle(points, Dom(12.0), Dom(true)));
    const std::vector<Vec3d> drawn = handler.getAnnoPoints(shown);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_DOUBLE_EQ(drawn[2].z, 5.0);
}

TEST(RampPointGrip, StandsOnTheListsGripPointAndNamesItsElement)
{
    PropertyList list;
    auto grip = list.addProperty("_gripPoint", rampHandlerPoint(4, 5, 6), Property::ReadWrite);
    const kvon::DesignGeometry::GripBindingHandler handler(kvon::Color(255, 0, 0, 255));
    EXPECT_EQ(handler.getGripType(), "GeometryPointGrip");
    ASSERT_EQ(handler.getGeometryPoints(*grip).size(), 1u);
    EXPECT_EQ(handler.getGeometryPoints(*grip).front(), Vec3d(4, 5, 6));
    EXPECT_EQ(handler.getGripElementIds(*grip), std::vector<std::string>{""});

    // The point sub-provider's form, and a point of two numbers.
    Dom published = Dom::Object();
    published["Point"] = rampHandlerPoint(1, 2, 3);
    list.setPropertyValue("_gripPoint", published);
    EXPECT_EQ(handler.getGeometryPoints(*grip).front(), Vec3d(1, 2, 3));
    Dom two = Dom::Array();
    two.append(1.0);
    two.append(2.0);
    list.setPropertyValue("_gripPoint", two);
    EXPECT_EQ(handler.getGeometryPoints(*grip).front(), Vec3d(0, 0, 0));

    Dom element = Dom::Object();
    element["BaseId"] = "{abc}";
    list.addProperty("_elemId", element, Property::ReadWrite);
    EXPECT_EQ(handler.getGripElementIds(*grip), std::vector<std::string>{"{abc}"});
}

} // namespace
