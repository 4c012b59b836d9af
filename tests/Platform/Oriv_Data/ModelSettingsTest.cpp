#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/Log.h>

#include <common/LogCapture.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;

TEST(ModelSettings, KeepsValuesInTheFileAndDetectsChanges)
{
    QTemporaryDir dir;
    const std::wstring path = dir.filePath("ModelSettings.json").toStdWString();
    ModelSettings s(path);
    bool ok = false;
    EXPECT_FALSE(s.load(&ok)); // no file: defaults
    EXPECT_TRUE(ok);
    EXPECT_TRUE(s.getRightSideDriving());
    EXPECT_TRUE(s.getHomeCameraViewPoint().isNull());

    Dom home = Dom::Object();
    home["x"] = 1.5;
    ASSERT_TRUE(s.setSketch2DMode(true));
    ASSERT_TRUE(s.setHomeCameraViewPoint(home));
    ASSERT_TRUE(s.setExcludedSketchedAssetClassIdCollection({3, 7}));

    ModelSettings other(path);
    EXPECT_TRUE(other.load());
    EXPECT_TRUE(other.getSketch2DMode());
    EXPECT_EQ(other.getHomeCameraViewPoint(), home);
    EXPECT_EQ(other.getExcludedSketchedAssetClassIdCollection(), (std::unordered_set<ClassID>{3, 7}));
    EXPECT_FALSE(other.load()); // same content

    QFile f(QString::fromStdWString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[not an object]");
    f.close();
    EXPECT_TRUE(other.load(&ok));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(other.getSketch2DMode());
}

// A model someone sent whose settings file is a link out of its folder: the
// linked file is neither read nor written through.
TEST(ModelSettings, ALinkOutsideIsNeitherReadNorWrittenThrough)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Town.files")));
    const QString victim = dir.filePath("victim.json");
    const QByteArray victimBytes = R"({"Sketch2DMode": true})";
    {
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(victimBytes);
    }
    const QString path = dir.filePath("Town.files/ModelSettings.json");
    ASSERT_TRUE(QFile::link(victim, path));

    // Kept where it is by a reading that changes nothing.
    ModelSettings s(path.toStdWString());
    bool ok = true;
    s.load(&ok, true);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(s.getSketch2DMode());
    EXPECT_FALSE(s.setRightSideDriving(false));
    EXPECT_TRUE(QFileInfo(path).isSymLink());

    // Otherwise set aside, named, and the settings go on with their defaults.
    SideFile::TakeSetAside();
    s.load(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(SideFile::TakeSetAside(), std::vector<std::wstring>{path.toStdWString()});
    EXPECT_TRUE(QFileInfo(path + ".unreadable").isSymLink());
    EXPECT_TRUE(s.setRightSideDriving(false));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    ModelSettings again(path.toStdWString());
    again.load(&ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(again.getRightSideDriving());
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), victimBytes);
}

// Each value of a wrong kind is refused alone, named with the file and its
// key; the others are read.
TEST(ModelSettings, AWronglyTypedValueGetsItsDefaultAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ModelSettings.json");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"Sketch2DMode": "yes", "RightSideDriving": false, "DefaultRainfallID": 5,
                    "HomeCameraViewPoint": [1, 2], "ExcludedSketchedAssetClassIds": [3, 1e999999999999, "x"]})");
    }
    oriv::test::LogCapture log(Log::Warning);
    ModelSettings s(path.toStdWString());
    bool ok = false;
    s.load(&ok);
    // 1e999... does not parse: the whole file is damaged and set aside.
    EXPECT_FALSE(ok);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"Sketch2DMode": "yes", "RightSideDriving": false, "DefaultRainfallID": 5,
                    "HomeCameraViewPoint": [1, 2], "ExcludedSketchedAssetClassIds": [3, 70000, "x"]})");
    }
    log.clear();
    s.load(&ok);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(s.getSketch2DMode());
    EXPECT_FALSE(s.getRightSideDriving());
    EXPECT_EQ(s.getDefaultRainfallID(), L"");
    EXPECT_TRUE(s.getHomeCameraViewPoint().isNull());
    EXPECT_TRUE(s.getExcludedSketchedAssetClassIdCollection().empty());
    for (const char* key : {"Sketch2DMode", "DefaultRainfallID", "HomeCameraViewPoint", "ExcludedSketchedAssetClassIds"})
        EXPECT_EQ(log.count(Log::Warning, QStringLiteral("\"%1\" in %2 was refused").arg(key, path).toStdWString()), 1u)
            << key;
    EXPECT_FALSE(log.contains(L"RightSideDriving"));
    EXPECT_FALSE(QFileInfo::exists(path + ".unreadable-1"));
}

// Models that stored the old placeholder read the built-in curve.
TEST(ModelSettings, StoredPlaceholderRainfallReadsAsTheBuiltInCurve)
{
    QTemporaryDir dir;
    const std::wstring path = dir.filePath("ModelSettings.json").toStdWString();
    EXPECT_EQ(std::wstring(ModelSettings::DefaultRainfallID), L"IDF/13DC308D-3D1F-472A-A4A4-5C962DD7BB9D");
    ModelSettings s(path);
    ASSERT_TRUE(s.setDefaultRainfallID(L"DefaultRainfall"));
    ModelSettings other(path);
    other.load();
    EXPECT_EQ(other.getDefaultRainfallID(), ModelSettings::DefaultRainfallID);
    ASSERT_TRUE(s.setDefaultRainfallID(L"IDF/Mine"));
    other.load();
    EXPECT_EQ(other.getDefaultRainfallID(), L"IDF/Mine");
}
