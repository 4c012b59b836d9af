#include <WaterAndUtility/WaterCore/Rainfall/RainfallEquationExporter.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallExporterCreator.h>
#include <WaterAndUtility/WaterCore/Rainfall/RainfallTabularExporter.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace kvon;

namespace {

std::string exportedText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<none>");
}

std::shared_ptr<solvane::TabularRainfall> exportTable(solvane::RainfallUnit unit)
{
    auto rainfall = std::make_shared<solvane::TabularRainfall>();
    rainfall->setUnit(unit);
    rainfall->setIntensityTable({{2, {{300, 5.123}, {600, 4.0}}}, {5, {{300, 6.5}, {600, 5.255}}}});
    return rainfall;
}

} // namespace

TEST(RainfallExporter, EquationCoefficientFileToTheCharacter)
{
    auto rainfall = std::make_shared<solvane::EquationRainfall>();
    rainfall->setExpression("a/(b+TOC)", false);
    rainfall->setParamTable({{10, {{"b", 10.5}, {"a", 73.0}}}, {2, {{"a", 52.0}, {"b", 9.5}}}}, true);
    QTemporaryDir dir;
    const QString path = dir.filePath("eq.txt");
    std::unique_ptr<RainfallExporter> exporter(RainfallExporterCreator::create(solvane::RainfallSubType_Equation, rainfall));
    ASSERT_TRUE(exporter);
    ASSERT_TRUE(exporter->export2DataFile(path.toStdString()));
    EXPECT_EQ(exportedText(path), "XDegree Coefficient format File\r\n"
                                  "EquationForm: a/(b+TOC)\r\n"
                                  " \r\n"
                                  "ARI in years,a,b\r\n"
                                  "2,52.0000000000,9.5000000000\r\n"
                                  "10,73.0000000000,10.5000000000\r\n");
}

TEST(RainfallExporter, TabularFileToTheCharacterInTheRainfallsUnit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tab.txt");
    RainfallTabularExporter exporter(exportTable(solvane::RainfallUnit_InchPerHour));
    ASSERT_TRUE(exporter.export2DataFile(path.toStdString()));
    EXPECT_EQ(exportedText(path), "Point precipitation frequency estimates (inches/hour)\r\n"
                                  "Data type: Precipitation intensity\r\n"
                                  "Time series type: Annual maximum\r\n"
                                  "Project area: -\r\n"
                                  "Location name: -\r\n"
                                  "Station Name: -\r\n"
                                  " \r\n"
                                  "by duration for AEP:,'1/2,'1/5\r\n"
                                  "5-min:,5.12,6.50\r\n"
                                  "10-min:,4.00,5.25\r\n");
    RainfallTabularExporter metric(exportTable(solvane::RainfallUnit_MillimeterPerHour));
    ASSERT_TRUE(metric.export2DataFile(path.toStdString()));
    EXPECT_EQ(metric.lines().front(), "Point precipitation frequency estimates (millimeters/hour)");

    // An empty table still writes the header.
    RainfallTabularExporter empty(std::make_shared<solvane::TabularRainfall>());
    ASSERT_TRUE(empty.export2DataFile(path.toStdString()));
    EXPECT_EQ(empty.lines().size(), 8u);
}

TEST(RainfallExporter, WrongSubTypesAndPathsWriteNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    RainfallEquationExporter onTable(exportTable(solvane::RainfallUnit_InchPerHour));
    EXPECT_FALSE(onTable.export2DataFile(path.toStdString()));
    RainfallTabularExporter onNothing(nullptr);
    EXPECT_FALSE(onNothing.export2DataFile(path.toStdString()));
    EXPECT_EQ(exportedText(path), "old");

    RainfallTabularExporter table(exportTable(solvane::RainfallUnit_InchPerHour));
    EXPECT_FALSE(table.export2DataFile(dir.filePath("no/such/folder.txt").toStdString()));

    for (int subType : {0, 3})
        EXPECT_EQ(RainfallExporterCreator::create(static_cast<solvane::RainfallSubType>(subType), nullptr), nullptr);
}
