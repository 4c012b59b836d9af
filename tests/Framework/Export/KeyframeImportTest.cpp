// Camera keyframes from the point features of Shapefiles written with OGR:
// their order, the fields an expression gives, what is skipped and logged.

#include "ImportShapefile.h"

#include <Framework/Import/FDO2Keyframes.h>

#include <Oriv_Platform/Exception.h>
#include <Oriv_Platform/Geo/GlobeMath.h>
#include <Oriv_Platform/Geo/SRSCoordSys.h>
#include <Oriv_Platform/Geo/SRSTransform.h>

#include <common/LogCapture.h>

#include <gtest/gtest.h>

using kvon::FDO2Keyframes;
using kvon::FDOKeyframe;
using oriv::test::writeShapefile;

namespace {

const std::vector<std::pair<const char*, OGRFieldType>> kKeyframeFields = {
    {"Name", OFTString}, {"Ord", OFTInteger64}, {"Tilt", OFTReal}, {"Speed", OFTReal}};

FDO2Keyframes::UserConfig keyframeConfig(const QString& file)
{
    FDO2Keyframes::UserConfig config;
    config.fileName = file.toStdWString();
    config.nameExpression = L"Name";
    config.orderExpression = L"\"Ord\"";
    config.tiltExpression = L"Tilt";
    return config;
}

std::vector<std::string> keyframeNames(const std::vector<FDOKeyframe>& keyframes)
{
    std::vector<std::string> names;
    for (const FDOKeyframe& k : keyframes)
        names.push_back(k.name);
    return names;
}

} // namespace

TEST(KeyframeImport, OrderedByTheOrderExpressionWithTheReadingOrderAmongEquals)
{
    QTemporaryDir dir;
    const QString file = writeShapefile(dir, "points.shp", wkbPoint,
                                        {{"POINT (10 50)", {"A", "3", "30"}},
                                         {"POINT (11 51)", {"B", "1", "31"}},
                                         {"POINT (12 52)", {"C", "3", "32"}},
                                         {"POINT (13 53)", {"D", "2", "33"}},
                                         // Low 32 bits: 2^32 + 1 sorts as 1, 2^31 as the lowest.
                                         {"POINT (14 54)", {"E", "4294967297", "34"}},
                                         {"POINT (15 55)", {"F", "2147483648", "35"}}},
                                        kKeyframeFields);
    std::vector<FDOKeyframe> keyframes;
    FDO2Keyframes::LoadKeyframes(keyframes, keyframeConfig(file));
    EXPECT_EQ(keyframeNames(keyframes), (std::vector<std::string>{"F", "B", "E", "D", "A", "C"}));

    // The point as longitude and latitude (the file names no system), 100 m up.
    ASSERT_EQ(keyframes.size(), 6u);
    kvon::Vec3d expected(11, 51, 100);
    kvon::GlobeMath::LL2Geocentric(expected);
    EXPECT_NEAR((keyframes[1].position - expected).length(), 0.0, 1e-6);
    EXPECT_DOUBLE_EQ(keyframes[1].tilt, 31.0);
    EXPECT_DOUBLE_EQ(keyframes[1].rotation, 0.0);
    EXPECT_DOUBLE_EQ(keyframes[1].speedOrDuration, 3.0);
    EXPECT_TRUE(keyframes[1].isDuration);
}

TEST(KeyframeImport, MissingValuesAreSkippedAndLoggedAndOnlyPointsCount)
{
    QTemporaryDir dir;
    const QString file = writeShapefile(dir, "mixed.shp", wkbMultiPoint,
                                        {{"MULTIPOINT ((1 2), (3 4))", {"first", "1", nullptr, "36"}},
                                         {"", {"none", "2", "10", "36"}},
                                         {"MULTIPOINT ((5 6))", {nullptr, "3", "20", nullptr}}},
                                        kKeyframeFields);
    oriv::test::LogCapture log(kvon::Log::Error);
    FDO2Keyframes::UserConfig config = keyframeConfig(file);
    config.isDuration = false;
    config.timingExpression = L"Speed";
    config.speedUnit = kvon::UOM_KilometerPerHour;
    std::vector<FDOKeyframe> keyframes;
    FDO2Keyframes::LoadKeyframes(keyframes, config);
    ASSERT_EQ(keyframes.size(), 2u) << "the feature without geometry is skipped";

    kvon::Vec3d first(1, 2, 100);
    kvon::GlobeMath::LL2Geocentric(first);
    EXPECT_NEAR((keyframes[0].position - first).length(), 0.0, 1e-6) << "a multipoint's first point";
    EXPECT_EQ(keyframes[0].tilt, 0.0) << "no tilt: the field stays zero";
    EXPECT_DOUBLE_EQ(keyframes[0].speedOrDuration, 10.0) << "36 km/h in metres a second";
    EXPECT_FALSE(keyframes[0].isDuration);
    EXPECT_EQ(log.count(kvon::Log::Error, L"Failed to evaluate tilt angle."), 1u);

    EXPECT_EQ(keyframes[1].name, "Keyframe #2") << "named by its identity";
    EXPECT_EQ(keyframes[1].speedOrDuration, 0.0);
    EXPECT_EQ(log.count(kvon::Log::Error, L"using auto-generated name instead: Keyframe #2"), 1u);

    // Lines are no keyframes.
    const QString lines = writeShapefile(dir, "lines.shp", wkbLineString, {{"LINESTRING (0 0, 1 1)", {"L", "1"}}},
                                         kKeyframeFields);
    std::vector<FDOKeyframe> none;
    FDO2Keyframes::LoadKeyframes(none, keyframeConfig(lines));
    EXPECT_TRUE(none.empty());
}

TEST(KeyframeImport, AFileWithoutAttributesLoadsWithTheDefaultsInItsOrder)
{
    QTemporaryDir dir;
    const QString file = writeShapefile(dir, "bare.shp", wkbPoint, {{"POINT (3 4)"}, {"POINT (1 2)"}});
    FDO2Keyframes::UserConfig config;
    config.fileName = file.toStdWString();
    std::vector<FDOKeyframe> keyframes;
    FDO2Keyframes::LoadKeyframes(keyframes, config);
    EXPECT_EQ(keyframeNames(keyframes), (std::vector<std::string>{"Unnamed Shot", "Unnamed Shot"}));
    ASSERT_EQ(keyframes.size(), 2u);
    kvon::Vec3d first(3, 4, 100);
    kvon::GlobeMath::LL2Geocentric(first);
    EXPECT_NEAR((keyframes[0].position - first).length(), 0.0, 1e-6);
}

TEST(KeyframeImport, ExpressionsThatDoNotParseThrowBeforeAnythingIsRead)
{
    QTemporaryDir dir;
    const QString file = writeShapefile(dir, "points.shp", wkbPoint, {{"POINT (1 2)", {"A", "1", "1"}}},
                                        kKeyframeFields);
    const struct {
        std::wstring FDO2Keyframes::UserConfig::*field;
        const wchar_t* text;
    } bad[] = {{&FDO2Keyframes::UserConfig::orderExpression, L""},
               {&FDO2Keyframes::UserConfig::tiltExpression, L"NoSuchColumn"},
               {&FDO2Keyframes::UserConfig::nameExpression, L"'unclosed"}};
    for (const auto& b : bad) {
        FDO2Keyframes::UserConfig config = keyframeConfig(file);
        config.*b.field = b.text;
        std::vector<FDOKeyframe> keyframes;
        try {
            FDO2Keyframes::LoadKeyframes(keyframes, config);
            ADD_FAILURE() << "no exception for " << QString::fromWCharArray(b.text).toStdString();
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Error: Failed to parse expression\nExpression: " + QString::fromWCharArray(b.text).toStdString());
        }
        EXPECT_TRUE(keyframes.empty());
    }

    // An empty height only adds nothing; literals are taken as they are.
    FDO2Keyframes::UserConfig config = keyframeConfig(file);
    config.heightExpression.clear();
    config.nameExpression = L"'It''s'";
    config.rotationExpression = L"-12.5";
    std::vector<FDOKeyframe> keyframes;
    FDO2Keyframes::LoadKeyframes(keyframes, config);
    ASSERT_EQ(keyframes.size(), 1u);
    kvon::Vec3d ground(1, 2, 0);
    kvon::GlobeMath::LL2Geocentric(ground);
    EXPECT_NEAR((keyframes[0].position - ground).length(), 0.0, 1e-6);
    EXPECT_EQ(keyframes[0].name, "It's");
    EXPECT_DOUBLE_EQ(keyframes[0].rotation, -12.5);

    // A file that cannot be read gives nothing and throws nothing.
    config.fileName = dir.filePath("missing.shp").toStdWString();
    FDO2Keyframes::LoadKeyframes(keyframes, config);
    EXPECT_EQ(keyframes.size(), 1u);
}

// The dialog's expression editor writes expressions over the attributes, not
// only literals or one attribute: each is worked out for every feature.
TEST(KeyframeImport, ExpressionsOverTheAttributesAreWorkedOutForEachFeature)
{
    QTemporaryDir dir;
    const QString file = writeShapefile(dir, "points.shp", wkbPoint,
                                        {{"POINT (10 50)", {"A", "2", "30", "5"}},
                                         {"POINT (11 51)", {"B", "1", "31", nullptr}}},
                                        kKeyframeFields);
    FDO2Keyframes::UserConfig config = keyframeConfig(file);
    config.nameExpression = L"'Shot ' + Name";
    config.orderExpression = L"Ord * 10";
    config.heightExpression = L"(Tilt + 20) * 2";
    config.tiltExpression = L"Tilt / 2";
    config.rotationExpression = L"Ord * 90";
    config.timingExpression = L"Speed + 1";
    config.pauseExpression = L"Ord > 1";
    oriv::test::LogCapture log(kvon::Log::Error);
    std::vector<FDOKeyframe> keyframes;
    FDO2Keyframes::LoadKeyframes(keyframes, config);
    ASSERT_EQ(keyframes.size(), 2u);
    EXPECT_EQ(keyframeNames(keyframes), (std::vector<std::string>{"Shot B", "Shot A"})) << "10 before 20";

    kvon::Vec3d first(10, 50, 100);
    kvon::GlobeMath::LL2Geocentric(first);
    EXPECT_NEAR((keyframes[1].position - first).length(), 0.0, 1e-6) << "A: (30 + 20) * 2 = 100 m";
    kvon::Vec3d second(11, 51, 102);
    kvon::GlobeMath::LL2Geocentric(second);
    EXPECT_NEAR((keyframes[0].position - second).length(), 0.0, 1e-6) << "B: (31 + 20) * 2 = 102 m";
    EXPECT_DOUBLE_EQ(keyframes[1].tilt, 15.0);
    EXPECT_DOUBLE_EQ(keyframes[1].rotation, 180.0);
    EXPECT_DOUBLE_EQ(keyframes[1].speedOrDuration, 6.0);
    EXPECT_DOUBLE_EQ(keyframes[1].pause, 1.0);
    EXPECT_DOUBLE_EQ(keyframes[0].pause, 0.0);

    // A null operand leaves the field unset and logs it, as a missing value does.
    EXPECT_EQ(keyframes[0].speedOrDuration, 0.0);
    EXPECT_EQ(log.count(kvon::Log::Error, L"Failed to evaluate path speed or duration."), 1u);

    // An expression the language does not read still stops the import first.
    config.tiltExpression = L"Tilt *";
    std::vector<FDOKeyframe> none;
    EXPECT_THROW(FDO2Keyframes::LoadKeyframes(none, config), std::exception);
    EXPECT_TRUE(none.empty());
}
