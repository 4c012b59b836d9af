#include <Oriv_Data/ModelSettings.h>

#include <QFile>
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
