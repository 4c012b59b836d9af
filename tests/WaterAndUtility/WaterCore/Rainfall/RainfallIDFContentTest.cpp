#include <WaterAndUtility/WaterCore/Rainfall/RainfallIDFContent.h>

#include <Oriv_StormSeries/RainfallGenerator.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace kvon;

namespace {

// A library holding a built-in item with the given coefficient rows.
std::wstring idfLibrary(QTemporaryDir& dir, const char* rows)
{
    const QString path = dir.filePath(QString::fromWCharArray(RainfallIDFContent::BuiltInItemUri));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(R"({"EmbeddedData": {"ReturnPeriodYearEquationAsBDE": {"PeriodCoefficient": [)") + rows +
               "]}}}");
    return dir.path().toStdWString();
}

} // namespace

// Hand-worked: 73.0 / (10.5 + 15)^0.84 = 4.807 in/h; 65.0 / (10 + 15)^0.85 = 65.0 / 15.43 = 4.214.
TEST(RainfallIDFContent, ShippedCurve)
{
    const RainfallIDFContent idf(RainfallIDFContent::IDFDataType_ReturnPeriodYearBDE,
                                 QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString());
    EXPECT_EQ(idf.getReturnPeriods(), (std::vector<double>{2, 5, 10, 25, 50, 100}));
    const struct {
        double years, minutes, expected;
    } cases[] = {{10, 15, 4.807}, {5, 15, 4.214}, {5.000001, 15, 4.214}, {5.01, 15, 0.0}, {7, 15, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(idf.calculateIntensity(c.years, c.minutes), c.expected, c.expected * 0.001) << c.years;

    // The item's engine form is the same curve: 4.807 in/h is 122.1 mm/h.
    const auto rainfall = solvane::RainfallGenerator::buildRainfall(
        QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY "/").toStdWString() + RainfallIDFContent::BuiltInItemUri, 6);
    ASSERT_TRUE(rainfall);
    EXPECT_NEAR(rainfall->calculate(10, 900, solvane::RainfallUnit_MillimeterPerHour), 122.1, 0.1);
    for (double years : idf.getReturnPeriods())
        for (double minutes : {5.0, 15.0, 60.0})
            EXPECT_NEAR(rainfall->calculate(years, minutes * 60, solvane::RainfallUnit_InchPerHour),
                        idf.calculateIntensity(years, minutes), 1e-9);
    EXPECT_EQ(rainfall->calculate(5.01, 900, solvane::RainfallUnit_InchPerHour), 0.0);
}

TEST(RainfallIDFContent, FirstEntryWinsAndAVanishingDenominatorGivesZero)
{
    QTemporaryDir dir;
    const RainfallIDFContent idf(
        RainfallIDFContent::IDFDataType_ReturnPeriodYearBDE,
        idfLibrary(dir, R"({"ReturnPeriod": 2, "Bcoefficient": 10, "Dcoefficient": -15, "Ecoefficient": 0.8},
                          {"ReturnPeriod": 2, "Bcoefficient": 99, "Dcoefficient": 0, "Ecoefficient": 1},
                          {"ReturnPeriod": 5, "Bcoefficient": 7, "Dcoefficient": -15, "Ecoefficient": 0},
                          {"ReturnPeriod": 10, "Bcoefficient": "x"})"));
    EXPECT_EQ(idf.getReturnPeriods(), (std::vector<double>{2, 2, 5, 10}));
    EXPECT_EQ(idf.calculateIntensity(2, 15), 0.0);            // (15 - 15)^0.8 = 0
    EXPECT_DOUBLE_EQ(idf.calculateIntensity(2, 25), 10.0 / std::pow(10.0, 0.8)); // the first row of 2 y
    EXPECT_EQ(idf.calculateIntensity(5, 15), 7.0);            // E = 0: the denominator is 1
    EXPECT_EQ(idf.calculateIntensity(10, 15), 0.0);           // B is no number: 0

    const RainfallIDFContent other(RainfallIDFContent::IDFDataType_None, dir.path().toStdWString());
    EXPECT_TRUE(other.getReturnPeriods().empty());
    EXPECT_EQ(other.calculateIntensity(2, 25), 0.0);
    // Without the model core services there is no library to read.
    const RainfallIDFContent unbound(RainfallIDFContent::IDFDataType_ReturnPeriodYearBDE);
    EXPECT_TRUE(unbound.getReturnPeriods().empty());
}
