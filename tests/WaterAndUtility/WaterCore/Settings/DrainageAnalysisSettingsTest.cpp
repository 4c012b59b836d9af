// The watershed-analysis settings read from, and saved to, a real file:
// out-of-range values replaced as they load, the minimum threshold that
// follows the grid spacing, refused setters, a file of the wrong shape.

#include <WaterAndUtility/WaterCore/Settings/DrainageAnalysisSettings.h>

#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using kvon::DrainageAnalysisSettings;

class DrainageAnalysisSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("Drainage/Settings/DrainageAnalysisSettings.json"));
        DrainageAnalysisSettings::SetSettingsFilePath(path.toStdWString());
        settings = DrainageAnalysisSettings::Instance();
        // Start each test from a known state.
        write(R"({"WatershedAnalysis": {"GridSpacing": 20, "Threshold": 100}})");
        ASSERT_TRUE(settings->reload());
    }

    void write(const QByteArray& text)
    {
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir folder;
    QString path;
    DrainageAnalysisSettings* settings = nullptr;
};

TEST_F(DrainageAnalysisSettingsTest, OutOfRangeValuesAreReplacedAsTheyLoad)
{
    struct Case {
        const char* json;
        double gridSpacing;
        int minThreshold;
        int threshold;
        double pointPinScale;
    } cases[] = {
        {R"({"GridSpacing": 5, "Threshold": 60})", 20, 20, 60, 1},
        {R"({"GridSpacing": 10, "Threshold": 40})", 10, 50, 100, 1},
        {R"({"GridSpacing": 10, "Threshold": 50})", 10, 50, 50, 1},
        {R"({"GridSpacing": 15, "Threshold": 29})", 15, 30, 100, 1},
        {R"({"GridSpacing": 50, "Threshold": 200})", 50, 20, 100, 1},
        {R"({"GridSpacing": 20, "Threshold": 20, "PointPinScale": 0.5})", 20, 20, 20, 1},
        {R"({"GridSpacing": 30, "Threshold": 150, "PointPinScale": 2.5})", 30, 20, 150, 2.5},
        {R"({})", 20, 20, 100, 1},
    };
    for (const Case& c : cases) {
        write(QByteArray(R"({"WatershedAnalysis": )") + c.json + "}");
        ASSERT_TRUE(settings->reload()) << c.json;
        EXPECT_DOUBLE_EQ(settings->getGridSpacing(), c.gridSpacing) << c.json;
        EXPECT_EQ(settings->getMinThreshold(), c.minThreshold) << c.json;
        EXPECT_EQ(settings->getThreshold(), c.threshold) << c.json;
        EXPECT_DOUBLE_EQ(settings->getPointPinScale(), c.pointPinScale) << c.json;
        EXPECT_GE(settings->getMinThreshold() * settings->getGridSpacing() * settings->getGridSpacing(), 5000.0);
    }
}

TEST_F(DrainageAnalysisSettingsTest, SettersRefuseOutOfRangeValuesAndKeepTheOld)
{
    EXPECT_FALSE(settings->setThreshold(151));
    EXPECT_FALSE(settings->setThreshold(19));
    EXPECT_FALSE(settings->setGridSpacing(9.99));
    EXPECT_FALSE(settings->setGridSpacing(50.01));
    EXPECT_FALSE(settings->setGridSpacing(std::nan("")));
    EXPECT_FALSE(settings->setPointPinScale(0.99));
    EXPECT_FALSE(settings->setRoadPinScale(0.0));
    EXPECT_EQ(settings->getThreshold(), 100);
    EXPECT_DOUBLE_EQ(settings->getGridSpacing(), 20);
    EXPECT_TRUE(settings->setThreshold(20));
    // A finer grid raises the minimum, and the threshold with it.
    EXPECT_TRUE(settings->setGridSpacing(10));
    EXPECT_EQ(settings->getMinThreshold(), 50);
    EXPECT_EQ(settings->getThreshold(), 50);
    EXPECT_DOUBLE_EQ(settings->getThresholdArea(), 5000);
    EXPECT_FALSE(settings->setThreshold(49));
    EXPECT_TRUE(settings->setGridSpacing(20));
    EXPECT_EQ(settings->getMinThreshold(), 20);
}

TEST_F(DrainageAnalysisSettingsTest, AFileOfTheWrongShapeKeepsEveryValue)
{
    ASSERT_TRUE(settings->setGridSpacing(35));
    ASSERT_TRUE(settings->setThreshold(120));
    for (const char* bad : {R"({"WatershedAnalysis": 3})", "[1, 2]", "{\"WatershedAnalysis\": ", ""}) {
        write(bad);
        EXPECT_FALSE(settings->reload()) << bad;
        EXPECT_DOUBLE_EQ(settings->getGridSpacing(), 35) << bad;
        EXPECT_EQ(settings->getThreshold(), 120) << bad;
    }
    QFile::remove(path);
    EXPECT_FALSE(settings->reload());
    EXPECT_EQ(settings->getThreshold(), 120);
}

TEST_F(DrainageAnalysisSettingsTest, SavedSettingsReadBackWithTabsAndCrLf)
{
    ASSERT_TRUE(settings->setGridSpacing(12.5));
    ASSERT_TRUE(settings->setThreshold(140));
    ASSERT_TRUE(settings->setRoadPinScale(3));
    settings->setSmoothWatershed(true);
    settings->setExportExistingGround(false);
    // The folder is made when missing.
    QDir(QFileInfo(path).path()).removeRecursively();
    ASSERT_TRUE(settings->save());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("{\r\n\t\"WatershedAnalysis\": {\r\n\t\t\"GridSpacing\": 12.5,")) << text.toStdString();
    EXPECT_LT(text.indexOf("\"GridSpacing\""), text.indexOf("\"ExportExistingGround\""));

    ASSERT_TRUE(settings->setGridSpacing(40));
    settings->setSmoothWatershed(false);
    ASSERT_TRUE(settings->reload());
    EXPECT_DOUBLE_EQ(settings->getGridSpacing(), 12.5);
    EXPECT_EQ(settings->getThreshold(), 140);
    EXPECT_DOUBLE_EQ(settings->getRoadPinScale(), 3);
    EXPECT_TRUE(settings->shouldSmoothWatershed());
    EXPECT_FALSE(settings->shouldExportExistingGround());
}

} // namespace
