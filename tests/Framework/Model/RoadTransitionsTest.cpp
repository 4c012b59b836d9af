// Plain roads meeting one of another cross section, meshed by the real tile
// generator with the road sections' transition provider: the ribbon blends
// linearly from one width to the other over both stored (or default)
// transition lengths, meeting at the joint; ends without a transition, and
// models whose roads keep no transition lengths, keep their widths.

#include <Framework/ComponentRoadSections.h>
#include <Framework/FeatureStyleColors.h>
#include <Framework/RoadTransitions.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/TransportationBase.h>

#include <common/FuzzLoop.h>

#include "common/TileMeshModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace kvon;
using oriv::test::TileMeshModel;

namespace roadtransitionstest {

using TB = TransportationBase;

class RoadTransitionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring styles =
            (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary/Styles/").toStdWString();
        colors = std::make_shared<FeatureStyleColors>(styles);
        sections = std::make_shared<ComponentRoadSections>(styles, colors);
    }

    ClassID roads(bool transitionLengths = true)
    {
        std::vector<fdo::ColumnDef> columns = {{CityFeature::_ManualStyle(), fdo::DataType_String},
                                               {TB::_Lanes(), fdo::DataType_Int32}};
        if (transitionLengths) {
            columns.push_back({TB::_TransitionLengthStart(), fdo::DataType_Double});
            columns.push_back({TB::_TransitionLengthEnd(), fdo::DataType_Double});
        }
        const ClassID cls = model->addClass(L"Road", ClassType_Road, columns);
        EXPECT_GE(cls, 0) << model->error.toStdString();
        return cls;
    }

    // A road north along x = 100 from y0 to y1 (offsets from the origin).
    int64_t road(ClassID cls, double y0, double y1, const wchar_t* style, int lanes,
                 std::optional<double> startLength = std::nullopt, std::optional<double> endLength = std::nullopt)
    {
        GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + y0, 0.0);
        g.LineTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + y1, 0.0);
        return model->add(cls, g, [&](CityObject& row) {
            row.set(CityFeature::_ManualStyle(), fdo::Value(style));
            row.set(TB::_Lanes(), fdo::Value(lanes));
            if (startLength)
                row.set(TB::_TransitionLengthStart(), fdo::Value(*startLength));
            if (endLength)
                row.set(TB::_TransitionLengthEnd(), fdo::Value(*endLength));
        });
    }

    // The road class's triangles, three corners each, in model offsets.
    std::vector<Vec3d> mesh(ClassID cls, bool withTransitions = true)
    {
        TileMeshGenerator generator(model->db.get());
        generator.setColorProvider(FeatureStyleColors::Provider(colors));
        generator.setRoadSectionProvider(ComponentRoadSections::Provider(sections));
        if (withTransitions)
            generator.setRoadTransitionProvider(ComponentRoadSections::TransitionProvider(sections));
        std::vector<Vec3d> triangles;
        TileMeshModel::forEachMesh(model->db.get(), generator,
                                   [&](const TileSetInfo&, const TileCoords&, const SceneMesh& m) {
                                       for (size_t t = 0; t < m.triangleCount(); ++t)
                                           if (m.triangleObject(t).classID() == cls)
                                               for (int k = 0; k < 3; ++k)
                                                   triangles.push_back(m.position(m.indices[3 * t + k])
                                                                       - Vec3d(TileMeshModel::X0, TileMeshModel::Y0, 0));
                                   });
        return triangles;
    }

    // The ribbon's width across it at y (its edges' crossings).
    static double widthAt(const std::vector<Vec3d>& triangles, double y)
    {
        double low = INFINITY, high = -INFINITY;
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
            for (int k = 0; k < 3; ++k) {
                const Vec3d& a = triangles[t + k];
                const Vec3d& b = triangles[t + (k + 1) % 3];
                if ((a.y - y) * (b.y - y) > 0.0 || a.y == b.y)
                    continue;
                const double x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
                low = std::min(low, x);
                high = std::max(high, x);
            }
        return high - low;
    }

    std::unique_ptr<TileMeshModel> model = std::make_unique<TileMeshModel>();
    std::shared_ptr<FeatureStyleColors> colors;
    std::shared_ptr<ComponentRoadSections> sections;
};

TEST_F(RoadTransitionsTest, TheRibbonBlendsLinearlyOverBothTransitionLengthsAndMeetsAtTheJoint)
{
    // Two lanes (7 m) up to y 150 with 10 m of transition at its end, then
    // four lanes (14 m) with 20 m at its start: 7 m at y 140, 14 m at 170,
    // and at the joint a third of the way, 7 + 7 * 10 / 30.
    const ClassID cls = roads();
    road(cls, 50, 150, L"Narrow", 2, std::nullopt, 10.0);
    road(cls, 150, 250, L"Wide", 4, 20.0, std::nullopt);
    const std::vector<Vec3d> triangles = mesh(cls);
    const double joint = 7.0 + 7.0 * 10.0 / 30.0;
    const struct {
        double y, width;
    } stations[] = {
        {100.0, 7.0},  {135.0, 7.0},  {145.0, 7.0 + (joint - 7.0) * 0.5},
        {149.9, 7.0 + (joint - 7.0) * 0.99}, {150.1, joint + (14.0 - joint) * 0.005},
        {160.0, joint + (14.0 - joint) * 0.5}, {175.0, 14.0}, {220.0, 14.0},
    };
    for (const auto& s : stations)
        EXPECT_NEAR(widthAt(triangles, s.y), s.width, 1e-3) << "at y " << s.y;
}

TEST_F(RoadTransitionsTest, UnsetLengthsTakeTheDefaultAndLongTransitionsShareTheRoad)
{
    // Unset on both: 7.5 m each, the joint half way; the same for the roads
    // of an older model, whose class keeps no lengths at all.
    for (const bool kept : {true, false}) {
        model = std::make_unique<TileMeshModel>();
        const ClassID cls = roads(kept);
        road(cls, 50, 150, L"Narrow", 2);
        road(cls, 150, 250, L"Wide", 4);
        const std::vector<Vec3d> triangles = mesh(cls);
        const char* what = kept ? "unset lengths" : "an older model's roads";
        EXPECT_NEAR(widthAt(triangles, 142.0), 7.0, 1e-3) << what;
        EXPECT_NEAR(widthAt(triangles, 146.25), 7.0 + 3.5 * 0.5, 1e-3) << what;
        EXPECT_NEAR(widthAt(triangles, 153.75), 10.5 + 3.5 * 0.5, 1e-3) << what;
        EXPECT_NEAR(widthAt(triangles, 158.0), 14.0, 1e-3) << what;
    }
    // A 30 m road between a 7 m and a 14 m one, asking 40 m at each end:
    // each end gets its share (15 m), and the joints stay where the
    // neighbours meet them (7 + 3.5 * 40 / 50 on the narrow side).
    model = std::make_unique<TileMeshModel>();
    const ClassID cls = roads();
    road(cls, 50, 150, L"Narrow", 2, std::nullopt, 10.0);
    road(cls, 150, 180, L"Middle", 3, 40.0, 40.0);
    road(cls, 180, 280, L"Wide", 4, 10.0, std::nullopt);
    const std::vector<Vec3d> triangles = mesh(cls);
    const double low = 7.0 + 3.5 * 10.0 / 50.0, high = 14.0 - 3.5 * 10.0 / 50.0;
    EXPECT_NEAR(widthAt(triangles, 150.01), low + (10.5 - low) * 0.01 / 15.0, 1e-3);
    EXPECT_NEAR(widthAt(triangles, 165.0), 10.5, 1e-3);
    EXPECT_NEAR(widthAt(triangles, 179.99), high + (10.5 - high) * 0.01 / 15.0, 1e-3);
}

TEST_F(RoadTransitionsTest, EndsWithoutATransitionKeepTheirWidths)
{
    const struct Case {
        const char* what;
        bool lengths;     // the class keeps transition lengths
        bool provider;    // the generator is given the transitions
        bool third;       // a third road meets the joint
        const wchar_t* style;
        int lanes;
    } cases[] = {
        {"no provider", true, false, false, L"Wide", 4},
        {"two roads at the end", true, true, true, L"Wide", 4},
    };
    for (const Case& c : cases) {
        model = std::make_unique<TileMeshModel>();
        const ClassID cls = roads(c.lengths);
        road(cls, 50, 150, L"Narrow", 2, std::nullopt, 30.0);
        road(cls, 150, 250, c.style, c.lanes, 30.0, std::nullopt);
        if (c.third) {
            GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
            g.SetGeometryType(GeometryBuffer::GT_LineString);
            g.MoveTo(TileMeshModel::X0 + 100, TileMeshModel::Y0 + 150, 0.0);
            g.LineTo(TileMeshModel::X0 + 200, TileMeshModel::Y0 + 150, 0.0);
            model->add(cls, g, [](CityObject& row) { row.set(TB::_Lanes(), fdo::Value(1)); });
        }
        const std::vector<Vec3d> triangles = mesh(cls, c.provider);
        EXPECT_NEAR(widthAt(triangles, 140.0), 7.0, 1e-3) << c.what;
        EXPECT_NEAR(widthAt(triangles, 160.0), 3.5 * c.lanes, 1e-3) << c.what;
    }
}

TEST_F(RoadTransitionsTest, EndsOfAnswersTheAdjoiningFeatureAndBothLengths)
{
    const ClassID cls = roads();
    const int64_t a = road(cls, 50, 150, L"Narrow", 2, 3.0, 12.0);
    const int64_t b = road(cls, 150, 250, L"Narrow", 3);
    const RoadTransitions transitions(model->db.get(), [](const std::wstring&) {
        RoadTransitions::StyleFacts facts;
        facts.defaultTransitionLength = 4.0;
        return facts;
    });
    RoadTransitions::End start, end;
    ASSERT_TRUE(transitions.endsOf(ClassFeatureID(cls, a), start, end));
    EXPECT_FALSE(start.adjoining.isValid()) << "nothing at its start";
    EXPECT_EQ(end.adjoining, ClassFeatureID(cls, b)) << "one lane more in a class keeping one count";
    EXPECT_DOUBLE_EQ(end.length, 12.0);
    EXPECT_DOUBLE_EQ(end.adjoiningLength, 4.0) << "the style's default where none is stored";
    ASSERT_TRUE(transitions.endsOf(ClassFeatureID(cls, b), start, end));
    EXPECT_EQ(start.adjoining, ClassFeatureID(cls, a));
    EXPECT_DOUBLE_EQ(start.length, 4.0);
    EXPECT_DOUBLE_EQ(start.adjoiningLength, 12.0);
}

// A design road's lanes taper to the plain road they run on into (its own
// width solver does it): the plain road keeps its width there.
TEST_F(RoadTransitionsTest, APlainRoadLeavesTheBlendToTheDesignRoadItMeets)
{
    const ClassID cls = model->addClass(L"Road", ClassType_Road,
                                        {{CityFeature::_ManualStyle(), fdo::DataType_String},
                                         {TB::_Lanes(), fdo::DataType_Int32},
                                         {CityObject::_ParentTable(), fdo::DataType_String}});
    ASSERT_GE(cls, 0) << model->error.toStdString();
    const int64_t plain = road(cls, 50, 150, L"Narrow", 2);
    const int64_t design = road(cls, 150, 250, L"Narrow", 3);
    const int64_t other = road(cls, 0, 50, L"Narrow", 3);
    CityObject row(model->db.get(), cls);
    ASSERT_TRUE(row.queryID(design));
    row.set(CityObject::_ParentTable(), fdo::Value(ConstrainedDefinition::DbTableName()));
    ASSERT_TRUE(row.update());
    const RoadTransitions transitions(model->db.get(), {});
    RoadTransitions::End start, end;
    ASSERT_TRUE(transitions.endsOf(ClassFeatureID(cls, plain), start, end));
    EXPECT_EQ(start.adjoining, ClassFeatureID(cls, other)) << "a plain road of another lane count blends";
    EXPECT_FALSE(end.adjoining.isValid()) << "the design road blends";
}

} // namespace roadtransitionstest
