#include "RecordTestSupport.h"

#include <BridgeStructure/analysis/Input/Girder.h>
#include <BridgeStructure/analysis/Input/Section.h>

#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/FeatureToggles.h>

#include <gtest/gtest.h>

#include <limits>

// Each file keeps its names to itself: the suite is built in unity batches.
namespace sectiontest {

using namespace kvon::BridgeAnalysis;
using namespace kvon::BridgeAnalysis::Input;
using bridgetest::keys;
using bridgetest::readFrom;
using bridgetest::written;
using kvon::Dom;
using kvon::GeometryBuffer;
namespace BridgeModel = kvon::ModelCore::BridgeModel;

namespace {

SectionGirderDimensions plate(double webThick, double topWidth = 0)
{
    SectionGirderDimensions d;
    d.setWebDepth(0.5);
    d.setTopFlangeWidth(0.5);
    d.setBtmFlangeWidth(0.5);
    d.setTopFlangeThick(0.5);
    d.setBtmFlangeThick(0.5);
    d.setWebThick(webThick);
    d.setTopWidth(topWidth);
    return d;
}

} // namespace

TEST(AnalysisInputSection, GirderTypeFromSectionIdOrShape)
{
    struct Case {
        const wchar_t* id;
        SectionGirderDimensions dimensions;
        BridgeModel::GirderDesignType type;
    };
    const Case cases[] = {
        {L"3011", plate(0.2), BridgeModel::SC_BEAM},
        {L"2005", plate(0.02), BridgeModel::PT_BEAM},
        {L"9", plate(0.02), BridgeModel::GirderDesignNone},
        {L"", plate(0.02), BridgeModel::SC_BEAM},
        {L"", plate(0.12505), BridgeModel::SC_BEAM},
        {L"", plate(0.2, 1.0), BridgeModel::SC_BEAM}, // a tub
    };
    for (const Case& c : cases) {
        Section section;
        section.girder()->setSectionID(c.id);
        EXPECT_EQ(section.determineGirderType(c.dimensions), c.type) << c.dimensions.webThick();
    }

    auto& toggles = kvon::FeatureToggles::instance();
    const std::string group = kvon::FeatureToggles::featureName<kvon::FeatureToggles::Bridges>();
    Section concrete;
    *concrete.girder()->dimensions() = plate(0.2);
    toggles.setEnabled(group, 2, true);
    EXPECT_EQ(concrete.determineGirderType(), BridgeModel::PO_BEAM);
    toggles.setEnabled(group, 2, false);
    EXPECT_EQ(concrete.determineGirderType(), BridgeModel::PT_BEAM);
    toggles.clearOverride(group, 2);

    EXPECT_TRUE(plate(0.125).isIPlate());
    EXPECT_FALSE(plate(0.126).isIPlate());
    SectionGirderDimensions tub = plate(0.2, 1.0);
    tub.setBtmFlangeWidth(0);
    EXPECT_TRUE(tub.isTub());
    EXPECT_FALSE(tub.isIPlate());
}

TEST(AnalysisInputSection, SlabAndGirderAreWrittenOnlyWhenSet)
{
    Section section;
    section.setReferenceID(L"Section__1");
    section.slab();
    section.girder();
    EXPECT_EQ(written(section).ToJson(), R"({"sectionRef":"Section__1"})");

    section.slab()->setOffset(0);
    EXPECT_EQ(written(section)["slab"].ToJson(), R"({"slabOffset":0.0})");

    SectionGirder girder;
    girder.setSectionID(L"3011");
    girder.dimensions()->setTopFlangeWidth(0.4); // without a web depth: no "dims"
    EXPECT_EQ(written(girder).ToJson(), R"({"id":3011})");
    girder.dimensions()->setWebDepth(1.2);
    girder.dimensions()->setBtmFlangeOverhang(0);
    girder.dimensions()->setWebSlope(-0.1);
    EXPECT_EQ(written(girder)["dims"].ToJson(), R"({"webDepth":1.2,"topFlangeWidth":0.4,"btmFlangeOverhang":0.0})");

    // An id that is no whole number is not written at all.
    SectionGirder named;
    named.setSectionID(L"IG-1600");
    EXPECT_FALSE(written(named).has("id"));
    EXPECT_TRUE(named.hasPropertiesSet());

    // The integer id reads back as its text.
    const auto reread = readFrom<SectionGirder>(R"({"id": 3011, "dims": {"webDepth": 1.2}})");
    EXPECT_EQ(reread.sectionID(), L"3011");
    EXPECT_DOUBLE_EQ(reread.dimensions().webDepth(), 1.2);
}

TEST(AnalysisInputSection, OutlineAndVoidsRoundTripThroughJsonAndGeometry)
{
    const auto girder = readFrom<SectionGirder>(R"({
        "perimeter": {"nodesXY": [0, 0, 4, 0, 4, 2, 0, 2]},
        "voids": [{"perimeter": {"nodesXY": [1, 1, 1.5, 1, 1.5, 1.5]}}, {"other": 1},
                  {"perimeter": {"nodesXY": [2, 1, 2.5, 1, 2.5, 1.5]}}]})");
    ASSERT_EQ(girder.outline().size(), 8u);
    ASSERT_EQ(girder.voids().size(), 2u);
    EXPECT_EQ(written(girder)["voids"][1].ToJson(), R"({"perimeter":{"nodesXY":[2.0,1.0,2.5,1.0,2.5,1.5]}})");

    // One geometry: the outline, then the voids, as its contours.
    GeometryBuffer buffer;
    ASSERT_TRUE(girder.crossSections(buffer));
    EXPECT_EQ(buffer.geom_count(), 1);
    EXPECT_EQ(buffer.cntr_count(), 3);
    EXPECT_EQ(buffer.point_count(), 10u);

    SectionGirder copy;
    ASSERT_TRUE(copy.setCrossSections(buffer));
    EXPECT_EQ(copy.outline(), girder.outline());
    EXPECT_EQ(copy.voids(), girder.voids());
    EXPECT_TRUE(copy == girder);
    // Points are appended to what the girder holds.
    ASSERT_TRUE(copy.setCrossSections(buffer));
    EXPECT_EQ(copy.outline().size(), 16u);
    EXPECT_FALSE(copy == girder);

    // Two geometries, or none, are refused and change nothing.
    GeometryBuffer two;
    two.MoveTo(0, 0);
    two.LineTo(1, 0);
    two.NewGeometry();
    two.MoveTo(5, 5);
    SectionGirder untouched;
    EXPECT_FALSE(untouched.setCrossSections(two));
    EXPECT_FALSE(untouched.setCrossSections(GeometryBuffer()));
    EXPECT_TRUE(untouched.outline().empty());

    const auto odd = readFrom<SectionGirder>(R"({"perimeter": {"nodesXY": [0, 0, 1, 0, 1, 1, 0]}})");
    EXPECT_FALSE(odd.crossSections(buffer));
    EXPECT_EQ(buffer.point_count(), 0u);
}

TEST(AnalysisInputSection, EqualityTolerances)
{
    Section a;
    Section b;
    a.slab();
    b.slab();
    EXPECT_TRUE(a == b); // all six slab values NaN
    a.slab()->setOffset(0.1);
    EXPECT_FALSE(a == b);
    b.slab()->setOffset(0.1 + 5e-4);
    EXPECT_TRUE(a == b);
    b.girder();
    EXPECT_FALSE(a == b);

    SectionGirderDimensions d1 = plate(0.02);
    SectionGirderDimensions d2 = plate(0.02);
    d2.setWebSlope(0.3); // a pair with a NaN agrees
    EXPECT_TRUE(d1 == d2);
    d2.setWebThick(0.021);
    EXPECT_FALSE(d1 == d2);

    SectionLocation first;
    first.setSectionReferenceID(L"Section__1");
    first.setStartProportion(0);
    first.setEndProportion(0.5);
    SectionLocation second = first;
    second.setStartProportion(0.5);
    second.setEndProportion(1);
    EXPECT_TRUE(first.isCoincident(second));
    EXPECT_TRUE(second.isCoincident(first));
    second.setStartProportion(0.52);
    EXPECT_FALSE(first.isCoincident(second));
    EXPECT_EQ(keys(written(first)), (std::vector<std::string>{"sectionRef", "startPro", "endPro"}));

    FlangeStiffenerGroup g1;
    g1.setWidth(0.3);
    FlangeStiffenerGroup g2 = g1;
    g2.setWidth(0.3009);
    EXPECT_TRUE(g1 == g2);
    g2.setWidth(0.302);
    EXPECT_FALSE(g1 == g2);
    // All five keys, also with an empty stiffener.
    EXPECT_EQ(written(g1).ToJson(), R"({"proStart":0.0,"proEnd":0.0,"stiffener":{},"width":0.3,"groupNum":0})");

    FlangeStiffener s1;
    s1.setType(FlangeStiffenerType::STEEL);
    s1.setShape(ParametricShapeType::L);
    s1.dims() = {0.1, 0.01};
    FlangeStiffener s2 = readFrom<FlangeStiffener>(written(s1).ToJson());
    EXPECT_TRUE(s1 == s2);
    s2.dims().push_back(0);
    EXPECT_FALSE(s1 == s2);
}

TEST(AnalysisInputSection, GirdersWithDifferentSectionLocationsAreNotApproximate)
{
    Girder a;
    a.setLength(20);
    auto location = std::make_shared<SectionLocation>();
    location->setSectionReferenceID(L"Section__1");
    location->setStartProportion(0);
    location->setEndProportion(1);
    a.sectionLocations().push_back(location);
    Girder b = a;
    EXPECT_TRUE(a.isApproximate(b));
    auto other = std::make_shared<SectionLocation>(*location);
    other->setSectionReferenceID(L"Section__2");
    b.sectionLocations() = {other};
    EXPECT_FALSE(a.isApproximate(b));
}

} // namespace sectiontest
