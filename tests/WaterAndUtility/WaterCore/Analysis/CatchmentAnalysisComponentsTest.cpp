// The catchment store's files: their keys and order, what a file with missing
// keys reads as, and which inputs the ids take.

#include <WaterAndUtility/WaterCore/Analysis/CatchmentAnalysisComponents.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using kvon::analysis::CatchmentAnalysisResult;
using kvon::analysis::CatchmentConfig;
using kvon::analysis::CatchmentInfo;

namespace {

QByteArray catchmentFileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeCatchmentFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(CatchmentAnalysisComponents, FilesKeepTheirKeysInOrderWithTabsAndCrlf)
{
    QTemporaryDir dir;
    CatchmentInfo info;
    info.Area = 0.2;
    info.RunoffC = 0.9;
    info.TOC = 600.0;
    const QString objectPath = dir.path() + "/object.json";
    ASSERT_TRUE(info.toJson(objectPath.toStdWString()));
    EXPECT_EQ(catchmentFileText(objectPath), "{\r\n\t\"Area\": 0.2,\r\n\t\"TOC\": 600.0,\r\n\t\"Runoff C\": 0.9\r\n}");

    CatchmentConfig config;
    config.Method = L"Rational";
    config.RainfallID = L"IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D";
    const QString configPath = dir.path() + "/config.json";
    ASSERT_TRUE(config.toJson(configPath.toStdWString()));
    EXPECT_EQ(catchmentFileText(configPath),
              "{\r\n\t\"Method\": \"Rational\",\r\n\t\"Rainfall\": {\r\n\t\t\"ARI\": 10.0,\r\n\t\t\"ID\": "
              "\"IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D\"\r\n\t}\r\n}");

    CatchmentInfo readInfo;
    CatchmentConfig readConfig;
    ASSERT_TRUE(readInfo.fromJson(objectPath.toStdWString()));
    ASSERT_TRUE(readConfig.fromJson(configPath.toStdWString()));
    EXPECT_EQ(readInfo.getHashID(), info.getHashID());
    EXPECT_EQ(readConfig.getHashID(), config.getHashID());
}

TEST(CatchmentAnalysisComponents, MissingKeysReadAsNothingAndAResultNeedsBothValues)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/partial.json";
    writeCatchmentFile(path, "{\"Area\": 1.5}");
    CatchmentInfo info;
    info.TOC = 42.0;
    ASSERT_TRUE(info.fromJson(path.toStdWString()));
    EXPECT_DOUBLE_EQ(info.Area, 1.5);
    EXPECT_DOUBLE_EQ(info.TOC, 0.0);
    EXPECT_DOUBLE_EQ(info.RunoffC, 0.0);

    CatchmentConfig config;
    ASSERT_TRUE(config.fromJson(path.toStdWString()));
    EXPECT_TRUE(config.Method.empty());
    EXPECT_TRUE(config.RainfallID.empty());
    EXPECT_DOUBLE_EQ(config.ARI, 0.0);
    EXPECT_FALSE(config.fromJson((dir.path() + "/missing.json").toStdWString()));
    EXPECT_FALSE(info.fromJson((dir.path() + "/missing.json").toStdWString()));

    struct Case {
        const char* json;
        bool reads;
    };
    const Case cases[] = {{"{\"Q\": 2.59, \"RainfallIntensity\": 5.77}", true},
                          {"{\"RainfallIntensity\": 5.77}", false},
                          {"{\"Q\": 2.59}", false},
                          {"{\"Q\": \"2.59\", \"RainfallIntensity\": 5.77}", false}};
    for (const Case& c : cases) {
        CatchmentAnalysisResult result;
        EXPECT_EQ(result.fromDom(kvon::Dom::FromJson(c.json)), c.reads) << c.json;
    }
}

TEST(CatchmentAnalysisComponents, TheConfigIdTakesTheDurationOnlyWhenGiven)
{
    CatchmentConfig config;
    const std::wstring plain = config.getHashID();
    config.Duration = 1e-5; // no duration by the presence rule
    EXPECT_EQ(config.getHashID(), plain);
    config.Duration = 10.0;
    const std::wstring tenMinutes = config.getHashID();
    EXPECT_NE(tenMinutes, plain);
    config.Duration = 15.0;
    EXPECT_NE(config.getHashID(), tenMinutes);
}

} // namespace
