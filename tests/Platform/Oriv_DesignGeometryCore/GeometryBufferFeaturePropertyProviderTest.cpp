// The labels of a plain geometry published for the selected elements: the
// elements are numbered over all contours, a selection sent as
// "SelectionChanged" publishes at once, and circular corners are labelled
// with the radius they are drawn with.

#include <Oriv_Data/DesignGeomElementID.h>
#include <Oriv_DesignGeometryCore/ElemIdDom.h>
#include <Oriv_DesignGeometryCore/FeaturePropertyMgr.h>
#include <Oriv_DesignGeometryCore/GeometryBufferFeaturePropertyProvider.h>
#include <Oriv_Platform/Math/GeometrySmoothing.h>
#include <Oriv_Platform/Properties/PropertyList.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using kvon::GeometryBuffer;
using kvon::DesignGeometry::FeaturePropertyMgr;
using kvon::DesignGeometry::GeometryBufferFeaturePropertyProvider;
using PropertyList = kvon::Platform::Properties::PropertyList;

struct Published {
    std::shared_ptr<GeometryBufferFeaturePropertyProvider> provider;
    std::shared_ptr<PropertyList> properties = std::make_shared<PropertyList>();
    std::shared_ptr<PropertyList> messages = std::make_shared<PropertyList>();
    FeaturePropertyMgr manager;

    Published(std::shared_ptr<const GeometryBuffer> g, GeometryBuffer::CornerCurveType type, double param)
        : provider(std::make_shared<GeometryBufferFeaturePropertyProvider>(std::move(g), type, param, nullptr))
    {
        manager.initParams(provider, properties, messages, nullptr);
    }
    void select(const std::vector<std::pair<int, int>>& elements)
    {
        kvon::Dom list = kvon::Dom::Array();
        for (const auto& [kind, index] : elements)
            list.append(kvon::DesignGeometry::GetElemIdDom(
                kvon::DesignGeom::DesignGeomElementID(kind, static_cast<uint32_t>(index))));
        messages->setPropertyValue("SelectionChanged", list);
    }
    // Published name -> value.
    std::map<std::string, double> values() const
    {
        std::map<std::string, double> out;
        for (const auto& [name, p] : properties->getProperties())
            out[name] = p->getValue()["Value"].asDouble(-1.0);
        return out;
    }
};

TEST(GeometryBufferFeaturePropertyProvider, ElementsAreNumberedOverAllContoursAndFollowTheSelection)
{
    // Two lines: points 0-2 and 3-5; segments 0, 1 and 2, 3.
    auto lines = std::make_shared<GeometryBuffer>(8, GeometryBuffer::Dim_XY, false);
    lines->SetGeometryType(GeometryBuffer::GT_MultiLineString);
    lines->AddPoint(true, 0, 0);
    lines->AddPoint(false, 10, 0);
    lines->AddPoint(false, 10, 10);
    lines->AddPoint(true, 100, 0);
    lines->AddPoint(false, 100, 20);
    lines->AddPoint(false, 130, 20);
    Published published(lines, GeometryBuffer::CCT_None, 0.0);
    EXPECT_TRUE(published.values().empty()) << "nothing is labelled before a selection";

    // The second line's middle vertex (point 4): both its segments and its turn.
    published.select({{0, 3}, {0, 2}, {1, 2}});
    const std::map<std::string, double> around = published.values();
    ASSERT_EQ(around.size(), 3u);
    EXPECT_NEAR(around.at("SegmentLength_2"), 20.0, 1e-9);
    EXPECT_NEAR(around.at("SegmentLength_3"), 30.0, 1e-9);
    EXPECT_NEAR(around.at("VertexAngle_2"), 90.0, 1e-9);
    EXPECT_EQ(published.properties->getProperty("SegmentLength_3")->getValue()["Position"].size(), 2u)
        << "a 2-D label stands on the terrain";

    // An open line's last point has no corner; unknown elements give nothing.
    published.select({{1, 3}, {0, 9}, {1, 1}});
    EXPECT_TRUE(published.values().empty());

    // The geometry moves: a new resynchronisation publishes the new lengths.
    published.select({{0, 0}});
    lines->SetPoint(0, kvon::Vec3d(4, 0, 0));
    published.messages->setPropertyValue("Resync", kvon::Dom(1));
    EXPECT_NEAR(published.values().at("SegmentLength_0"), 6.0, 1e-9);
    published.manager.clearContextualLayers();
    EXPECT_TRUE(published.values().empty()) << "an emptied selection takes the labels back";
}

TEST(GeometryBufferFeaturePropertyProvider, ACircularCornerIsLabelledWithTheRadiusItIsDrawnWith)
{
    auto square = std::make_shared<GeometryBuffer>(8, GeometryBuffer::Dim_XY, false);
    square->SetGeometryType(GeometryBuffer::GT_Polygon);
    square->AddPoint(true, 0, 0);
    square->AddPoint(false, 20, 0);
    square->AddPoint(false, 20, 20);
    square->AddPoint(false, 0, 20);
    square->Close();
    struct Case {
        const char* name;
        GeometryBuffer::CornerCurveType type;
        double param;
        double radius; // -1: no radius label
    };
    const Case cases[] = {
        {"fits", kvon::GeometrySmoothing::CircularArc, 4.0, 4.0},
        // Half of a 20 m leg at a right angle holds a radius of 10 m.
        {"capped by the legs", kvon::GeometrySmoothing::CircularArc, 50.0, 10.0},
        {"parabolic", kvon::GeometrySmoothing::Parabolic, 4.0, -1.0},
        {"sharp", GeometryBuffer::CCT_None, 4.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Published published(square, c.type, c.param);
        // The ring's closing corner: the end of its last segment, at its first point.
        published.select({{1, 3}});
        const std::map<std::string, double> values = published.values();
        EXPECT_NEAR(values.at("VertexAngle_3"), 90.0, 1e-9);
        if (c.radius < 0) {
            EXPECT_EQ(values.count("CornerRadius_3"), 0u);
        } else {
            ASSERT_EQ(values.count("CornerRadius_3"), 1u);
            EXPECT_NEAR(values.at("CornerRadius_3"), c.radius, 1e-9);
        }
    }
}

} // namespace
