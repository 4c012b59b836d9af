// A bridge laid out on a design road over a crest curve (PVI at station
// 500 m, elevation 120 m, grades +2 % and -2 %, a 200 m curve) above level
// ground at 100 m, checked against values worked by hand.

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_TransportationModel/BridgeLayoutGenerator.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace kvon;

namespace {

struct CrestRoad {
    CrestRoad()
    {
        geometry->getConstraintManager()->horizontal() = DesignGeom::HAlignment({{0.0, 0.0}, {1000.0, 0.0}});
        geometry->getConstraintManager()->vertical() =
            DesignGeom::VProfile({{0, 110, 0}, {500, 120, 200}, {1000, 110, 0}});
    }
    BridgeLayoutGenerator generator() const
    {
        return BridgeLayoutGenerator([this](double s, Vec3d& p) { return road.centrelinePoint(s, p); },
                                     [](Vec3d& p) {
                                         p.z = 100.0;
                                         return true;
                                     });
    }
    std::shared_ptr<DesignGeometryDef> geometry = std::make_shared<DesignGeometryDef>();
    DesignRoadModel road{nullptr, ClassFeatureID(1, 1), 52, L"{road}", BBox2d(), 0, geometry};
};

std::map<ClassType, std::vector<const BridgePartPlan*>> bridgeLayoutByClass(const std::vector<BridgePartPlan>& parts)
{
    std::map<ClassType, std::vector<const BridgePartPlan*>> out;
    for (const BridgePartPlan& p : parts)
        out[p.classType].push_back(&p);
    return out;
}

double bridgeLayoutDimension(const BridgePartPlan& part, const std::wstring& column)
{
    for (const auto& [name, value] : part.dimensions)
        if (name == column)
            return value;
    ADD_FAILURE() << "no column";
    return 0.0;
}

} // namespace

TEST(BridgeLayoutGenerator, TheDeckFollowsTheRoadsProfileAndThePierStandsOnItsFooting)
{
    const CrestRoad crest;
    const ModelCore::BridgeLayout layout; // the default style with IG-1600 girders
    Vec3d p;
    ASSERT_TRUE(crest.road.centrelinePoint(450, p));
    EXPECT_NEAR(p.z, 118.75, 1e-9);
    ASSERT_TRUE(crest.road.centrelinePoint(500, p));
    EXPECT_NEAR(p.z, 119.00, 1e-9);
    EXPECT_NEAR(BridgeLayoutGenerator::deckTopAt(layout, 118.75, 6.0), 118.63, 1e-9);
    EXPECT_NEAR(BridgeLayoutGenerator::deckTopAt(layout, 118.75, -6.0), 118.63, 1e-9);
    EXPECT_NEAR(BridgeLayoutGenerator::columnHeight(layout, 118.75, 100.0), 14.3, 1e-9);

    // Two 35 m spans from 415 to 485: the one pier is at 450.
    std::vector<BridgePartPlan> parts;
    std::wstring error;
    ASSERT_TRUE(crest.generator().layOut(layout, 485, 415, parts, &error)) << error;
    auto byClass = bridgeLayoutByClass(parts);
    EXPECT_EQ(parts.front().classType, ClassType_Deck);
    EXPECT_EQ(byClass[ClassType_Deck].size(), 1u);
    EXPECT_EQ(byClass[ClassType_GirderGroup].size(), 2u);
    EXPECT_EQ(byClass[ClassType_Girder].size(), 6u);
    EXPECT_EQ(byClass[ClassType_Bearing].size(), 12u);
    EXPECT_EQ(byClass[ClassType_Abutment].size(), 2u);
    ASSERT_EQ(byClass[ClassType_Pier].size(), 1u);
    ASSERT_EQ(byClass[ClassType_PierFoundation].size(), 1u);

    const BridgePartPlan& deck = *byClass[ClassType_Deck][0];
    ASSERT_EQ(deck.points.size(), 71u) << "a point every metre";
    EXPECT_NEAR(deck.points[35].x, 450.0, 1e-9);
    EXPECT_NEAR(deck.points[35].z, 118.75, 1e-9);
    EXPECT_NEAR(bridgeLayoutDimension(deck, L"Width"), 12.0, 1e-12);

    const BridgePartPlan& pier = *byClass[ClassType_Pier][0];
    EXPECT_NEAR(pier.points[0].x, 450.0, 1e-9);
    EXPECT_NEAR(pier.points[0].z, 118.75 - 2.2, 1e-9) << "the cap's top under deck, girder and bearing stack";
    EXPECT_NEAR(bridgeLayoutDimension(pier, L"Height"), 14.3, 1e-9);
    EXPECT_NEAR(bridgeLayoutDimension(pier, L"CapWidth"), 12.0, 1e-12);
    EXPECT_DOUBLE_EQ(pier.definition["skew"].asDouble(NAN), 0.0);
    // A pier's own skew turns it from the road's normal, and is kept with it.
    ModelCore::BridgeLayout skewed = layout;
    BridgeLayoutGenerator::ReadPierShape(skewed, pier.definition); // 0 at place 1
    Dom turned = pier.definition;
    turned["skew"] = 20.0;
    BridgeLayoutGenerator::ReadPierShape(skewed, turned);
    std::vector<BridgePartPlan> skewedParts;
    ASSERT_TRUE(crest.generator().layOut(skewed, 485, 415, skewedParts, &error)) << error;
    const BridgePartPlan& skewedPier = *bridgeLayoutByClass(skewedParts)[ClassType_Pier][0];
    EXPECT_NEAR(skewedPier.rotation, pier.rotation + 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(skewedPier.definition["skew"].asDouble(NAN), 20.0);
    EXPECT_DOUBLE_EQ(skewedPier.definition["roadHeading"].asDouble(NAN), pier.rotation);
    const BridgePartPlan& footing = *byClass[ClassType_PierFoundation][0];
    EXPECT_NEAR(footing.points[0].z, 100.25, 1e-9);
    EXPECT_NEAR(bridgeLayoutDimension(footing, L"Width"), 10.0, 1e-12);
    EXPECT_NEAR(bridgeLayoutDimension(footing, L"Length"), 3.0, 1e-12);
    EXPECT_NEAR(bridgeLayoutDimension(footing, L"Thickness"), 2.0, 1e-12);

    // Girders evenly across the deck, their tops under the sloped slab.
    const std::vector<double> offsets = BridgeLayoutGenerator::girderOffsets(layout);
    ASSERT_EQ(offsets.size(), 3u);
    EXPECT_DOUBLE_EQ(offsets[0], 4.0);
    EXPECT_DOUBLE_EQ(offsets[1], 0.0);
    EXPECT_DOUBLE_EQ(offsets[2], -4.0);
    const BridgePartPlan& left = *byClass[ClassType_Girder][0];
    EXPECT_EQ(left.partSizeId, L"IG-1600");
    ASSERT_EQ(left.points.size(), 2u);
    EXPECT_NEAR(left.points[1].y, 4.0, 1e-9);
    EXPECT_NEAR(left.points[1].z, 118.75 - 0.08 - 0.3, 1e-9);
    const Dom& values = left.definition["segments"][0]["parametricValues"];
    EXPECT_DOUBLE_EQ(values["Depth"].asDouble(), 1.6);
    EXPECT_DOUBLE_EQ(values["TopFlangeWidth"].asDouble(), 0.8);
    EXPECT_DOUBLE_EQ(values["BotFlangeWidth"].asDouble(), 0.8);
    EXPECT_NEAR(values["TopFlangeThickness"].asDouble(), 0.192, 1e-12);
    EXPECT_NEAR(values["BotFlangeThickness"].asDouble(), 0.192, 1e-12);
    EXPECT_DOUBLE_EQ(values["WebThickness"].asDouble(), 0.2);
    EXPECT_EQ(left.definition["girderData"]["designType"].asInt(), 2) << "concrete";
    EXPECT_FALSE(left.definition["girderData"].has("ADrolmSectionID"));
}

TEST(BridgeLayoutGenerator, SpansAreTheFewestEqualOnesOfAtMostThePierSpacing)
{
    const CrestRoad crest;
    ModelCore::BridgeLayout layout;
    struct Case {
        double start, end;
        size_t piers;
    } cases[] = {{400, 435, 0}, {400, 435.5, 1}, {400, 505, 2}, {400, 401, 0}};
    for (const Case& c : cases) {
        std::vector<BridgePartPlan> parts;
        ASSERT_TRUE(crest.generator().layOut(layout, c.start, c.end, parts)) << c.end;
        EXPECT_EQ(bridgeLayoutByClass(parts)[ClassType_Pier].size(), c.piers) << c.end;
        EXPECT_EQ(bridgeLayoutByClass(parts)[ClassType_GirderGroup].size(), c.piers + 1) << c.end;
    }
    // Nothing to lay out; a road that ends inside the range.
    std::vector<BridgePartPlan> parts;
    std::wstring error;
    EXPECT_FALSE(crest.generator().layOut(layout, 400, 400, parts, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(crest.generator().layOut(layout, 980, 1020, parts, &error));
    EXPECT_TRUE(parts.empty());
    layout.pierSpacing = 0.0;
    EXPECT_FALSE(crest.generator().layOut(layout, 400, 500, parts, &error));
}

// A superelevated road banks the deck: each side at its own slope, the
// girders under it at their offsets, the mesher told both slopes.
TEST(BridgeLayoutGenerator, ASuperelevatedDeckBanksWithItsRoad)
{
    const CrestRoad crest;
    ModelCore::BridgeLayout layout;
    const struct {
        double left, right;     // rise over run out from the centreline; NaN: the normal crown
        double leftTop, rightTop; // 6 m out from a centreline top of 118.75
    } cases[] = {
        {NAN, NAN, 118.63, 118.63},
        {0.04, -0.04, 118.99, 118.51},
        {-0.06, 0.06, 118.39, 119.11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        layout.crossSlopeLeft = c.left;
        layout.crossSlopeRight = c.right;
        EXPECT_NEAR(BridgeLayoutGenerator::deckTopAt(layout, 118.75, 6.0), c.leftTop, 1e-9);
        EXPECT_NEAR(BridgeLayoutGenerator::deckTopAt(layout, 118.75, -6.0), c.rightTop, 1e-9);
        std::vector<BridgePartPlan> parts;
        ASSERT_TRUE(crest.generator().layOut(layout, 415, 485, parts));
        const auto byClass = bridgeLayoutByClass(parts);
        const BridgePartPlan& deck = *byClass.at(ClassType_Deck)[0];
        EXPECT_NEAR(deck.definition["crossSlopeLeft"].asDouble(), std::isnan(c.left) ? -0.02 : c.left, 1e-12);
        EXPECT_NEAR(deck.definition["crossSlopeRight"].asDouble(), std::isnan(c.right) ? -0.02 : c.right, 1e-12);
        // The left girder 4 m out, its top under the slab at station 450.
        const BridgePartPlan& left = *byClass.at(ClassType_Girder)[0];
        EXPECT_NEAR(left.points[1].z, 118.75 + (c.leftTop - 118.75) * 4.0 / 6.0 - 0.3, 1e-9);
    }
}

// A girder and a pier given a size of their own are drawn with its
// dimensions (the girder's bearings under its deeper underside); their
// neighbours keep the layout's, and the pier caps stay where they were.
TEST(BridgeLayoutGenerator, APartOfItsOwnSizeTakesThatSizesDimensions)
{
    const CrestRoad crest;
    ModelCore::BridgeLayout layout;
    layout.girderSizes[{1, 2}] = {L"IG-2000", L"399002", 2.0, 1.0, 0.25};
    layout.pierSizes[1] = {L"CP-1200", 1.2, 1.2, true};
    layout.footingSizes[1] = {L"FT-4", 4.0, 4.5, 1.0};
    layout.abutmentSizes[1] = {L"AB-6", 1.2};
    std::vector<BridgePartPlan> parts;
    std::wstring error;
    ASSERT_TRUE(crest.generator().layOut(layout, 415, 485, parts, &error)) << error;
    auto byClass = bridgeLayoutByClass(parts);
    ASSERT_EQ(byClass[ClassType_Girder].size(), 6u);
    ASSERT_EQ(byClass[ClassType_Pier].size(), 1u);

    for (const BridgePartPlan* girder : byClass[ClassType_Girder]) {
        const bool own = girder->definition["span"].asInt() == 1 && girder->definition["index"].asInt() == 2;
        const double depth = own ? 2.0 : 1.6, width = own ? 1.0 : 0.8;
        SCOPED_TRACE(girder->definition.ToJson());
        EXPECT_EQ(girder->partSizeId, own ? L"IG-2000" : L"IG-1600");
        EXPECT_DOUBLE_EQ(bridgeLayoutDimension(*girder, L"Depth"), depth);
        EXPECT_DOUBLE_EQ(bridgeLayoutDimension(*girder, L"Width"), width);
        for (const Dom* values : {&girder->definition["parametricValues"],
                                  &girder->definition["segments"][0]["parametricValues"]}) {
            EXPECT_DOUBLE_EQ((*values)["Depth"].asDouble(), depth);
            EXPECT_DOUBLE_EQ((*values)["TopFlangeWidth"].asDouble(), width);
            EXPECT_NEAR((*values)["TopFlangeThickness"].asDouble(), 0.12 * depth, 1e-12);
            EXPECT_DOUBLE_EQ((*values)["WebThickness"].asDouble(), own ? 0.25 : 0.2);
        }
        EXPECT_EQ(girder->definition["girderData"]["ADrolmSectionID"].asString(), own ? "399002" : "");
        // Its bearings sit under its own underside.
        for (const BridgePartPlan* bearing : byClass[ClassType_Bearing])
            if (bearing->definition["span"].asInt() == girder->definition["span"].asInt()
                && bearing->definition["girder"].asInt() == girder->definition["index"].asInt()) {
                const Vec3d& top = girder->points[bearing->definition["end"].asInt()];
                EXPECT_NEAR(bearing->points[0].z, top.z - depth - 0.3, 1e-9);
            }
    }

    const BridgePartPlan& pier = *byClass[ClassType_Pier][0];
    EXPECT_EQ(pier.partSizeId, L"CP-1200");
    EXPECT_DOUBLE_EQ(bridgeLayoutDimension(pier, L"Diameter"), 1.2);
    EXPECT_DOUBLE_EQ(pier.definition["columnWidth"].asDouble(), 1.2);
    EXPECT_DOUBLE_EQ(pier.definition["columnDepth"].asDouble(), 1.2);
    EXPECT_NEAR(pier.points[0].z, 118.75 - 2.2, 1e-9) << "the cap where the layout puts it";

    // The footing takes its size's plan and thickness; the end abutment its
    // thickness, its width still the deck's, the start one the style's.
    ASSERT_EQ(byClass[ClassType_PierFoundation].size(), 1u);
    const BridgePartPlan& footing = *byClass[ClassType_PierFoundation][0];
    EXPECT_EQ(footing.partSizeId, L"FT-4");
    EXPECT_DOUBLE_EQ(bridgeLayoutDimension(footing, L"Length"), 4.0);
    EXPECT_DOUBLE_EQ(bridgeLayoutDimension(footing, L"Width"), 4.5);
    EXPECT_DOUBLE_EQ(bridgeLayoutDimension(footing, L"Thickness"), 1.0);
    ASSERT_EQ(byClass[ClassType_Abutment].size(), 2u);
    for (const BridgePartPlan* abutment : byClass[ClassType_Abutment]) {
        const bool own = abutment->definition["end"].asInt() == 1;
        EXPECT_EQ(abutment->partSizeId, own ? L"AB-6" : L"");
        EXPECT_DOUBLE_EQ(bridgeLayoutDimension(*abutment, L"Thickness"), own ? 1.2 : layout.abutmentDepth);
        EXPECT_DOUBLE_EQ(bridgeLayoutDimension(*abutment, L"Width"), layout.deckWidth);
    }
}
