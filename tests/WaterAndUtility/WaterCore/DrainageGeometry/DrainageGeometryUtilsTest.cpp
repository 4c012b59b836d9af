// The drainage design's plan and runoff helpers against hand-worked cases:
// azimuths of the eight directions, sideways offsets, the area-weighted
// runoff coefficient with the rule's own coefficients (the shipped
// template, its default set to 0.5) and the land-coverage mapping file.

#include <WaterAndUtility/WaterCore/DrainageGeometry/DrainageGeometryUtils.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Utils/PavementDrainageUtils.h>

#include "../Rules/RuleTemplateFolder.h"
#include "../TestModelCoreServices.h"

#include <Oriv_Json/Dom.h>
#include <Styles/PipelineStyle.h>
#include <Styles/StyleManager.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace Dg = kvon::WaterModelAPI::DrainageDesignUtils;

// The angle is measured from +y towards +x and stays within 0 to 2π, so west is 3π/2 and not -π/2.
TEST(DrainageGeometryUtils, AzimuthsRunClockwiseFromNorth)
{
    // The direction (1e-11, 1e-11) points north-east but must give 0, not π/4, because so short a
    // vector counts as having no direction. The last case checks an angle off the eight
    // directions: 1 over √3 is the tangent of π/6.
    const struct {
        kvon::Vec2d direction;
        double azimuth;
    } cases[] = {
        {{0, 5}, 0.0},           {{0, -5}, M_PI},           {{3, 0}, M_PI / 2},          {{-3, 0}, 3 * M_PI / 2},
        {{1, 1}, M_PI / 4},      {{1, -1}, 3 * M_PI / 4},   {{-1, -1}, 5 * M_PI / 4},    {{-1, 1}, 7 * M_PI / 4},
        {{1e-11, 1e-11}, 0.0},   {{1, std::sqrt(3.0)}, M_PI / 6},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Dg::MathUtils::GM_GetAzm(c.direction), c.azimuth, 1e-12) << c.direction.x << ", " << c.direction.y;
}

// The direction's length must not scale the offset: heading north with length 3, a distance of 2
// moves x from 10 to 12, not to 16. The height is carried over unchanged.
TEST(DrainageGeometryUtils, OffsetsGoRightOfTheDirectionForPositiveDistances)
{
    const kvon::Vec3d p(10, 20, 5);
    const kvon::Vec3d right = Dg::MathUtils::calculatePointOffset(2.0, {0, 3}, p);
    const kvon::Vec3d left = Dg::MathUtils::calculatePointOffset(-2.0, {0, 3}, p);
    EXPECT_DOUBLE_EQ(right.x, 12.0);
    EXPECT_DOUBLE_EQ(right.y, 20.0);
    EXPECT_DOUBLE_EQ(right.z, 5.0);
    EXPECT_DOUBLE_EQ(left.x, 8.0);
    // Heading east, right is south.
    EXPECT_DOUBLE_EQ(Dg::MathUtils::calculatePointOffset(2.0, {4, 0}, p).y, 18.0);
    // A zero direction has no side.
    const kvon::Vec3d still = Dg::MathUtils::calculatePointOffset(2.0, {0, 0}, p);
    // Exact comparison is meant here: the point must come back untouched, and a division by the
    // zero length would show up as NaN.
    EXPECT_EQ(still.x, 10.0);
    EXPECT_EQ(still.y, 20.0);
}

// Gives each test its own resources folder holding an altered copy of the shipped rule template,
// and registers a service that points to it. The default coefficient becomes 0.5, so its share in
// a composite can be told from asphalt's 0.9.
class DrainageGeometryRunoffTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile shipped(QStringLiteral(ORIV_SHIPPED_RESOURCES "/Standards/Drainage/InletAnalysis.template"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray text = shipped.readAll();
        // The default (first) entry of the coefficient table at 0.5.
        const int table = text.indexOf("\"RunoffManningCoeff\"");
        // The search starts at the table's name, so an equal entry earlier in the template is not
        // changed by mistake.
        const int first = text.indexOf("\"runoff_coefficient\": 0.9", table);
        // If the template's wording or number format changes, the test stops here instead of
        // replacing text at a position that was not found.
        ASSERT_GT(table, 0);
        ASSERT_GT(first, table);
        text.replace(first, int(qstrlen("\"runoff_coefficient\": 0.9")), "\"runoff_coefficient\": 0.5");
        ASSERT_TRUE(folder.write(QStringLiteral("InletAnalysis.template"), text));
        services->resources = folder.path();
        water_test::ModelCoreServices::registerService(services);
    }
    // The registration is global and would otherwise outlast the fixture, leaving later tests with
    // this folder.
    void TearDown() override { water_test::ModelCoreServices::unregisterService(); }

    water_test::RuleTemplateFolder folder;
    std::shared_ptr<water_test::ModelCoreServices> services = std::make_shared<water_test::ModelCoreServices>();
};

TEST_F(DrainageGeometryRunoffTest, TheCompositeWeighsTheCoveragesAndTheRestWithTheDefault)
{
    const std::map<std::wstring, double> areas = {{L"ASPHALT", 30.0}, {L"GRASS", 10.0}};
    // Both totals give (30 * 0.9 + 10 * 0.3) / 40 = 0.75. With a total of 20 the coverages exceed
    // it, so their own sum is the divisor; dividing by 20 would give 1.5.
    for (const double total : {40.0, 20.0}) {
        Dg::CompositeRunoffCoeff result;
        ASSERT_TRUE(Dg::calculateCompositeRunoffCoefficient(areas, total, result)) << total;
        EXPECT_NEAR(result.compositeCoefficient, 0.75, 1e-12) << total;
        EXPECT_EQ(result.materialCoefficients, (std::map<std::wstring, double>{{L"ASPHALT", 0.9}, {L"GRASS", 0.3}}));
    }
    Dg::CompositeRunoffCoeff result;
    // Here 40 of the 80 are not covered and count with the default 0.5: 27 + 3 + 20 = 50, over 80.
    ASSERT_TRUE(Dg::calculateCompositeRunoffCoefficient(areas, 80.0, result));
    EXPECT_NEAR(result.compositeCoefficient, (30 * 0.9 + 10 * 0.3 + 40 * 0.5) / 80.0, 1e-12); // 0.625
}

TEST_F(DrainageGeometryRunoffTest, WhatCannotBeWeighedLeavesTheResultAsItWas)
{
    // The negative area is refused even though the sum, 20, is still positive. In the last case
    // the divisor would be zero.
    const struct {
        const char* what;
        std::map<std::wstring, double> areas;
        double total;
    } cases[] = {
        {"no areas", {}, 40.0},
        {"a negative area", {{L"ASPHALT", 30.0}, {L"GRASS", -10.0}}, 40.0},
        {"nothing covered and nothing beyond", {{L"ASPHALT", 0.0}}, 0.0},
    };
    for (const auto& c : cases) {
        Dg::CompositeRunoffCoeff result;
        // 7.0 is no possible coefficient, so any write to the result on the failing path shows up.
        // The material map must stay empty as well, with no entries from areas handled before the
        // failure.
        result.compositeCoefficient = 7.0;
        EXPECT_FALSE(Dg::calculateCompositeRunoffCoefficient(c.areas, c.total, result)) << c.what;
        EXPECT_EQ(result.compositeCoefficient, 7.0) << c.what;
        EXPECT_TRUE(result.materialCoefficients.empty()) << c.what;
    }
    // Without a rule template there are no coefficients to weigh.
    services->resources = L"/nonexistent-resources";
    Dg::CompositeRunoffCoeff result;
    // With the template in place this input would give 0.9, so the missing folder is the only
    // reason for the refusal.
    EXPECT_FALSE(Dg::calculateCompositeRunoffCoefficient({{L"ASPHALT", 30.0}}, 30.0, result));
}

// The areas are passed with Wiese first and must come out with Asphalt first. Wiese has no
// coefficient and is still listed, with 0.
TEST(DrainageGeometryUtils, TheLandCoverageMappingIsWrittenInNameOrder)
{
    QTemporaryDir dir;
    const std::wstring path = dir.filePath(QStringLiteral("coverage.json")).toStdWString();
    ASSERT_TRUE(Dg::exportLandCoverageMappingToJson(path, {{L"Wiese", 10.0}, {L"Asphalt", 30.0}},
                                                     {{L"Asphalt", 0.9}}));
    kvon::Dom read;
    ASSERT_TRUE(kvon::DomReaderJson::FromFilename(path, read));
    const kvon::Dom& list = read["LandCoverage"];
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["Material"].asString(), "Asphalt");
    EXPECT_DOUBLE_EQ(list[0]["Area"].asDouble(), 30.0);
    EXPECT_DOUBLE_EQ(list[0]["RunoffCoefficient"].asDouble(), 0.9);
    EXPECT_EQ(list[1]["Material"].asString(), "Wiese");
    EXPECT_DOUBLE_EQ(list[1]["RunoffCoefficient"].asDouble(), 0.0);
    QFile written(QString::fromStdWString(path));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is opened without text translation, so the carriage return is seen as it was
    // written. The line ends and the tab indent are part of the expected format.
    EXPECT_TRUE(written.readAll().contains("\r\n\t"));

    const std::wstring empty = dir.filePath(QStringLiteral("empty.json")).toStdWString();
    // No coverages is a valid mapping and still writes a file that can be read back; only the
    // empty path below is refused.
    ASSERT_TRUE(Dg::exportLandCoverageMappingToJson(empty, {}, {}));
    ASSERT_TRUE(kvon::DomReaderJson::FromFilename(empty, read));
    EXPECT_EQ(read["LandCoverage"].size(), 0u);
    EXPECT_FALSE(Dg::exportLandCoverageMappingToJson(std::wstring(), {{L"Asphalt", 1.0}}, {}));
}

// A circle takes the larger of its two sides for both width and height, while an ellipse keeps
// them apart. When no style can be found, the size falls back to 0.5 by 0.5.
TEST(DrainageGeometryUtils, APipelineStyleGivesItsSizeACircleItsLargerSideTwice)
{
    QTemporaryDir dir;
    kvon::StyleManager styles(dir.filePath(QStringLiteral("styles")).toStdWString());
    // The type is left at its default, which the first case expects to be treated as a circle.
    kvon::PipelineStyle circle;
    circle.size = kvon::Vec2d(0.6, 0.45);
    kvon::PipelineStyle ellipse = circle;
    ellipse.type = kvon::PipelineStyle::Ellipse;
    ASSERT_TRUE(styles.addStyle(L"Pipeline/Round", circle));
    ASSERT_TRUE(styles.addStyle(L"Pipeline/Oval", ellipse));
    // The last three cases reach the fallback in different ways: an unknown name, an empty name,
    // and a known name without a manager to look it up in.
    const struct {
        const wchar_t* name;
        const kvon::StyleManager* manager;
        double width, height;
    } cases[] = {
        {L"Pipeline/Round", &styles, 0.6, 0.6},
        {L"Pipeline/Oval", &styles, 0.6, 0.45},
        {L"Pipeline/None", &styles, 0.5, 0.5},
        {L"", &styles, 0.5, 0.5},
        {L"Pipeline/Round", nullptr, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        const kvon::Vec2d size = kvon::PavementDrainageUtils::getPipelineStyleSize(c.name, c.manager);
        EXPECT_DOUBLE_EQ(size.x, c.width) << QString::fromWCharArray(c.name).toStdString();
        EXPECT_DOUBLE_EQ(size.y, c.height) << QString::fromWCharArray(c.name).toStdString();
    }
}

// The lookup must check the kind of the style and not just its name, since the caller gets a typed
// pointer. A style of another kind gives null, just as an unknown name does.
TEST(DrainageGeometryUtils, AConnectorStyleIsFoundOnlyUnderItsKind)
{
    QTemporaryDir dir;
    kvon::StyleManager styles(dir.filePath(QStringLiteral("styles")).toStdWString());
    kvon::PipeConnectorStyle manhole;
    manhole.size = kvon::Vec2d(1.2, 1.2);
    ASSERT_TRUE(styles.addStyle(L"PipeConnector/Manhole", manhole));
    // This style exists in the same cache, so the null expected for it below comes from its kind
    // and not from a missing entry.
    ASSERT_TRUE(styles.addStyle(L"Pipeline/Round", kvon::PipelineStyle()));
    const kvon::PipeConnectorStyle* found =
        kvon::PavementDrainageUtils::getPipeConnectorStyle(styles.styleCache(), L"PipeConnector/Manhole", false);
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->size.x, 1.2);
    EXPECT_FALSE(kvon::PavementDrainageUtils::getPipeConnectorStyle(styles.styleCache(), L"Pipeline/Round", false))
        << "a pipeline style is no connector style";
    EXPECT_FALSE(kvon::PavementDrainageUtils::getPipeConnectorStyle(styles.styleCache(), L"PipeConnector/None", false));
}
