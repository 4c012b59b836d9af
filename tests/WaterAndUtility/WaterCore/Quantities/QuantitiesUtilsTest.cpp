// Display lengths and depth ranges of quantity tables, in a metric and an
// imperial model, with a water service that formats in the locale's form.

#include <WaterAndUtility/WaterCore/CrossDrainage/Quantities/CulvertQuantities.h>
#include <WaterAndUtility/WaterCore/PavementDrainage/Quantities/OutfallQuantities.h>
#include <WaterAndUtility/WaterCore/Quantities/QuantitiesUtils.h>

#include "../TestModelCoreServices.h"
#include "../ViewModel/InletManholeWaterServices.h"

#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <QLocale>

#include <gtest/gtest.h>

namespace Qu = kvon::WaterModelAPI;

// Not in an anonymous namespace: the tests derive from the fixture.
class QuantityUnitsFixture : public water_test::ModelCoreServices {
public:
    kvon::Unit display = kvon::UOM_Meter;
    kvon::Unit unit(kvon::UnitType) const override { return display; }
    std::wstring unitString(kvon::Unit unit, bool) const override
    {
        return unit == kvon::UOM_Millimeter ? L"mm" : unit == kvon::UOM_Inch ? L"in" : L"";
    }
};

// The records' adding steps, as their queries take them.
class CulvertRecordProbe : public kvon::CulvertQuantities {
public:
    CulvertRecordProbe() : CulvertQuantities(L"Culverts") {}
    using CulvertQuantities::addCulvert;
};

class OutfallRecordProbe : public kvon::OutfallQuantities {
public:
    OutfallRecordProbe() : OutfallQuantities(L"Outfalls") {}
    using OutfallQuantities::addToQuantities;
};

class QuantityFormatFixture : public InletManholeWaterServices {
public:
    std::string formatValue(const double& value, kvon::UnitType, bool, bool, int precision) const override
    {
        return QLocale().toString(value, 'f', precision).toStdString();
    }
};

class QuantitiesUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        water_test::ModelCoreServices::registerService(core);
        kvon::DynamicServiceManager::instance().registerService(water, typeid(kvon::ModelCore::IWaterUtilityServices));
    }
    void TearDown() override
    {
        kvon::DynamicServiceManager::instance().unRegisterService(typeid(kvon::ModelCore::IWaterUtilityServices));
        water_test::ModelCoreServices::unregisterService();
        QLocale::setDefault(QLocale::c());
    }
    void imperial()
    {
        core->culture = kvon::UC_Imperial;
        core->display = kvon::UOM_Foot;
    }

    std::shared_ptr<QuantityUnitsFixture> core = std::make_shared<QuantityUnitsFixture>();
    std::shared_ptr<QuantityFormatFixture> water = std::make_shared<QuantityFormatFixture>();
};

TEST_F(QuantitiesUtilsTest, RangeTitlesFollowTheUnitCulture)
{
    EXPECT_TRUE(Qu::isMetric());
    EXPECT_EQ(Qu::getDistancePrecision(), 3);
    EXPECT_EQ(Qu::getDepthRangeTitle({1.5, 3.0, 4.5}),
              (std::vector<std::string>{"<1.500(m)", "1.500-3.000(m)", "3.000-4.500(m)", ">=4.500(m)"}));
    imperial();
    EXPECT_FALSE(Qu::isMetric());
    EXPECT_EQ(Qu::getDepthRangeTitle({1.5, 3.0}), (std::vector<std::string>{"<1.50(ft)", "1.50-3.00(ft)", ">=3.00(ft)"}));
    EXPECT_EQ(Qu::getDepthRangeTitle({5.0}), (std::vector<std::string>{"<5.00(ft)", ">=5.00(ft)"}));
    for (const int outside : {-1, 3})
        EXPECT_EQ(Qu::getRangeTitle(outside, {1.5, 3.0}), "");

    // Without the model-core service: metric, yet two decimals.
    water_test::ModelCoreServices::unregisterService();
    EXPECT_TRUE(Qu::isMetric());
    EXPECT_EQ(Qu::getDistancePrecision(), 2);
}

TEST_F(QuantitiesUtilsTest, DepthsAndSpansFallIntoTheirRanges)
{
    imperial();
    const std::vector<double> feet{1.0, 2.0};
    const double oneFoot = 0.3048, twoFeet = 0.6096;
    const struct {
        double depth;
        const char* range;
    } depths[] = {{0.1, "<1.00(ft)"}, {oneFoot, "1.00-2.00(ft)"}, {oneFoot - 0.000005, "1.00-2.00(ft)"},
                  {0.5, "1.00-2.00(ft)"}, {twoFeet, ">=2.00(ft)"}, {3.0, ">=2.00(ft)"}};
    for (const auto& d : depths)
        EXPECT_EQ(Qu::getFormattedDepthRange(feet, d.depth, false), d.range) << d.depth;

    using Shares = std::map<std::string, double>;
    const Shares whole = Qu::getFormattedDepthRange(feet, 0.1, 0.2, 10.0, false);
    EXPECT_EQ(whole, (Shares{{"<1.00(ft)", 10.0}}));
    const Shares split = Qu::getFormattedDepthRange(feet, 0.8, 0.2, 10.0, false);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_NEAR(split.at("<1.00(ft)"), 1.747, 1e-3);
    EXPECT_NEAR(split.at("1.00-2.00(ft)"), 5.08, 1e-3);
    EXPECT_NEAR(split.at(">=2.00(ft)"), 3.173, 1e-3);
    // Ending on the last separator gives the last range nothing.
    const Shares onLast = Qu::getFormattedDepthRange(feet, 0.4, twoFeet, 10.0, false);
    EXPECT_EQ(onLast.count(">=2.00(ft)"), 0u);
    EXPECT_NEAR(onLast.at("1.00-2.00(ft)"), 10.0, 1e-9);
    // Equal depths: the whole total in the range holding them, the last
    // separator's included.
    EXPECT_EQ(Qu::getFormattedDepthRange(feet, 0.5, 0.5, 4.0, false), (Shares{{"1.00-2.00(ft)", 4.0}}));
    EXPECT_EQ(Qu::getFormattedDepthRange(feet, twoFeet, twoFeet, 4.0, false), (Shares{{">=2.00(ft)", 4.0}}));
}

TEST_F(QuantitiesUtilsTest, DisplayDistancesRoundInAnyLocale)
{
    QLocale::setDefault(QLocale(QLocale::German));
    double metres = 20.0084;
    Qu::toDisplayDistance(metres, false, false);
    EXPECT_DOUBLE_EQ(metres, 20.008);
    double negative = -1.0006;
    Qu::toDisplayDistance(negative, false, false);
    EXPECT_DOUBLE_EQ(negative, -1.001);
    EXPECT_EQ(Qu::formatDistance(1.5, false, false), "1,500");
    imperial();
    double feet = 10.0;
    Qu::toDisplayDistance(feet, false, false);
    EXPECT_DOUBLE_EQ(feet, 32.81);
    const std::vector<double> metric = Qu::convertUnits(kvon::UOM_Foot, kvon::UOM_Meter, {1.0, 10.0});
    ASSERT_EQ(metric.size(), 2u);
    EXPECT_NEAR(metric[0], 0.3048, 1e-12);
    EXPECT_NEAR(metric[1], 3.048, 1e-12);
}

TEST_F(QuantitiesUtilsTest, RecordsCountAndMeasureAtEveryLevel)
{
    EXPECT_EQ(Qu::sizeLabel(true, 0.45, 0.45), L"450 mm");
    EXPECT_EQ(Qu::sizeLabel(false, 0.6, 0.9), L"900 mm x 600 mm");
    imperial();
    EXPECT_EQ(Qu::sizeLabel(true, 0.3048, 0.3048), L"12 in");

    // Three culverts of one shape, two alike; each 10 m barrel counts as
    // 32.81 ft, also where the decimal separator is a comma.
    QLocale::setDefault(QLocale(QLocale::German));
    CulvertRecordProbe culverts;
    culverts.addCulvert(1, L"Circular", L"Concrete", L"900 mm", 10.0);
    culverts.addCulvert(1, L"Circular", L"Concrete", L"900 mm", 10.0);
    culverts.addCulvert(1, L"Circular", L"Steel", L"900 mm", 10.0);
    const kvon::Dom table = kvon::QuantitiesData::CreateDom(&culverts);
    EXPECT_EQ(table["Value1"].asString(), "3");
    EXPECT_EQ(table["Value2"].asString(), "98,43");
    const kvon::Dom& shape = table["Items"][size_t(0)];
    EXPECT_EQ(shape["Value1"].asString(), "3");
    ASSERT_EQ(shape["Items"].size(), 2u);
    EXPECT_EQ(shape["Items"][size_t(0)]["Name"].asString(), "900 mm Concrete");
    EXPECT_EQ(shape["Items"][size_t(0)]["Value1"].asString(), "2");
    EXPECT_EQ(shape["Items"][size_t(0)]["Value2"].asString(), "65,62");
    EXPECT_EQ(shape["Items"][size_t(1)]["Value1"].asString(), "1");

    OutfallRecordProbe outfalls;
    EXPECT_EQ(kvon::QuantitiesData::CreateDom(&outfalls)["Value1"].asString(), "0");
    for (const wchar_t* size : {L"FES-450", L"FES-450", L"FES-600"})
        outfalls.addToQuantities(L"FlaredEnd", L"FlaredEnd", size);
    const kvon::Dom ends = kvon::QuantitiesData::CreateDom(&outfalls);
    EXPECT_EQ(ends["Value1"].asString(), "3");
    ASSERT_EQ(ends["Items"].size(), 1u);
    EXPECT_EQ(ends["Items"][size_t(0)]["Value1"].asString(), "3");
    EXPECT_EQ(ends["Items"][size_t(0)]["Items"][size_t(0)]["Value1"].asString(), "2");
    EXPECT_EQ(ends["Items"][size_t(0)]["Items"][size_t(1)]["Value1"].asString(), "1");
}
