// The catchment analysis on a real model: the rational formula against
// hand-worked flows, curves in either unit, the durations and rainfalls it
// takes, the ids of its configurations, runs without runoff stored as a
// flow of 0, and values that make no catchment refused.

#include <WaterAndUtility/WaterCore/Analysis/CatchmentAnalysis.h>
#include <WaterAndUtility/WaterCore/Analysis/ICatchmentProvider.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallManager.h>

#include "../TestModelCoreServices.h"
#include "common/LogCapture.h"
#include "../ShippedLibraryModel.h"

#include <Oriv_Data/ModelSettings.h>
#include <Oriv_StormSeries/Rainfall.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include <cmath>
#include <limits>

using kvon::RainfallManager;
using kvon::analysis::CatchmentAnalysisManager;
using kvon::analysis::CatchmentConfig;
using kvon::analysis::CatchmentInfo;

namespace {

const std::wstring kCaBuiltIn = kvon::ModelSettings::DefaultRainfallID;

// Gives every inlet the default catchment of an inlet on no road.
class OffRoadDefaultProvider : public kvon::ICatchmentProvider {
public:
    bool calculateCatchment(const kvon::ClassFeatureID&, kvon::InletCatchment& catchment) override
    {
        catchment.Area = 0.05; // 500 m² in hectares
        catchment.RunoffCoefficient = 0.95;
        catchment.TimeOfConcentration = 900.0;
        return true;
    }
    bool getCatchmentConfig(const kvon::ClassFeatureID&, CatchmentConfig& config) override
    {
        config.Method = L"Rational";
        config.RainfallID = kCaBuiltIn;
        config.ARI = 10.0;
        return true;
    }
};

CatchmentInfo caCatchment(double areaHa, double c, double tocSec)
{
    CatchmentInfo info;
    info.Area = areaHa;
    info.RunoffC = c;
    info.TOC = tocSec;
    return info;
}

CatchmentConfig caConfig(const std::wstring& rainfall, double ari = 10.0)
{
    CatchmentConfig c;
    c.Method = L"Rational";
    c.RainfallID = rainfall;
    c.ARI = ari;
    return c;
}

std::shared_ptr<solvane::EquationRainfall> caCurve(double b, solvane::RainfallUnit unit)
{
    auto rainfall = std::make_shared<solvane::EquationRainfall>();
    rainfall->setUnit(unit);
    rainfall->setExpression("B/(D+TOC)^E", false);
    rainfall->setParamTable({{10.0, {{"B", b}, {"D", 10.5}, {"E", 0.84}}}}, true);
    return rainfall;
}

int caFilesBelow(const std::wstring& folder)
{
    int n = 0;
    QDirIterator it(QString::fromStdWString(folder), QDir::Files, QDirIterator::Subdirectories);
    for (; it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace

class CatchmentAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(shipped.open(error)) << error.toStdString();
        model = shipped.model;
        services = std::make_shared<water_test::ModelCoreServices>();
        services->resources = QStringLiteral(ORIV_SHIPPED_RESOURCES).toStdWString();
        water_test::ModelCoreServices::registerService(services);
    }
    void TearDown() override
    {
        water_test::ModelCoreServices::unregisterService();
    }

    water_test::ShippedLibraryModel shipped;
    std::shared_ptr<kvon::api::CoreModel> model;
    std::shared_ptr<water_test::ModelCoreServices> services;
};

// Hand-worked: i = 73.0 / (10.5 + 10)^0.84 = 5.77 in/h; 0.2 ha = 0.4942 ac;
// Q = 0.9 · 1.008 · 5.77 · 0.4942 = 2.59 ft³/s. The off-road default:
// i(15 min) = 4.81 in/h, 0.05 ha = 0.1236 ac, Q = 0.95 · 1.008 · 4.81 · 0.1236.
TEST_F(CatchmentAnalysisTest, RationalFlowsInFeetPerSecondWhateverTheCurvesUnit)
{
    ASSERT_TRUE(RainfallManager::Instance().addRainfall(L"IDF/Metric",
                                                        caCurve(1854.2, solvane::RainfallUnit_MillimeterPerHour)));
    CatchmentAnalysisManager manager(model.get());
    const auto record = manager.process(caCatchment(0.2, 0.9, 600.0), caConfig(kCaBuiltIn));
    ASSERT_TRUE(record && record->getResult());
    EXPECT_NEAR(record->getResult()->RainfallIntensity, 5.77, 0.005);
    EXPECT_NEAR(record->getResult()->Q, 2.59, 0.005);

    const auto metric = manager.process(caCatchment(0.2, 0.9, 600.0), caConfig(L"IDF/Metric"));
    ASSERT_TRUE(metric && metric->getResult());
    EXPECT_NEAR(metric->getResult()->Q, record->getResult()->Q, 1e-3);
    EXPECT_NE(metric->getConfigHashID(), record->getConfigHashID());

    OffRoadDefaultProvider provider;
    kvon::InletCatchment inlet;
    CatchmentConfig offRoad;
    ASSERT_TRUE(provider.calculateCatchment(kvon::ClassFeatureID(210, 1), inlet));
    ASSERT_TRUE(provider.getCatchmentConfig(kvon::ClassFeatureID(210, 1), offRoad));
    const auto def = manager.process(caCatchment(inlet.Area, inlet.RunoffCoefficient, inlet.TimeOfConcentration), offRoad);
    ASSERT_TRUE(def && def->getResult());
    EXPECT_NEAR(def->getResult()->Q, 0.569, 0.0005);

    // Stored: a second manager over the model finds the record without a run.
    CatchmentAnalysisManager again(model.get());
    const auto found = again.getRecord(record->getHashID());
    ASSERT_TRUE(found && found->getResult());
    EXPECT_DOUBLE_EQ(found->getResult()->Q, record->getResult()->Q);
}

TEST_F(CatchmentAnalysisTest, DurationsAndRainfallsTheAnalysisTakes)
{
    CatchmentAnalysisManager manager(model.get());
    const auto q = [&](const CatchmentInfo& info, const CatchmentConfig& c) {
        const auto record = manager.process(info, c);
        return record && record->getResult() ? record->getResult()->RainfallIntensity : -1.0;
    };
    const double tenMinutes = q(caCatchment(0.2, 0.9, 600.0), caConfig(kCaBuiltIn));
    // No TOC: the rule's 10 minutes, or the configuration's duration.
    EXPECT_DOUBLE_EQ(q(caCatchment(0.2, 0.9, 0.0), caConfig(kCaBuiltIn)), tenMinutes);
    CatchmentConfig fifteen = caConfig(kCaBuiltIn);
    fifteen.Duration = 15.0;
    EXPECT_NEAR(q(caCatchment(0.2, 0.9, 0.0), fifteen), 4.81, 0.005);
    EXPECT_NE(manager.process(caCatchment(0.2, 0.9, 0.0), fifteen)->getConfigHashID(),
              manager.process(caCatchment(0.2, 0.9, 0.0), caConfig(kCaBuiltIn))->getConfigHashID());
    // A catchment with its own TOC uses no other duration: one record.
    EXPECT_EQ(manager.process(caCatchment(0.2, 0.9, 600.0), fifteen)->getHashID(),
              manager.process(caCatchment(0.2, 0.9, 600.0), caConfig(kCaBuiltIn))->getHashID());
    // Through the base, as the store's callers hold it: the same record.
    kvon::analysis::BaseAnalysisManager<CatchmentInfo>& base = manager;
    EXPECT_EQ(base.process(caCatchment(0.2, 0.9, 600.0), fifteen)->getHashID(),
              manager.process(caCatchment(0.2, 0.9, 600.0), caConfig(kCaBuiltIn))->getHashID());
    EXPECT_EQ(base.process(caCatchment(0.2, 0.9, 0.0), fifteen)->getConfigHashID(),
              manager.process(caCatchment(0.2, 0.9, 0.0), fifteen)->getConfigHashID());

    // No rainfall id, or one the model has not: the rule's intensity.
    EXPECT_NEAR(q(caCatchment(0.2, 0.9, 600.0), caConfig(L"")), 5.77, 0.005);
    EXPECT_NEAR(q(caCatchment(0.2, 0.9, 900.0), caConfig(L"IDF/Missing")), 5.77, 0.005);

    // An attached rainfall counts only under its own id.
    CatchmentConfig attached = caConfig(kCaBuiltIn);
    attached.Rainfall = caCurve(2 * 73.0, solvane::RainfallUnit_InchPerHour);
    attached.Rainfall->setId(L"IDF/Other");
    EXPECT_DOUBLE_EQ(q(caCatchment(0.3, 0.9, 600.0), attached), tenMinutes);
    attached.Rainfall->setId(kCaBuiltIn);
    EXPECT_NEAR(q(caCatchment(0.4, 0.9, 600.0), attached), 2 * tenMinutes, 1e-9);
}

TEST_F(CatchmentAnalysisTest, TheConfigurationIdFollowsTheRainfallsText)
{
    ASSERT_TRUE(RainfallManager::Instance().addRainfall(L"IDF/Edited", caCurve(73.0, solvane::RainfallUnit_InchPerHour)));
    const std::wstring before = caConfig(L"IDF/Edited").getHashID();
    EXPECT_EQ(caConfig(L"IDF/Edited").getHashID(), before);
    CatchmentConfig other = caConfig(L"IDF/Edited");
    other.Method = L"Other";
    EXPECT_NE(other.getHashID(), before);

    ASSERT_TRUE(RainfallManager::Instance().updateRainfall(L"IDF/Edited",
                                                           caCurve(80.0, solvane::RainfallUnit_InchPerHour)));
    EXPECT_NE(caConfig(L"IDF/Edited").getHashID(), before);

    oriv::test::LogCapture log(kvon::Log::Warning);
    caConfig(L"IDF/Missing").getHashID();
    EXPECT_EQ(log.count(kvon::Log::Warning,
                        L"Empty rainfall data to generate Hash ID of CatchmentConfig on Storage Framework... "),
              1u);
}

TEST_F(CatchmentAnalysisTest, NoRunoffIsAStoredFlowOfZeroAndBadValuesAreRefused)
{
    CatchmentAnalysisManager manager(model.get());
    // No runoff, no area, and a period neither the curve nor the rule knows:
    // each a record of Q 0, found again by a second manager.
    const struct {
        const char* name;
        CatchmentInfo info;
        CatchmentConfig config;
        size_t noIntensityWarnings;
    } zeros[] = {{"runoff coefficient 0", caCatchment(0.2, 0.0, 600.0), caConfig(kCaBuiltIn), 0},
                 {"area 0", caCatchment(0.0, 0.9, 600.0), caConfig(kCaBuiltIn), 0},
                 {"unknown period", caCatchment(0.2, 0.9, 600.0), caConfig(kCaBuiltIn, 7.0), 1}};
    for (const auto& c : zeros) {
        SCOPED_TRACE(c.name);
        oriv::test::LogCapture log(kvon::Log::Warning);
        const auto record = manager.process(c.info, c.config);
        ASSERT_TRUE(record && record->getResult());
        EXPECT_EQ(record->getResult()->Q, 0.0);
        EXPECT_TRUE(manager.hasRecord(record->getHashID()));
        CatchmentAnalysisManager again(model.get());
        const auto found = again.getRecord(record->getHashID());
        ASSERT_TRUE(found && found->getResult());
        EXPECT_EQ(found->getResult()->Q, 0.0);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"The catchment gives no flow"), 0u);
        EXPECT_EQ(log.count(kvon::Log::Warning, L"The rainfall gives no intensity for 7 years"),
                  c.noIntensityWarnings);
    }

    // A flow below 0 or no number comes from values that make no catchment.
    const int before = caFilesBelow(manager.getRoot());
    oriv::test::LogCapture log(kvon::Log::Warning);
    const CatchmentInfo bad[] = {caCatchment(0.2, -0.5, 600.0), caCatchment(-0.2, 0.9, 600.0),
                                 caCatchment(std::nan(""), 0.9, 600.0),
                                 caCatchment(0.2, std::numeric_limits<double>::infinity(), 600.0)};
    for (const auto& info : bad) {
        const auto record = manager.process(info, caConfig(kCaBuiltIn));
        ASSERT_TRUE(record);
        EXPECT_FALSE(record->getResult());
        EXPECT_FALSE(manager.hasRecord(record->getHashID()));
    }
    EXPECT_EQ(log.count(kvon::Log::Warning, L"The catchment gives no flow"), 4u);
    EXPECT_EQ(caFilesBelow(manager.getRoot()), before);
}
